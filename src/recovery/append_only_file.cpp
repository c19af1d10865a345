/*
 * Wraps a raw descriptor opened write-only in append mode with exclusive creation, so the journal
 * never overwrites or joins an existing file. Only the constructor throws. `append` and `sync`
 * return errno's text instead, and `append` loops over partial writes and retries writes
 * interrupted by a signal.
 */
#include "recovery/append_only_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "container/path_text.h"
#include "recovery/recovery_journal_reader.h"

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace vorq {
namespace {

std::string systemReason() {
  // Reads errno, so it must be called straight after the failing call, before anything else can
  // change errno.
  return std::strerror(errno);
}

}  // namespace

AppendOnlyFile::AppendOnlyFile(const std::filesystem::path& path) {
#ifdef _WIN32
  _descriptor = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_APPEND | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  _descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
#endif
  if (_descriptor < 0) {
    throw RecoveryJournalError("No se pudo crear el diario de recuperación " + utf8Text(path) + " (" + systemReason() +
                               ")");
  }
}

AppendOnlyFile::~AppendOnlyFile() {
  close();
}

void AppendOnlyFile::close() {
  if (_descriptor < 0) {
    return;
  }
#ifdef _WIN32
  _close(_descriptor);
#else
  ::close(_descriptor);
#endif
  // -1 marks the file closed, so a second close, or the destructor after close(), does nothing.
  _descriptor = -1;
}

std::optional<std::string> AppendOnlyFile::append(std::string_view bytes) {
  while (!bytes.empty()) {
#ifdef _WIN32
    // `_write` takes an unsigned count, so each call writes at most 1 GiB and the loop writes the
    // rest.
    const int written =
        _write(_descriptor, bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1 << 30)));
#else
    const ssize_t written = ::write(_descriptor, bytes.data(), bytes.size());
#endif
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return systemReason();
    }
    // A partial write drops what was written, and the loop sends the remainder.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

std::optional<std::string> AppendOnlyFile::sync() {
#ifdef _WIN32
  // _commit asks Windows to flush the file's buffers to the disk (FlushFileBuffers).
  const int result = _commit(_descriptor);
#else
  const int result = ::fdatasync(_descriptor);
#endif
  return result == 0 ? std::nullopt : std::optional(systemReason());
}

}  // namespace vorq
