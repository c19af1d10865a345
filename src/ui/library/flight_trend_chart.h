#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "library/flight_library.h"
#include "ui/library/library_columns.h"

// One figure per flight over time, above the library's table: a dot per listed session that has
// a start and the figure, joined in time order, with the figure's range on the left and the
// dates below. Hovering a dot names its flight; clicking it picks that flight in the table.

namespace vorq {

class FlightTrendChart : public QWidget {
  Q_OBJECT

 public:
  explicit FlightTrendChart(QWidget* parent = nullptr);

  void setEntries(const std::vector<LibraryEntry>& entries);
  void setFigure(TrendFigure figure);
  [[nodiscard]] TrendFigure figure() const { return _figure; }

  struct Point {
    std::int64_t startedAtUs = 0;
    double value = 0.0;
    std::int64_t entryId = 0;
    QString label;
  };
  // The dots drawn, in time order.
  [[nodiscard]] const std::vector<Point>& points() const { return _points; }
  // Where a point is drawn in the widget.
  [[nodiscard]] QPointF positionOf(const Point& point) const;

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 signals:
  void entryClicked(std::int64_t entryId);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void _rebuild();
  [[nodiscard]] QRectF _plotArea() const;
  [[nodiscard]] const Point* _pointNear(const QPointF& position) const;

  // What the chart keeps of a listed flight that has a start: every figure it can follow.
  struct Flight {
    std::int64_t entryId = 0;
    std::int64_t startedAtUs = 0;
    QString label;
    std::array<std::optional<double>, kTrendFigures.size()> values{};
  };

  std::vector<Flight> _flights;
  TrendFigure _figure = TrendFigure::rmsError;
  std::vector<Point> _points;
  double _low = 0.0;
  double _high = 1.0;
  std::int64_t _first = 0;
  std::int64_t _last = 0;
  std::optional<std::int64_t> _hovered;
};

}  // namespace vorq
