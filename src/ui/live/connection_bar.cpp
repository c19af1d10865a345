/*
 * Lays out the connection row and repaints it from a ConnectionState. The constructor places the
 * icon, the two text lines and the two buttons, forwards each button's click straight to one of
 * the bar's signals, and renders a default state once so every widget starts filled. render keeps
 * the last state it showed and skips identical ones. The texts come from the connection_status
 * functions, while icons and the session button's text are reset only when the running or armed
 * flag actually changes.
 */
#include "ui/live/connection_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/icon_label.h"

namespace vorq {

ConnectionBar::ConnectionBar(QWidget* parent)
    : Card(parent),
      _statusIcon(new IconLabel(28, this)),
      _statusText(new QLabel(this)),
      _identityLine(new QLabel(this)),
      _sessionButton(makeButton(QString(), ButtonKind::filled, this)),
      _sourceButton(makeButton(QString(), ButtonKind::tonal, this)) {
  setObjectName(QStringLiteral("connection-bar"));
  _statusIcon->setObjectName(QStringLiteral("connection-status-icon"));
  _statusText->setObjectName(QStringLiteral("connection-status-text"));
  _statusText->setFont(Theme::titleSmall());
  _identityLine->setObjectName(QStringLiteral("connection-identity-text"));
  _identityLine->setFont(Theme::bodySmall());
  _identityLine->setProperty("vorqText", QStringLiteral("variant"));
  for (QLabel* label : {_statusText, _identityLine}) {
    label->setTextFormat(Qt::PlainText);
    // Long identity lines wrap instead of widening the window. Not selectable: a selectable
    // label repaints whenever the layout around it runs, which is ten times a second here.
    label->setWordWrap(true);
  }
  _sessionButton->setObjectName(QStringLiteral("session-button"));
  _sourceButton->setObjectName(QStringLiteral("source-button"));

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(_statusText);
  texts->addWidget(_identityLine);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(12);
  row->addWidget(_statusIcon);
  row->addLayout(texts, 1);
  row->addWidget(_sessionButton);
  row->addWidget(_sourceButton);

  connect(_sessionButton, &QPushButton::clicked, this, &ConnectionBar::sessionActionRequested);
  connect(_sourceButton, &QPushButton::clicked, this, &ConnectionBar::toggleSourceRequested);
  // With _shown still empty, both icon branches in render run here, so icons and button texts are
  // set before the first telemetry arrives.
  render(ConnectionState{});
}

void ConnectionBar::render(const ConnectionState& state) {
  // Telemetry changes the state ten times a second; most of those change nothing shown here.
  if (_shown == state) return;
  // With no previous state both flags count as changed, so the first render sets every icon and
  // the session button text.
  const bool runningChanged = !_shown || _shown->running != state.running;
  const bool armedChanged = !_shown || _shown->sessionArmed != state.sessionArmed;
  // Stored only after the two flags were computed from the previous state, which they need.
  _shown = state;

  if (runningChanged) {
    const ColorScheme& colors = Theme::colors();
    _statusIcon->setIcon(state.running ? icon(IconName::sensors, colors.success)
                                       : icon(IconName::sensorsOff, colors.warning));
    setButtonIcon(_sourceButton, state.running ? IconName::stop : IconName::play);
  }
  _statusText->setText(connectionStatusText(state));
  _identityLine->setText(identityLine(state));
  _statusIcon->setAccessibleName(_statusText->text());

  // Set on every real change, not only when the armed flag changes, because visibility also
  // depends on the running flag and the identity.
  _sessionButton->setVisible(offersSessionButton(state));
  if (armedChanged) {
    _sessionButton->setText(state.sessionArmed ? QStringLiteral("Parar sesión") : QStringLiteral("Iniciar"));
    setButtonIcon(_sessionButton, state.sessionArmed ? IconName::stop : IconName::record);
  }
  _sourceButton->setText(sourceButtonText(state.running, state.sourceKind));
}

}  // namespace vorq
