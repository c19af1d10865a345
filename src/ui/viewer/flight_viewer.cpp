/*
 * Builds the flight viewer and keeps it in step with the TelemetryDashboard controller. Widget
 * signals are forwarded as calls on the dashboard. The dashboard, its OpenedFlight and its
 * FlightComparison answer through their own signals, which reach the _show methods that redraw the
 * selectors, the opened file, the audience and the comparison card. The stacked layout shows the
 * empty state until a file is open. The constructor ends by drawing everything once, since none of
 * those signals has fired yet.
 */
#include "ui/viewer/flight_viewer.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "dashboard/telemetry_dashboard.h"
#include "look/widgets/flow_layout.h"
#include "ui/theme.h"
#include "ui/viewer/empty_flight_viewer.h"
#include "ui/viewer/flight_comparison_card.h"
#include "ui/viewer/opened_flight_viewer.h"
#include "ui/widgets/audience_selector.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/workspace_selector.h"

namespace vorq {

FlightViewer::FlightViewer(TelemetryDashboard& dashboard, QWidget* parent)
    : QWidget(parent),
      _dashboard(dashboard),
      _workspaceSelector(new WorkspaceSelector(dashboard.workspaceMode(), this)),
      _audienceSelector(new AudienceSelector(dashboard.audienceMode(), this)),
      _openButton(makeButton(QStringLiteral("Abrir archivo Vorq"), ButtonKind::filled, this)),
      _compareButton(makeButton(QStringLiteral("Comparar con…"), ButtonKind::outlined, this)),
      _compareMenu(new QMenu(this)),
      _content(new QStackedLayout),
      _empty(new EmptyFlightViewer(this)),
      _opened(new OpenedFlightViewer(this)) {
  setObjectName(QStringLiteral("flight-viewer"));
  _openButton->setObjectName(QStringLiteral("open-vorq-direct-button"));
  setButtonIcon(_openButton, IconName::folderOpen);
  _compareButton->setObjectName(QStringLiteral("compare-vorq-button"));
  _compareButton->setToolTip(QStringLiteral("Compara la sesión abierta con otras de este u otro archivo Vorq"));
  _compareMenu->setObjectName(QStringLiteral("compare-menu"));
  _compareButton->setMenu(_compareMenu);

  auto* controls = new QWidget(this);
  auto* controlRow = new FlowLayout(controls, 12, 12);
  controlRow->setContentsMargins(0, 0, 0, 0);
  controlRow->setRowAlignment(Qt::AlignVCenter);
  controlRow->addWidget(_workspaceSelector);
  controlRow->addWidget(_audienceSelector);
  controlRow->addWidget(_openButton);
  controlRow->addWidget(_compareButton);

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
    mode == WorkspaceMode::live ? _dashboard.showLiveTelemetry() : _dashboard.showFlightViewer();
  });
  connect(_audienceSelector, &AudienceSelector::modeChosen, this,
          [this](AudienceMode mode) { _dashboard.setAudienceMode(mode); });
  connect(_openButton, &QPushButton::clicked, this, [this] { _dashboard.openVorqFile(); });
  connect(_opened, &OpenedFlightViewer::sessionChosen, this, [this](int index) { _dashboard.selectSession(index); });
  const OpenedFlight& flight = _dashboard.flight();
  connect(&flight, &OpenedFlight::fileChanged, this, &FlightViewer::_showFile);
  connect(&flight, &OpenedFlight::sessionSelected, this, &FlightViewer::_showSelectedSession);
  connect(_compareMenu, &QMenu::aboutToShow, this, &FlightViewer::_fillCompareMenu);
  FlightComparisonCard* comparisonCard = _opened->comparisonCard();
  connect(comparisonCard, &FlightComparisonCard::alignmentChosen, this, [this](int index) {
    // The index is the combo's position, mapped to an alignment through at(), which throws if the
    // index is out of range.
    _dashboard.setComparisonAlignment(kComparisonAlignments.at(static_cast<std::size_t>(index)));
  });
  connect(comparisonCard, &FlightComparisonCard::endRequested, this, [this] { _dashboard.endComparison(); });
  connect(comparisonCard, &FlightComparisonCard::removeRequested, this,
          [this](int index) { _dashboard.removeComparedSession(static_cast<std::size_t>(index)); });
  const FlightComparison& comparison = _dashboard.comparison();
  connect(&comparison, &FlightComparison::changed, this, &FlightViewer::_showComparison);
  connect(&comparison, &FlightComparison::loadingChanged, this, &FlightViewer::_showComparison);
  connect(&_dashboard, &TelemetryDashboard::workspaceChanged, this, &FlightViewer::_showChoices);
  connect(&_dashboard, &TelemetryDashboard::audienceChanged, this, &FlightViewer::_showChoices);
  connect(&_dashboard, &TelemetryDashboard::audienceChanged, this, &FlightViewer::_showAudience);
  _showChoices();
  _showFile();
  _showComparison();
}

