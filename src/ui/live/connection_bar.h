#pragma once

#include <optional>

#include "ui/live/connection_status.h"
#include "ui/widgets/card.h"

class QLabel;
class QPushButton;

// The connection status in one row: a sensor icon (green while the source runs, crossed out
// and orange when it does not), the status text with the identity line under it, the session
// button while a V4 timer is connected, and the button that starts or stops the source.

namespace vorq {

class IconLabel;

class ConnectionBar : public Card {
  Q_OBJECT

 public:
  explicit ConnectionBar(QWidget* parent = nullptr);

  void render(const ConnectionState& state);

 signals:
  void toggleSourceRequested();
  // "Iniciar" or "Parar sesión", whichever the button shows.
  void sessionActionRequested();

 private:
  IconLabel* _statusIcon;
  QLabel* _statusText;
  QLabel* _identityLine;
  QPushButton* _sessionButton;
  QPushButton* _sourceButton;
  std::optional<ConnectionState> _shown;
};

}  // namespace vorq
