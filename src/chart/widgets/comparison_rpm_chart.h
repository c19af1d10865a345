#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <vector>

#include "chart/chart_cursors.h"
#include "chart/comparison_rpm_painter.h"

namespace vorq {

// The compared sessions' RPM curves over each other, on their aligned time. The picture is
// kept between paints and drawn anew only when the curves or the size change; the measuring
// cursors are drawn over it.
//
// The cursors take the gestures of the session chart: a click sets A, a second click or a
// shift-click sets B, Esc clears both; pressing on a cursor line drags it, and dragging along
// the time axis (under the plot) selects a range from where the press began.
class ComparisonRpmChart : public QWidget {
  Q_OBJECT

 public:
  explicit ComparisonRpmChart(QWidget* parent = nullptr);

  void setCurves(std::vector<ComparisonCurve> curves);
  [[nodiscard]] const std::vector<ComparisonCurve>& curves() const { return _curves; }

  void setCursors(ChartCursors cursors);
  [[nodiscard]] const ChartCursors& cursors() const { return _cursors; }
  // Where the plot lies and how time runs across it at the current size.
  [[nodiscard]] ComparisonChartFrame frame() const;

 signals:
  void cursorsChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Moves what `_drag` holds to the aligned time under x.
  void _dragTo(double x);

  std::vector<ComparisonCurve> _curves;
  QImage _picture;
  ChartCursors _cursors;
  // What the held mouse button is doing.
  CursorDrag _drag = CursorDrag::none;
  QPointF _pressPosition;
};

}  // namespace vorq
