#include "analysis/session_column_store.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vorq::analysis {
namespace {

constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

std::optional<StoredColumn::Kind> storedKind(std::string_view valueType) {
  using Kind = StoredColumn::Kind;
  if (valueType == "int64") return Kind::integer;
  if (valueType == "float64") return Kind::real;
  if (valueType == "bool") return Kind::boolean;
  if (valueType == "enum") return Kind::enumeration;
  return std::nullopt;
}

// One channel on its way into the store.
struct PendingColumn {
  std::size_t channel;
  StoredColumn::Kind kind;
  bool single = true;
};

double cellValue(const VorqSampleTable& samples, std::size_t row, const PendingColumn& column) {
  if (column.kind == StoredColumn::Kind::boolean) {
    const std::optional<bool> flag = samples.booleanAt(row, column.channel);
    return flag ? (*flag ? 1.0 : 0.0) : kAbsent;
  }
  return samples.numberAt(row, column.channel).value_or(kAbsent);
}

bool fitsFloat(double value) {
  return std::isnan(value) || (std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max()) &&
                               static_cast<double>(static_cast<float>(value)) == value);
}

}  // namespace

StoredColumn::StoredColumn(VorqTelemetryChannel channel, Kind kind, std::vector<float, LargeAllocator<float>> values)
    : _channel(std::move(channel)), _kind(kind), _single(true), _floats(std::move(values)), _index(floats()) {}

StoredColumn::StoredColumn(VorqTelemetryChannel channel, Kind kind, std::vector<double, LargeAllocator<double>> values)
    : _channel(std::move(channel)), _kind(kind), _single(false), _doubles(std::move(values)), _index(doubles()) {}

RangeMoments StoredColumn::moments(RowRange rows) const {
  return _single ? _index.moments(floats(), rows) : _index.moments(doubles(), rows);
}

std::optional<RangeStatistics> StoredColumn::statistics(RowRange rows) const {
  return moments(rows).statistics();
}

std::size_t StoredColumn::bytes() const {
  return sizeof(*this) + _floats.capacity() * sizeof(float) + _doubles.capacity() * sizeof(double) + _index.bytes();
}

SessionColumnStore::SessionColumnStore(const VorqTelemetrySession& session)
    : _sessionId(session.id), _startedAtUtc(session.startedAtUtc), _duration(session.duration) {
  const VorqSampleTable& samples = session.samples;
  const std::size_t rows = samples.size();
  _elapsedUs.resize(rows);
  for (std::size_t row = 0; row < rows; ++row) {
    _elapsedUs[row] = samples.elapsed(row).count();
  }

  std::vector<PendingColumn> pending;
  for (std::size_t channel = 0; channel < session.channels.size(); ++channel) {
    if (const std::optional<StoredColumn::Kind> kind = storedKind(session.channels[channel].valueType)) {
      pending.push_back({channel, *kind});
    }
  }
  // The table is row-major: one pass over its rows decides each column's precision, a second
  // fills the columns, rather than one strided pass per column.
  for (std::size_t row = 0; row < rows; ++row) {
    for (PendingColumn& column : pending) {
      column.single = column.single && fitsFloat(cellValue(samples, row, column));
    }
  }
  std::vector<std::vector<float, LargeAllocator<float>>> singles(pending.size());
  std::vector<std::vector<double, LargeAllocator<double>>> doubles(pending.size());
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending[i].single) {
      singles[i].resize(rows);
    } else {
      doubles[i].resize(rows);
    }
  }
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t i = 0; i < pending.size(); ++i) {
      const double value = cellValue(samples, row, pending[i]);
      if (pending[i].single) {
        singles[i][row] = static_cast<float>(value);
      } else {
        doubles[i][row] = value;
      }
    }
  }
  _columns.reserve(pending.size());
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const VorqTelemetryChannel& channel = session.channels[pending[i].channel];
    if (pending[i].single) {
      _columns.emplace_back(channel, pending[i].kind, std::move(singles[i]));
    } else {
      _columns.emplace_back(channel, pending[i].kind, std::move(doubles[i]));
    }
  }
}

const StoredColumn* SessionColumnStore::column(std::string_view channelId) const {
  const int index = columnIndex(channelId);
  return index < 0 ? nullptr : &_columns[static_cast<std::size_t>(index)];
}

int SessionColumnStore::columnIndex(std::string_view channelId) const {
  const auto found = std::find_if(_columns.begin(), _columns.end(),
                                  [&](const StoredColumn& column) { return column.id() == channelId; });
  return found == _columns.end() ? -1 : static_cast<int>(found - _columns.begin());
}

RowRange SessionColumnStore::rowsBetween(std::chrono::microseconds from, std::chrono::microseconds to) const {
  const auto first = std::lower_bound(_elapsedUs.begin(), _elapsedUs.end(), from.count());
  const auto end = std::upper_bound(first, _elapsedUs.end(), to.count());
  return {static_cast<std::size_t>(first - _elapsedUs.begin()), static_cast<std::size_t>(end - _elapsedUs.begin())};
}

std::optional<RangeStatistics> SessionColumnStore::statistics(std::string_view channelId, RowRange rows) const {
  const StoredColumn* stored = column(channelId);
  return stored == nullptr ? std::nullopt : stored->statistics(rows);
}

std::optional<RangeStatistics> SessionColumnStore::statistics(std::string_view channelId,
                                                              std::chrono::microseconds from,
                                                              std::chrono::microseconds to) const {
  return statistics(channelId, rowsBetween(from, to));
}

std::size_t SessionColumnStore::bytes() const {
  std::size_t total = sizeof(*this) + _elapsedUs.capacity() * sizeof(std::int64_t);
  for (const StoredColumn& column : _columns) {
    total += column.bytes();
  }
  return total;
}

}  // namespace vorq::analysis
