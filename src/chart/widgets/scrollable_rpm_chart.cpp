/*
 * Puts the RPM canvas and its panel stack into a horizontally scrolling area, with a toolbar for
 * panel choice and time zoom above it and the legend and cursor panel below. The canvas keeps only
 * a span into the sample series, and _samples holds the shared list alive. _layoutCanvas sizes the
 * content to the viewport width times the zoom, giving the panels their heights and the curves the
 * rest, whenever zoom, panels or the viewport change. Cursor changes refresh both the panel stack
 * and the cursor panel, whose statistics come from the store over the cursor range. Scroll
 * positions that need the new layout are set one event-loop turn later through _afterLayout.
 */
#include "chart/widgets/scrollable_rpm_chart.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "chart/widgets/chart_cursor_panel.h"
#include "chart/widgets/chart_panel_menu_button.h"
#include "chart/widgets/chart_panel_stack.h"
#include "chart/widgets/rpm_chart_canvas.h"
#include "chart/widgets/rpm_chart_legend.h"

namespace vorq {

namespace {

constexpr int kToolbarHeight = 34;
constexpr int kLegendGap = 6;

QToolButton* zoomButton(const QString& key, const QString& tooltip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(key);
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setAutoRaise(true);
  return button;
}

void setButtonIcon(QToolButton* button, const QIcon& icon, const QString& fallbackText) {
  button->setIcon(icon);
  button->setText(fallbackText);
  button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

}  // namespace

ScrollableRpmChart::ScrollableRpmChart(QWidget* parent)
    : QWidget(parent), _samples(std::make_shared<const RpmChartSeries>()) {
  auto* toolbar = new QWidget(this);
  toolbar->setFixedHeight(kToolbarHeight);
  auto* toolbarLayout = new QHBoxLayout(toolbar);
  toolbarLayout->setContentsMargins(0, 0, 0, 0);
  toolbarLayout->setSpacing(4);
  toolbarLayout->addStretch(1);
  _panelButton = new ChartPanelMenuButton(toolbar);
  toolbarLayout->addWidget(_panelButton);
  toolbarLayout->addSpacing(12);
  toolbarLayout->addWidget(new QLabel(QStringLiteral("Zoom temporal"), toolbar));
  _zoomOutButton = zoomButton(QStringLiteral("rpm-zoom-out"), QStringLiteral("Alejar"), toolbar);
  _zoomFactor = new QLabel(toolbar);
  _zoomFactor->setObjectName(QStringLiteral("rpm-zoom-factor"));
  _zoomInButton = zoomButton(QStringLiteral("rpm-zoom-in"), QStringLiteral("Acercar"), toolbar);
  _resetButton = zoomButton(QStringLiteral("rpm-zoom-reset"), QStringLiteral("Restablecer zoom"), toolbar);
  toolbarLayout->addWidget(_zoomOutButton);
  toolbarLayout->addWidget(_zoomFactor);
  toolbarLayout->addWidget(_zoomInButton);
  toolbarLayout->addWidget(_resetButton);
  setZoomIcons(ChartZoomIcons::fromTheme());
  // Zoom steps by factors of two; _setZoom clamps the result and ignores no-ops.
  connect(_zoomOutButton, &QToolButton::clicked, this, [this] { _setZoom(_zoom / 2.0); });
  connect(_zoomInButton, &QToolButton::clicked, this, [this] { _setZoom(_zoom * 2.0); });
  connect(_resetButton, &QToolButton::clicked, this, [this] { _setZoom(kMinimumZoom); });

  _scrollArea = new QScrollArea(this);
  _scrollArea->setObjectName(QStringLiteral("rpm-horizontal-scroll"));
  _scrollArea->setFrameShape(QFrame::NoFrame);
  // Not resizable: _layoutCanvas gives the content its zoomed width itself.
  _scrollArea->setWidgetResizable(false);
  _scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The chart is drawn over whatever card holds it.
  _scrollArea->viewport()->setAutoFillBackground(false);
  // Created without a parent; setWidget below hands it to the scroll area.
  _scrolledContent = new QWidget;
  _scrolledContent->setObjectName(QStringLiteral("rpm-scrolled-content"));
  _scrolledContent->setAutoFillBackground(false);
  _canvas = new RpmChartCanvas(_scrolledContent);
  _canvas->setAutoFillBackground(false);
  _panelStack = new ChartPanelStack(_canvas, _scrolledContent);
  _scrollArea->setWidget(_scrolledContent);
  // Viewport resizes reach eventFilter, which lays the canvas out again.
  _scrollArea->viewport()->installEventFilter(this);
  // The RPM axis stays put while the plot scrolls under it, so the view cannot simply be
  // shifted: every scroll step repaints it whole.
  connect(_scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, _canvas, qOverload<>(&QWidget::update));
  // The panels refresh on scroll and on cursor change.
  connect(_scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, _panelStack, &ChartPanelStack::updatePanels);
  connect(_canvas, &RpmChartCanvas::cursorsChanged, _panelStack, &ChartPanelStack::updatePanels);
  connect(_panelButton, &ChartPanelMenuButton::panelToggled, this, [this](ChartPanel panel, bool shown) {
    // _wantedPanels may name panels not on offer; _shownPanels keeps only the offered ones.
    _wantedPanels = _wantedPanels.with(panel, shown);
    _showPanels();
    emit shownPanelsChanged(_wantedPanels);
  });

  _legend = new RpmChartLegend(this);
  connect(_legend, &RpmChartLegend::toggleTarget, this, [this] { _toggleCurve(RpmCurve::target); });
  connect(_legend, &RpmChartLegend::toggleMeasured, this, [this] { _toggleCurve(RpmCurve::measured); });
  connect(_legend, &RpmChartLegend::toggleOptical, this, [this] { _toggleCurve(RpmCurve::optical); });
  connect(_legend, &RpmChartLegend::togglePhases, this, &ScrollableRpmChart::_togglePhases);

  _cursorPanel = new ChartCursorPanel(this);
  connect(_canvas, &RpmChartCanvas::cursorsChanged, this, &ScrollableRpmChart::_updateCursorPanel);
  connect(_cursorPanel, &ChartCursorPanel::panelHeightChanged, this, &ScrollableRpmChart::cursorPanelHeightChanged);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar);
  layout->addWidget(_scrollArea, 1);
  layout->addSpacing(kLegendGap);
  layout->addWidget(_legend);
  layout->addWidget(_cursorPanel);

