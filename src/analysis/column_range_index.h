#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/double_double.h"
#include "analysis/encoded_values.h"
#include "analysis/range_statistics.h"

namespace vorq::analysis {

// Answers range statistics over one column in about the same time whatever the column's
// length. The rows are cut into blocks of kBlockRows; at every block boundary the index keeps
// the running count, sum and sum of squares from the first row, in double-double precision,
// and a segment tree keeps each block's minimum and maximum. A query reads the rows of the two
// partial blocks at its ends, two running sums and a logarithmic number of extremes: a cursor
// dragged over two million rows thus costs about what it costs over a few hundred.
//
// The running sums carry about 106 bits, so the sums of a range, and its spread, keep the
// accuracy of a direct computation even deep into a long session of large values.
class ColumnRangeIndex {
 public:
  static constexpr std::size_t kBlockRows = 128;

  ColumnRangeIndex() = default;
  // Defined for float, double, std::int32_t and std::uint8_t.
  template <typename T>
  explicit ColumnRangeIndex(EncodedValues<T> values);

  // `values` must be the column the index was built from. Rows past the end are ignored. In a
  // long session, call prefetch first (for every column a table shows) and this after.
  template <typename T>
  [[nodiscard]] RangeMoments moments(EncodedValues<T> values, RowRange rows) const;

  // Asks the memory for what a query over `rows` reads first (both ends, two running sums, the
  // extremes at the ends) without waiting for it: in a long session these lie far apart and
  // out of the caches, and fetches asked for together overlap.
  template <typename T>
  void prefetch(EncodedValues<T> values, RowRange rows) const;

  [[nodiscard]] std::size_t bytes() const {
    return _runningSums.capacity() * sizeof(RunningSums) + _extremes.capacity() * sizeof(Extremes);
  }

 private:
  // The count, sum and sum of squares of the values before a block boundary.
  struct RunningSums {
    std::uint64_t count = 0;
    DoubleDouble sum;
    DoubleDouble squares;
  };
  struct Extremes {
    double min;
    double max;
  };

  // The moments of whole blocks [first, end), first < end.
  RangeMoments _blocks(std::size_t first, std::size_t end) const;

  std::size_t _blockCount = 0;
  // One entry per block boundary, _blockCount + 1 in all.
  std::vector<RunningSums> _runningSums;
  // Leaves at [_blockCount, 2 * _blockCount), node i spans nodes 2i and 2i + 1.
  std::vector<Extremes> _extremes;
};

}  // namespace vorq::analysis