void FlightViewer::_showComparison() {
  // Comparing is offered only while a file is open and the comparison can take another session.
  _compareButton->setEnabled(_dashboard.flight().file().has_value() && _dashboard.comparison().canAdd());
  _opened->comparisonCard()->showComparison(_dashboard.comparison());
}

// Built when it opens, so it lists the sessions of the file open now that are not compared yet.
void FlightViewer::_fillCompareMenu() {
  // The menu is rebuilt from scratch each time it opens.
  _compareMenu->clear();
  const auto& file = _dashboard.flight().file();
  if (!file) return;
  const int shown = _selectedIndex();
  for (int i = 0; i < static_cast<int>(file->sessions.size()); ++i) {
    const std::string& id = file->sessions[static_cast<std::size_t>(i)].id;
    // A session is left out if it is the one shown or if a compared session has the same file name
    // and session id. For example, with sessions 1 to 3, where 1 is shown and 3 is compared, only
    // session 2 is listed.
    bool compared = i == shown;
    for (const auto& flight : _dashboard.comparison().sessions()) {
      compared = compared || (flight->summary.fileName == file->fileName && flight->summary.sessionId == id);
    }
    if (compared) continue;
    QAction* session =
        _compareMenu->addAction(QStringLiteral("Sesión %1 · %2").arg(i + 1).arg(QString::fromStdString(id)));
    session->setObjectName(QStringLiteral("compare-session-%1").arg(i + 1));
    connect(session, &QAction::triggered, this, [this, i] { _dashboard.compareWithSession(i); });
  }
  // The separator appears only when some session was listed; the action for another file is always
  // added.
  if (!_compareMenu->isEmpty()) _compareMenu->addSeparator();
  QAction* other = _compareMenu->addAction(QStringLiteral("Otro archivo Vorq..."));
  other->setObjectName(QStringLiteral("compare-other-file-action"));
  connect(other, &QAction::triggered, this, [this] { _dashboard.compareWithFile(); });
}

void FlightViewer::_showChoices() {
  _workspaceSelector->setMode(_dashboard.workspaceMode());
  _audienceSelector->setMode(_dashboard.audienceMode());
}

// Falls back to 0 when no file is open or the selection is out of range, so callers get an index
// without checking it themselves.
int FlightViewer::_selectedIndex() const {
  const auto& file = _dashboard.flight().file();
  const int selected = _dashboard.flight().selectedSessionIndex();
  return file && selected >= 0 && selected < static_cast<int>(file->sessions.size()) ? selected : 0;
}

void FlightViewer::_showFile() {
  const auto& file = _dashboard.flight().file();
  if (!file) {
    // The chart is released only if a file was shown before, so a first call without a file leaves
    // it alone.
    if (_showingFile) _opened->releaseChart();
    _showingFile = false;
    _content->setCurrentWidget(_empty);
    return;
  }
  _opened->showSession(*file, _selectedIndex(), _dashboard.flight().selectedAnalysis(), _dashboard.audienceMode());
  // A newly shown file starts at the top of the scroll area.
  _opened->verticalScrollBar()->setValue(0);
  _showingFile = true;
  _content->setCurrentWidget(_opened);
  // Called again so the compare button and the comparison card follow the new file.
  _showComparison();
}

void FlightViewer::_showSelectedSession() {
  // Rebuilds the session content for the new selection; without a file there is nothing to show.
  if (const auto& file = _dashboard.flight().file()) {
    _opened->showSession(*file, _selectedIndex(), _dashboard.flight().selectedAnalysis(), _dashboard.audienceMode());
  }
}

void FlightViewer::setPreferences(UserPreferences* preferences) {
  _opened->setPreferences(preferences);
}

// Only relabels the current session for the new audience, without rebuilding it.
void FlightViewer::_showAudience() {
  if (const auto& file = _dashboard.flight().file()) {
    _opened->showAudience(file->sessions[static_cast<std::size_t>(_selectedIndex())], _dashboard.audienceMode());
  }
}

}  // namespace vorq
