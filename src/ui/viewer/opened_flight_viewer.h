#pragma once

#include <QScrollArea>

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
class FlightRpmCard;
class VorqConfigurationCard;
class VorqFileCard;

class OpenedFlightViewer : public QScrollArea {
  Q_OBJECT

 public:
  explicit OpenedFlightViewer(QWidget* parent = nullptr);

  // Shows session `sessionIndex` (in range) of `file`, every part of the list anew.
  void showSession(const VorqTelemetryFile& file, int sessionIndex, AudienceMode audience);
  // Re-filters the channel cards of the session shown; the rest of the list stays as it is.
  void showAudience(const VorqTelemetrySession& session, AudienceMode audience);
  // Lets go of the chart's samples (a long flight holds hundreds of megabytes) once the file
  // is closed.
  void releaseChart();

  [[nodiscard]] VorqFileCard* fileCard() const { return _fileCard; }
  // The RPM card, or nullptr when the session lacks a target or measured RPM channel.
  [[nodiscard]] FlightRpmCard* rpmCard() const { return _rpmCard; }
  [[nodiscard]] FlightAnalysisCard* analysisCard() const { return _analysisCard; }

 signals:
  void sessionChosen(int index);

 private:
  QVBoxLayout* _list;
  VorqFileCard* _fileCard;
  VorqConfigurationCard* _configurationCard;
  FlightAnalysisCard* _analysisCard;
  ChannelValueCards* _channelCards;
  FlightRpmCard* _rpmCard = nullptr;
};

}  // namespace vorq
