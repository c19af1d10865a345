#include "analysis/column_range_index.h"

#include <algorithm>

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
  _tree.assign(2 * _blockCount, RangeMoments{});
  for (std::size_t block = 0; block < _blockCount; ++block) {
    _tree[_blockCount + block] = momentsOf(values.subspan(block * kBlockRows, kBlockRows));
  }
  for (std::size_t node = _blockCount; node-- > 1;) {
    RangeMoments merged = _tree[2 * node];
    merged.merge(_tree[2 * node + 1]);
    _tree[node] = merged;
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
  RangeMoments moments;
  for (std::size_t left = first + _blockCount, right = end + _blockCount; left < right; left /= 2, right /= 2) {
    if (left % 2 == 1) {
      moments.merge(_tree[left++]);
    }
    if (right % 2 == 1) {
      moments.merge(_tree[--right]);
    }
  }
  return moments;
}

}  // namespace vorq::analysis
