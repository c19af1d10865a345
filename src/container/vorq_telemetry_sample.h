#pragma once

#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "container/large_allocation.h"

namespace vorq {

// One stored sample value: absent (null in the file), an integer, a real, a boolean or a text.
// Integers and reals stay apart, as written: 5 and 5.0 are different values.
class VorqValue {
 public:
  enum class Kind : std::uint8_t { absent, integer, real, boolean, text };

  VorqValue() = default;
  static VorqValue ofInteger(std::int64_t value);
  static VorqValue ofReal(double value);
  static VorqValue ofBoolean(bool value);
  // The text must outlive the value (decoded values point into their session).
  static VorqValue ofText(std::string_view value);

  [[nodiscard]] Kind kind() const { return _kind; }
  [[nodiscard]] bool isAbsent() const { return _kind == Kind::absent; }
  [[nodiscard]] bool isNumber() const { return _kind == Kind::integer || _kind == Kind::real; }

  // Each accessor requires the matching kind.
  [[nodiscard]] std::int64_t integer() const { return _integer; }
  [[nodiscard]] double real() const { return _real; }
  [[nodiscard]] bool boolean() const { return _boolean; }
  [[nodiscard]] std::string_view text() const { return _text; }
  // An integer or a real as a double; absent for every other kind.
  [[nodiscard]] std::optional<double> number() const;

  friend bool operator==(const VorqValue& a, const VorqValue& b);

 private:
  Kind _kind = Kind::absent;
  // The members of an anonymous union are private members of the value; the naming check reads
  // them as public ones.
  // NOLINTBEGIN(readability-identifier-naming)
  union {
    std::int64_t _integer = 0;
    double _real;
    bool _boolean;
  };
  // NOLINTEND(readability-identifier-naming)
  std::string_view _text;
};

// Decoded sample rows, stored compactly: a flight of two million rows holds 46 million values,
// so each value is one 8-byte payload and one kind byte rather than an object of its own.
// Rows are handed out as light views (VorqTelemetrySample) built on access.
class VorqSampleTable;

// The channel values of one row, in channel order.
class VorqSampleValues {
 public:
  class Iterator;

  [[nodiscard]] std::size_t size() const { return _count; }
  [[nodiscard]] bool empty() const { return _count == 0; }
  [[nodiscard]] VorqValue operator[](std::size_t channel) const;
  [[nodiscard]] Iterator begin() const;
  [[nodiscard]] Iterator end() const;

 private:
  friend class VorqSampleTable;
  VorqSampleValues(const VorqSampleTable* table, std::size_t first, std::size_t count)
      : _table(table), _first(first), _count(count) {}

  const VorqSampleTable* _table = nullptr;
  std::size_t _first = 0;
  std::size_t _count = 0;
};

// One decoded row: its time, its sequence number and one value per channel. A view into the
// session that holds it: valid while that session lives.
struct VorqTelemetrySample {
  std::chrono::microseconds elapsed{0};
  std::optional<std::int64_t> sequence;
  VorqSampleValues values;
};

class VorqSampleValues::Iterator {
 public:
  using iterator_concept = std::random_access_iterator_tag;
  using iterator_category = std::input_iterator_tag;
  using value_type = VorqValue;
  using difference_type = std::ptrdiff_t;
  using reference = VorqValue;

  Iterator() = default;
  // `cell` counts values across the whole table, so the iterator does not depend on the
  // lifetime of the row view it came from.
  Iterator(const VorqSampleTable* table, std::size_t cell) : _table(table), _index(cell) {}
  VorqValue operator*() const;
  VorqValue operator[](difference_type n) const { return *(*this + n); }
  Iterator& operator++() { return ++_index, *this; }
  Iterator operator++(int) { return {_table, _index++}; }
  Iterator& operator--() { return --_index, *this; }
  Iterator operator--(int) { return {_table, _index--}; }
  Iterator& operator+=(difference_type n) { return _index += static_cast<std::size_t>(n), *this; }
  Iterator& operator-=(difference_type n) { return _index -= static_cast<std::size_t>(n), *this; }
  friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
  friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
  friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
  friend difference_type operator-(const Iterator& a, const Iterator& b) {
    return static_cast<difference_type>(a._index) - static_cast<difference_type>(b._index);
  }
  friend bool operator==(const Iterator& a, const Iterator& b) { return a._index == b._index; }
  friend auto operator<=>(const Iterator& a, const Iterator& b) { return a._index <=> b._index; }

 private:
  const VorqSampleTable* _table = nullptr;
  std::size_t _index = 0;
};

class VorqSampleTable {
 public:
  class Iterator;

  VorqSampleTable() = default;
  explicit VorqSampleTable(std::size_t channelCount) : _channelCount(channelCount) {}
  // The rows point into the table, so a copy would dangle; moving keeps the storage.
  VorqSampleTable(const VorqSampleTable&) = delete;
  VorqSampleTable& operator=(const VorqSampleTable&) = delete;
  VorqSampleTable(VorqSampleTable&&) noexcept = default;
  VorqSampleTable& operator=(VorqSampleTable&&) noexcept = default;

