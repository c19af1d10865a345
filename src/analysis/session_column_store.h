#pragma once

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/column_range_index.h"
#include "analysis/encoded_values.h"
#include "analysis/range_statistics.h"
#include "container/large_allocation.h"
#include "container/vorq_telemetry_file.h"
#include "telemetry/utc_time.h"

namespace vorq::analysis {

// One channel of a session as a plain column of numbers, one per row. Each column is held in
// the narrowest form that gives back every value it holds exactly, so the figures read from it
// are those of the decoded values: small whole numbers (booleans, enumerations, small counts)
// in a byte; values that are exactly floats (RPM, DShot commands: whole numbers below 2^24) in
// single precision; whole numbers, or reals of up to six decimals, as 32-bit integers over a
// power of ten (counters past 2^24, thousandths); anything else in double precision.
class StoredColumn {
 public:
  // The channel's value type: booleans are stored as 0 and 1, enumerations as their index.
  enum class Kind : std::uint8_t { integer, real, boolean, enumeration };
  enum class Storage : std::uint8_t { wholeByte, singlePrecision, scaledInteger, doublePrecision };
  template <typename T>
  using Values = std::vector<T, LargeAllocator<T>>;

  // `decimals` only for integers: the values are raw / 10^decimals. The column's index is built
  // in `indexMemory`, which must outlive it.
  StoredColumn(VorqTelemetryChannel channel, Kind kind, Values<std::uint8_t> values,
               ColumnRangeIndexMemory& indexMemory);
  StoredColumn(VorqTelemetryChannel channel, Kind kind, Values<float> values, ColumnRangeIndexMemory& indexMemory);
  StoredColumn(VorqTelemetryChannel channel, Kind kind, Values<std::int32_t> values, int decimals,
               ColumnRangeIndexMemory& indexMemory);
  StoredColumn(VorqTelemetryChannel channel, Kind kind, Values<double> values, ColumnRangeIndexMemory& indexMemory);

  // The channel's description (id, label, unit, enumeration names), a copy of the session's.
  [[nodiscard]] const VorqTelemetryChannel& channel() const { return _channel; }
  [[nodiscard]] std::string_view id() const { return _channel.id; }
  [[nodiscard]] Kind kind() const { return _kind; }
  // Integers and reals: the channels whose figures mean something.
  [[nodiscard]] bool isNumeric() const { return _kind == Kind::integer || _kind == Kind::real; }

  [[nodiscard]] std::size_t size() const { return _size; }
  [[nodiscard]] Storage storage() const { return _storage; }
  [[nodiscard]] bool isSinglePrecision() const { return _storage == Storage::singlePrecision; }
  // NaN when the row holds no value.
  [[nodiscard]] double at(std::size_t row) const {
    switch (_storage) {
      case Storage::wholeByte: return EncodedValues<std::uint8_t>{_bytes}[row];
      case Storage::singlePrecision: return static_cast<double>(_floats[row]);
      case Storage::scaledInteger: return EncodedValues<std::int32_t>{_integers, _divisor}[row];
      case Storage::doublePrecision: return _doubles[row];
    }
    return std::nan("");
  }
  [[nodiscard]] std::optional<double> value(std::size_t row) const {
    const double value = at(row);
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
  }
  // The raw column when held as floats or doubles (NaN for absent); empty otherwise.
  [[nodiscard]] std::span<const float> floats() const { return {_floats.data(), _floats.size()}; }
  [[nodiscard]] std::span<const double> doubles() const { return {_doubles.data(), _doubles.size()}; }
  // Calls `visit` with the column as stored (an EncodedValues of its type), for loops over many
  // rows that should not decide the storage row by row.
  template <typename Visitor>
  decltype(auto) visitValues(Visitor&& visit) const {
    switch (_storage) {
      case Storage::wholeByte: return visit(EncodedValues<std::uint8_t>{_bytes});
      case Storage::singlePrecision: return visit(EncodedValues<float>{_floats});
      case Storage::scaledInteger: return visit(EncodedValues<std::int32_t>{_integers, _divisor});
      case Storage::doublePrecision: break;
    }
    return visit(EncodedValues<double>{_doubles});
  }

