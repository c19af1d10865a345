#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "chart/chart_panel.h"
#include "dashboard/dashboard_choices.h"

class QSettings;

// What the station remembers between runs, as desktop programs do: the window's size and place,
// the audience level, the panels shown under each chart, and the last folder used to open a file and to save one. Kept
// in the QSettings it is given (the registry on Windows, a file elsewhere; tests give a scratch file). A value missing
// or unreadable reads as nothing, and the window starts as on a first run.

namespace vorq {

enum class FileDialogPurpose {
  open,
  save,
};

// Each workspace's chart remembers its own panels.
enum class ChartPanelPlace {
  viewer,
  live,
};

class UserPreferences {
 public:
  // `settings` must outlive the preferences.
  explicit UserPreferences(QSettings& settings);

  [[nodiscard]] std::optional<QByteArray> windowGeometry() const;
  void setWindowGeometry(const QByteArray& geometry);

  [[nodiscard]] std::optional<AudienceMode> audience() const;
  void setAudience(AudienceMode audience);

  // None until the user has shown or hidden a panel there.
  [[nodiscard]] std::optional<ChartPanelSet> chartPanels(ChartPanelPlace place) const;
  void setChartPanels(ChartPanelPlace place, ChartPanelSet panels);

  // Empty when none has been used yet.
  [[nodiscard]] QString lastFolder(FileDialogPurpose purpose) const;
  void setLastFolder(FileDialogPurpose purpose, const QString& folder);

 private:
  QSettings& _settings;
};

}  // namespace vorq
