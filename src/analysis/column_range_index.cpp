/*
 * ColumnRangeIndex gives the count, mean, M2, min and max of any row range of one column without
 * reading every row. Rows are cut into whole blocks of kBlockRows. Each block boundary stores
 * running double-double sums of the values and their squares, plus the extremes from its group's
 * start and to its group's end. A bottom-up tree over groups of kGroupBlocks blocks holds each
 * group's extremes. All of this lives in spans carved from one ColumnRangeIndexMemory, which is
 * sized by memoryFor times the column count and must outlive its indexes. moments reads the
 * partial blocks at each end directly and takes the whole blocks between from _blocks; prefetch
 * touches the same memory ahead of such a call. NaN values count as absent.
 */
#include "analysis/column_range_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>

namespace vorq::analysis {
namespace {

// Alignment unit and prefetch stride in bytes, taken as one cache line.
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
  // The stride from the first byte can miss the last line when the rows start mid-line. For
  // example, 8 bytes starting at offset 60 fetch only offset 60 in the loop, while byte 67 lies in
  // the next line.
  prefetchLine(last);
}

std::size_t linesFor(std::size_t bytes) {
  // Rounds up to whole lines: 100 bytes give 128, and 0 gives 0.
  return (bytes + kLine - 1) / kLine * kLine;
}

std::size_t groupsFor(std::size_t blocks) {
  return (blocks + ColumnRangeIndex::kGroupBlocks - 1) / ColumnRangeIndex::kGroupBlocks;
}

}  // namespace

ColumnRangeIndexMemory::ColumnRangeIndexMemory(std::size_t rows, std::size_t columns)
    // One line more, to start the first index on a line boundary.
    : _bytes(ColumnRangeIndex::memoryFor(rows) * columns + kLine),
      _memory(static_cast<std::byte*>(allocateLarge(_bytes)), LargeDeleter{_bytes}) {}

void* ColumnRangeIndexMemory::_take(std::size_t bytes) {
  const auto address = reinterpret_cast<std::uintptr_t>(_memory.get() + _used);
  const std::size_t skip = linesFor(address) - address;
  // Only the first take skips anything, since every take advances by whole lines; the extra kLine
  // in the constructor covers that one skip. Asking for more than memoryFor reserved throws
  // instead of overrunning.
  if (skip + linesFor(bytes) > _bytes - _used) {
    throw std::length_error("column range index memory made for fewer or shorter columns");
  }
  void* taken = _memory.get() + _used + skip;
  _used += skip + linesFor(bytes);
  return taken;
}

std::size_t ColumnRangeIndex::memoryFor(std::size_t rows) {
  // These three terms must match, piece for piece, the three _take calls in the constructor:
  // blocks+1 boundaries, one Extremes per block, and a tree of 2·groups nodes.
  const std::size_t blocks = rows / kBlockRows;
  return linesFor((blocks + 1) * sizeof(Boundary)) + linesFor(blocks * sizeof(Extremes)) +
         linesFor(2 * groupsFor(blocks) * sizeof(Extremes));
}

template <typename T>
ColumnRangeIndex::ColumnRangeIndex(EncodedValues<T> values, ColumnRangeIndexMemory& memory) {
  // Only whole blocks are indexed; the rows after the last one are read directly.
  _blockCount = values.size() / kBlockRows;
  _groupCount = groupsFor(_blockCount);
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // The identity for joins. A block whose values are all NaN keeps it, so it never narrows a
  // range.
  const Extremes none{kInfinity, -kInfinity};
  const auto joined = [](const Extremes& a, const Extremes& b) {
    return Extremes{std::min(a.min, b.min), std::max(a.max, b.max)};
  };
  _boundaries = {static_cast<Boundary*>(memory._take((_blockCount + 1) * sizeof(Boundary))), _blockCount + 1};
  // Boundary 0 is left with zero sums, so subtracting it from a later boundary gives that
  // boundary's prefix unchanged.
  std::uninitialized_fill(_boundaries.begin(), _boundaries.end(), Boundary{{}, {}, none, none});
  _blockExtremes = {static_cast<Extremes*>(memory._take(_blockCount * sizeof(Extremes))), _blockCount};
  // presentBefore[b] is the number of non-NaN rows in blocks 0..b−1.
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
      // Plain double sums over millions of rows lose low-order digits. DoubleDouble keeps them,
      // and exactProduct carries each square's rounding error, which the M2 subtraction in _blocks
      // depends on.
      sum = sum + DoubleDouble{value, 0.0};
      squares = squares + exactProduct(value, value);
      extremes.min = std::min(extremes.min, value);
      extremes.max = std::max(extremes.max, value);
    }
    std::construct_at(&_blockExtremes[block], extremes);
    Boundary& after = _boundaries[block + 1];
    after.sum = sum;
    after.squares = squares;
    presentBefore[block + 1] = present;
  }
  // The counts are kept only when some row was NaN. Otherwise _presentBefore derives them as
  // boundary×kBlockRows, and the vector's memory is released.
  if (present != _blockCount * kBlockRows) {
    _presentBeforeBoundary = std::move(presentBefore);
  }
  _groupTree = {static_cast<Extremes*>(memory._take(2 * _groupCount * sizeof(Extremes))), 2 * _groupCount};
  std::uninitialized_fill(_groupTree.begin(), _groupTree.end(), none);
  for (std::size_t group = 0; group < _groupCount; ++group) {
    // The forward pass stores, at boundary b+1, the extremes of the blocks from the group's start
    // through b. The backward pass stores, at boundary b, those of blocks b through the group's
    // end. After the backward pass, running covers the whole group and becomes its leaf.
    const std::size_t first = group * kGroupBlocks;
    const std::size_t end = std::min(first + kGroupBlocks, _blockCount);
    Extremes running = none;
    for (std::size_t block = first; block < end; ++block) {
      running = joined(running, _blockExtremes[block]);
      _boundaries[block + 1].fromGroupStart = running;
    }
    running = none;
    for (std::size_t block = end; block-- > first;) {
      running = joined(running, _blockExtremes[block]);
      _boundaries[block].toGroupEnd = running;
    }
    _groupTree[_groupCount + group] = running;
  }
  // Leaves sit at _groupCount+g and node n joins nodes 2n and 2n+1; node 0 is never used. The
  // layout works for any group count, not only powers of two.
  for (std::size_t node = _groupCount; node-- > 1;) {
    _groupTree[node] = joined(_groupTree[2 * node], _groupTree[2 * node + 1]);
  }
}

