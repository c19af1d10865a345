#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "analysis/double_double.h"
#include "analysis/encoded_values.h"
#include "analysis/range_statistics.h"
#include "container/large_allocation.h"

namespace vorq::analysis {

// Memory for the indexes of a session's columns, all of one length, in one allocation. Together
// they reach the size that gets huge pages where a column's alone does not, so the lines a
// table's query reads across its columns do not each cost a page-table walk. Must outlive the
// indexes built in it.
class ColumnRangeIndexMemory {
 public:
  ColumnRangeIndexMemory(std::size_t rows, std::size_t columns);
  ColumnRangeIndexMemory(const ColumnRangeIndexMemory&) = delete;
  ColumnRangeIndexMemory& operator=(const ColumnRangeIndexMemory&) = delete;

  [[nodiscard]] std::size_t bytes() const { return _bytes; }

 private:
  friend class ColumnRangeIndex;
  // The next `bytes`, on a cache-line boundary.
  [[nodiscard]] void* _take(std::size_t bytes);

  std::size_t _bytes;
  std::unique_ptr<std::byte[], LargeDeleter> _memory;
  std::size_t _used = 0;
};

// Answers range statistics over one column in about the same time whatever the column's
// length. The rows are cut into blocks of kBlockRows, and the blocks into groups of
// kGroupBlocks. At every block boundary the index keeps, in one cache line, the running sum and
// sum of squares from the first row in double-double precision and the extremes of the blocks
// from the start of the group before the boundary up to it, and from it to the end of its
// group. A segment tree above the groups keeps the extremes of larger runs; it is small enough
// to stay in the caches while a cursor is dragged. A query reads the rows of the two partial
// blocks at its ends, one line per end, and walks the groups' tree; only a range within one
// group reads its blocks' own extremes instead, at most a kilobyte. A cursor dragged over two
// million rows thus costs about what it costs over a few hundred.
//
// The running sums carry about 106 bits, so the sums of a range, and its spread, keep the
// accuracy of a direct computation even deep into a long session of large values.
class ColumnRangeIndex {
 public:
  static constexpr std::size_t kBlockRows = 128;
  // The groups' tree over two million rows is some 8 KiB a column, so a table's columns keep
  // theirs in the caches; a range within one group reads at most a kilobyte of block
  // extremes.
  static constexpr std::size_t kGroupBlocks = 64;

  ColumnRangeIndex() = default;
  // Defined for float, double, std::int32_t and std::uint8_t. `memory` is one made for at
  // least this column's rows, with room left for one more column.
  template <typename T>
  ColumnRangeIndex(EncodedValues<T> values, ColumnRangeIndexMemory& memory);

  // What one column of `rows` rows takes of a ColumnRangeIndexMemory.
  [[nodiscard]] static std::size_t memoryFor(std::size_t rows);

  // `values` must be the column the index was built from. Rows past the end are ignored. In a
  // long session, call prefetch first (for every column a table shows) and this after.
  template <typename T>
  [[nodiscard]] RangeMoments moments(EncodedValues<T> values, RowRange rows) const;

  // Asks the memory for what a query over `rows` reads (the rows of both partial blocks, the
  // boundary lines, the lowest extremes of the groups' tree) without waiting for it: in a long
  // session these lie far apart and out of the caches, and fetches asked for together overlap.
  template <typename T>
  void prefetch(EncodedValues<T> values, RowRange rows) const;

  [[nodiscard]] std::size_t bytes() const {
    return _boundaries.size_bytes() + _presentBeforeBoundary.capacity() * sizeof(std::uint64_t) +
           _blockExtremes.size_bytes() + _groupTree.size_bytes();
  }

 private:
  struct Extremes {
    double min;
    double max;
  };
  // All a query needs at one end: what lies before the boundary, and the extremes of the
  // blocks from the start of the group holding the block before it up to it, and from it to
  // the end of its group (empty past either end of the column).
  struct alignas(64) Boundary {
    DoubleDouble sum;
    DoubleDouble squares;
    Extremes fromGroupStart;
    Extremes toGroupEnd;
  };

  // How many values the rows before a boundary hold.
  [[nodiscard]] std::uint64_t _presentBefore(std::size_t boundary) const;
  // The moments of whole blocks [first, end), first < end.
  RangeMoments _blocks(std::size_t first, std::size_t end) const;
  // The extremes of whole groups [first, end); empty when first ≥ end.
  [[nodiscard]] Extremes _groups(std::size_t first, std::size_t end) const;

  std::size_t _blockCount = 0;
  // Groups of kGroupBlocks blocks, the last one maybe shorter.
  std::size_t _groupCount = 0;
  // One per block boundary, _blockCount + 1 in all.
  std::span<Boundary> _boundaries;
  // Values present before each boundary; empty when no row lacks a value, the usual case, and
  // the count is then the number of rows.
  std::vector<std::uint64_t> _presentBeforeBoundary;
  // One per block, read only by a range within one group.
  std::span<Extremes> _blockExtremes;
  // The segment tree over the groups' extremes: node i (1 ≤ i < _groupCount) spans nodes 2i and
  // 2i + 1, node j ≥ _groupCount is group j − _groupCount.
  std::span<Extremes> _groupTree;
};

}  // namespace vorq::analysis