  [[nodiscard]] std::size_t size() const { return _elapsedUs.size(); }
  [[nodiscard]] bool empty() const { return _elapsedUs.empty(); }
  [[nodiscard]] std::size_t channelCount() const { return _channelCount; }
  [[nodiscard]] VorqTelemetrySample operator[](std::size_t row) const;
  [[nodiscard]] VorqTelemetrySample front() const { return (*this)[0]; }
  [[nodiscard]] VorqTelemetrySample back() const { return (*this)[size() - 1]; }
  [[nodiscard]] Iterator begin() const;
  [[nodiscard]] Iterator end() const;

  // One row's time, without building the row view.
  [[nodiscard]] std::chrono::microseconds elapsed(std::size_t row) const {
    return std::chrono::microseconds(_elapsedUs[row]);
  }
  // One value, without building the row view.
  [[nodiscard]] VorqValue value(std::size_t row, std::size_t channel) const;
  // The same as value(row, channel).number() and as a boolean, inline, for scans that read a
  // few channels of every row of a long flight.
  [[nodiscard]] std::optional<double> numberAt(std::size_t row, std::size_t channel) const {
    const std::size_t cell = row * _channelCount + channel;
    switch (_kinds[cell]) {
      case VorqValue::Kind::integer: return static_cast<double>(static_cast<std::int64_t>(_payloads[cell]));
      case VorqValue::Kind::real: return std::bit_cast<double>(_payloads[cell]);
      default: return std::nullopt;
    }
  }
  [[nodiscard]] std::optional<bool> booleanAt(std::size_t row, std::size_t channel) const {
    const std::size_t cell = row * _channelCount + channel;
    return _kinds[cell] == VorqValue::Kind::boolean ? std::optional<bool>(_payloads[cell] != 0) : std::nullopt;
  }
  // Where one channel's cells lie: the first row's payload and kind, each next row `stride`
  // cells on. For scans over a few channels of every row that should find a cell with one
  // multiply. Valid while the table lives and grows no further; requires a row.
  struct ChannelCells {
    const std::uint64_t* payloads = nullptr;
    const VorqValue::Kind* kinds = nullptr;
    std::size_t stride = 0;
  };
  [[nodiscard]] ChannelCells channelCells(std::size_t channel) const {
    return {_payloads.data() + channel, _kinds.data() + channel, _channelCount};
  }
  // The row's sequence number, without building the row view.
  [[nodiscard]] std::optional<std::int64_t> sequence(std::size_t row) const {
    return _hasSequence[row] != 0 ? std::optional<std::int64_t>(_sequences[row]) : std::nullopt;
  }

  // Building, used while decoding.
  void reserve(std::size_t rows);
  // Appends a row; `values` must hold channelCount() values. Texts are copied.
  void append(std::int64_t elapsedUs, std::optional<std::int64_t> sequence, const VorqValue* values);

  // The slots of a row just appended, for the reader to fill in place: one payload and one
  // kind per channel (see payloadOf).
  struct RowSlots {
    std::uint64_t* payloads;
    VorqValue::Kind* kinds;
  };
  RowSlots appendRow(std::int64_t elapsedUs, std::optional<std::int64_t> sequence);
  // The payload that stores a text: the text is copied into the table.
  std::uint64_t storeText(std::string_view text);

 private:
  friend class VorqSampleValues;

  std::size_t _channelCount = 0;
  template <typename T>
  using Column = std::vector<T, LargeAllocator<T>>;

  Column<std::int64_t> _elapsedUs;
  Column<std::int64_t> _sequences;
  Column<std::uint8_t> _hasSequence;
  // Row-major, channelCount() per row; a row grows uninitialised and the reader fills it. A
  // text payload is the offset and length of the text in _texts; a boolean payload is 0 or 1.
  Column<std::uint64_t> _payloads;
  Column<VorqValue::Kind> _kinds;
  std::string _texts;
};

class VorqSampleTable::Iterator {
 public:
  using iterator_concept = std::random_access_iterator_tag;
  using iterator_category = std::input_iterator_tag;
  using value_type = VorqTelemetrySample;
  using difference_type = std::ptrdiff_t;
  using reference = VorqTelemetrySample;

  Iterator() = default;
  Iterator(const VorqSampleTable* table, std::size_t row) : _table(table), _row(row) {}
  VorqTelemetrySample operator*() const { return (*_table)[_row]; }
  VorqTelemetrySample operator[](difference_type n) const { return (*_table)[_row + static_cast<std::size_t>(n)]; }
  Iterator& operator++() { return ++_row, *this; }
  Iterator operator++(int) { return {_table, _row++}; }
  Iterator& operator--() { return --_row, *this; }
  Iterator operator--(int) { return {_table, _row--}; }
  Iterator& operator+=(difference_type n) { return _row += static_cast<std::size_t>(n), *this; }
  Iterator& operator-=(difference_type n) { return _row -= static_cast<std::size_t>(n), *this; }
  friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
  friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
  friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
  friend difference_type operator-(const Iterator& a, const Iterator& b) {
    return static_cast<difference_type>(a._row) - static_cast<difference_type>(b._row);
  }
  friend bool operator==(const Iterator& a, const Iterator& b) { return a._row == b._row; }
  friend auto operator<=>(const Iterator& a, const Iterator& b) { return a._row <=> b._row; }

 private:
  const VorqSampleTable* _table = nullptr;
  std::size_t _row = 0;
};

}  // namespace vorq
