/*
 * Builds a columnar copy of a session's row-major sample table and answers range statistics over
 * it. For each channel of a known value type, row passes find the narrowest exact form: a byte, a
 * float, an int32 scaled by a power of ten, or else a double. The values are then written in that
 * form. Every StoredColumn builds its range index in one ColumnRangeIndexMemory owned by the
 * store. Queries find a column by channel id, turn a time window into rows by binary search on the
 * copied elapsed times, and take moments from the index.
 */
#include "analysis/session_column_store.h"

#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>
#include <utility>

namespace vorq::analysis {
namespace {

// NaN marks a missing cell from the moment it is read from the table until it is written in its
// storage form.
constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

// Channels of any other value type get no column at all.
std::optional<StoredColumn::Kind> storedKind(std::string_view valueType) {
  using Kind = StoredColumn::Kind;
  if (valueType == "int64") return Kind::integer;
  if (valueType == "float64") return Kind::real;
  if (valueType == "bool") return Kind::boolean;
  if (valueType == "enum") return Kind::enumeration;
  return std::nullopt;
}

constexpr int kMaxDecimals = 6;
constexpr std::array<double, kMaxDecimals + 1> kPowersOfTen = {1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6};

// Whether value × 10^decimals, rounded, fits an int32 (its smallest value marks absence) and
// divides back to the very same double.
bool scalesExactly(double value, int decimals) {
  // decimals must be 0..6 to index the table. Example: 3.25 with 2 decimals gives 325 / 100 =
  // 3.25, which is exact; with 1 decimal it gives 33 / 10 = 3.3, which is not.
  const double power = kPowersOfTen[static_cast<std::size_t>(decimals)];
  const double scaled = std::round(value * power);
  return std::abs(scaled) <= static_cast<double>(std::numeric_limits<std::int32_t>::max()) && scaled / power == value;
}

// One channel on its way into the store: which forms still hold every value seen so far.
struct PendingColumn {
  std::size_t channel;
  StoredColumn::Kind kind;
  bool fitsByte = true;
  bool fitsFloat = true;
  // Fewest decimals that scale every value seen to an int32; beyond kMaxDecimals when none do.
  int decimals = 0;

  void admitNarrow(double value) {
    if (std::isnan(value)) {
      return;
    }
    // Whole values 0 through 254 fit a byte. A NaN never clears either flag, so a column of only
    // absent cells stays a byte column.
    fitsByte = fitsByte && value >= 0.0 && value < 255.0 && std::trunc(value) == value;
    // A value fits a float when it survives a float round-trip unchanged: 0.5 does, 0.1 does not.
    fitsFloat = fitsFloat && std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max()) &&
                static_cast<double>(static_cast<float>(value)) == value;
  }
  // Scaling is looked for only when both narrower forms failed. Otherwise decimals stays 0 and is
  // never used.
  [[nodiscard]] bool needsScaling() const { return !fitsByte && !fitsFloat; }
  // A value that scales with some decimals also scales with more (while it fits), so the
  // count only ever grows.
  void admitScaled(double value) {
    // Example: 12.5 raises decimals to 1, and a later 3.25 raises it to 2. A value that no count
    // up to 6 scales leaves decimals at 7; from then on the loop stops at once and the column is
    // stored as doubles.
    while (!std::isnan(value) && decimals <= kMaxDecimals && !scalesExactly(value, decimals)) {
      ++decimals;
    }
  }
  [[nodiscard]] StoredColumn::Storage storage() const {
    using Storage = StoredColumn::Storage;
    // The preference order is byte, then float, then scaled int32, then double.
    if (fitsByte) return Storage::wholeByte;
    if (fitsFloat) return Storage::singlePrecision;
    return decimals <= kMaxDecimals ? Storage::scaledInteger : Storage::doublePrecision;
  }
};

double cellValue(const VorqSampleTable& samples, std::size_t row, const PendingColumn& column) {
  // A boolean reads as 1.0 or 0.0, so its mean is the share of true cells among those present.
  if (column.kind == StoredColumn::Kind::boolean) {
    const std::optional<bool> flag = samples.booleanAt(row, column.channel);
    return flag ? (*flag ? 1.0 : 0.0) : kAbsent;
  }
  return samples.numberAt(row, column.channel).value_or(kAbsent);
}

// A column's values being written in their storage form: only the vector of that form grows.
struct ColumnBeingFilled {
  StoredColumn::Storage storage;
  double power = 1.0;
  StoredColumn::Values<std::uint8_t> bytes;
  StoredColumn::Values<float> floats;
  StoredColumn::Values<std::int32_t> integers;
  StoredColumn::Values<double> doubles;

