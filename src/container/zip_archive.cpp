#include "container/zip_archive.h"

#include <zip.h>

#include <algorithm>

#include "container/vorq_telemetry_reader.h"

namespace vorq {
namespace {

// Large enough that libzip's per-call overhead vanishes, small enough to bound the slack.
constexpr std::size_t kReadPiece = 4 * 1024 * 1024;

std::string spanishReason(int code) {
  switch (code) {
    case ZIP_ER_CRC: return "la suma CRC-32 no coincide";
    case ZIP_ER_COMPNOTSUPP: return "método de compresión no admitido";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return "la entrada está cifrada";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return "los datos comprimidos están dañados";
    case ZIP_ER_EOF: return "los datos terminan antes de tiempo";
    case ZIP_ER_INCONS: return "el archivo ZIP es incoherente";
    case ZIP_ER_MEMORY: return "no hay memoria suficiente";
    default: return "error del lector ZIP " + std::to_string(code);
  }
}

[[noreturn]] void failEntry(const std::string& name, const zip_error_t* error) {
  throw VorqDecompressionError("No se pudo descomprimir la entrada " + name + ": " +
                               spanishReason(zip_error_code_zip(error)));
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::open(std::span<const std::uint8_t> bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    return nullptr;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    zip_source_free(source);
    return nullptr;
  }
  return std::unique_ptr<ZipArchive>(new ZipArchive(archive));
}

ZipArchive::~ZipArchive() {
  zip_discard(_archive);
}

std::size_t ZipArchive::entryCount() const {
  const zip_int64_t count = zip_get_num_entries(_archive, 0);
  return count < 0 ? 0 : static_cast<std::size_t>(count);
}

std::string ZipArchive::name(std::size_t index) const {
  const char* text = zip_get_name(_archive, index, ZIP_FL_ENC_GUESS);
  return text == nullptr ? std::string() : std::string(text);
}

std::optional<EntryBytes> ZipArchive::read(std::size_t index, std::size_t limit) const {
  const std::string entryName = name(index);
  zip_stat_t stat;
  zip_stat_init(&stat);
  std::size_t claimed = 0;
  if (zip_stat_index(_archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
    claimed = static_cast<std::size_t>(std::min<zip_uint64_t>(stat.size, limit));
  }

  zip_file_t* file = zip_fopen_index(_archive, index, 0);
  if (file == nullptr) {
    failEntry(entryName, zip_get_error(_archive));
  }
  struct Closer {
    zip_file_t* file;
    ~Closer() { zip_fclose(file); }
  } closer{file};

  // Trust the claimed size only as a first guess, and never past the limit. The spare byte
  // lets the final empty read confirm the end without growing the buffer.
  EntryBytes bytes;
  bytes.reserve(claimed + 1);
  std::size_t size = 0;
  for (;;) {
    if (size == bytes.capacity()) {
      if (size > limit) {
        return std::nullopt;
      }
      bytes.reserve(std::min(std::max(size * 2, kReadPiece), limit + 1));
    }
    const std::size_t piece = std::min(bytes.capacity() - size, kReadPiece);
    const zip_int64_t read = zip_fread(file, bytes.data() + size, piece);
    if (read < 0) {
      failEntry(entryName, zip_file_get_error(file));
    }
    if (read == 0) {
      break;
    }
    size += static_cast<std::size_t>(read);
    bytes.setSize(size);
    if (size > limit) {
      return std::nullopt;
    }
  }
  bytes.setSize(size);
  return bytes;
}

}  // namespace vorq
