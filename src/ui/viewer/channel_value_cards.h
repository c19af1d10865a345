#pragma once

#include <QWidget>

#include "container/vorq_telemetry_file.h"
#include "dashboard/dashboard_choices.h"

// The final value of each channel of a recorded session that the audience level may see, one
// value card per channel in the session's channel order.

namespace vorq {

class FlowLayout;

class ChannelValueCards : public QWidget {
  Q_OBJECT

 public:
  explicit ChannelValueCards(QWidget* parent = nullptr);

  void showSession(const VorqTelemetrySession& session, AudienceMode audience);

 private:
  FlowLayout* _cards;
};

}  // namespace vorq