  // Only the vector of the chosen form is sized to all rows; the other three stay empty.
  ColumnBeingFilled(const PendingColumn& column, std::size_t rows) : storage(column.storage()) {
    switch (storage) {
      case StoredColumn::Storage::wholeByte: bytes.resize(rows); break;
      case StoredColumn::Storage::singlePrecision: floats.resize(rows); break;
      case StoredColumn::Storage::scaledInteger:
        power = kPowersOfTen[static_cast<std::size_t>(column.decimals)];
        integers.resize(rows);
        break;
      case StoredColumn::Storage::doublePrecision: doubles.resize(rows); break;
    }
  }

  void set(std::size_t row, double value) {
    const bool absent = std::isnan(value);
    switch (storage) {
      case StoredColumn::Storage::wholeByte:
        // The cast is exact, because admitNarrow let only whole values 0..254 into this form.
        // Absent cells get the form's absence marker instead.
        bytes[row] = absent ? EncodedValues<std::uint8_t>::kAbsent : static_cast<std::uint8_t>(value);
        break;
      // NaN stays NaN as a float, so no separate marker is written here or in the double form.
      case StoredColumn::Storage::singlePrecision: floats[row] = static_cast<float>(value); break;
      case StoredColumn::Storage::scaledInteger:
        integers[row] =
            absent ? EncodedValues<std::int32_t>::kAbsent : static_cast<std::int32_t>(std::round(value * power));
        break;
      case StoredColumn::Storage::doublePrecision: doubles[row] = value; break;
    }
  }
};

}  // namespace

StoredColumn::StoredColumn(VorqTelemetryChannel channel, Kind kind, Values<std::uint8_t> values,
                           ColumnRangeIndexMemory& indexMemory)
    : _channel(std::move(channel)),
      _kind(kind),
      _storage(Storage::wholeByte),
      _size(values.size()),
      _bytes(std::move(values)),
      _index(EncodedValues<std::uint8_t>{_bytes}, indexMemory) {}

StoredColumn::StoredColumn(VorqTelemetryChannel channel, Kind kind, Values<float> values,
                           ColumnRangeIndexMemory& indexMemory)
    : _channel(std::move(channel)),
      _kind(kind),
      _storage(Storage::singlePrecision),
      _size(values.size()),
      _floats(std::move(values)),
      _index(EncodedValues<float>{_floats}, indexMemory) {}

StoredColumn::StoredColumn(VorqTelemetryChannel channel, Kind kind, Values<std::int32_t> values, int decimals,
                           ColumnRangeIndexMemory& indexMemory)
    : _channel(std::move(channel)),
      _kind(kind),
      _storage(Storage::scaledInteger),
      _size(values.size()),
      _divisor(kPowersOfTen[static_cast<std::size_t>(decimals)]),
      _integers(std::move(values)),
      _index(EncodedValues<std::int32_t>{_integers, _divisor}, indexMemory) {}

StoredColumn::StoredColumn(VorqTelemetryChannel channel, Kind kind, Values<double> values,
                           ColumnRangeIndexMemory& indexMemory)
    : _channel(std::move(channel)),
      _kind(kind),
      _storage(Storage::doublePrecision),
      _size(values.size()),
      _doubles(std::move(values)),
      _index(EncodedValues<double>{_doubles}, indexMemory) {}

