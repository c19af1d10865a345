#pragma once

#include <QDateTime>
#include <QString>
#include <filesystem>
#include <optional>

#include "dashboard/dashboard_host.h"
#include "telemetry/device_identity.h"

namespace vorq {

// The one file-type group of the save and open dialogs.
FileTypeFilter vorqFileFilter();

// "<advertised name or Vorq_Telemetry>_<yyyyMMdd_HHmmss>.vorq" at the given local time.
QString suggestedSessionFileName(const std::optional<DeviceIdentity>& identity, const QDateTime& localTime);

// The last component of `path` by this platform's separators: on Windows both slashes, elsewhere
// only "/" (a backslash is an ordinary character in a Linux file name).
QString displayNameOfPath(const QString& path);

// The path as the operating system's file functions take it.
std::filesystem::path localFilePath(const QString& path);

}  // namespace vorq
