#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/range_statistics.h"

namespace vorq::analysis {

// Answers range statistics over one column in about the same time whatever the column's
// length: the rows are cut into blocks of kBlockRows, each block's moments are kept in a
// segment tree, and a query reads the few blocks' worth of rows at its two ends plus a
// logarithmic number of tree nodes. A cursor dragged over two million rows thus costs about
// what it costs over a few hundred.
class ColumnRangeIndex {
 public:
  static constexpr std::size_t kBlockRows = 128;

  ColumnRangeIndex() = default;
  explicit ColumnRangeIndex(std::span<const float> values);
  explicit ColumnRangeIndex(std::span<const double> values);

  // `values` must be the column the index was built from. Rows past the end are ignored.
  [[nodiscard]] RangeMoments moments(std::span<const float> values, RowRange rows) const;
  [[nodiscard]] RangeMoments moments(std::span<const double> values, RowRange rows) const;

  [[nodiscard]] std::size_t bytes() const { return _tree.capacity() * sizeof(RangeMoments); }

 private:
  template <typename T>
  void _build(std::span<const T> values);
  template <typename T>
  RangeMoments _moments(std::span<const T> values, RowRange rows) const;
  RangeMoments _blocks(std::size_t first, std::size_t end) const;

  std::size_t _blockCount = 0;
  // Leaves at [_blockCount, 2 * _blockCount), node i merges nodes 2i and 2i + 1.
  std::vector<RangeMoments> _tree;
};

}  // namespace vorq::analysis
