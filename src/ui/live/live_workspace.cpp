/*
 * Builds the live workspace once and then keeps it in step with the dashboard. The constructor
 * lays out the selectors and the sections, and wires each widget's requests either to the
 * dashboard or straight to its LiveSession. It also connects the session's and the dashboard's
 * change signals back to refresh(). refresh() reads all state from _dashboard.live() and the
 * dashboard's modes and pushes it into every child through their render or set methods, while
 * sample appends and clears go straight to the chart card. The vertical scroll bar is watched by
 * an event filter, so its width is reserved as a right viewport margin whenever it is hidden.
 */
#include "ui/live/live_workspace.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <QPointer>
#include "dashboard/telemetry_dashboard.h"
#include "ui/live/acquisition_notice.h"
#include "ui/live/connection_bar.h"
#include "ui/live/flight_configuration_card.h"
#include "ui/live/live_chart_card.h"
#include "ui/live/live_top_controls.h"
#include "ui/live/metric_grid.h"
#include "ui/live/replay_bar.h"
#include "ui/live/source_selector.h"
#include "ui/widgets/audience_selector.h"
#include "ui/widgets/workspace_selector.h"

#include <QVBoxLayout>

#include "ui/shell/unsaved_recording_question.h"

namespace vorq {

// The three selectors are created before _topControls because members are initialised in
// declaration order, and LiveTopControls is handed those three pointers.
LiveWorkspace::LiveWorkspace(TelemetryDashboard& dashboard, QWidget* parent)
    : QScrollArea(parent),
      _dashboard(dashboard),
      _workspaceSelector(new WorkspaceSelector),
      _sourceSelector(new SourceSelector),
      _audienceSelector(new AudienceSelector),
      _topControls(new LiveTopControls(_workspaceSelector, _sourceSelector, _audienceSelector)),
      _connectionBar(new ConnectionBar),
      _replayBar(new ReplayBar),
      _configurationCard(new FlightConfigurationCard),
      _metrics(new MetricGrid),
      _acquisitionNotice(new AcquisitionNotice),
      _chartCard(new LiveChartCard) {
  setObjectName(QStringLiteral("live-workspace"));
  // With the body resized to the viewport and the horizontal bar always off, wide content reflows
  // to the width instead of scrolling sideways.
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("live-body"));
  // 12 under the selectors, 16 between the sections below them; a hidden section leaves no gap.
  auto* sections = new QVBoxLayout;
  sections->setSpacing(16);
  sections->addWidget(_connectionBar);
  sections->addWidget(_replayBar);
  sections->addWidget(_configurationCard);
  sections->addWidget(_metrics);
  sections->addWidget(_acquisitionNotice);
  sections->addWidget(_chartCard);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(kOuterMargin, kOuterMargin, kOuterMargin, kOuterMargin);
  column->setSpacing(12);
  column->addWidget(_topControls);
  column->addLayout(sections);
  // The stretch takes any height left over, so the controls and sections stay packed at the top
  // when the window is taller than the content.
  column->addStretch(1);
  setWidget(body);
  // The bar's Show and Hide events reach eventFilter, which recomputes the gutter; the direct call
  // below sets the first margin before any such event arrives.
  verticalScrollBar()->installEventFilter(this);
  _reserveScrollBarGutter();