  // Safe to dereference because _samples starts non-null.
  _canvas->setSamples(*_samples);
  _canvas->setCurveVisibility(_curves);
  _legend->setCurveVisibility(_curves);
  _applyZoom();
}

void ScrollableRpmChart::setSamples(std::shared_ptr<const RpmChartSeries> samples) {
  // A null list becomes an empty series, keeping _samples non-null.
  if (!samples) {
    samples = std::make_shared<const RpmChartSeries>();
  }
  // A list never changes once handed in, so the same list draws the same picture.
  if (samples != _samples) {
    // The canvas spans the list now held here, which stays alive until a different list replaces
    // it.
    _samples = std::move(samples);
    _canvas->setSamples(*_samples);
    _panelStack->updatePanels();
    _updateCursorPanel();
  }
  // Runs for the same list as well, so each call can keep the view on the newest samples.
  _applyFollowRule();
}

void ScrollableRpmChart::setPhaseOverlay(std::shared_ptr<const ChartPhaseOverlay> overlay) {
  // Phases count only when the overlay has bands, and only then does the legend show the entry.
  _hasPhases = overlay && !overlay->bands.empty();
  _canvas->setPhaseOverlay(std::move(overlay));
  _legend->setPhasesEntry(_hasPhases, _phasesVisible);
}

void ScrollableRpmChart::setStatisticsStore(std::shared_ptr<const analysis::SessionColumnStore> store) {
  _store = std::move(store);
  _updateCursorPanel();
}

void ScrollableRpmChart::setCursors(ChartCursors cursors) {
  _canvas->setCursors(cursors);
}

ChartCursors ScrollableRpmChart::cursors() const {
  return _canvas->cursors();
}

int ScrollableRpmChart::cursorPanelHeight() const {
  return _cursorPanel->panelHeight();
}

void ScrollableRpmChart::setPanelContents(std::vector<std::shared_ptr<const ChartPanelContent>> offered) {
  _offeredPanels = std::move(offered);
  _showPanels();
}

void ScrollableRpmChart::setShownPanels(ChartPanelSet panels) {
  _wantedPanels = panels;
  _showPanels();
}

std::vector<ChartPanel> ScrollableRpmChart::offeredPanels() const {
  std::vector<ChartPanel> panels;
  for (const auto& content : _offeredPanels) {
    panels.push_back(content->panel);
  }
  return panels;
}

int ScrollableRpmChart::panelStackHeight() const {
  return _panelStack->stackHeight();
}

// Keeps the offer order and drops offered panels that are not wanted.
std::vector<std::shared_ptr<const ChartPanelContent>> ScrollableRpmChart::_shownPanels() const {
  std::vector<std::shared_ptr<const ChartPanelContent>> shown;
  for (const auto& content : _offeredPanels) {
    if (_wantedPanels.contains(content->panel)) {
      shown.push_back(content);
    }
  }
  return shown;
}

void ScrollableRpmChart::_showPanels() {
  // Measured before the change so a height difference can be signalled after it.
  const int heightBefore = _panelStack->stackHeight();
  _panelStack->setPanels(_shownPanels());
  _panelButton->setChoices(offeredPanels(), _wantedPanels);
  // The stack height may have changed, so the canvas height is recomputed.
  _layoutCanvas();
  if (_store) {
    _updateCursorPanel();  // the statistics cover the shown panels too
  }
  if (_panelStack->stackHeight() != heightBefore) {
    emit panelStackHeightChanged();
  }
}

void ScrollableRpmChart::_updateCursorPanel() {
  const ChartCursors& cursors = _canvas->cursors();
  _cursorPanel->showReadOut(cursorReadOut(_canvas->sampleWindow(), cursors, _curves));
  // No range means no statistics table.
  const auto range = cursors.range();
  if (_store && range) {
    // Curve rows come first, then the rows of each shown panel, all over the same interval.
    std::vector<ChartRangeStatisticsRow> rows = chartRangeStatistics(*_store, range->first, range->second, _curves);
    for (ChartRangeStatisticsRow& row :
         chartPanelRangeStatistics(*_store, range->first, range->second, _shownPanels())) {
      rows.push_back(std::move(row));
    }
    _cursorPanel->showStatistics(rows);
  } else {
    _cursorPanel->showStatistics(std::nullopt);
  }
}

void ScrollableRpmChart::setFollowLatest(bool followLatest) {
  // Only stored; it is read by the next setSamples and zoom change.
  _followLatest = followLatest;
}

void ScrollableRpmChart::setZoomIcons(const ChartZoomIcons& icons) {
  // The text is shown only when the icon is null.
  setButtonIcon(_zoomOutButton, icons.zoomOut, QStringLiteral("−"));
  setButtonIcon(_zoomInButton, icons.zoomIn, QStringLiteral("+"));
  setButtonIcon(_resetButton, icons.reset, QStringLiteral("1:1"));
}

std::optional<QPointF> ScrollableRpmChart::hoverPosition() const {
  return _canvas->hoverPosition();
}

void ScrollableRpmChart::_afterLayout(std::function<void()> jump) {
  // Queued behind the layout requests the change has just posted; the context object drops
  // the call if the chart is destroyed first.
  QTimer::singleShot(0, this, [this, jump = std::move(jump)] {
    // A hidden chart skips the scroll step.
    if (isVisible()) {
      jump();
    }
  });
}

void ScrollableRpmChart::_setZoom(double zoom) {
  // Clamped, so zooming in at the maximum yields the maximum and returns at the next line.
  zoom = std::clamp(zoom, kMinimumZoom, kMaximumZoom);
  if (zoom == _zoom) {
    return;
  }
  const QScrollBar* bar = _scrollArea->horizontalScrollBar();
  const bool attached = isVisible();
  // A hidden chart's scroll position counts as the start.
  const int largest = attached ? bar->maximum() : 0;
  // While following the newest samples, zoom keeps them at the right edge and keeps following;
  // otherwise the left edge of the view keeps its relative place in the whole time range.
  const bool following = _followLatest && attached && largest - bar->value() < kFollowDistance;
  // The left edge's relative place: a 600-pixel view at 2× has maximum 600, so value 300 gives
  // 0.5, and at 4× the maximum 1800 puts the view at 900.
  const double fraction = following ? 1.0 : largest > 0 ? static_cast<double>(bar->value()) / largest : 0.0;
  _zoom = zoom;
  _applyZoom();
  _afterLayout([this, fraction] {
    QScrollBar* scrollBar = _scrollArea->horizontalScrollBar();
    // Runs after layout has given the bar its new maximum.
    scrollBar->setValue(static_cast<int>(std::lround(scrollBar->maximum() * fraction)));
  });
}

void ScrollableRpmChart::_applyZoom() {
  // While zoomed the scroll bar stays on screen so the user sees there is more to the side.
  _scrollArea->setHorizontalScrollBarPolicy(_zoom > kMinimumZoom ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  _layoutCanvas();
  _zoomOutButton->setEnabled(_zoom > kMinimumZoom);
  _zoomInButton->setEnabled(_zoom < kMaximumZoom);
  _resetButton->setEnabled(_zoom != kMinimumZoom);
  // Whole-number factor, e.g. "4×".
  _zoomFactor->setText(QString::number(_zoom, 'f', 0) + QStringLiteral("×"));
}

void ScrollableRpmChart::_layoutCanvas() {
  const QSize viewport = _scrollArea->viewport()->size();
  // An 800-pixel viewport at 4× gives a 3200-pixel-wide canvas.
  const int width = static_cast<int>(std::lround(viewport.width() * _zoom));
  const int panels = _panelStack->stackHeight();
  // The panels take their fixed heights; the curves keep the rest.
  const int chartHeight = std::max(viewport.height() - panels, 0);
  _canvas->setViewWidth(viewport.width());
  // Content is as tall as the viewport, since vertical scrolling is off.
  _scrolledContent->resize(width, viewport.height());
  _canvas->setGeometry(0, 0, width, chartHeight);
  _panelStack->setGeometry(0, chartHeight, width, panels);
}

bool ScrollableRpmChart::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _scrollArea->viewport() && event->type() == QEvent::Resize) {
    _layoutCanvas();
  }
  // The event is never consumed here.
  return QWidget::eventFilter(watched, event);
}

