#include "dashboard/whole_file.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace vorq {

namespace {

// "no se pudo escribir /ruta (No space left on device)": the Spanish sentence says what failed
// on which file; the system's own words, often English, only follow it.
[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
  throw FileAccessError(
      (what + QLatin1Char(' ') + path + QStringLiteral(" (") + reason + QLatin1Char(')')).toStdString());
}

}  // namespace

std::vector<std::uint8_t> readWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    fail(QStringLiteral("no se pudo leer"), path, file.errorString());
  }
  std::vector<std::uint8_t> bytes;
  // The size is a hint only: the file may change while it is read.
  bytes.reserve(static_cast<std::size_t>(std::max<qint64>(file.size(), 0)));
  char buffer[1 << 16];
  for (;;) {
    const qint64 count = file.read(buffer, sizeof buffer);
    if (count < 0) {
      fail(QStringLiteral("no se pudo leer"), path, file.errorString());
    }
    if (count == 0) {
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  return bytes;
}

void writeWholeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes) {
  QSaveFile file(path);
  // Unbuffered, so every short write is seen here: Qt's buffered flush at commit() can drop a
  // short write (a full disk, a file size limit) and commit a truncated file as a success.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    fail(QStringLiteral("no se pudo escribir"), path, file.errorString());
  }
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  const auto size = static_cast<qint64>(bytes.size());
  for (qint64 written = 0; written < size;) {
    const qint64 count = file.write(data + written, size - written);
    if (count <= 0) {
      const QString reason = file.errorString();
      file.cancelWriting();
      fail(QStringLiteral("no se pudo escribir"), path, reason);
    }
    written += count;
  }
  if (!file.commit()) {
    fail(QStringLiteral("no se pudo escribir"), path, file.errorString());
  }
}

}  // namespace vorq
