#pragma once

#include <QWidget>

#include "container/vorq_telemetry_file.h"
#include "dashboard/dashboard_choices.h"

// The final value of each channel of a recorded session that the audience level may see, one
// value card per channel in the session's channel order. The numbers of one row share one size.

namespace vorq {

class FlowLayout;
class MetricCard;

class ChannelValueCards : public QWidget {
  Q_OBJECT

 public:
  explicit ChannelValueCards(QWidget* parent = nullptr);

  void showSession(const VorqTelemetrySession& session, AudienceMode audience);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _shareValueSizes();

  FlowLayout* _cards;
};

}  // namespace vorq
