/*
 * Draws one dot per library flight for the chosen trend figure, with start time across and value
 * upward. setEntries keeps every figure of each flight that has a start time. Both setEntries and
 * setFigure call _rebuild, which collects the current figure's finite values into Points sorted by
 * time and sets the value range and time span. paintEvent, the hover handling and the click
 * handling all place dots through positionOf, so what is drawn and what is hit always agree.
 * _hovered holds the entry id of the dot under the mouse.
 */
#include "ui/library/flight_trend_chart.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ui/theme.h"

namespace vorq {
namespace {

// The left margin holds the value labels and the bottom margin holds the dates.
constexpr double kLeftMargin = 64.0;
constexpr double kRightMargin = 16.0;
constexpr double kTopMargin = 10.0;
constexpr double kBottomMargin = 26.0;
constexpr double kDotRadius = 3.5;
// A dot counts as hit when the mouse is within 8 pixels of its centre, which is wider than the
// drawn dot.
constexpr double kHitRadius = 8.0;
constexpr int kGridLines = 4;

// As many decimals as the range needs for its steps to read apart, the same on every line.
int decimalsFor(double span) {
  // Worked cases: a span of 25 shows 0 decimals, 15 shows 1, and 0.5 shows 2.
  return span >= 20.0 ? 0 : (span >= 2.0 ? 1 : 2);
}

QString valueText(double value, int decimals) {
  return QString::number(value, 'f', decimals);
}

QString dayText(std::int64_t microseconds) {
  // Start times are in microseconds, and Qt takes milliseconds, so the division drops the
  // sub-millisecond part.
  return QDateTime::fromMSecsSinceEpoch(microseconds / 1000).toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

FlightTrendChart::FlightTrendChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("library-trend-chart"));
  setMouseTracking(true);
  // Width follows the layout, and height stays at the size hint.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize FlightTrendChart::sizeHint() const {
  return {640, 120};
}

QSize FlightTrendChart::minimumSizeHint() const {
  return {240, 120};
}

void FlightTrendChart::setEntries(const std::vector<LibraryEntry>& entries) {
  _flights.clear();
  for (const LibraryEntry& entry : entries) {
    // A flight with no start time cannot be placed in time, so it is left out for every figure.
    if (!entry.session.startedAtUs) {
      continue;
    }
    Flight flight{.entryId = entry.id,
                  .startedAtUs = *entry.session.startedAtUs,
                  .label = QString::fromStdString(entry.fileName)};
    // Every figure is stored, so setFigure can rebuild without asking for the entries again.
    for (std::size_t i = 0; i < kTrendFigures.size(); ++i) {
      flight.values[i] = trendFigureValue(entry, kTrendFigures[i]);
    }
    _flights.push_back(std::move(flight));
  }
  _rebuild();
}

void FlightTrendChart::setFigure(TrendFigure figure) {
  // Choosing the same figure again skips the rebuild, which would also clear the hover.
  if (figure == _figure) {
    return;
  }
  _figure = figure;
  _rebuild();
}

void FlightTrendChart::_rebuild() {
  _points.clear();
  // Turns the figure into its position in kTrendFigures, which is the order Flight::values is
  // filled in.
  const auto figure =
      static_cast<std::size_t>(std::find(kTrendFigures.begin(), kTrendFigures.end(), _figure) - kTrendFigures.begin());
  for (const Flight& flight : _flights) {
    const std::optional<double>& value = flight.values[figure];
    // NaN and infinite values are skipped so they cannot stretch the range or break the layout.
    if (value && std::isfinite(*value)) {
      _points.push_back({flight.startedAtUs, *value, flight.entryId, flight.label});
    }
  }
  // stable_sort keeps the list order for flights that started at the same instant, so their line
  // segments stay the same from one rebuild to the next.
  std::stable_sort(_points.begin(), _points.end(),
                   [](const Point& a, const Point& b) { return a.startedAtUs < b.startedAtUs; });
  if (!_points.empty()) {
    const auto [low, high] = std::minmax_element(_points.begin(), _points.end(),
                                                 [](const Point& a, const Point& b) { return a.value < b.value; });
    // A little room above and below, and a range of its own for a single value.
    const double span = high->value - low->value;
    // Worked cases: values 10 and 30 give a span of 20, a pad of 2 and a range of 8..32. A single
    // value of 50 gives a pad of max(1, 5) = 5 and a range of 45..55. A single 0 gives a range of
    // -1..1. So _high is always above _low when there are points.
    const double pad = span > 0.0 ? span * 0.1 : std::max(1.0, std::abs(low->value) * 0.1);
    _low = low->value - pad;
    _high = high->value + pad;
    // After the sort, the front and back points are the earliest and latest flights.
    _first = _points.front().startedAtUs;
    _last = _points.back().startedAtUs;
  }
  // The hovered id may no longer be listed, or may have moved, so the highlight is cleared.
  _hovered.reset();
  update();
}

QRectF FlightTrendChart::_plotArea() const {
  // Each side is kept at least 1 pixel, so a very small widget still maps to a real rectangle.
  return QRectF(kLeftMargin, kTopMargin, std::max(1.0, width() - kLeftMargin - kRightMargin),
                std::max(1.0, height() - kTopMargin - kBottomMargin));
}

QPointF FlightTrendChart::positionOf(const Point& point) const {
  const QRectF area = _plotArea();
  // A single flight, or several at one instant, sit in the middle.
  const double x =
      _last > _first ? static_cast<double>(point.startedAtUs - _first) / static_cast<double>(_last - _first) : 0.5;
  // The fraction is 0 at _low and 1 at _high: the value 20 in the range 8..32 gives 0.5.
  const double y = (point.value - _low) / (_high - _low);
  // Widget y grows downward, so the fraction is taken away from the bottom edge.
  return {area.left() + x * area.width(), area.bottom() - y * area.height()};
}

const FlightTrendChart::Point* FlightTrendChart::_pointNear(const QPointF& position) const {
  const Point* nearest = nullptr;
  // Squared distances are compared, so no square root is needed. Using <= means a tie goes to the
  // later point, which is the dot painted on top.
  double best = kHitRadius * kHitRadius;
  for (const Point& point : _points) {
    const QPointF offset = positionOf(point) - position;
    const double distance = QPointF::dotProduct(offset, offset);
    if (distance <= best) {
      best = distance;
      nearest = &point;
    }
  }
  return nearest;
}

void FlightTrendChart::paintEvent(QPaintEvent*) {
  const ColorScheme& colors = Theme::colors();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(Theme::bodySmall());
  const QRectF area = _plotArea();

  // With no points the range is not used, and only the message is drawn.
  if (_points.empty()) {
    painter.setPen(colors.onSurfaceVariant);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Ningún vuelo listado tiene este dato"));
    return;
  }

  // Grid and the figure's scale.
  for (int line = 0; line <= kGridLines; ++line) {
    // With kGridLines = 4 there are five lines at fractions 0, 0.25, 0.5, 0.75 and 1. For the
    // range 8..32 they read 8, 14, 20, 26 and 32.
    const double fraction = static_cast<double>(line) / kGridLines;
    const double y = area.bottom() - fraction * area.height();
    painter.setPen(QPen(colors.outlineVariant, 1.0));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.setPen(colors.onSurfaceVariant);
    // Each label sits in a box 16 pixels tall centred on its line and ends 8 pixels short of the
    // plot area.
    painter.drawText(QRectF(0, y - 8, kLeftMargin - 8, 16), Qt::AlignRight | Qt::AlignVCenter,
                     valueText(_low + fraction * (_high - _low), decimalsFor(_high - _low)));
  }
  const QRectF dates(area.left(), area.bottom() + 6, area.width(), kBottomMargin - 6);
  painter.drawText(dates, Qt::AlignLeft | Qt::AlignTop, dayText(_first));
  // The last date is drawn only when the span is greater than zero; otherwise it would print the
  // same text on the same row.
  if (_last > _first) {
    painter.drawText(dates, Qt::AlignRight | Qt::AlignTop, dayText(_last));
  }

  // The flights joined in time order, then their dots over the line.
  if (_points.size() > 1) {
    QPainterPath path(positionOf(_points.front()));
    for (std::size_t i = 1; i < _points.size(); ++i) {
      path.lineTo(positionOf(_points[i]));
    }
    painter.setPen(QPen(withOpacity(colors.primary, 0.55), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
  painter.setPen(Qt::NoPen);
  for (const Point& point : _points) {
    // Compares the optional id with this entry's id, so nothing is highlighted while _hovered is
    // empty.
    const bool hovered = _hovered == point.entryId;
    painter.setBrush(hovered ? colors.onPrimaryContainer : colors.primary);
    const double radius = hovered ? kDotRadius + 1.5 : kDotRadius;
    painter.drawEllipse(positionOf(point), radius, radius);
  }
}

void FlightTrendChart::mouseMoveEvent(QMouseEvent* event) {
  const Point* point = _pointNear(event->position());
  // Repaints only when the hovered dot changes, not on every mouse move.
  const std::optional<std::int64_t> hovered = point != nullptr ? std::optional(point->entryId) : std::nullopt;
  if (hovered != _hovered) {
    _hovered = hovered;
    update();
  }
  if (point != nullptr) {
    const QString when = QDateTime::fromMSecsSinceEpoch(point->startedAtUs / 1000)
                             .toLocalTime()
                             .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    QToolTip::showText(
        event->globalPosition().toPoint(),
        QStringLiteral("%1\n%2\n%3: %4").arg(point->label, when, trendFigureTitle(_figure), valueText(point->value, 2)),
        this);
  } else {
    QToolTip::hideText();
  }
}

void FlightTrendChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (const Point* point = _pointNear(event->position())) {
      // Sends the entry id of the nearest dot within the hit radius; a click away from any dot
      // sends nothing.
      emit entryClicked(point->entryId);
    }
  }
}

void FlightTrendChart::leaveEvent(QEvent*) {
  // Leaving the widget clears the highlight, since no further move event will come to clear it.
  if (_hovered) {
    _hovered.reset();
    update();
  }
}

}  // namespace vorq
