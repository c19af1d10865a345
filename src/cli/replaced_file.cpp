/*
 * Writes a file through a randomly named temporary file beside its final target, then renames it
 * over the target on commit. The constructor resolves a link target, creates the temporary file
 * exclusively and copies the existing file's permissions. Buffer writes straight to the shared
 * descriptor in 64 KiB batches and stores the system's reason for any failure in the shared error
 * string. commit flushes, syncs, closes and renames, in that order. Any failure, and the
 * destructor, close and delete the temporary file.
 */
#include "cli/replaced_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <streambuf>
#include <system_error>

#include "container/path_text.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vorq::cli {
namespace {

namespace fs = std::filesystem;

// The little of the C runtime's file interface this needs, spelled the way each platform does.
#if defined(_WIN32)
int createNew(const fs::path& path) {
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
long long writeSome(int descriptor, const char* data, std::size_t size) {
  // _write takes an unsigned count, so each call writes at most 1 GiB and the drain loop writes
  // the rest.
  constexpr std::size_t kLargestWrite = 1U << 30;
  return _write(descriptor, data, static_cast<unsigned>(size < kLargestWrite ? size : kLargestWrite));
}
bool syncToDisk(int descriptor) {
  return _commit(descriptor) == 0;
}
int closeFile(int descriptor) {
  return _close(descriptor);
}
#else
int createNew(const fs::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long writeSome(int descriptor, const char* data, std::size_t size) {
  return ::write(descriptor, data, size);
}
bool syncToDisk(int descriptor) {
  return ::fsync(descriptor) == 0;
}
int closeFile(int descriptor) {
  return ::close(descriptor);
}
#endif

// A zero error code, as after a short write that left errno untouched, gets a generic text rather
// than strerror(0).
std::string systemReason(int error) {
  return error == 0 ? std::string("error de escritura") : std::string(std::strerror(error));
}

// The file a link names, so the link stays a link; the path itself otherwise, existing or not.
fs::path resolvedTarget(const fs::path& target) {
  std::error_code error;
  if (fs::is_symlink(target, error)) {
    fs::path resolved = fs::weakly_canonical(target, error);
    if (!error) {
      return resolved;
    }
  }
  return target;
}

}  // namespace

// Hands full batches to the file, so every short write (a full disk, a file size limit) is seen
// at the write that failed rather than lost in a later flush.
class ReplacedFile::Buffer : public std::streambuf {
 public:
  // The descriptor is held by reference, so the buffer sees the owner's value as the constructor
  // opens the file and commit closes it.
  Buffer(const int& descriptor, std::string& error) : _descriptor(descriptor), _error(error) { _resetArea(); }

 protected:
  // Called when the 64 KiB area is full. It drains the area first, then stores the pending
  // character, so a failed write fails the stream at that very call.
  int_type overflow(int_type c) override {
    if (!_drain()) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return _drain() ? 0 : -1; }

 private:
  bool _drain() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    for (std::size_t written = 0; written < size;) {
      errno = 0;
      const long long count = writeSome(_descriptor, pbase() + written, size - written);
      // A write of zero bytes would loop forever, so it is treated as a full disk. A negative
      // count takes its reason from errno.
      if (count <= 0) {
        _error = systemReason(count == 0 ? ENOSPC : errno);
        return false;
      }
      written += static_cast<std::size_t>(count);
    }
    _resetArea();
    return true;
  }

  void _resetArea() { setp(_space.data(), _space.data() + _space.size()); }

  const int& _descriptor;
  std::string& _error;
  std::array<char, 1 << 16> _space{};
};

ReplacedFile::ReplacedFile(const fs::path& target)
    : _target(target),
      _final(resolvedTarget(target)),
      _buffer(std::make_unique<Buffer>(_descriptor, _systemError)),
      _stream(_buffer.get()) {
  // A name of its own beside the target: the rename that replaces the target stays within one
  // file system, and two writers never share a temporary file.
  std::random_device entropy;
  std::mt19937_64 names(entropy());
  const fs::path folder = _final.parent_path();
  // Up to 64 random names are tried. Only a name collision (EEXIST) moves on to another name; any
  // other error stops at once.
  for (int attempt = 0; attempt < 64 && _descriptor == -1; ++attempt) {
    fs::path name = _final.filename();
    name += ".";
    name += std::to_string(names() % 1000000000U);
    name += ".tmp";
    _temporary = folder / name;
    errno = 0;
    _descriptor = createNew(_temporary);
    if (_descriptor == -1 && errno != EEXIST) {
      break;
    }
  }
  if (_descriptor == -1) {
    _systemError = systemReason(errno);
    _temporary.clear();
    // With no temporary file, the stream fails from the start and commit returns false.
    _stream.setstate(std::ios::badbit);
    return;
  }
  std::error_code error;
  const fs::file_status existing = fs::status(_final, error);
  if (!error && fs::is_regular_file(existing)) {
    // Permissions are copied only when the target is a regular file. A failure here is ignored,
    // and the new file keeps its default permissions.
    fs::permissions(_temporary, existing.permissions(), error);
  }
}

ReplacedFile::~ReplacedFile() {
  _discardTemporary();
}

std::ostream& ReplacedFile::stream() {
  return _stream;
}

bool ReplacedFile::commit() {
  if (_descriptor == -1) {
    return false;
  }
  if (!_stream.flush()) {
    _discardTemporary();
    return false;
  }
  errno = 0;
  if (!syncToDisk(_descriptor)) {
    _systemError = systemReason(errno);
    _discardTemporary();
    return false;
  }
  errno = 0;
  const int closed = closeFile(_descriptor);
  // The descriptor is marked closed before the result is checked, so _discardTemporary does not
  // close it a second time.
  _descriptor = -1;
  if (closed != 0) {
    _systemError = systemReason(errno);
    _discardTemporary();
    return false;
  }
  std::error_code error;
  fs::rename(_temporary, _final, error);
  if (error) {
    _systemError = error.message();
    _discardTemporary();
    return false;
  }
  // Clearing the path keeps the destructor from deleting the file that is now the target.
  _temporary.clear();
  return true;
}

std::string ReplacedFile::error() const {
  std::string text = "No se pudo escribir el archivo " + utf8Text(_target);
  if (!_systemError.empty()) {
    text += " (" + _systemError + ")";
  }
  return text;
}

void ReplacedFile::_discardTemporary() {
  if (_descriptor != -1) {
    closeFile(_descriptor);
    _descriptor = -1;
  }
  if (!_temporary.empty()) {
    std::error_code ignored;
    fs::remove(_temporary, ignored);
    _temporary.clear();
  }
}

}  // namespace vorq::cli
