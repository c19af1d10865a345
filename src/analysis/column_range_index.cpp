#include "analysis/column_range_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace vorq::analysis {
namespace {

void prefetchLine(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  static_cast<void>(address);
#endif
}

// Every cache line of a run of rows.
template <typename T>
void prefetchRows(std::span<const T> rows) {
  constexpr std::size_t kLine = 64;
  if (rows.empty()) {
    return;
  }
  const auto* first = reinterpret_cast<const char*>(rows.data());
  const auto* last = reinterpret_cast<const char*>(rows.data() + rows.size()) - 1;
  for (const char* line = first; line <= last; line += kLine) {
    prefetchLine(line);
  }
  prefetchLine(last);
}

}  // namespace

template <typename T>
ColumnRangeIndex::ColumnRangeIndex(EncodedValues<T> values) {
  // Only whole blocks are indexed; the rows after the last one are read directly.
  _blockCount = values.size() / kBlockRows;
  _runningSums.assign(_blockCount + 1, RunningSums{});
  _extremes.assign(2 * _blockCount, Extremes{});
  RunningSums running;
  for (std::size_t block = 0; block < _blockCount; ++block) {
    Extremes extremes{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (std::size_t row = block * kBlockRows; row < (block + 1) * kBlockRows; ++row) {
      const double value = values[row];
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
RangeMoments ColumnRangeIndex::moments(EncodedValues<T> values, RowRange rows) const {
  const std::size_t end = std::min(rows.end, values.size());
  if (rows.first >= end) {
    return {};
  }
  const std::size_t firstBlock = (rows.first + kBlockRows - 1) / kBlockRows;
  const std::size_t endBlock = std::min(end / kBlockRows, _blockCount);
  if (firstBlock >= endBlock) {
    return momentsOf(values.subspan(rows.first, end - rows.first));
  }
  const EncodedValues<T> head = values.subspan(rows.first, firstBlock * kBlockRows - rows.first);
  const EncodedValues<T> tail = values.subspan(endBlock * kBlockRows, end - endBlock * kBlockRows);
  RangeMoments moments = momentsOf(head, tail);
  moments.merge(_blocks(firstBlock, endBlock));
  return moments;
}

template <typename T>
void ColumnRangeIndex::prefetch(EncodedValues<T> values, RowRange rows) const {
  const std::size_t end = std::min(rows.end, values.size());
  if (rows.first >= end) {
    return;
  }
  const std::size_t firstBlock = (rows.first + kBlockRows - 1) / kBlockRows;
  const std::size_t endBlock = std::min(end / kBlockRows, _blockCount);
  if (firstBlock >= endBlock) {
    prefetchRows(values.values.subspan(rows.first, end - rows.first));
    return;
  }
  prefetchRows(values.values.subspan(rows.first, firstBlock * kBlockRows - rows.first));
  prefetchRows(values.values.subspan(endBlock * kBlockRows, end - endBlock * kBlockRows));
  prefetchLine(&_runningSums[firstBlock]);
  prefetchLine(&_runningSums[firstBlock] + 1);
  prefetchLine(&_runningSums[endBlock]);
  prefetchLine(&_runningSums[endBlock] + 1);
  for (std::size_t left = firstBlock + _blockCount, right = endBlock + _blockCount; left < right;
       left /= 2, right /= 2) {
    prefetchLine(&_extremes[left]);
    prefetchLine(&_extremes[right - 1]);
  }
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
  // Whether a level takes its boundary node is as good as random: both are read and the choice
  // is made without a branch.
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (std::size_t left = first + _blockCount, right = end + _blockCount; left < right; left /= 2, right /= 2) {
    const bool takeLeft = left % 2 == 1;
    const bool takeRight = right % 2 == 1;
    const Extremes& leftNode = _extremes[left];
    const Extremes& rightNode = _extremes[right - 1];
    moments.min = std::min({moments.min, takeLeft ? leftNode.min : kInfinity, takeRight ? rightNode.min : kInfinity});
    moments.max = std::max({moments.max, takeLeft ? leftNode.max : -kInfinity, takeRight ? rightNode.max : -kInfinity});
    left += takeLeft ? 1 : 0;
    right -= takeRight ? 1 : 0;
  }
  return moments;
}

template ColumnRangeIndex::ColumnRangeIndex(EncodedValues<float>);
template ColumnRangeIndex::ColumnRangeIndex(EncodedValues<double>);
template ColumnRangeIndex::ColumnRangeIndex(EncodedValues<std::int32_t>);
template ColumnRangeIndex::ColumnRangeIndex(EncodedValues<std::uint8_t>);
template RangeMoments ColumnRangeIndex::moments(EncodedValues<float>, RowRange) const;
template RangeMoments ColumnRangeIndex::moments(EncodedValues<double>, RowRange) const;
template RangeMoments ColumnRangeIndex::moments(EncodedValues<std::int32_t>, RowRange) const;
template RangeMoments ColumnRangeIndex::moments(EncodedValues<std::uint8_t>, RowRange) const;
template void ColumnRangeIndex::prefetch(EncodedValues<float>, RowRange) const;
template void ColumnRangeIndex::prefetch(EncodedValues<double>, RowRange) const;
template void ColumnRangeIndex::prefetch(EncodedValues<std::int32_t>, RowRange) const;
template void ColumnRangeIndex::prefetch(EncodedValues<std::uint8_t>, RowRange) const;

}  // namespace vorq::analysis
