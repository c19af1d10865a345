#include "analysis/column_range_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorq::analysis {

ColumnRangeIndex::ColumnRangeIndex(std::span<const float> values) {
  _build(values);
}

ColumnRangeIndex::ColumnRangeIndex(std::span<const double> values) {
  _build(values);
}

RangeMoments ColumnRangeIndex::moments(std::span<const float> values, RowRange rows) const {
  return _moments(values, rows);
}

RangeMoments ColumnRangeIndex::moments(std::span<const double> values, RowRange rows) const {
  return _moments(values, rows);
}

template <typename T>
void ColumnRangeIndex::_build(std::span<const T> values) {
  // Only whole blocks are indexed; the rows after the last one are read directly.
  _blockCount = values.size() / kBlockRows;
  _runningSums.assign(_blockCount + 1, RunningSums{});
  _extremes.assign(2 * _blockCount, Extremes{});
  RunningSums running;
  for (std::size_t block = 0; block < _blockCount; ++block) {
    Extremes extremes{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const T raw : values.subspan(block * kBlockRows, kBlockRows)) {
      const auto value = static_cast<double>(raw);
      if (std::isnan(value)) {
        continue;
      }
      ++running.count;
      running.sum = running.sum + DoubleDouble{value, 0.0};
      running.squares = running.squares + exactProduct(value, value);
      extremes.min = std::min(extremes.min, value);
      extremes.max = std::max(extremes.max, value);
    }
    _runningSums[block + 1] = running;
    _extremes[_blockCount + block] = extremes;
  }
  for (std::size_t node = _blockCount; node-- > 1;) {
    _extremes[node] = {std::min(_extremes[2 * node].min, _extremes[2 * node + 1].min),
                       std::max(_extremes[2 * node].max, _extremes[2 * node + 1].max)};
  }
}

template <typename T>
RangeMoments ColumnRangeIndex::_moments(std::span<const T> values, RowRange rows) const {
  const std::size_t end = std::min(rows.end, values.size());
  if (rows.first >= end) {
    return {};
  }
  const std::size_t firstBlock = (rows.first + kBlockRows - 1) / kBlockRows;
  const std::size_t endBlock = std::min(end / kBlockRows, _blockCount);
  if (firstBlock >= endBlock) {
    return momentsOf(values.subspan(rows.first, end - rows.first));
  }
  RangeMoments moments = momentsOf(values.subspan(rows.first, firstBlock * kBlockRows - rows.first));
  moments.merge(_blocks(firstBlock, endBlock));
  moments.merge(momentsOf(values.subspan(endBlock * kBlockRows, end - endBlock * kBlockRows)));
  return moments;
}

RangeMoments ColumnRangeIndex::_blocks(std::size_t first, std::size_t end) const {
  const RunningSums& before = _runningSums[first];
  const RunningSums& after = _runningSums[end];
  RangeMoments moments;
  moments.count = after.count - before.count;
  if (moments.count == 0) {
    return moments;
  }
  const auto count = static_cast<double>(moments.count);
  const DoubleDouble sum = after.sum - before.sum;
  const DoubleDouble squares = after.squares - before.squares;
  // n·M2 = n·Σx² − (Σx)², formed in double-double so that the difference keeps its digits.
  const DoubleDouble scaledM2 = DoubleDouble{count, 0.0} * squares - sum * sum;
  moments.mean = (sum.hi + sum.lo) / count;
  moments.m2 = std::max(0.0, (scaledM2.hi + scaledM2.lo) / count);
  for (std::size_t left = first + _blockCount, right = end + _blockCount; left < right; left /= 2, right /= 2) {
    if (left % 2 == 1) {
      moments.min = std::min(moments.min, _extremes[left].min);
      moments.max = std::max(moments.max, _extremes[left].max);
      ++left;
    }
    if (right % 2 == 1) {
      --right;
      moments.min = std::min(moments.min, _extremes[right].min);
      moments.max = std::max(moments.max, _extremes[right].max);
    }
  }
  return moments;
}

}  // namespace vorq::analysis
