#include "dashboard/station_data_folder.h"

#include <QStandardPaths>
#include <QString>
#include <QtGlobal>

namespace vorq {
namespace {

std::filesystem::path pathOf(const QString& text) {
  return std::filesystem::path(text.toStdU16String());
}

}  // namespace

std::filesystem::path stationDataFolder() {
  const QString configured = qEnvironmentVariable("VORQ_DATA_DIR");
  if (!configured.isEmpty()) {
    return pathOf(configured);
  }
  // The application's own data location, spelt out so that the command line tool, whose
  // application name differs, finds the same folder.
  return pathOf(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) /
         std::filesystem::path(u"Vorq KYR Telemetry");
}

std::filesystem::path recoveryFolder() {
  return stationDataFolder() / "recovery";
}

}  // namespace vorq
