#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/session_column_store.h"

namespace vorq {

// One curve's values over time, as a panel draws them: times in whole milliseconds as the RPM
// chart counts them, never decreasing; a value of NaN where the row holds none.
class ChartPanelSeries {
 public:
  virtual ~ChartPanelSeries() = default;
  [[nodiscard]] virtual std::size_t size() const = 0;
  [[nodiscard]] virtual std::int64_t timeMs(std::size_t index) const = 0;
  [[nodiscard]] virtual double value(std::size_t index) const = 0;
};

struct ChartPanelPoint {
  std::int64_t timeMs = 0;
  double value = 0.0;

  friend bool operator==(const ChartPanelPoint&, const ChartPanelPoint&) = default;
};

// A column of the session's store read where it lies: a panel over a long flight holds no copy
// of its rows. With `minus`, each value is the column's less that one's (NaN when either is
// absent). The store stays alive as long as the series.
std::shared_ptr<const ChartPanelSeries> storedColumnSeries(std::shared_ptr<const analysis::SessionColumnStore> store,
                                                           const analysis::StoredColumn& column,
                                                           const analysis::StoredColumn* minus = nullptr);

// A short list of points the series owns (the live window, or per-second rates).
std::shared_ptr<const ChartPanelSeries> pointSeries(std::vector<ChartPanelPoint> points);

// The new events per second of a running counter: each whole second of the time axis holds the
// increases of the counter over the rows that fall in it, and is drawn at its start. A counter
// that goes down was restarted (the device rebooted or reset it), so its new value counts as new
// events, not as a negative rate. Rows without a value are skipped. `timeMs` never decreases.
std::vector<ChartPanelPoint> countsPerSecond(std::size_t rows, const std::function<std::int64_t(std::size_t)>& timeMs,
                                             const std::function<double(std::size_t)>& count);

// Per-second counts as steps: each count holds from the start of its second to the start of the
// next, so a lone event reads as one flat second rather than a spike.
std::vector<ChartPanelPoint> heldThroughEachSecond(const std::vector<ChartPanelPoint>& perSecond);

}  // namespace vorq