  // The figures over the rows, through the index built with the column; absent when no row
  // of the range holds a value.
  [[nodiscard]] std::optional<RangeStatistics> statistics(RowRange rows) const;
  // The same as moments, without asking for the memory first: for a caller that prefetched.
  [[nodiscard]] RangeMoments moments(RowRange rows) const;
  // See ColumnRangeIndex::prefetch.
  void prefetch(RowRange rows) const;

  // Memory held by the values and the index.
  [[nodiscard]] std::size_t bytes() const;

 private:
  VorqTelemetryChannel _channel;
  Kind _kind;
  Storage _storage;
  std::size_t _size;
  double _divisor = 1.0;
  Values<std::uint8_t> _bytes;
  Values<float> _floats;
  Values<std::int32_t> _integers;
  Values<double> _doubles;
  ColumnRangeIndex _index;
};

// A session's rows as compact columns: the time of every row and one column per channel that
// holds numbers, booleans or enumerations (text channels are left out). Built once from the
// decoded session and independent of it afterwards, so a viewer may drop the decoded rows and
// keep only this: a two-million-row session costs well under half its decoded table.
class SessionColumnStore {
 public:
  explicit SessionColumnStore(const VorqTelemetrySession& session);
  SessionColumnStore(const SessionColumnStore&) = delete;
  SessionColumnStore& operator=(const SessionColumnStore&) = delete;
  SessionColumnStore(SessionColumnStore&&) noexcept = default;
  SessionColumnStore& operator=(SessionColumnStore&&) noexcept = default;

  [[nodiscard]] const std::string& sessionId() const { return _sessionId; }
  [[nodiscard]] const std::optional<UtcTime>& startedAtUtc() const { return _startedAtUtc; }
  [[nodiscard]] std::chrono::microseconds duration() const { return _duration; }

  [[nodiscard]] std::size_t rowCount() const { return _elapsedUs.size(); }
  // Never decreasing, row by row.
  [[nodiscard]] std::span<const std::int64_t> elapsedUs() const { return {_elapsedUs.data(), _elapsedUs.size()}; }
  [[nodiscard]] std::int64_t elapsedUs(std::size_t row) const { return _elapsedUs[row]; }

  // Columns in the session's channel order, text channels skipped.
  [[nodiscard]] std::size_t columnCount() const { return _columns.size(); }
  [[nodiscard]] const StoredColumn& column(std::size_t index) const { return _columns[index]; }
  [[nodiscard]] std::span<const StoredColumn> columns() const { return _columns; }
  // The first column with this channel id; nullptr when the session has no such channel or it
  // holds texts.
  [[nodiscard]] const StoredColumn* column(std::string_view channelId) const;
  // Position of that column, or -1.
  [[nodiscard]] int columnIndex(std::string_view channelId) const;

  // The rows whose time lies in [from, to], both ends included; empty when none does.
  [[nodiscard]] RowRange rowsBetween(std::chrono::microseconds from, std::chrono::microseconds to) const;
  [[nodiscard]] RowRange allRows() const { return {0, rowCount()}; }

  // The figures of a channel over rows or over a time range (ends included); absent when the
  // channel is not stored or no row of the range holds a value.
  [[nodiscard]] std::optional<RangeStatistics> statistics(std::string_view channelId, RowRange rows) const;
  [[nodiscard]] std::optional<RangeStatistics> statistics(std::string_view channelId, std::chrono::microseconds from,
                                                          std::chrono::microseconds to) const;
  // The figures of several columns over the same rows, one per column, as a range table asks
  // for them; what a column needs from memory is asked for a few columns before it is
  // computed, so that fetching and computing overlap.
  [[nodiscard]] std::vector<std::optional<RangeStatistics>> statistics(std::span<const StoredColumn* const> columns,
                                                                       RowRange rows) const;

  // Memory held by the times, the columns and their indexes.
  [[nodiscard]] std::size_t bytes() const;

 private:
  std::string _sessionId;
  std::optional<UtcTime> _startedAtUtc;
  std::chrono::microseconds _duration{0};
  std::vector<std::int64_t, LargeAllocator<std::int64_t>> _elapsedUs;
  // Holds the columns' indexes: declared before them, so it goes after them.
  std::unique_ptr<ColumnRangeIndexMemory> _indexMemory;
  std::vector<StoredColumn> _columns;
};

}  // namespace vorq::analysis