void ScrollableRpmChart::_applyFollowRule() {
  if (!_followLatest || !isVisible()) {
    return;
  }
  const QScrollBar* bar = _scrollArea->horizontalScrollBar();
  // Within kFollowDistance of the right end counts as following.
  if (bar->maximum() - bar->value() >= kFollowDistance) {
    return;  // the user has scrolled back to look at something: leave the view alone
  }
  _afterLayout([this] {
    QScrollBar* scrollBar = _scrollArea->horizontalScrollBar();
    // After layout, so the maximum already covers the newly added samples.
    scrollBar->setValue(scrollBar->maximum());
  });
}

void ScrollableRpmChart::_toggleCurve(RpmCurve curve) {
  // The read-out and statistics depend on which curves are shown, so the cursor panel is rebuilt.
  _curves = _curves.toggled(curve);
  _canvas->setCurveVisibility(_curves);
  _legend->setCurveVisibility(_curves);
  _updateCursorPanel();
}

void ScrollableRpmChart::_togglePhases() {
  // Phase visibility is kept apart from _curves and reaches the canvas and legend only, leaving
  // the cursor panel unchanged.
  _phasesVisible = !_phasesVisible;
  _canvas->setPhasesVisible(_phasesVisible);
  _legend->setPhasesEntry(_hasPhases, _phasesVisible);
}

}  // namespace vorq
