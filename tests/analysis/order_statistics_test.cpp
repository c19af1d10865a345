#include "analysis/order_statistics.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorq::analysis {
namespace {

struct PercentileCase {
  const char* name;
  std::vector<double> values;
  double percent;
  double expected;
};

// The counter answers as a sorted list does, whether the values land in its table of whole
// numbers, aside from it, or both.
TEST(PercentileCounterTest, AgreesWithTheNearestRankOfTheWholeList) {
  const PercentileCase cases[] = {
      {"whole commands", {900, 600, 1800, 1200, 1500}, 95.0, 1800},
      {"the smallest at a low percent", {900, 600, 1800, 1200, 1500}, 1.0, 600},
      {"reals between whole numbers", {2, 1.5, 3, 2.5, 1}, 50.0, 2},
      {"negative and beyond the table", {-4, 70'000, 5, 6, 7}, 95.0, 70'000},
      {"only reals", {0.25, 0.75, 0.5}, 60.0, 0.5},
      {"a real below every whole value", {10, 11, -0.5, 12}, 25.0, -0.5},
  };
  for (const PercentileCase& c : cases) {
    SCOPED_TRACE(c.name);
    PercentileCounter counter;
    for (const double value : c.values) {
      counter.add(value);
    }
    std::vector<double> list = c.values;
    EXPECT_EQ(counter.count(), c.values.size());
    EXPECT_EQ(counter.nearestRank(c.percent), c.expected);
    EXPECT_EQ(nearestRankPercentile(list, c.percent), c.expected);
  }
  EXPECT_FALSE(PercentileCounter().nearestRank(95.0).has_value());
}

}  // namespace
}  // namespace vorq::analysis
