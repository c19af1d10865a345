#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "chart/comparison_rpm_painter.h"

namespace vorq {

// The compared sessions' RPM curves over each other, on their aligned time. The picture is
// kept between paints and drawn anew only when the curves or the size change.
class ComparisonRpmChart : public QWidget {
  Q_OBJECT

 public:
  explicit ComparisonRpmChart(QWidget* parent = nullptr);

  void setCurves(std::vector<ComparisonCurve> curves);
  [[nodiscard]] const std::vector<ComparisonCurve>& curves() const { return _curves; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<ComparisonCurve> _curves;
  QImage _picture;
};

}  // namespace vorq
