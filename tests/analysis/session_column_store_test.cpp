/*
 * Tests SessionColumnStore by building decoded sessions in memory with SessionBuilder, handing
 * them to the store and comparing what it gives back with values worked out here. The first test
 * checks the storage form and kind each channel gets and that every value, absences included,
 * reads back. The second checks how times map to rows. The rest compare range statistics, per
 * column and for a table of columns, with a plain two-pass double reference. That reference skips
 * NaN rows as the absent values, so the store's figures must count only the values that are
 * present.
 */
#include "analysis/session_column_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vorq::analysis {
namespace {

// A decoded session with hand-made channels: every value given as a VorqValue per row.
struct SessionBuilder {
  // One entry per column, in the same order in which each row lists its values.
  std::vector<VorqTelemetryChannel> channels;
  // Row times in microseconds, one per row; build() reads the last one for the duration, so at
  // least one row is needed.
  std::vector<std::int64_t> elapsedUs;
  // Each inner vector must hold one value per channel, because append() is handed only a pointer
  // to the first of them.
  std::vector<std::vector<VorqValue>> rows;

  // Every channel gets the same label and audience; the storage test checks that the label and
  // unit come back through the store's columns.
  void channel(std::string id, std::string valueType, std::string unit = "") {
    channels.push_back({.id = std::move(id),
                        .label = "Etiqueta",
                        .valueType = std::move(valueType),
                        .unit = std::move(unit),
                        .audience = "expert",
                        .enumValues = {}});
  }

