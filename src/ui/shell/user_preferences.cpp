#include "ui/shell/user_preferences.h"

#include <QSettings>
#include <array>
#include <utility>

namespace vorq {
namespace {

const QString kWindowGeometry = QStringLiteral("window/geometry");
const QString kAudience = QStringLiteral("view/audience");

// Stored by name, so a reordered enumeration never turns one level into another.
constexpr std::array<std::pair<AudienceMode, const char*>, 3> kAudienceNames{{
    {AudienceMode::basic, "basic"},
    {AudienceMode::advanced, "advanced"},
    {AudienceMode::development, "development"},
}};

QString folderKey(FileDialogPurpose purpose) {
  return purpose == FileDialogPurpose::open ? QStringLiteral("fileDialogs/openFolder")
                                            : QStringLiteral("fileDialogs/saveFolder");
}

}  // namespace

UserPreferences::UserPreferences(QSettings& settings) : _settings(settings) {}

std::optional<QByteArray> UserPreferences::windowGeometry() const {
  const QByteArray geometry = _settings.value(kWindowGeometry).toByteArray();
  if (geometry.isEmpty()) return std::nullopt;
  return geometry;
}

void UserPreferences::setWindowGeometry(const QByteArray& geometry) {
  _settings.setValue(kWindowGeometry, geometry);
}

std::optional<AudienceMode> UserPreferences::audience() const {
  const QString stored = _settings.value(kAudience).toString();
  for (const auto& [mode, name] : kAudienceNames) {
    if (stored == QLatin1String(name)) return mode;
  }
  return std::nullopt;
}

void UserPreferences::setAudience(AudienceMode audience) {
  for (const auto& [mode, name] : kAudienceNames) {
    if (mode == audience) _settings.setValue(kAudience, QString::fromLatin1(name));
  }
}

QString UserPreferences::lastFolder(FileDialogPurpose purpose) const {
  return _settings.value(folderKey(purpose)).toString();
}

void UserPreferences::setLastFolder(FileDialogPurpose purpose, const QString& folder) {
  _settings.setValue(folderKey(purpose), folder);
}

}  // namespace vorq
