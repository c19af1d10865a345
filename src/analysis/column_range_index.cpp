#include "analysis/column_range_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>

namespace vorq::analysis {
namespace {

constexpr std::size_t kLine = 64;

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

std::size_t linesFor(std::size_t bytes) {
  return (bytes + kLine - 1) / kLine * kLine;
}

}  // namespace

ColumnRangeIndexMemory::ColumnRangeIndexMemory(std::size_t rows, std::size_t columns)
    // One line more, to start the first index on a line boundary.
    : _bytes(ColumnRangeIndex::memoryFor(rows) * columns + kLine),
      _memory(static_cast<std::byte*>(allocateLarge(_bytes)), LargeDeleter{_bytes}) {}

void* ColumnRangeIndexMemory::_take(std::size_t bytes) {
  const auto address = reinterpret_cast<std::uintptr_t>(_memory.get() + _used);
  const std::size_t skip = linesFor(address) - address;
  if (skip + linesFor(bytes) > _bytes - _used) {
    throw std::length_error("column range index memory made for fewer or shorter columns");
  }
  void* taken = _memory.get() + _used + skip;
  _used += skip + linesFor(bytes);
  return taken;
}

std::size_t ColumnRangeIndex::memoryFor(std::size_t rows) {
  const std::size_t blocks = rows / kBlockRows;
  return linesFor((blocks + 1) * sizeof(Boundary)) + linesFor(blocks * sizeof(Extremes));
}

template <typename T>
ColumnRangeIndex::ColumnRangeIndex(EncodedValues<T> values, ColumnRangeIndexMemory& memory) {
  // Only whole blocks are indexed; the rows after the last one are read directly.
  _blockCount = values.size() / kBlockRows;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const Extremes none{kInfinity, -kInfinity};
  _boundaries = {static_cast<Boundary*>(memory._take((_blockCount + 1) * sizeof(Boundary))), _blockCount + 1};
  std::uninitialized_fill(_boundaries.begin(), _boundaries.end(), Boundary{{}, {}, none, none});
  std::vector<std::uint64_t> presentBefore(_blockCount + 1, 0);
  DoubleDouble sum;
  DoubleDouble squares;
  std::uint64_t present = 0;
  for (std::size_t block = 0; block < _blockCount; ++block) {
    Extremes extremes = none;
    for (std::size_t row = block * kBlockRows; row < (block + 1) * kBlockRows; ++row) {
      const double value = values[row];
      if (std::isnan(value)) {
        continue;
      }
      ++present;
      sum = sum + DoubleDouble{value, 0.0};
      squares = squares + exactProduct(value, value);
      extremes.min = std::min(extremes.min, value);
      extremes.max = std::max(extremes.max, value);
    }
    _boundaries[block].blockAfter = extremes;
    Boundary& after = _boundaries[block + 1];
    after.sum = sum;
    after.squares = squares;
    after.blockBefore = extremes;
    presentBefore[block + 1] = present;
  }
  if (present != _blockCount * kBlockRows) {
    _presentBeforeBoundary = std::move(presentBefore);
  }
  _innerExtremes = {static_cast<Extremes*>(memory._take(_blockCount * sizeof(Extremes))), _blockCount};
  std::uninitialized_fill(_innerExtremes.begin(), _innerExtremes.end(), none);
  const auto node = [&](std::size_t index) {
    return index >= _blockCount ? _boundaries[index - _blockCount].blockAfter : _innerExtremes[index];
  };
  for (std::size_t index = _blockCount; index-- > 1;) {
    const Extremes left = node(2 * index);
    const Extremes right = node(2 * index + 1);
    _innerExtremes[index] = {std::min(left.min, right.min), std::max(left.max, right.max)};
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
  prefetchLine(&_boundaries[firstBlock]);
  prefetchLine(&_boundaries[endBlock]);
  if (!_presentBeforeBoundary.empty()) {
    prefetchLine(&_presentBeforeBoundary[firstBlock]);
    prefetchLine(&_presentBeforeBoundary[endBlock]);
  }
  for (std::size_t left = (firstBlock + _blockCount) / 2, right = (endBlock + _blockCount) / 2; left < right;
       left /= 2, right /= 2) {
    prefetchLine(&_innerExtremes[left]);
    prefetchLine(&_innerExtremes[right - 1]);
  }
}

std::uint64_t ColumnRangeIndex::_presentBefore(std::size_t boundary) const {
  return _presentBeforeBoundary.empty() ? boundary * kBlockRows : _presentBeforeBoundary[boundary];
}

RangeMoments ColumnRangeIndex::_blocks(std::size_t first, std::size_t end) const {
  const Boundary& before = _boundaries[first];
  const Boundary& after = _boundaries[end];
  RangeMoments moments;
  moments.count = _presentBefore(end) - _presentBefore(first);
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
  // is made without a branch. The blocks themselves come from the two boundary lines.
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  std::size_t left = first + _blockCount;
  std::size_t right = end + _blockCount;
  const auto take = [&](bool taken, const Extremes& node) {
    moments.min = std::min(moments.min, taken ? node.min : kInfinity);
    moments.max = std::max(moments.max, taken ? node.max : -kInfinity);
  };
  take(left % 2 == 1, before.blockAfter);
  take(right % 2 == 1, after.blockBefore);
  for (left = (left + left % 2) / 2, right = (right - right % 2) / 2; left < right; left /= 2, right /= 2) {
    const bool takeLeft = left % 2 == 1;
    const bool takeRight = right % 2 == 1;
    take(takeLeft, _innerExtremes[left]);
    take(takeRight, _innerExtremes[right - 1]);
    left += takeLeft ? 1 : 0;
    right -= takeRight ? 1 : 0;
  }
  return moments;
}

template ColumnRangeIndex::ColumnRangeIndex(EncodedValues<float>, ColumnRangeIndexMemory&);
template ColumnRangeIndex::ColumnRangeIndex(EncodedValues<double>, ColumnRangeIndexMemory&);
template ColumnRangeIndex::ColumnRangeIndex(EncodedValues<std::int32_t>, ColumnRangeIndexMemory&);
template ColumnRangeIndex::ColumnRangeIndex(EncodedValues<std::uint8_t>, ColumnRangeIndexMemory&);
template RangeMoments ColumnRangeIndex::moments(EncodedValues<float>, RowRange) const;
template RangeMoments ColumnRangeIndex::moments(EncodedValues<double>, RowRange) const;
template RangeMoments ColumnRangeIndex::moments(EncodedValues<std::int32_t>, RowRange) const;
template RangeMoments ColumnRangeIndex::moments(EncodedValues<std::uint8_t>, RowRange) const;
template void ColumnRangeIndex::prefetch(EncodedValues<float>, RowRange) const;
template void ColumnRangeIndex::prefetch(EncodedValues<double>, RowRange) const;
template void ColumnRangeIndex::prefetch(EncodedValues<std::int32_t>, RowRange) const;
template void ColumnRangeIndex::prefetch(EncodedValues<std::uint8_t>, RowRange) const;

}  // namespace vorq::analysis