  // Sizes the sample table to the channel count and appends each row with its time, using the row
  // index as its sequence number.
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

// Each column takes the narrowest form that still gives back every decoded value, absences
// included; text channels stay out. One channel per case, three rows each.
TEST(SessionColumnStoreTest, StoresEachChannelInTheNarrowestFormThatKeepsItsValues) {
  using Storage = StoredColumn::Storage;
  using Kind = StoredColumn::Kind;
  // Short builders that keep the case table below readable.
  const auto integer = [](std::int64_t value) { return VorqValue::ofInteger(value); };
  const auto real = [](double value) { return VorqValue::ofReal(value); };
  struct Case {
    const char* id;
    const char* valueType;
    std::vector<VorqValue> values;
    Storage storage;
    Kind kind;
  };
  // Boundaries traced: 254 keeps the byte form, while 255 and -1 leave it. Whole values up to 2^24
  // = 16,777,216 in magnitude stay exact in single precision, so -16,777,216 stays there and 2^24
  // + 1 moves to the scaled form. Decimals down to millionths scale. Seven decimals, 1/3, or a
  // scaled value past int32 take double precision: 3,000,000,001 does, and so does 2,147,483.648,
  // whose thousandths come to 2,147,483,648.
  const Case cases[] = {
      {"flag",
       "bool",
       {VorqValue::ofBoolean(true), VorqValue::ofBoolean(false), {}},
       Storage::wholeByte,
       Kind::boolean},
      {"state", "enum", {integer(3), {}, integer(0)}, Storage::wholeByte, Kind::enumeration},
      {"count", "int64", {integer(254), integer(0), {}}, Storage::wholeByte, Kind::integer},
      {"past a byte", "int64", {integer(255), integer(0), integer(1)}, Storage::singlePrecision, Kind::integer},
      {"negative", "int64", {integer(-1), integer(0), integer(1)}, Storage::singlePrecision, Kind::integer},
      {"rpm", "int64", {integer(11500), {}, integer(-16'777'216)}, Storage::singlePrecision, Kind::integer},
      {"halves", "float64", {real(0.5), real(-1.25), {}}, Storage::singlePrecision, Kind::real},
      {"counter", "int64", {integer(1), integer((1 << 24) + 1), {}}, Storage::scaledInteger, Kind::integer},
      {"tenths", "float64", {real(12.0), real(12.1), real(-0.1)}, Storage::scaledInteger, Kind::real},
      {"millionths", "float64", {real(2'000.000001), {}, real(0.0)}, Storage::scaledInteger, Kind::real},
      {"seven decimals", "float64", {real(0.1234567), real(1.0), {}}, Storage::doublePrecision, Kind::real},
      {"past int32", "int64", {integer(3'000'000'001), integer(0), {}}, Storage::doublePrecision, Kind::integer},
      {"thousandths past int32",
       "float64",
       {real(2'147'483.648), real(0.001), {}},
       Storage::doublePrecision,
       Kind::real},
      {"third", "float64", {real(1.0 / 3.0), real(0.0), real(1.0)}, Storage::doublePrecision, Kind::real},
  };
  // Every case's channel gets unit "V", and the text channel "note" is added last, after all of
  // them.
  SessionBuilder builder;
  for (const Case& c : cases) {
    builder.channel(c.id, c.valueType, "V");
  }
  builder.channel("note", "string");
  // Transposes the table: row r takes the r-th value of every case, followed by the text cell.
  for (std::size_t row = 0; row < 3; ++row) {
    std::vector<VorqValue> values;
    for (const Case& c : cases) {
      values.push_back(c.values[row]);
    }
    values.push_back(VorqValue::ofText("texto"));
    builder.rows.push_back(values);
  }
  builder.elapsedUs = {0, 100, 250};

  // Held in an optional so the store can be constructed inside the inner scope and still be used
  // after the session is destroyed.
  std::optional<SessionColumnStore> store;
  {
    // The store must not lean on the decoded session once built.
    const VorqTelemetrySession session = builder.build();
    store.emplace(session);
  }
  ASSERT_EQ(store->rowCount(), 3u);
  // The count equals the cases alone: the text channel gets no column.
  ASSERT_EQ(store->columnCount(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.id);
    // Columns keep the channels' order, and looking one up by id must give the very same object.
    const StoredColumn& column = store->column(i);
    ASSERT_EQ(column.id(), c.id);
    EXPECT_EQ(store->column(c.id), &column);
    EXPECT_EQ(column.storage(), c.storage);
    EXPECT_EQ(column.kind(), c.kind);
    EXPECT_EQ(column.channel().unit, "V");
    EXPECT_EQ(column.channel().label, "Etiqueta");
    for (std::size_t row = 0; row < 3; ++row) {
      const VorqValue value = c.values[row];
      // Booleans are expected back as 1.0 or 0.0; every other kind is compared through its
      // number() form.
      const std::optional<double> expected = value.kind() == VorqValue::Kind::boolean
                                                 ? std::optional<double>(value.boolean() ? 1.0 : 0.0)
                                                 : value.number();
      EXPECT_EQ(column.value(row), expected) << "fila " << row;
      // at() gives the raw double, with NaN exactly where value() has nothing.
      EXPECT_EQ(std::isnan(column.at(row)), !expected.has_value()) << "fila " << row;
    }
  }
  // The text channel is present in the session but has no column, so both lookups report it
  // missing.
  EXPECT_EQ(store->column("note"), nullptr);
  EXPECT_EQ(store->columnIndex("note"), -1);
  EXPECT_EQ(store->sessionId(), "session-0001");
  // Row 2's time comes straight from the builder's third elapsed time.
  EXPECT_EQ(store->elapsedUs(2), 250);
}

// Times to rows: both ends included, repeated times kept together, nothing outside.
TEST(SessionColumnStoreTest, FindsTheRowsOfATimeRange) {
  SessionBuilder builder;
  builder.channel("rpm", "int64");
  // Times 100 and 100 repeat, so rows 1 and 2 share one time.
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
  // Ranges are half-open {first, end}. For 50–150, row 1 is the first at or after 50 and row 2 the
  // last at or before 150, giving {1, 3}. 301–400 lies past the last time, 150–160 falls between
  // rows, and 200–100 is reversed; all three are empty.
  const Case cases[] = {
      {100, 100, {1, 3}}, {50, 150, {1, 3}},  {0, 300, {0, 5}},   {-10, 0, {0, 1}},
      {300, 900, {4, 5}}, {301, 400, {5, 5}}, {150, 160, {3, 3}}, {200, 100, {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "–" + std::to_string(c.to));
    const RowRange rows = store.rowsBetween(std::chrono::microseconds(c.from), std::chrono::microseconds(c.to));
    // Empty ranges are compared only as empty; where they start is not checked.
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

// Tolerance is relative: for an expected 20,000 it is 2e-5, and for an expected 0 only an exact
// match passes.
void expectRelativelyClose(double actual, double expected, const char* what) {
  EXPECT_LE(std::abs(actual - expected), 1e-9 * std::abs(expected)) << what << ": " << actual << " ≠ " << expected;
}

// Sample count, min, max and peak-to-peak must match exactly, and the absence of any figures must
// match too; mean, deviation and RMS only need to be relatively close.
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

// Random columns in each stored form against the reference: small counts, whole RPM, a
// counter past 2^24, thousandths, and reals with a spread of a few parts per million on a
// large level (where sums of squares in plain doubles would lose the spread); values missing
// here and there; on ranges that start and end inside, at and across the index's blocks, and
// on random ranges like a dragged cursor's.
TEST(SessionColumnStoreTest, RangeStatisticsMatchAPlainDoubleReference) {
  // A fixed seed makes the random columns and ranges the same on every run.
  constexpr std::size_t kRows = 20'000;
  constexpr std::size_t kBlock = ColumnRangeIndex::kBlockRows;
  std::mt19937_64 random(2024);
  std::normal_distribution<double> noise(0.0, 0.05);
  std::uniform_int_distribution<std::int64_t> small(0, 200);
  std::uniform_int_distribution<std::int64_t> rpm(19'000, 21'000);
  // Divided by 1000 below, these give reals from -2,000 to 2,000 in exact thousandths.
  std::uniform_int_distribution<std::int64_t> thousandths(-2'000'000, 2'000'000);
  std::uniform_int_distribution<int> percent(0, 99);

  struct Channel {
    const char* id;
    const char* valueType;
    StoredColumn::Storage storage;
    std::function<VorqValue(std::size_t row)> value;
    std::vector<double> reference = {};
  };
  // Starts above 2^24 and grows by 0 to 200 per drawn row, so its values outgrow single precision
  // and must use the scaled form.
  std::int64_t counter = 20'000'000;
  std::vector<Channel> channels = {
      {"small", "int64", StoredColumn::Storage::wholeByte,
       [&](std::size_t) { return VorqValue::ofInteger(small(random)); }},
      {"rpm", "int64", StoredColumn::Storage::singlePrecision,
       [&](std::size_t) { return VorqValue::ofInteger(rpm(random)); }},
      {"counter", "int64", StoredColumn::Storage::scaledInteger,
       [&](std::size_t) { return VorqValue::ofInteger(counter += small(random)); }},
      {"proportional", "float64", StoredColumn::Storage::scaledInteger,
       [&](std::size_t) { return VorqValue::ofReal(static_cast<double>(thousandths(random)) / 1000.0); }},
      // A stretch with no voltage at all, longer than a block.
      {"voltage", "float64", StoredColumn::Storage::doublePrecision,
       [&](std::size_t row) {
         // Rows from 3 blocks up to 6 blocks plus 7 have no value. The noise of 0.05 on a level of
         // 20,000 is about 2.5 parts per million.
         return row >= 3 * kBlock && row < 6 * kBlock + 7 ? VorqValue() : VorqValue::ofReal(20'000.0 + noise(random));
       }},
  };
  SessionBuilder builder;
  for (const Channel& channel : channels) {
    builder.channel(channel.id, channel.valueType);
  }
  for (std::size_t row = 0; row < kRows; ++row) {
    builder.elapsedUs.push_back(static_cast<std::int64_t>(row) * 1000);
    std::vector<VorqValue> values;
    for (Channel& channel : channels) {
      // Draws of 0 to 3 out of 0 to 99 drop about 4% of each channel's values; the reference
      // records NaN there.
      const VorqValue value = percent(random) < 4 ? VorqValue() : channel.value(row);
      channel.reference.push_back(value.number().value_or(std::nan("")));
      values.push_back(value);
    }
    builder.rows.push_back(values);
  }
  const SessionColumnStore store(builder.build());
  for (const Channel& channel : channels) {
    // Confirms first that the data really lands in each storage form, so the statistics below
    // exercise all of them.
    ASSERT_EQ(store.column(channel.id)->storage(), channel.storage) << channel.id;
  }

  // {3 blocks, 6 blocks} lies wholly inside the voltage gap, so that column must give nothing. {7
  // blocks + 3, 7 blocks + 3} is empty for every column.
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
  // The upper end is kRows itself, so a random range may end at the table's end; equal draws give
  // empty ranges.
  std::uniform_int_distribution<std::size_t> row(0, kRows);
  for (int i = 0; i < 300; ++i) {
    const std::size_t a = row(random);
    const std::size_t b = row(random);
    ranges.push_back({std::min(a, b), std::max(a, b)});
  }
  std::vector<const StoredColumn*> all;
  for (const Channel& channel : channels) {
    all.push_back(store.column(channel.id));
  }
  for (const RowRange& range : ranges) {
    // The whole table at once gives what each column gives alone.
    const std::vector<std::optional<RangeStatistics>> table = store.statistics(all, range);
    ASSERT_EQ(table.size(), channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i) {
      SCOPED_TRACE(channels[i].id);
      expectMatchesReference(*all[i], channels[i].reference, range);
      const std::optional<RangeStatistics> alone = all[i]->statistics(range);
      ASSERT_EQ(table[i].has_value(), alone.has_value());
      if (alone) {
        EXPECT_EQ(table[i]->samples, alone->samples);
        EXPECT_EQ(table[i]->mean, alone->mean);
        EXPECT_EQ(table[i]->standardDeviation, alone->standardDeviation);
      }
    }
  }
}

// Sessions of a block or two, and a little more: every range whose ends lie at, next to or
// between the index's block boundaries, and at the session's ends, on a column with every
// value present (whose counts the index derives from the rows) and on one whose gaps fall
// only where the index reads rows directly, or inside its blocks.
TEST(SessionColumnStoreTest, RangesAroundBlockBoundariesMatchTheReference) {
  // Each case gives a session length and the rows where the gappy column has no value.
  constexpr std::size_t kBlock = ColumnRangeIndex::kBlockRows;
  struct Case {
    std::size_t rows;
    // Rows without a value in the "gappy" column.
    std::function<bool(std::size_t row)> lacksValue;
  };
  // The cases are: a session one row short of a block, exactly one block, one block plus a lone
  // row that has no value, gaps every seventh row, a tail with no values after three blocks, and a
  // second block with no values at all.
  const std::vector<Case> cases = {
      {kBlock - 1, [](std::size_t row) { return row == 5; }},
      {kBlock, [](std::size_t) { return false; }},
      {kBlock + 1, [](std::size_t row) { return row == kBlock; }},
      {2 * kBlock, [](std::size_t row) { return row % 7 == 0; }},
      {3 * kBlock + 45, [](std::size_t row) { return row >= 3 * kBlock; }},
      {5 * kBlock + 3, [](std::size_t row) { return row >= kBlock && row < 2 * kBlock; }},
  };
  std::mt19937_64 random(7);
  std::normal_distribution<double> noise(0.0, 0.25);
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.rows) + " filas");
    SessionBuilder builder;
    builder.channel("full", "float64");
    builder.channel("gappy", "float64");
    std::vector<double> full;
    std::vector<double> gappy;
    for (std::size_t row = 0; row < test.rows; ++row) {
      builder.elapsedUs.push_back(static_cast<std::int64_t>(row) * 1000);
      full.push_back(15'000.0 + noise(random));
      gappy.push_back(test.lacksValue(row) ? std::nan("") : -3.0 + noise(random));
      builder.rows.push_back(
          {VorqValue::ofReal(full.back()), std::isnan(gappy.back()) ? VorqValue() : VorqValue::ofReal(gappy.back())});
    }
    const SessionColumnStore store(builder.build());

    // Candidate range ends: the session's ends, plus the row before, at and after each block
    // boundary, and half a block past it.
    std::vector<std::size_t> ends = {0, 1, test.rows - 1, test.rows};
    for (std::size_t boundary = kBlock; boundary < test.rows; boundary += kBlock) {
      ends.insert(ends.end(), {boundary - 1, boundary, boundary + 1, boundary + kBlock / 2});
    }
    for (const std::size_t first : ends) {
      for (const std::size_t end : ends) {
        // Skips empty or reversed pairs, and ends past the session that the half-block offset can
        // produce after the last boundary.
        if (first < end && end <= test.rows) {
          expectMatchesReference(*store.column("full"), full, {first, end});
          expectMatchesReference(*store.column("gappy"), gappy, {first, end});
        }
      }
    }
  }
}

// A session of a few groups of blocks and a short last one: every range whose ends lie at or
// next to a group's edge, a block away from it or inside a group, so that the extremes come
// from the boundary lines, the groups' tree or the blocks of one group. A rising and a falling
// column place their extremes at the range's ends (a block too many or too few shows), and
// spikes of unordered heights inside the groups show a group left out in the middle; the
// falling column has no value through a whole group.
TEST(SessionColumnStoreTest, RangesAcrossGroupsOfBlocksMatchTheReference) {
  constexpr std::size_t kBlock = ColumnRangeIndex::kBlockRows;
  // A group spans kGroupBlocks blocks, and the session holds three whole groups, five blocks and
  // 17 rows, so rows fall in groups 0 to 3.
  constexpr std::size_t kGroup = ColumnRangeIndex::kGroupBlocks * kBlock;
  constexpr std::size_t kRows = 3 * kGroup + 5 * kBlock + 17;
  // Indexed by group for the peaks and by 3 - group for the troughs, so peak heights run 3000,
  // 1000, 4000, 2000 and trough depths 2000, 4000, 1000, 3000.
  constexpr double kSpikes[] = {3.0, 1.0, 4.0, 2.0};
  std::mt19937_64 random(31);
  std::normal_distribution<double> noise(0.0, 0.5);
  SessionBuilder builder;
  builder.channel("rising", "float64");
  builder.channel("falling", "float64");
  builder.channel("spiky", "float64");
  std::vector<double> rising;
  std::vector<double> falling;
  std::vector<double> spiky;
  for (std::size_t row = 0; row < kRows; ++row) {
    const auto position = static_cast<double>(row);
    const std::size_t group = row / kGroup;
    rising.push_back(position + noise(random));
    // The falling column has no value anywhere in group 1.
    falling.push_back(group == 1 ? std::nan("") : -position + noise(random));
    const double peak = row % kGroup == kGroup / 3 ? 1000.0 * kSpikes[group] : 0.0;
    const double trough = row % kGroup == 2 * kGroup / 3 ? 1000.0 * kSpikes[3 - group] : 0.0;
    spiky.push_back(peak - trough + noise(random));
    builder.elapsedUs.push_back(static_cast<std::int64_t>(row) * 1000);
    builder.rows.push_back({VorqValue::ofReal(rising.back()),
                            std::isnan(falling.back()) ? VorqValue() : VorqValue::ofReal(falling.back()),
                            VorqValue::ofReal(spiky.back())});
  }
  const SessionColumnStore store(builder.build());

  std::vector<std::size_t> ends = {0, 1, kRows - 1, kRows};
  // Around each inner group edge, the ends lie one block and a row, one block, and one row away on
  // either side, at the edge itself, and a few rows past the middle of the group before it.
  for (std::size_t edge = kGroup; edge < kRows; edge += kGroup) {
    for (const std::size_t offset : {kBlock + 1, kBlock, std::size_t{1}}) {
      ends.insert(ends.end(), {edge - offset, edge + offset});
    }
    ends.insert(ends.end(), {edge, edge - kGroup / 2 + 3});
  }
  for (const std::size_t first : ends) {
    for (const std::size_t end : ends) {
      // Every end already lies within the session, since the last edge plus a block and a row
      // stays below kRows; only reversed and empty pairs are skipped.
      if (first < end) {
        SCOPED_TRACE(std::to_string(first) + " a " + std::to_string(end));
        expectMatchesReference(*store.column("rising"), rising, {first, end});
        expectMatchesReference(*store.column("falling"), falling, {first, end});
        expectMatchesReference(*store.column("spiky"), spiky, {first, end});
      }
    }
  }
}

// The degenerate ranges: one value, values missing throughout, nothing at all.
TEST(SessionColumnStoreTest, RangesWithOneValueOrNoneGiveSensibleFigures) {
  SessionBuilder builder;
  builder.channel("rpm", "int64");
  builder.channel("gap", "float64");
  // 400 rows, 10 µs apart, with rpm equal to minus the row number and the gap column always
  // absent.
  for (std::size_t row = 0; row < 400; ++row) {
    builder.elapsedUs.push_back(static_cast<std::int64_t>(row) * 10);
    builder.rows.push_back({VorqValue::ofInteger(-static_cast<std::int64_t>(row)), VorqValue()});
  }
  const SessionColumnStore store(builder.build());

  // One value of -300 gives a deviation of 0 and an RMS of 300, its magnitude.
  const std::optional<RangeStatistics> single = store.statistics("rpm", RowRange{300, 301});
  ASSERT_TRUE(single.has_value());
  EXPECT_EQ(single->samples, 1u);
  EXPECT_EQ(single->min, -300.0);
  EXPECT_EQ(single->max, -300.0);
  EXPECT_EQ(single->mean, -300.0);
  EXPECT_EQ(single->standardDeviation, 0.0);
  EXPECT_EQ(single->rms, 300.0);
  EXPECT_EQ(single->peakToPeak, 0.0);

  // Each of these must give no figures: a column with no values, an empty range, a range past the
  // last row, an unknown channel, and times past the last one at 3,990 µs.
  EXPECT_FALSE(store.statistics("gap", store.allRows()).has_value());
  EXPECT_FALSE(store.statistics("rpm", RowRange{200, 200}).has_value());
  EXPECT_FALSE(store.statistics("rpm", RowRange{400, 500}).has_value());
  EXPECT_FALSE(store.statistics("missing", store.allRows()).has_value());
  EXPECT_FALSE(store.statistics("rpm", std::chrono::microseconds(5001), std::chrono::microseconds(9000)).has_value());

  // 10 to 30 µs covers rows 1 to 3, whose values -1, -2 and -3 have a mean of -2.
  const std::optional<RangeStatistics> byTime =
      store.statistics("rpm", std::chrono::microseconds(10), std::chrono::microseconds(30));
  ASSERT_TRUE(byTime.has_value());
  EXPECT_EQ(byTime->samples, 3u);
  EXPECT_EQ(byTime->mean, -2.0);
}

}  // namespace
}  // namespace vorq::analysis
