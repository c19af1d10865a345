/*
 * Reads and writes each preference under its own QSettings key, turning missing or unknown stored
 * values into an empty optional or empty string so callers fall back to first-run defaults.
 * Enumerations are stored as names and mapped back through fixed tables.
 */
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

// Any place other than viewer maps to the live key.
QString chartPanelsKey(ChartPanelPlace place) {
  return place == ChartPanelPlace::viewer ? QStringLiteral("viewer/chartPanels") : QStringLiteral("live/chartPanels");
}

QString folderKey(FileDialogPurpose purpose) {
  return purpose == FileDialogPurpose::open ? QStringLiteral("fileDialogs/openFolder")
                                            : QStringLiteral("fileDialogs/saveFolder");
}

}  // namespace

UserPreferences::UserPreferences(QSettings& settings) : _settings(settings) {}

std::optional<QByteArray> UserPreferences::windowGeometry() const {
  const QByteArray geometry = _settings.value(kWindowGeometry).toByteArray();
  // A missing key converts to an empty array, so it and an empty stored value both read as
  // nothing.
  if (geometry.isEmpty()) return std::nullopt;
  return geometry;
}

void UserPreferences::setWindowGeometry(const QByteArray& geometry) {
  _settings.setValue(kWindowGeometry, geometry);
}

std::optional<AudienceMode> UserPreferences::audience() const {
  const QString stored = _settings.value(kAudience).toString();
  // A missing key reads as an empty string, which matches no name, so both it and an unknown name
  // give nothing.
  for (const auto& [mode, name] : kAudienceNames) {
    if (stored == QLatin1String(name)) return mode;
  }
  return std::nullopt;
}

void UserPreferences::setAudience(AudienceMode audience) {
  for (const auto& [mode, name] : kAudienceNames) {
    // A level absent from the table writes nothing, and any earlier value stays.
    if (mode == audience) _settings.setValue(kAudience, QString::fromLatin1(name));
  }
}

std::optional<ChartPanelSet> UserPreferences::chartPanels(ChartPanelPlace place) const {
  const QVariant stored = _settings.value(chartPanelsKey(place));
  // Only an absent key gives nothing; a stored value, whatever its names, gives a set.
  if (!stored.isValid()) return std::nullopt;
  // Stored by name; a name this version does not know is passed over.
  ChartPanelSet panels;
  for (const QString& name : stored.toStringList()) {
    if (const std::optional<ChartPanel> panel = chartPanelFromKey(name.toStdString()))
      panels = panels.with(*panel, true);
  }
  return panels;
}

void UserPreferences::setChartPanels(ChartPanelPlace place, ChartPanelSet panels) {
  QStringList names;
  // Names are written in kChartPanels order, one per panel the set contains.
  for (const ChartPanel panel : kChartPanels) {
    if (panels.contains(panel)) names.append(QString::fromLatin1(chartPanelKey(panel)));
  }
  _settings.setValue(chartPanelsKey(place), names);
}

QString UserPreferences::lastFolder(FileDialogPurpose purpose) const {
  return _settings.value(folderKey(purpose)).toString();
}

void UserPreferences::setLastFolder(FileDialogPurpose purpose, const QString& folder) {
  _settings.setValue(folderKey(purpose), folder);
}

}  // namespace vorq