RangeMoments StoredColumn::moments(RowRange rows) const {
  // visitValues hands the lambda the values in whichever form the column stores, so one call
  // serves all four forms.
  return visitValues([&](auto values) { return _index.moments(values, rows); });
}

void StoredColumn::prefetch(RowRange rows) const {
  visitValues([&](auto values) { _index.prefetch(values, rows); });
}

std::optional<RangeStatistics> StoredColumn::statistics(RowRange rows) const {
  // Prefetches the range first, as the batch overload does a few columns ahead.
  prefetch(rows);
  return moments(rows).statistics();
}

std::size_t StoredColumn::bytes() const {
  // Only one of the four vectors is non-empty, and capacity counts reserved space too.
  return sizeof(*this) + _bytes.capacity() + _floats.capacity() * sizeof(float) +
         _integers.capacity() * sizeof(std::int32_t) + _doubles.capacity() * sizeof(double) + _index.bytes();
}

SessionColumnStore::SessionColumnStore(const VorqTelemetrySession& session)
    : _sessionId(session.id), _startedAtUtc(session.startedAtUtc), _duration(session.duration) {
  const VorqSampleTable& samples = session.samples;
  const std::size_t rows = samples.size();
  // Elapsed times are copied as int64 microseconds so rowsBetween can binary-search them; they
  // must be in ascending order.
  _elapsedUs.resize(rows);
  for (std::size_t row = 0; row < rows; ++row) {
    _elapsedUs[row] = samples.elapsed(row).count();
  }

  std::vector<PendingColumn> pending;
  // pending[i].channel keeps the channel's position in the session, because skipped channels make
  // a column's index differ from it.
  for (std::size_t channel = 0; channel < session.channels.size(); ++channel) {
    if (const std::optional<StoredColumn::Kind> kind = storedKind(session.channels[channel].valueType)) {
      pending.push_back({channel, *kind});
    }
  }
  // The table is row-major: whole passes over its rows decide each column's form, rather than
  // one strided pass per column. The scaling pass, slower, runs only for the columns that need it.
  for (std::size_t row = 0; row < rows; ++row) {
    for (PendingColumn& column : pending) {
      column.admitNarrow(cellValue(samples, row, column));
    }
  }
  // Holds pointers into pending, which must not grow from here on.
  std::vector<PendingColumn*> scaling;
  for (PendingColumn& column : pending) {
    if (column.needsScaling()) {
      scaling.push_back(&column);
    }
  }
  // This pass is skipped entirely when no column needs scaling.
  for (std::size_t row = 0; row < rows && !scaling.empty(); ++row) {
    for (PendingColumn* column : scaling) {
      column->admitScaled(cellValue(samples, row, *column));
    }
  }

  std::vector<ColumnBeingFilled> filling;
  // Reserved so emplace_back never reallocates.
  filling.reserve(pending.size());
  for (const PendingColumn& column : pending) {
    filling.emplace_back(column, rows);
  }
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t i = 0; i < pending.size(); ++i) {
      filling[i].set(row, cellValue(samples, row, pending[i]));
    }
  }

  // One index memory is sized for all rows and columns. It sits behind a unique_ptr, so the
  // address every column receives stays fixed even if the store itself moves.
  _indexMemory = std::make_unique<ColumnRangeIndexMemory>(rows, pending.size());
  // Reserved so adding columns never reallocates.
  _columns.reserve(pending.size());
  for (std::size_t i = 0; i < pending.size(); ++i) {
    // The channel is copied, then moved into the column; the session keeps its own channel list.
    VorqTelemetryChannel channel = session.channels[pending[i].channel];
    const StoredColumn::Kind kind = pending[i].kind;
    ColumnBeingFilled& filled = filling[i];
    switch (filled.storage) {
      case StoredColumn::Storage::wholeByte:
        _columns.emplace_back(std::move(channel), kind, std::move(filled.bytes), *_indexMemory);
        break;
      case StoredColumn::Storage::singlePrecision:
        _columns.emplace_back(std::move(channel), kind, std::move(filled.floats), *_indexMemory);
        break;
      case StoredColumn::Storage::scaledInteger:
        _columns.emplace_back(std::move(channel), kind, std::move(filled.integers), pending[i].decimals, *_indexMemory);
        break;
      case StoredColumn::Storage::doublePrecision:
        _columns.emplace_back(std::move(channel), kind, std::move(filled.doubles), *_indexMemory);
        break;
    }
  }
}