  connect(_workspaceSelector, &WorkspaceSelector::modeChosen, &_dashboard, [this](WorkspaceMode mode) {
    // Any mode other than live switches the dashboard to the flight viewer.
    if (mode == WorkspaceMode::live) {
      _dashboard.showLiveTelemetry();
    } else {
      _dashboard.showFlightViewer();
    }
  });
  connect(_audienceSelector, &AudienceSelector::modeChosen, &_dashboard, &TelemetryDashboard::setAudienceMode);
  connect(_sourceSelector, &SourceSelector::sourceChosen, &_dashboard, &TelemetryDashboard::changeSource);
  connect(_sourceSelector, &SourceSelector::portChosen, &_dashboard,
          [this](const QString& port) { _dashboard.selectPort(port); });
  connect(_sourceSelector, &SourceSelector::refreshRequested, &_dashboard, &TelemetryDashboard::refreshPorts);
  // Connecting and arming begin a new recording, which empties the last one: an unsaved
  // recording is asked about first.
  connect(_connectionBar, &ConnectionBar::toggleSourceRequested, &_dashboard, [this] {
    // Stopping (or leaving a replay) loses nothing.
    if (_dashboard.live().isSourceRunning() || _dashboard.live().isReplaying()) {
      _dashboard.toggleSource();
      return;
    }
    // If the guard's callback runs after the dashboard has been destroyed, the QPointer reads null
    // and nothing is called.
    QPointer<TelemetryDashboard> controller(&_dashboard);
    guardUnsavedRecording(window(), _dashboard.live(), RecordingLoss::clearing, [controller] {
      if (controller != nullptr) controller->toggleSource();
    });
  });
  connect(_connectionBar, &ConnectionBar::sessionActionRequested, &_dashboard, [this] {
    // Stopping an armed session loses nothing, so it goes through without asking about the
    // recording.
    if (_dashboard.live().sessionArmed()) {
      _dashboard.stopSession();
      return;
    }
    QPointer<TelemetryDashboard> controller(&_dashboard);
    guardUnsavedRecording(window(), _dashboard.live(), RecordingLoss::clearing, [controller] {
      if (controller != nullptr) controller->startSession();
    });
  });
  // The replay controls talk to the LiveSession directly; the dashboard is not involved in
  // pausing, stepping, speed or seeking.
  LiveSession& live = _dashboard.live();
  connect(_replayBar, &ReplayBar::pauseRequested, &live, &LiveSession::pauseReplay);
  connect(_replayBar, &ReplayBar::resumeRequested, &live, &LiveSession::resumeReplay);
  connect(_replayBar, &ReplayBar::stepRequested, &live, &LiveSession::stepReplay);
  connect(_replayBar, &ReplayBar::speedChosen, &live, &LiveSession::setReplaySpeed);
  connect(_replayBar, &ReplayBar::seekRequested, &live, &LiveSession::seekReplay);
  const LiveSession& session = live;
  connect(&session, &LiveSession::changed, this, &LiveWorkspace::refresh);
  // Samples bypass refresh(): on each append and on a clear, the chart is handed the session's
  // whole liveSamples() list again.
  connect(&session, &LiveSession::samplesAppended, this,
          [this] { _chartCard->showSamples(_dashboard.live().liveSamples()); });
  connect(&session, &LiveSession::samplesCleared, this,
          [this] { _chartCard->showSamples(_dashboard.live().liveSamples()); });
  connect(&_dashboard, &TelemetryDashboard::workspaceChanged, this, &LiveWorkspace::refresh);
  connect(&_dashboard, &TelemetryDashboard::audienceChanged, this, &LiveWorkspace::refresh);
  // The signals only report later changes, so the chart and every other widget are filled once
  // here from the current state.
  _chartCard->showSamples(session.liveSamples());
  refresh();
}

// After reacting, every event is passed on to QScrollArea, so the filter never swallows the bar's
// Show or Hide.
bool LiveWorkspace::eventFilter(QObject* watched, QEvent* event) {
  if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    _reserveScrollBarGutter();
  }
  return QScrollArea::eventFilter(watched, event);
}

void LiveWorkspace::_reserveScrollBarGutter() {
  // The hidden bar's width stays a margin, so the body is as wide with the bar as without it.
  QScrollBar* bar = verticalScrollBar();
  bar->ensurePolished();  // its width comes from the style sheet
  // isVisibleTo(this) also answers correctly before the window is shown. For example, a hidden bar
  // whose hint is 12 wide gives a right margin of 12; once the bar appears, the margin drops to 0
  // and the bar takes those same 12 pixels.
  const int gutter = bar->isVisibleTo(this) ? 0 : bar->sizeHint().width();
  setViewportMargins(0, 0, gutter, 0);
}

// Everything is re-rendered from the current session and dashboard state; the workspace keeps no
// copy of its own, so an extra call only repeats the same renders.
void LiveWorkspace::refresh() {
  const LiveSession& state = _dashboard.live();
  const AudienceMode audience = _dashboard.audienceMode();
  _workspaceSelector->setMode(_dashboard.workspaceMode());
  _audienceSelector->setMode(audience);
  // During a replay the selector keeps showing the kind chosen before, and cannot change it.
  _sourceSelector->render(state.sourceKind(), state.ports(), state.selectedPort(),
                          state.isSourceRunning() || state.isReplaying());
  _connectionBar->render(ConnectionState::of(state));
  _replayBar->render(state);
  _configurationCard->render(state.configuration());
  _metrics->render(
      audience, {.latest = state.latestSample(), .configuration = state.configuration(), .governor = state.governor()});
  const std::optional<TelemetrySample>& latest = state.latestSample();
  // The notice is shown only while the latest sample reports the acceleration state; with no
  // sample yet, it is hidden.
  _acquisitionNotice->setVisible(latest && latest->state == TimerState::acceleration);
  _chartCard->showFooter(audience, latest);
  _chartCard->offerPanels(audience, state.configuration());
}

void LiveWorkspace::setPreferences(UserPreferences* preferences) {
  // Only the chart card uses the preferences; the pointer is handed on as it is.
  _chartCard->rememberPanels(preferences);
}

}  // namespace vorq