template <typename T>
RangeMoments ColumnRangeIndex::moments(EncodedValues<T> values, RowRange rows) const {
  const std::size_t end = std::min(rows.end, values.size());
  if (rows.first >= end) {
    return {};
  }
  // Whole blocks are rounded inward. With B = kBlockRows and rows [B+1, 4B+3), firstBlock is 2 and
  // endBlock is 4. Rows B+1..2B−1 and 4B..4B+2 are then read directly, and blocks 2 and 3 come
  // from the index. Rows past the last indexed block always fall into the tail.
  const std::size_t firstBlock = (rows.first + kBlockRows - 1) / kBlockRows;
  const std::size_t endBlock = std::min(end / kBlockRows, _blockCount);
  // The range lies inside one block or never spans a whole block, so every row is read.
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
  const std::size_t firstGroup = firstBlock / kGroupBlocks;
  const std::size_t lastGroup = (endBlock - 1) / kGroupBlocks;
  if (firstGroup == lastGroup) {
    prefetchRows(std::span<const Extremes>(_blockExtremes).subspan(firstBlock, endBlock - firstBlock));
  } else if (firstGroup + 1 < lastGroup) {
    // The groups' tree mostly stays in the caches; its leaves are the likeliest to have left.
    prefetchLine(&_groupTree[_groupCount + firstGroup + 1]);
    prefetchLine(&_groupTree[_groupCount + lastGroup - 1]);
  }
}

std::uint64_t ColumnRangeIndex::_presentBefore(std::size_t boundary) const {
  // Without stored counts, every block is full.
  return _presentBeforeBoundary.empty() ? boundary * kBlockRows : _presentBeforeBoundary[boundary];
}

RangeMoments ColumnRangeIndex::_blocks(std::size_t first, std::size_t end) const {
  const Boundary& before = _boundaries[first];
  const Boundary& after = _boundaries[end];
  RangeMoments moments;
  // Zero present rows (all NaN) return the default moments without touching the extremes.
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
  // Dividing n·M2 by n leaves M2, the sum of squared deviations. Rounding can still leave a tiny
  // negative, which is clamped to zero.
  moments.m2 = std::max(0.0, (scaledM2.hi + scaledM2.lo) / count);
  const std::size_t firstGroup = first / kGroupBlocks;
  const std::size_t lastGroup = (end - 1) / kGroupBlocks;
  Extremes extremes{moments.min, moments.max};
  // The range spans groups. The middle groups come from the tree, the head group's part from
  // toGroupEnd at first, and the tail group's part from fromGroupStart at end.
  if (firstGroup != lastGroup) {
    extremes = _groups(firstGroup + 1, lastGroup);
    extremes.min = std::min({extremes.min, before.toGroupEnd.min, after.fromGroupStart.min});
    extremes.max = std::max({extremes.max, before.toGroupEnd.max, after.fromGroupStart.max});
  } else if (first % kGroupBlocks == 0) {
    extremes = after.fromGroupStart;
  } else if (end % kGroupBlocks == 0 || end == _blockCount) {
    extremes = before.toGroupEnd;
  } else {
    // The range lies strictly inside one group, so at most kGroupBlocks−2 blocks are joined one by
    // one.
    for (std::size_t block = first; block < end; ++block) {
      extremes.min = std::min(extremes.min, _blockExtremes[block].min);
      extremes.max = std::max(extremes.max, _blockExtremes[block].max);
    }
  }
  moments.min = extremes.min;
  moments.max = extremes.max;
  return moments;
}

ColumnRangeIndex::Extremes ColumnRangeIndex::_groups(std::size_t first, std::size_t end) const {
  // Whether a level takes its boundary node is as good as random: both are read and the choice
  // is made without a branch.
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  Extremes extremes{kInfinity, -kInfinity};
  const auto take = [&](bool taken, const Extremes& node) {
    extremes.min = std::min(extremes.min, taken ? node.min : kInfinity);
    extremes.max = std::max(extremes.max, taken ? node.max : -kInfinity);
  };
  // Takes the half-open range of groups [first, end). With 8 groups and [1, 6), left starts at 9
  // and right at 14. The loop takes node 9 (group 1), then node 5 (groups 2–3) and node 6 (groups
  // 4–5), and stops when left and right meet at 3.
  for (std::size_t left = first + _groupCount, right = end + _groupCount; left < right; left /= 2, right /= 2) {
    const bool takeLeft = left % 2 == 1;
    const bool takeRight = right % 2 == 1;
    take(takeLeft, _groupTree[left]);
    take(takeRight, _groupTree[right - 1]);
    left += takeLeft ? 1 : 0;
    right -= takeRight ? 1 : 0;
  }
  return extremes;
}

// These are the only column types that compile. A new encoded type needs its constructor, moments
// and prefetch lines here.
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
