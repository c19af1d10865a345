/*
 * Table-driven checks of the viewer's formatting helpers, with no widgets built. They cover how a
 * stored channel value and its unit become text, which channels each audience level may see, and
 * how an instant is written in a given zone or the process's local one. They also cover which
 * saved configuration keys become labelled entries and which command-line argument names the file
 * to open. Each case pairs an input with the exact text expected, and a case's description is
 * streamed so a failure says which one broke.
 */
#include "ui/viewer/flight_viewer_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/local_time_zone.h"
#include "ui/shell/command_line_files.h"
#include "ui/viewer/saved_configuration_entries.h"

namespace vorq {
namespace {

using namespace std::chrono_literals;

// Builds a channel with a fixed id and label. By default the unit is "rpm", the audience "basic"
// and no enum names are given.
VorqTelemetryChannel channel(std::string valueType, std::string unit = "rpm", std::string audience = "basic") {
  return {.id = "some.channel",
          .label = "Canal",
          .valueType = std::move(valueType),
          .unit = std::move(unit),
          .audience = std::move(audience),
          .enumValues = {}};
}

VorqTelemetryChannel timerStateChannel() {
  VorqTelemetryChannel state = channel("enum", "1");
  // Only indices 0, 3 and 7 have names; any other index falls back to its number.
  state.enumValues = {{"0", "safe"}, {"3", "open_flight"}, {"7", "governor"}};
  return state;
}

TEST(FormatChannelValueTest, FollowsTheStoredValueThenTheChannel) {
  const std::string text = "modo ñ";
  struct Case {
    const char* what;
    VorqValue value;
    VorqTelemetryChannel channel;
    QString shown;
  };
  // An absent value shows a dash whatever the channel's type. Reals get exactly two decimals,
  // rounded, so −0.126 gives "-0.13" and 100.0 gives "100.00". An integer stays plain even in a
  // float64 channel, with no digit grouping.
  const Case cases[] = {
      {"absent in any channel", VorqValue(), channel("int64"), QStringLiteral("—")},
      {"absent in an enum channel", VorqValue(), timerStateChannel(), QStringLiteral("—")},
      {"named enum index", VorqValue::ofInteger(3), timerStateChannel(), QStringLiteral("open_flight")},
      {"enum index without a name", VorqValue::ofInteger(12), timerStateChannel(), QStringLiteral("12")},
      {"enum channel without any names", VorqValue::ofInteger(3), channel("enum", "1"), QStringLiteral("3")},
      {"true", VorqValue::ofBoolean(true), channel("bool", "1"), QStringLiteral("Sí")},
      {"false", VorqValue::ofBoolean(false), channel("bool", "1"), QStringLiteral("No")},
      {"real gets two decimals", VorqValue::ofReal(97.5), channel("float64", "%"), QStringLiteral("97.50")},
      {"real is rounded to two decimals", VorqValue::ofReal(-0.126), channel("float64"), QStringLiteral("-0.13")},
      {"whole real keeps its decimals", VorqValue::ofReal(100.0), channel("float64"), QStringLiteral("100.00")},
      {"integer in a float channel stays plain", VorqValue::ofInteger(42), channel("float64"), QStringLiteral("42")},
      {"negative integer", VorqValue::ofInteger(-250), channel("int64"), QStringLiteral("-250")},
      {"large integer without grouping", VorqValue::ofInteger(1234567), channel("int64"), QStringLiteral("1234567")},
      {"text unchanged", VorqValue::ofText(text), channel("string", "1"), QStringLiteral("modo ñ")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatChannelValue(c.value, c.channel), c.shown) << c.what;
  }
}

TEST(FormatChannelValueTest, DimensionlessUnitIsShownEmpty) {
  // A unit of "1" is shown as no unit at all.
  EXPECT_EQ(channelUnitText(channel("bool", "1")), QString());
  // Every other unit is shown as stored, "10" included, so only the exact text "1" counts as
  // dimensionless here.
  for (const char* unit : {"rpm", "count", "%", "dshot", "10"}) {
    EXPECT_EQ(channelUnitText(channel("int64", unit)), QString::fromUtf8(unit));
  }
}

TEST(ChannelVisibleForAudienceTest, EachLevelSeesItsOwnChannelsAndThoseBelow) {
  struct Case {
    const char* audience;
    bool basic;
    bool advanced;
    bool development;
  };
  // Matching is exact and case-sensitive: "Basic" and the empty string fall into the same
  // treatment as an unknown level.
  const Case cases[] = {
      {"basic", true, true, true},
      {"advanced", false, true, true},
      {"development", false, false, true},
      // Anything else, including a near miss, is treated as advanced.
      {"laboratorio", false, true, true},
      {"Basic", false, true, true},
      {"", false, true, true},
  };
  for (const Case& c : cases) {
    const VorqTelemetryChannel subject = channel("int64", "rpm", c.audience);
    EXPECT_EQ(channelVisibleForAudience(subject, AudienceMode::basic), c.basic) << c.audience;
    EXPECT_EQ(channelVisibleForAudience(subject, AudienceMode::advanced), c.advanced) << c.audience;
    EXPECT_EQ(channelVisibleForAudience(subject, AudienceMode::development), c.development) << c.audience;
  }
}

// 2025-03-05 13:07:09.750 UTC and 2025-07-05 13:07:09 UTC.
const UtcTime kWinterInstant = std::chrono::sys_days(std::chrono::year(2025) / 3 / 5) + 13h + 7min + 9s + 750ms;
// The summer instant carries no milliseconds; the winter one has 750 ms.
const UtcTime kSummerInstant = std::chrono::sys_days(std::chrono::year(2025) / 7 / 5) + 13h + 7min + 9s;

TEST(FormatDateTimeTest, WritesTheInstantInTheGivenZoneWithTwoDigitFields) {
  // The 750 ms do not round the seconds up: 13:07:09.750 is written as 13:07:09.
  EXPECT_EQ(formatDateTime(kWinterInstant, QTimeZone::utc()), QStringLiteral("05/03/2025 13:07:09"));
  // QTimeZone(3600) is a fixed offset of UTC+1, given in seconds.
  EXPECT_EQ(formatDateTime(kWinterInstant, QTimeZone(3600)), QStringLiteral("05/03/2025 14:07:09"));
  // Crossing midnight and the year going backwards.
  const UtcTime newYear = std::chrono::sys_days(std::chrono::year(2025) / 1 / 1) + 1h + 2min + 3s;
  // 01:02:03 UTC on 1 January at UTC−3 is 22:02:03 on the last day of the year before.
  EXPECT_EQ(formatDateTime(newYear, QTimeZone(-3 * 3600)), QStringLiteral("31/12/2024 22:02:03"));
  // With no instant the helper writes the no-date text instead of a date.
  EXPECT_EQ(formatDateTime(std::nullopt, QTimeZone::utc()), QStringLiteral("Fecha no disponible"));
}

TEST(FormatDateTimeTest, YearsHaveAtLeastFourDigitsFromYearZeroOn) {
  // One hour past midnight on 1 January of the given year, in UTC.
  const auto instant = [](int year) { return std::chrono::sys_days(std::chrono::year(year) / 1 / 1) + 1h; };
  EXPECT_EQ(formatDateTime(instant(0), QTimeZone::utc()), QStringLiteral("01/01/0000 01:00:00"));
  // Two hours before 01:00 on 1 January of year 0 falls in year −1, written with its sign before
  // four digits.
  EXPECT_EQ(formatDateTime(instant(0), QTimeZone(-2 * 3600)), QStringLiteral("31/12/-0001 23:00:00"));
  EXPECT_EQ(formatDateTime(instant(33), QTimeZone::utc()), QStringLiteral("01/01/0033 01:00:00"));
  // Four-digit years are written as they are.
  EXPECT_EQ(formatDateTime(instant(9999), QTimeZone::utc()), QStringLiteral("01/01/9999 01:00:00"));
}

TEST(FormatDateTimeTest, UsesTheComputersLocalTimeIncludingSummerTime) {
  // Central European rules, written out so the test needs no time-zone database.
  const testing::LocalTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // In March the zone is CET, UTC+1, so 13:07:09 UTC shows as 14:07:09.
  EXPECT_EQ(formatDateTime(kWinterInstant), QStringLiteral("05/03/2025 14:07:09"));
#ifndef _WIN32
  // Windows' C library takes no summer-time rules from TZ, so there this zone cannot be set up.
  EXPECT_EQ(formatDateTime(kSummerInstant), QStringLiteral("05/07/2025 15:07:09"));
#endif
  // The overload without a zone also writes the no-date text for an absent instant.
  EXPECT_EQ(formatDateTime(std::nullopt), QStringLiteral("Fecha no disponible"));
}

TEST(SavedConfigurationEntriesTest, KnownKeysInTheFilesOrderWithTheirUnits) {
  // Known keys mixed with diagnostics and firmware keys that have no entry.
  JsonObject configuration{
      {"motor.ramp_profile", "fast"}, {"diagnostics.lab_mode", true},
      {"battery.cells", 6},           {"flight.duration_s", 240},
      {"flight.delay_s", 10},         {"esc.dshot_limit", 1800},
      {"motor.target_rpm", 10500},    {"firmware.future_key", 3},
      {"motor.kv_rpm_per_v", 520},    {"motor.poles", 14},
      {"diagnostics.lab_flags", 0},
  };
  // Entries follow the keys' order in the object with units added: cells get "S", durations " s",
  // the target " rpm" and the motor constant " KV".
  const std::vector<SavedConfigurationEntry> expected{
      {QStringLiteral("Rampa"), QStringLiteral("fast")},
      {QStringLiteral("Batería"), QStringLiteral("6S")},
      {QStringLiteral("Vuelo"), QStringLiteral("240 s")},
      {QStringLiteral("Retardo"), QStringLiteral("10 s")},
      {QStringLiteral("Límite DShot"), QStringLiteral("1800")},
      {QStringLiteral("Objetivo"), QStringLiteral("10500 rpm")},
      {QStringLiteral("Motor"), QStringLiteral("520 KV")},
      {QStringLiteral("Polos"), QStringLiteral("14")},
  };
  EXPECT_EQ(savedConfigurationEntries(configuration), expected);
}

TEST(SavedConfigurationEntriesTest, ValuesAreShownAsStored) {
  // A file from another writer may store a real or a text where the station writes integers.
  const JsonObject configuration{{"flight.delay_s", 2.5}, {"motor.target_rpm", "11000"}, {"motor.poles", nullptr}};
  // Each value keeps its stored form: 2.5 stays 2.5 and null is written as "null".
  const std::vector<SavedConfigurationEntry> expected{
      {QStringLiteral("Retardo"), QStringLiteral("2.5 s")},
      {QStringLiteral("Objetivo"), QStringLiteral("11000 rpm")},
      {QStringLiteral("Polos"), QStringLiteral("null")},
  };
  EXPECT_EQ(savedConfigurationEntries(configuration), expected);
}

TEST(SavedConfigurationEntriesTest, NoKnownKeyGivesNoEntry) {
  EXPECT_TRUE(savedConfigurationEntries({}).empty());
  // Key matching is case-sensitive, so "Motor.Poles" gives no entry.
  EXPECT_TRUE(savedConfigurationEntries({{"diagnostics.lab_mode", false}, {"Motor.Poles", 14}}).empty());
}

TEST(CommandLineFilesTest, TheFirstArgumentThatIsNotAnOptionIsTheFile) {
  const QString program = QStringLiteral("vorq-telemetry");
  struct Case {
    QStringList arguments;
    std::optional<QString> file;
  };
  // The program name alone gives no file. Options are skipped and the first other argument wins,
  // later ones ignored. After "--" even an argument starting with "-" is the file. An empty
  // argument gives no file.
  const Case cases[] = {
      {{program}, std::nullopt},
      {{program, QStringLiteral("vuelo.vorq")}, QStringLiteral("vuelo.vorq")},
      {{program, QStringLiteral("--verbose"), QStringLiteral("/datos/a b.vorq"), QStringLiteral("otro.vorq")},
       QStringLiteral("/datos/a b.vorq")},
      {{program, QStringLiteral("--"), QStringLiteral("-raro.vorq")}, QStringLiteral("-raro.vorq")},
      {{program, QStringLiteral("-x"), QString()}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vorqFileFromArguments(c.arguments), c.file) << c.arguments.join(QLatin1Char(' ')).toStdString();
  }
}

}  // namespace
}  // namespace vorq
