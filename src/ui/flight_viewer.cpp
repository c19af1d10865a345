/*
 * A page for browsing saved Vorq files. It has a row with the workspace and audience selectors and
 * an open button, then a title, then a stack. The stack shows an empty placeholder until the
 * dashboard holds a file, then the opened-file view. Every control only forwards the user's choice
 * to the TelemetryDashboard. The dashboard's changed signal drives _refresh, which pulls state
 * back into the widgets and redraws only what differs from the last Shown record.
 */
#include "ui/flight_viewer.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "chart/flow_layout.h"
#include "dashboard/telemetry_dashboard.h"
#include "ui/audience_selector.h"
#include "ui/buttons.h"
#include "ui/empty_flight_viewer.h"
#include "ui/opened_flight_viewer.h"
#include "ui/theme.h"
#include "ui/workspace_selector.h"

namespace vorq {

FlightViewer::FlightViewer(TelemetryDashboard& dashboard, QWidget* parent)
    : QWidget(parent),
      _dashboard(dashboard),
      _workspaceSelector(new WorkspaceSelector(dashboard.workspaceMode(), this)),
      _audienceSelector(new AudienceSelector(dashboard.audienceMode(), this)),
      _openButton(makeButton(QStringLiteral("Abrir archivo Vorq"), ButtonKind::filled, this)),
      _content(new QStackedLayout),
      _empty(new EmptyFlightViewer(this)),
      _opened(new OpenedFlightViewer(this)) {
  setObjectName(QStringLiteral("flight-viewer"));
  _openButton->setObjectName(QStringLiteral("open-vorq-direct-button"));
  setButtonIcon(_openButton, IconName::folderOpen);

  auto* controls = new QWidget(this);
  auto* controlRow = new FlowLayout(controls, 12, 12);
  controlRow->setContentsMargins(0, 0, 0, 0);
  controlRow->setRowAlignment(Qt::AlignVCenter);
  controlRow->addWidget(_workspaceSelector);
  controlRow->addWidget(_audienceSelector);
  controlRow->addWidget(_openButton);

  auto* title = new QLabel(QStringLiteral("Visualizador de vuelos"), this);
  title->setFont(Theme::font(Theme::headlineSmall().pixelSize(), QFont::Bold));
  title->setAccessibleName(title->text());
  auto* subtitle = new QLabel(QStringLiteral("Consulta y análisis de sesiones guardadas en formato Vorq."), this);
  subtitle->setFont(Theme::bodyLarge());
  subtitle->setProperty("vorqText", QStringLiteral("variant"));
  subtitle->setWordWrap(true);

  _content->addWidget(_empty);
  _content->addWidget(_opened);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);
  column->addWidget(controls);
  column->addSpacing(16);
  column->addWidget(title);
  column->addSpacing(6);
  column->addWidget(subtitle);
  column->addSpacing(16);
  column->addLayout(_content, 1);

  connect(_workspaceSelector, &WorkspaceSelector::modeChosen, this, [this](WorkspaceMode mode) {
    // Choosing live switches the dashboard to live telemetry, and any other mode opens the flight
    // viewer.
    mode == WorkspaceMode::live ? _dashboard.showLiveTelemetry() : _dashboard.showFlightViewer();
  });
  connect(_audienceSelector, &AudienceSelector::modeChosen, this,
          [this](AudienceMode mode) { _dashboard.setAudienceMode(mode); });
  connect(_openButton, &QPushButton::clicked, this, [this] { _dashboard.openVorqFile(); });
  connect(_opened, &OpenedFlightViewer::sessionChosen, this, [this](int index) { _dashboard.selectSession(index); });
  connect(&_dashboard, &TelemetryDashboard::changed, this, &FlightViewer::_refresh);
  // Called once here so the widgets match the dashboard before the first changed signal arrives.
  _refresh();
}

void FlightViewer::_refresh() {
  _workspaceSelector->setMode(_dashboard.workspaceMode());
  _audienceSelector->setMode(_dashboard.audienceMode());

  const auto& file = _dashboard.openedFile();
  if (!file) {
    // The chart is released only when a file was being shown, and before that record is cleared.
    if (_shown) _opened->releaseChart();
    _shown.reset();
    _content->setCurrentWidget(_empty);
    return;
  }
  const int sessionCount = static_cast<int>(file->sessions.size());
  const int selected = _dashboard.selectedSessionIndex();
  // An out-of-range selection, whether -1 or past the end, falls back to session 0: with 3
  // sessions, 5 gives 0.
  const Shown now{.sessions = file->sessions.data(),
                  .sessionIndex = selected >= 0 && selected < sessionCount ? selected : 0,
                  .audience = _dashboard.audienceMode()};
  // The file is recognised by the address of its sessions array, so a file reopened into a new
  // array counts as a new file.
  const bool sameFile = _shown && _shown->sessions == now.sessions;
  // A new file or a new session rebuilds the view; only a new file also scrolls back to the top.
  if (!sameFile || _shown->sessionIndex != now.sessionIndex) {
    _opened->showSession(*file, now.sessionIndex, now.audience);
    if (!sameFile) _opened->verticalScrollBar()->setValue(0);
  } else if (_shown->audience != now.audience) {
    // With the same file and session but another audience, only the audience-dependent parts are
    // redrawn.
    _opened->showAudience(file->sessions[static_cast<std::size_t>(now.sessionIndex)], now.audience);
  }
  _shown = now;
  _content->setCurrentWidget(_opened);
}

}  // namespace vorq
