/*
 * Holds the .vorq file conventions: the dialog filter, a default file name, the display name of a
 * path, and the turning of a Qt path into a filesystem path.
 */
#include "dashboard/session_file_names.h"

#include <QFile>

#include "container/vorq_file_opening.h"

namespace vorq {

FileTypeFilter vorqFileFilter() {
  return {.label = QStringLiteral("Telemetría Vorq"), .extension = QStringLiteral("vorq")};
}

QString suggestedSessionFileName(const std::optional<DeviceIdentity>& identity, const QDateTime& localTime) {
  const QString prefix = identity ? QString::fromStdString(identity->advertisedName) : QStringLiteral("Vorq_Telemetry");
  // The name is the device's advertised name, or a fixed prefix when there is no identity,
  // followed by the local time as yyyyMMdd_HHmmss and the .vorq extension.
  return prefix + QLatin1Char('_') + localTime.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".vorq");
}

QString displayNameOfPath(const QString& path) {
  return QString::fromStdString(vorqDisplayName(localFilePath(path)));
}

std::filesystem::path localFilePath(const QString& path) {
#if defined(Q_OS_WIN)
  return std::filesystem::path(path.toStdWString());
#else
  // Outside Windows the path becomes bytes through Qt's file-name encoding; Windows takes it as
  // wide characters.
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

}  // namespace vorq
