#include "container/vorq_file_opening.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

#include "container/path_text.h"
#include "container/vorq_format.h"
#include "container/vorq_telemetry_reader.h"

namespace vorq {
namespace {

namespace fs = std::filesystem;

// Large enough that a valid file arrives in a few reads, small enough that a device that
// never ends is noticed after little memory.
constexpr std::size_t kReadStep = std::size_t{1} << 20;

class ReadFailure : public std::exception {
 public:
  explicit ReadFailure(std::string message) : _message(std::move(message)) {}
  [[nodiscard]] const char* what() const noexcept override { return _message.c_str(); }

 private:
  std::string _message;
};

// The Spanish reason first; the system's own words, when they add anything, in parentheses.
std::string reasonOf(int error) {
  switch (error) {
    case 0: return "error de lectura";
    case ENOENT: return "el archivo no existe";
    case EACCES:
    case EPERM: return "permiso denegado";
    case EISDIR: return "es una carpeta";
    default: return std::string("error del sistema (") + std::strerror(error) + ")";
  }
}

[[noreturn]] void failToRead(const fs::path& path, int error) {
  throw ReadFailure("no se pudo leer " + utf8Text(path) + ": " + reasonOf(error));
}

// At most one byte past the format's limit: enough for the reader to refuse an oversized file.
std::vector<std::uint8_t> readBounded(const fs::path& path) {
  constexpr std::size_t kMostBytes = format::kMaxFileBytes + 1;
  std::error_code ignored;
  if (fs::is_directory(path, ignored)) {
    failToRead(path, EISDIR);
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    failToRead(path, errno);
  }
  // The size is only a hint (a device has none, a file may change while it is read).
  const std::uintmax_t hint = fs::is_regular_file(path, ignored) ? fs::file_size(path, ignored) : 0;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(std::clamp<std::uintmax_t>(hint + 1, kReadStep, kMostBytes)));
  while (bytes.size() < kMostBytes) {
    const std::size_t start = bytes.size();
    const std::size_t step = std::min(kReadStep, kMostBytes - start);
    if (bytes.capacity() < start + step) {
      bytes.reserve(std::min(std::max(bytes.capacity() * 2, start + step), kMostBytes));
    }
    bytes.resize(start + step);
    errno = 0;
    in.read(reinterpret_cast<char*>(bytes.data() + start), static_cast<std::streamsize>(step));
    bytes.resize(start + static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
      failToRead(path, errno);
    }
    if (!in) {
      break;  // the end of the file
    }
  }
  return bytes;
}

}  // namespace

std::string VorqFileOpenFailure::notice() const {
  return (kind == Kind::invalidFile ? "Archivo Vorq no válido: " : "No se pudo abrir el archivo Vorq: ") + message;
}

std::string vorqDisplayName(const fs::path& path) {
  return utf8Text(path.filename());
}

VorqFileOpening openVorqFile(const fs::path& path) {
  using Kind = VorqFileOpenFailure::Kind;
  try {
    const std::vector<std::uint8_t> bytes = readBounded(path);
    return VorqTelemetryReader::decode(bytes, vorqDisplayName(path));
  } catch (const VorqFormatError& error) {
    return VorqFileOpenFailure{.kind = Kind::invalidFile, .message = error.what()};
  } catch (const std::bad_alloc&) {
    return VorqFileOpenFailure{.kind = Kind::cannotOpen,
                               .message = "no hay memoria suficiente para leer " + utf8Text(path)};
  } catch (const std::exception& error) {
    // A read failure, or one of the facilities below the format (expanding an entry, UTF-8).
    return VorqFileOpenFailure{.kind = Kind::cannotOpen, .message = error.what()};
  }
}

}  // namespace vorq
