#include "analysis/session_column_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vorq::analysis {
namespace {

// A decoded session with hand-made channels: every value given as a VorqValue per row.
struct SessionBuilder {
  std::vector<VorqTelemetryChannel> channels;
  std::vector<std::int64_t> elapsedUs;
  std::vector<std::vector<VorqValue>> rows;

  void channel(std::string id, std::string valueType, std::string unit = "") {
    channels.push_back({.id = std::move(id),
                        .label = "Etiqueta",
                        .valueType = std::move(valueType),
                        .unit = std::move(unit),
                        .audience = "expert",
                        .enumValues = {}});
  }

  [[nodiscard]] VorqTelemetrySession build() const {
    VorqTelemetrySession session;
    session.id = "session-0001";
    session.channels = channels;
    session.samples = VorqSampleTable(channels.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
      session.samples.append(elapsedUs[row], static_cast<std::int64_t>(row), rows[row].data());
    }
    session.duration = std::chrono::microseconds(elapsedUs.back());
    return session;
  }
};

// The decoded value as a double, NaN for anything that is not a number or a boolean.
double decodedNumber(const VorqTelemetrySession& session, std::size_t row, std::size_t channel) {
  const VorqValue value = session.samples.value(row, channel);
  if (value.kind() == VorqValue::Kind::boolean) {
    return value.boolean() ? 1.0 : 0.0;
  }
  return value.number().value_or(std::nan(""));
}

// Each column keeps single precision only when every value survives it, and reads back the
// decoded values, absences included; text channels stay out.
TEST(SessionColumnStoreTest, StoresEachChannelInThePrecisionItsValuesNeed) {
  SessionBuilder builder;
  builder.channel("rpm", "int64", "rpm");
  builder.channel("big", "int64");
  builder.channel("halves", "float64");
  builder.channel("tenths", "float64", "V");
  builder.channel("note", "string");
  builder.channel("valid", "bool");
  builder.channel("state", "enum");
  const std::vector<std::vector<VorqValue>> rows = {
      {VorqValue::ofInteger(11500), VorqValue::ofInteger(1), VorqValue::ofReal(0.5), VorqValue::ofReal(12.0),
       VorqValue::ofText("a"), VorqValue::ofBoolean(true), VorqValue::ofInteger(3)},
      {VorqValue(), VorqValue::ofInteger((1 << 24) + 1), VorqValue::ofReal(-1.25), VorqValue::ofReal(12.1),
       VorqValue::ofText("b"), VorqValue::ofBoolean(false), VorqValue()},
      {VorqValue::ofInteger(-16'777'216), VorqValue(), VorqValue(), VorqValue::ofReal(0.1), VorqValue(), VorqValue(),
       VorqValue::ofInteger(0)},
  };
  builder.rows = rows;
  builder.elapsedUs = {0, 100, 250};

  std::optional<SessionColumnStore> store;
  {
    // The store must not lean on the decoded session once built.
    const VorqTelemetrySession session = builder.build();
    store.emplace(session);
    ASSERT_EQ(store->rowCount(), 3u);
    ASSERT_EQ(store->columnCount(), 6u);
    for (std::size_t column = 0; column < store->columnCount(); ++column) {
      const std::size_t channel = column < 4 ? column : column + 1;
      SCOPED_TRACE(session.channels[channel].id);
      ASSERT_EQ(store->column(column).id(), session.channels[channel].id);
      for (std::size_t row = 0; row < 3; ++row) {
        const double expected = decodedNumber(session, row, channel);
        const double stored = store->column(column).at(row);
        EXPECT_TRUE(std::isnan(expected) ? std::isnan(stored) : stored == expected) << "fila " << row;
      }
    }
  }
  struct Expected {
    const char* id;
    bool single;
    StoredColumn::Kind kind;
  };
  const Expected expected[] = {
      {"rpm", true, StoredColumn::Kind::integer},   {"big", false, StoredColumn::Kind::integer},
      {"halves", true, StoredColumn::Kind::real},   {"tenths", false, StoredColumn::Kind::real},
      {"valid", true, StoredColumn::Kind::boolean}, {"state", true, StoredColumn::Kind::enumeration},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    const StoredColumn* column = store->column(e.id);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->isSinglePrecision(), e.single);
    EXPECT_EQ(column->floats().size(), e.single ? 3u : 0u);
    EXPECT_EQ(column->doubles().size(), e.single ? 0u : 3u);
    EXPECT_EQ(column->kind(), e.kind);
  }
  EXPECT_EQ(store->column("note"), nullptr);
  EXPECT_EQ(store->columnIndex("note"), -1);
  EXPECT_EQ(store->column("tenths")->channel().unit, "V");
  EXPECT_EQ(store->column("tenths")->channel().label, "Etiqueta");
  EXPECT_EQ(store->sessionId(), "session-0001");
  EXPECT_EQ(store->elapsedUs(2), 250);
}

