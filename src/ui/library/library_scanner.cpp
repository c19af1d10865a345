#include "ui/library/library_scanner.h"

#include <QMetaObject>

namespace vorq {

LibraryScanner::LibraryScanner(std::filesystem::path databasePath, QObject* parent)
    : QObject(parent), _databasePath(std::move(databasePath)) {}

LibraryScanner::~LibraryScanner() {
  // The thread posts only to this object; once it has ended, QObject's destructor drops what it
  // posted and no one is left to post more.
  _cancel = true;
  if (_thread.joinable()) {
    _thread.join();
  }
}

bool LibraryScanner::start() {
  if (_running) {
    return false;
  }
  if (_thread.joinable()) {
    _thread.join();  // the last scan's thread has posted its end already
  }
  _running = true;
  _cancel = false;
  _thread = std::jthread([this] {
    LibraryScanSummary summary;
    QString failure;
    try {
      FlightLibrary library(_databasePath);
      LibraryScanOptions options;
      options.cancel = &_cancel;
      options.progress = [this](std::size_t done, std::size_t total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { emit progressed(static_cast<int>(done), static_cast<int>(total)); },
            Qt::QueuedConnection);
      };
      summary = scanLibrary(library, options);
    } catch (const LibraryError& error) {
      failure = QString::fromUtf8(error.what());
    } catch (const std::exception& error) {
      failure =
          QStringLiteral("No se pudo actualizar la biblioteca de vuelos (%1)").arg(QString::fromUtf8(error.what()));
    }
    QMetaObject::invokeMethod(
        this, [this, summary, failure] { _finish(summary, failure); }, Qt::QueuedConnection);
  });
  return true;
}

void LibraryScanner::cancel() {
  _cancel = true;
}

void LibraryScanner::_finish(const LibraryScanSummary& summary, const QString& failure) {
  _running = false;
  emit finished(summary, failure);
}

}  // namespace vorq
