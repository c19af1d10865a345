#pragma once

#include <QScrollArea>

#include "analysis/flight_analysis.h"
#include "container/vorq_telemetry_file.h"
#include "dashboard/dashboard_choices.h"

class QVBoxLayout;

// An opened .vorq file as one vertically scrolling list: the file card, the saved
// configuration, the flight analysis, the channel values and, when the session has both RPM
// channels, its RPM curves with the timer's phases behind them. It copies what it shows, so it never points into the
// file it was built from.

namespace vorq {

class ChannelValueCards;
class FlightAnalysisCard;
class FlightComparisonCard;
class FlightRpmCard;
class UserPreferences;
class VorqConfigurationCard;
class VorqFileCard;

class OpenedFlightViewer : public QScrollArea {
  Q_OBJECT

 public:
  explicit OpenedFlightViewer(QWidget* parent = nullptr);

  // Shows session `sessionIndex` (in range) of `file`, with its analysis, every part of the list
  // anew.
  void showSession(const VorqTelemetryFile& file, int sessionIndex, const FlightAnalysis& analysis,
                   AudienceMode audience);
  // Where the chart's panels are remembered; none (the default) remembers nothing.
  void setPreferences(UserPreferences* preferences);
  // Re-filters the channel cards and the chart's panels of the session shown; the rest of the list stays as it is.
  void showAudience(const VorqTelemetrySession& session, AudienceMode audience);
  // Lets go of the chart's samples (a long flight holds hundreds of megabytes) once the file
  // is closed.
  void releaseChart();

  [[nodiscard]] VorqFileCard* fileCard() const { return _fileCard; }
  // The RPM card, or nullptr when the session lacks a target or measured RPM channel.
  [[nodiscard]] FlightRpmCard* rpmCard() const { return _rpmCard; }
  [[nodiscard]] FlightAnalysisCard* analysisCard() const { return _analysisCard; }
  // The comparison of this session with others; hidden while there is none.
  [[nodiscard]] FlightComparisonCard* comparisonCard() const { return _comparisonCard; }

 signals:
  void sessionChosen(int index);

 private:
  QVBoxLayout* _list;
  VorqFileCard* _fileCard;
  FlightComparisonCard* _comparisonCard;
  VorqConfigurationCard* _configurationCard;
  FlightAnalysisCard* _analysisCard;
  ChannelValueCards* _channelCards;
  FlightRpmCard* _rpmCard = nullptr;
  UserPreferences* _preferences = nullptr;
};

}  // namespace vorq
