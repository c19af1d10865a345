#pragma once

#include <QScrollArea>

// The live workspace's body: a scrolling column of the top controls, the connection bar, the
// replay controls (only while a saved session is played), the flight configuration, the metric cards, the acquisition
// notice and the chart. It is built once and follows the live session and the view choices by itself: refresh() brings
// every widget up to date (texts, enabled and shown states), so the ten updates a second a running source makes rebuild
// nothing, and the chart is handed new samples only when they change. The scroll bar's width is kept free when it is
// hidden, so nothing moves sideways when it appears.

namespace vorq {

class AcquisitionNotice;
class AudienceSelector;
class ConnectionBar;
class FlightConfigurationCard;
class LiveChartCard;
class LiveTopControls;
class MetricGrid;
class ReplayBar;
class SourceSelector;
class TelemetryDashboard;
class UserPreferences;
class WorkspaceSelector;

class LiveWorkspace : public QScrollArea {
  Q_OBJECT

 public:
  LiveWorkspace(TelemetryDashboard& dashboard, QWidget* parent = nullptr);

  void refresh();
  // Where the live chart's panels are remembered; none (the default) remembers nothing.
  void setPreferences(UserPreferences* preferences);

  // The margin around the body, the same as the flight viewer's so the selectors stay put when
  // the workspace changes.
  static constexpr int kOuterMargin = 16;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _reserveScrollBarGutter();

  TelemetryDashboard& _dashboard;
  WorkspaceSelector* _workspaceSelector;
  SourceSelector* _sourceSelector;
  AudienceSelector* _audienceSelector;
  LiveTopControls* _topControls;
  ConnectionBar* _connectionBar;
  ReplayBar* _replayBar;
  FlightConfigurationCard* _configurationCard;
  MetricGrid* _metrics;
  AcquisitionNotice* _acquisitionNotice;
  LiveChartCard* _chartCard;
};

}  // namespace vorq