// Times to rows: both ends included, repeated times kept together, nothing outside.
TEST(SessionColumnStoreTest, FindsTheRowsOfATimeRange) {
  SessionBuilder builder;
  builder.channel("rpm", "int64");
  builder.elapsedUs = {0, 100, 100, 200, 300};
  for (std::size_t row = 0; row < builder.elapsedUs.size(); ++row) {
    builder.rows.push_back({VorqValue::ofInteger(static_cast<std::int64_t>(row))});
  }
  const SessionColumnStore store(builder.build());
  struct Case {
    std::int64_t from;
    std::int64_t to;
    RowRange expected;
  };
  const Case cases[] = {
      {100, 100, {1, 3}}, {50, 150, {1, 3}},  {0, 300, {0, 5}},   {-10, 0, {0, 1}},
      {300, 900, {4, 5}}, {301, 400, {5, 5}}, {150, 160, {3, 3}}, {200, 100, {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "–" + std::to_string(c.to));
    const RowRange rows = store.rowsBetween(std::chrono::microseconds(c.from), std::chrono::microseconds(c.to));
    EXPECT_EQ(rows.empty(), c.expected.empty());
    if (!c.expected.empty()) {
      EXPECT_EQ(rows, c.expected);
    }
  }
}

// The plain double-precision figures, two passes over the values present.
std::optional<RangeStatistics> referenceStatistics(const std::vector<double>& column, RowRange rows) {
  std::vector<double> values;
  for (std::size_t row = rows.first; row < rows.end; ++row) {
    if (!std::isnan(column[row])) {
      values.push_back(column[row]);
    }
  }
  if (values.empty()) {
    return std::nullopt;
  }
  RangeStatistics figures;
  figures.samples = values.size();
  figures.min = values.front();
  figures.max = values.front();
  double sum = 0.0;
  double squares = 0.0;
  for (const double value : values) {
    figures.min = std::min(figures.min, value);
    figures.max = std::max(figures.max, value);
    sum += value;
    squares += value * value;
  }
  const auto count = static_cast<double>(values.size());
  figures.mean = sum / count;
  double deviations = 0.0;
  for (const double value : values) {
    deviations += (value - figures.mean) * (value - figures.mean);
  }
  figures.standardDeviation = std::sqrt(deviations / count);
  figures.rms = std::sqrt(squares / count);
  figures.peakToPeak = figures.max - figures.min;
  return figures;
}

void expectRelativelyClose(double actual, double expected, const char* what) {
  EXPECT_LE(std::abs(actual - expected), 1e-9 * std::abs(expected)) << what << ": " << actual << " ≠ " << expected;
}

void expectMatchesReference(const StoredColumn& column, const std::vector<double>& values, RowRange rows) {
  SCOPED_TRACE("filas " + std::to_string(rows.first) + "–" + std::to_string(rows.end));
  const std::optional<RangeStatistics> expected = referenceStatistics(values, rows);
  const std::optional<RangeStatistics> actual = column.statistics(rows);
  ASSERT_EQ(actual.has_value(), expected.has_value());
  if (!expected) {
    return;
  }
  EXPECT_EQ(actual->samples, expected->samples);
  EXPECT_EQ(actual->min, expected->min);
  EXPECT_EQ(actual->max, expected->max);
  EXPECT_EQ(actual->peakToPeak, expected->peakToPeak);
  expectRelativelyClose(actual->mean, expected->mean, "media");
  expectRelativelyClose(actual->standardDeviation, expected->standardDeviation, "desviación");
  expectRelativelyClose(actual->rms, expected->rms, "RMS");
}

// Random columns against the reference: whole numbers, and reals with a spread of a few parts
// per million on a large level (where sums of squares in plain doubles would lose the spread),
// values missing here and there, on ranges that start and end inside, at and across the
// index's blocks, and on random ranges like a dragged cursor's.
TEST(SessionColumnStoreTest, RangeStatisticsMatchAPlainDoubleReference) {
  constexpr std::size_t kRows = 20'000;
  constexpr std::size_t kBlock = ColumnRangeIndex::kBlockRows;
  std::mt19937_64 random(2024);
  std::normal_distribution<double> noise(0.0, 0.05);
  std::uniform_int_distribution<std::int64_t> rpm(19'000, 21'000);
  std::uniform_int_distribution<int> percent(0, 99);

  SessionBuilder builder;
  builder.channel("rpm", "int64");
  builder.channel("voltage", "float64");
  std::vector<double> rpmValues;
  std::vector<double> voltageValues;
  for (std::size_t row = 0; row < kRows; ++row) {
    builder.elapsedUs.push_back(static_cast<std::int64_t>(row) * 1000);
    const bool rpmAbsent = percent(random) < 5;
    // A stretch with no voltage at all, longer than a block.
    const bool voltageAbsent = (row >= 3 * kBlock && row < 6 * kBlock + 7) || percent(random) < 3;
    const std::int64_t rpmValue = rpm(random);
    const double voltageValue = 20'000.0 + noise(random);
    rpmValues.push_back(rpmAbsent ? std::nan("") : static_cast<double>(rpmValue));
    voltageValues.push_back(voltageAbsent ? std::nan("") : voltageValue);
    builder.rows.push_back({rpmAbsent ? VorqValue() : VorqValue::ofInteger(rpmValue),
                            voltageAbsent ? VorqValue() : VorqValue::ofReal(voltageValue)});
  }
  const SessionColumnStore store(builder.build());
  ASSERT_TRUE(store.column("rpm")->isSinglePrecision());
  ASSERT_FALSE(store.column("voltage")->isSinglePrecision());

  std::vector<RowRange> ranges = {
      {0, kRows},
      {0, 1},
      {kRows - 1, kRows},
      {kBlock - 1, kBlock + 1},
      {kBlock, 2 * kBlock},
      {kBlock, 2 * kBlock + 1},
      {kBlock - 1, 5 * kBlock},
      {1, kRows - 1},
      {3 * kBlock, 6 * kBlock},
      {3 * kBlock + 5, 6 * kBlock + 7},
      {7 * kBlock + 3, 7 * kBlock + 3},
      {kRows - kBlock - 3, kRows},
  };
  std::uniform_int_distribution<std::size_t> row(0, kRows);
  for (int i = 0; i < 300; ++i) {
    const std::size_t a = row(random);
    const std::size_t b = row(random);
    ranges.push_back({std::min(a, b), std::max(a, b)});
  }
  for (const RowRange& range : ranges) {
    expectMatchesReference(*store.column("rpm"), rpmValues, range);
    expectMatchesReference(*store.column("voltage"), voltageValues, range);
  }
}

// The degenerate ranges: one value, values missing throughout, nothing at all.
TEST(SessionColumnStoreTest, RangesWithOneValueOrNoneGiveSensibleFigures) {
  SessionBuilder builder;
  builder.channel("rpm", "int64");
  builder.channel("gap", "float64");
  for (std::size_t row = 0; row < 400; ++row) {
    builder.elapsedUs.push_back(static_cast<std::int64_t>(row) * 10);
    builder.rows.push_back({VorqValue::ofInteger(-static_cast<std::int64_t>(row)), VorqValue()});
  }
  const SessionColumnStore store(builder.build());

  const std::optional<RangeStatistics> single = store.statistics("rpm", RowRange{300, 301});
  ASSERT_TRUE(single.has_value());
  EXPECT_EQ(single->samples, 1u);
  EXPECT_EQ(single->min, -300.0);
  EXPECT_EQ(single->max, -300.0);
  EXPECT_EQ(single->mean, -300.0);
  EXPECT_EQ(single->standardDeviation, 0.0);
  EXPECT_EQ(single->rms, 300.0);
  EXPECT_EQ(single->peakToPeak, 0.0);

  EXPECT_FALSE(store.statistics("gap", store.allRows()).has_value());
  EXPECT_FALSE(store.statistics("rpm", RowRange{200, 200}).has_value());
  EXPECT_FALSE(store.statistics("rpm", RowRange{400, 500}).has_value());
  EXPECT_FALSE(store.statistics("missing", store.allRows()).has_value());
  EXPECT_FALSE(store.statistics("rpm", std::chrono::microseconds(5001), std::chrono::microseconds(9000)).has_value());

  const std::optional<RangeStatistics> byTime =
      store.statistics("rpm", std::chrono::microseconds(10), std::chrono::microseconds(30));
  ASSERT_TRUE(byTime.has_value());
  EXPECT_EQ(byTime->samples, 3u);
  EXPECT_EQ(byTime->mean, -2.0);
}

}  // namespace
}  // namespace vorq::analysis