const StoredColumn* SessionColumnStore::column(std::string_view channelId) const {
  const int index = columnIndex(channelId);
  return index < 0 ? nullptr : &_columns[static_cast<std::size_t>(index)];
}

// A linear search that returns the first column whose id matches, or -1.
int SessionColumnStore::columnIndex(std::string_view channelId) const {
  const auto found = std::find_if(_columns.begin(), _columns.end(),
                                  [&](const StoredColumn& column) { return column.id() == channelId; });
  return found == _columns.end() ? -1 : static_cast<int>(found - _columns.begin());
}

RowRange SessionColumnStore::rowsBetween(std::chrono::microseconds from, std::chrono::microseconds to) const {
  // Both ends are inclusive: for elapsed {0, 10, 20, 30} µs, from 10 to 20 gives rows [1, 3). A
  // from later than to yields an empty range, because upper_bound then stops at first.
  const auto first = std::lower_bound(_elapsedUs.begin(), _elapsedUs.end(), from.count());
  const auto end = std::upper_bound(first, _elapsedUs.end(), to.count());
  return {static_cast<std::size_t>(first - _elapsedUs.begin()), static_cast<std::size_t>(end - _elapsedUs.begin())};
}

std::optional<RangeStatistics> SessionColumnStore::statistics(std::string_view channelId, RowRange rows) const {
  const StoredColumn* stored = column(channelId);
  // An unknown id gives no figures rather than an error.
  return stored == nullptr ? std::nullopt : stored->statistics(rows);
}

std::optional<RangeStatistics> SessionColumnStore::statistics(std::string_view channelId,
                                                              std::chrono::microseconds from,
                                                              std::chrono::microseconds to) const {
  return statistics(channelId, rowsBetween(from, to));
}

std::vector<std::optional<RangeStatistics>> SessionColumnStore::statistics(std::span<const StoredColumn* const> columns,
                                                                           RowRange rows) const {
  // In a long session each column's query misses the caches a dozen times or so. Asking for
  // every column's lines first leaves the processor waiting on the memory and then the memory
  // idle while it computes; asking a few columns ahead keeps both busy, with no more fetches in
  // flight than the processor tracks.
  constexpr std::size_t kColumnsAhead = 3;
  // Each column is prefetched once, three ahead of its computation. With five columns, 0–2 are
  // prefetched here, then 3 and 4 while computing 0 and 1. Every entry must point to a column.
  for (std::size_t i = 0; i < std::min(kColumnsAhead, columns.size()); ++i) {
    columns[i]->prefetch(rows);
  }
  std::vector<std::optional<RangeStatistics>> figures;
  figures.reserve(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i + kColumnsAhead < columns.size()) {
      columns[i + kColumnsAhead]->prefetch(rows);
    }
    figures.push_back(columns[i]->moments(rows).statistics());
  }
  return figures;
}

std::size_t SessionColumnStore::bytes() const {
  // The total is the store's own size plus its elapsed times plus each column's bytes().
  std::size_t total = sizeof(*this) + _elapsedUs.capacity() * sizeof(std::int64_t);
  for (const StoredColumn& column : _columns) {
    total += column.bytes();
  }
  return total;
}

}  // namespace vorq::analysis
