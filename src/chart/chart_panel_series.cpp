#include "chart/chart_panel_series.h"

#include <cmath>
#include <limits>

namespace vorq {

namespace {

class StoredColumnSeries final : public ChartPanelSeries {
 public:
  StoredColumnSeries(std::shared_ptr<const analysis::SessionColumnStore> store, const analysis::StoredColumn& column,
                     const analysis::StoredColumn* minus)
      : _store(std::move(store)), _column(column), _minus(minus) {}

  [[nodiscard]] std::size_t size() const override { return _store->rowCount(); }
  [[nodiscard]] std::int64_t timeMs(std::size_t index) const override { return _store->elapsedUs(index) / 1000; }
  [[nodiscard]] double value(std::size_t index) const override {
    // NaN minus anything stays NaN, so a row missing either value stays missing.
    return _minus == nullptr ? _column.at(index) : _column.at(index) - _minus->at(index);
  }

 private:
  std::shared_ptr<const analysis::SessionColumnStore> _store;
  const analysis::StoredColumn& _column;
  const analysis::StoredColumn* _minus;
};

class PointSeries final : public ChartPanelSeries {
 public:
  explicit PointSeries(std::vector<ChartPanelPoint> points) : _points(std::move(points)) {}

  [[nodiscard]] std::size_t size() const override { return _points.size(); }
  [[nodiscard]] std::int64_t timeMs(std::size_t index) const override { return _points[index].timeMs; }
  [[nodiscard]] double value(std::size_t index) const override { return _points[index].value; }

 private:
  std::vector<ChartPanelPoint> _points;
};

std::int64_t secondOf(std::int64_t timeMs) {
  // Whole seconds counted down, so times before zero fall in the second they belong to.
  return timeMs >= 0 ? timeMs / 1000 : -((-timeMs + 999) / 1000);
}

}  // namespace

std::shared_ptr<const ChartPanelSeries> storedColumnSeries(std::shared_ptr<const analysis::SessionColumnStore> store,
                                                           const analysis::StoredColumn& column,
                                                           const analysis::StoredColumn* minus) {
  return std::make_shared<const StoredColumnSeries>(std::move(store), column, minus);
}

std::shared_ptr<const ChartPanelSeries> pointSeries(std::vector<ChartPanelPoint> points) {
  return std::make_shared<const PointSeries>(std::move(points));
}

std::vector<ChartPanelPoint> countsPerSecond(std::size_t rows, const std::function<std::int64_t(std::size_t)>& timeMs,
                                             const std::function<double(std::size_t)>& count) {
  std::vector<ChartPanelPoint> seconds;
  double previous = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t row = 0; row < rows; ++row) {
    const double current = count(row);
    if (std::isnan(current)) {
      continue;
    }
    const std::int64_t second = secondOf(timeMs(row));
    // Quiet seconds read zero: a gap of several seconds gets a zero just after the last counted
    // second and just before the next, so the curve lies on the axis between bursts without a
    // point for every second of the gap.
    const std::int64_t start = second * 1000;
    if (seconds.empty()) {
      seconds.push_back({start, 0.0});
    } else if (seconds.back().timeMs < start) {
      const std::int64_t afterLast = seconds.back().timeMs + 1000;
      if (afterLast < start) {
        seconds.push_back({afterLast, 0.0});
        if (afterLast + 1000 < start) {
          seconds.push_back({start - 1000, 0.0});
        }
      }
      seconds.push_back({start, 0.0});
    }
    if (!std::isnan(previous)) {
      seconds.back().value += current >= previous ? current - previous : current;
    }
    previous = current;
  }
  return seconds;
}

std::vector<ChartPanelPoint> heldThroughEachSecond(const std::vector<ChartPanelPoint>& perSecond) {
  std::vector<ChartPanelPoint> steps;
  steps.reserve(perSecond.size() * 2);
  for (const ChartPanelPoint& second : perSecond) {
    steps.push_back(second);
    steps.push_back({second.timeMs + 1000, second.value});
  }
  return steps;
}

}  // namespace vorq
