#include "dashboard/session_file_names.h"

#include <algorithm>

namespace vorq {

FileTypeFilter vorqFileFilter() {
  return {.label = QStringLiteral("Telemetría Vorq"), .extension = QStringLiteral("vorq")};
}

QString suggestedSessionFileName(const std::optional<DeviceIdentity>& identity, const QDateTime& localTime) {
  const QString prefix = identity ? QString::fromStdString(identity->advertisedName) : QStringLiteral("Vorq_Telemetry");
  return prefix + QLatin1Char('_') + localTime.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".vorq");
}

QString displayNameOfPath(const QString& path) {
#if defined(Q_OS_WIN)
  const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
#else
  const qsizetype separator = path.lastIndexOf(QLatin1Char('/'));
#endif
  return path.mid(separator + 1);
}

}  // namespace vorq
