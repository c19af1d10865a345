// vorq stats, run as users run it, on written files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "container/json_parser.h"
#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "support/parsed_json.h"
#include "support/scratch_folder.h"
#include "support/vorq_file_builder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

using testing::keysOf;
using testing::parseJson;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The figures as a plain double-precision computation over the decoded rows.
struct Reference {
  // min starts at +∞ and max at −∞, so the first value read replaces both.
  double min = INFINITY;
  double max = -INFINITY;
  double mean = 0.0;
  // A population deviation, divided by the count and not by the count minus one: for the values 1
  // and 3 the mean is 2 and the std is 1.
  double std = 0.0;
  double rms = 0.0;
};

// Gathers the rows whose elapsed time lies in [fromUs, toUs], both ends included, and skips rows
// where `numberAt` gives no value.
Reference referenceOf(const VorqTelemetrySession& session, std::size_t channel, std::int64_t fromUs,
                      std::int64_t toUs) {
  std::vector<double> values;
  for (std::size_t row = 0; row < session.samples.size(); ++row) {
    const std::int64_t at = session.samples.elapsed(row).count();
    if (at >= fromUs && at <= toUs) {
      if (const std::optional<double> value = session.samples.numberAt(row, channel)) {
        values.push_back(*value);
      }
    }
  }
  Reference reference;
  double sum = 0.0;
  double squares = 0.0;
  for (const double value : values) {
    reference.min = std::min(reference.min, value);
    reference.max = std::max(reference.max, value);
    sum += value;
    squares += value * value;
  }
  const auto count = static_cast<double>(values.size());
  // The mean must be known before the deviations, so the values are walked twice.
  reference.mean = sum / count;
  double deviations = 0.0;
  for (const double value : values) {
    deviations += (value - reference.mean) * (value - reference.mean);
  }
  reference.std = std::sqrt(deviations / count);
  // For the values 1 and 3: √((1 + 9) / 2) = √5 ≈ 2.24.
  reference.rms = std::sqrt(squares / count);
  return reference;
}

// The tolerance is relative, 1e-9 of the expected value, so an expected 0 needs an exact 0; a
// failed ASSERT returns only from this helper.
void expectClose(const JsonValue* figure, double expected, const std::string& what) {
  ASSERT_NE(figure, nullptr) << what;
  ASSERT_TRUE(figure->isNumber()) << what;
  EXPECT_LE(std::abs(figure->number() - expected), 1e-9 * std::abs(expected))
      << what << ": " << figure->number() << " ≠ " << expected;
}

class StatsCommandTest : public ::testing::Test {
 protected:
  testing::CommandResult vorq(const std::vector<std::string>& arguments) const {
    // Each argument is single-quoted so that, for example, a comma list passes to the program as
    // one word.
    std::string command = "'" VORQ_CLI_PATH "' stats";
    for (const std::string& argument : arguments) {
      command += " '" + argument + "'";
    }
    return _folder.run(command);
  }

  static std::vector<std::uint8_t> writtenFlight(std::size_t rows) {
    return VorqTelemetryExporter::encode(FlightConfiguration{}, std::nullopt, testing::realisticSamples(rows),
                                         std::nullopt, "simulator", UtcTime(std::chrono::seconds(1'740'819'907)));
  }

  static VorqTelemetryFile decoded(const std::vector<std::uint8_t>& bytes) {
    return VorqTelemetryReader::decode(bytes, "vuelo.vorq");
  }

  // The written flight plus a hand-made session "b": a whole-number channel, a real channel
  // empty until its last row, and a text channel. Rows at 0, 0.1 and 0.2 s.
  static std::vector<std::uint8_t> flightWithHandMadeSession() {
    // Starts from a three-row written flight and adds session "b" beside it.
    testing::VorqFileBuilder file = testing::VorqFileBuilder::from(writtenFlight(3));
    file.insert("sessions/b/metadata.json", R"({"sessionId": "b", "device": {}, "configuration": {}, "capture": {}})");
    file.insert("sessions/b/channels.json", R"({"channels": [
        {"id": "count", "label": "Cuenta", "valueType": "int64", "unit": "count", "interpolation": "step"},
        {"id": "volts", "label": "Tensión", "valueType": "float64", "unit": "V", "interpolation": "linear"},
        {"id": "note", "label": "Nota", "valueType": "string", "unit": "1", "interpolation": "step"}]})");
    // The figures the tests expect read back as: count holds 1 and 3 and then nothing, volts is
    // empty until 2.5 at 200000 µs, and note holds text in every row.
    file.insert("sessions/b/samples.jsonl",
                "[0,null,1,null,\"x\"]\n[100000,null,3,null,\"y\"]\n[200000,null,null,2.5,\"z\"]\n");
    // Adds session "b" to the manifest's session list by replacing text, so it depends on the
    // manifest's exact layout.
    file.replace("manifest.json", "    }\n  ]", R"(}, {"id": "b", "path": "sessions/b/", "durationUs": 200000}])");
    return file.build();
  }

  testing::ScratchFolder _folder;
};

// Every integer and real channel, and only those, against the plain reference over the same
// rows; the range's ends are included.
TEST_F(StatsCommandTest, JsonGivesTheFiguresOfEveryNumericChannelOverTheRange) {
  const std::vector<std::uint8_t> bytes = writtenFlight(400);
  _folder.write("vuelo.vorq", bytes);
  const VorqTelemetryFile file = decoded(bytes);
  const VorqTelemetrySession& session = file.sessions.front();
  // Both ends on a row's own time, so the inclusive bounds matter.
  const std::int64_t fromUs = session.samples.elapsed(30).count();
  // Row 250 is the inclusive end, so rows 30 to 250 are in range.
  const std::int64_t toUs = session.samples.elapsed(250).count();

  // `std::to_string` prints six decimals, which is microsecond precision, so the bounds reach the
  // command without loss.
  const testing::CommandResult run =
      vorq({"vuelo.vorq", "--json", "--from", std::to_string(static_cast<double>(fromUs) / 1e6), "--to",
            std::to_string(static_cast<double>(toUs) / 1e6)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const JsonValue document = parseJson(run.out);
  EXPECT_THAT(keysOf(document), ElementsAre("session", "fromUs", "toUs", "samples", "channels"));
  EXPECT_EQ(*document.find("session"), JsonValue(session.id));
  EXPECT_EQ(*document.find("fromUs"), JsonValue(fromUs));
  EXPECT_EQ(*document.find("toUs"), JsonValue(toUs));
  // Rows 30 to 250 inclusive: 250 − 30 + 1 = 221.
  EXPECT_EQ(*document.find("samples"), JsonValue(221));

  // The expected channels are the int64 and float64 ones in file order; the other types must be
  // left out.
  std::vector<std::string> numeric;
  for (const VorqTelemetryChannel& channel : session.channels) {
    if (channel.valueType == "int64" || channel.valueType == "float64") {
      numeric.push_back(channel.id);
    }
  }
  const JsonValue& channels = *document.find("channels");
  ASSERT_THAT(keysOf(channels), ElementsAreArray(numeric));
  for (const std::string& id : numeric) {
    SCOPED_TRACE(id);
    const Reference reference = referenceOf(session, static_cast<std::size_t>(session.channelIndex(id)), fromUs, toUs);
    const JsonValue& figures = *channels.find(id);
    EXPECT_THAT(keysOf(figures), ElementsAre("min", "max", "mean", "std", "rms", "peakToPeak"));
    // min and max involve no arithmetic, so they must match exactly; mean, std and rms get a
    // relative tolerance.
    EXPECT_EQ(figures.find("min")->number(), reference.min);
    EXPECT_EQ(figures.find("max")->number(), reference.max);
    EXPECT_EQ(figures.find("peakToPeak")->number(), reference.max - reference.min);
    expectClose(figures.find("mean"), reference.mean, "media");
    expectClose(figures.find("std"), reference.std, "desviación");
    expectClose(figures.find("rms"), reference.rms, "RMS");
  }
}

// A channel without values in the range is null; --session picks the session, --channels the
// channels and their order; without --from the range starts at the first row.
TEST_F(StatsCommandTest, ChannelsWithoutValuesAreNullAndTheListSetsTheOrder) {
  _folder.write("vuelo.vorq", flightWithHandMadeSession());
  // Without `--from` the range starts at the first row, so 0 to 0.1 s holds the rows at 0 and 0.1
  // s.
  const testing::CommandResult run = vorq({"vuelo.vorq", "--session", "b", "--to", "0.1", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const JsonValue document = parseJson(run.out);
  EXPECT_EQ(*document.find("session"), JsonValue("b"));
  EXPECT_EQ(*document.find("fromUs"), JsonValue(0));
  EXPECT_EQ(*document.find("toUs"), JsonValue(100000));
  EXPECT_EQ(*document.find("samples"), JsonValue(2));
  const JsonValue& channels = *document.find("channels");
  // note is left out because it holds text; volts is null because its only value, at 0.2 s, lies
  // outside the range.
  ASSERT_THAT(keysOf(channels), ElementsAre("count", "volts"));
  EXPECT_TRUE(channels.find("volts")->isNull());
  const JsonValue& count = *channels.find("count");
  EXPECT_EQ(count.find("min")->number(), 1.0);
  EXPECT_EQ(count.find("max")->number(), 3.0);
  // Over the values 1 and 3: mean 2, population std 1, rms √5, peak to peak 2.
  EXPECT_EQ(count.find("mean")->number(), 2.0);
  EXPECT_EQ(count.find("std")->number(), 1.0);
  EXPECT_DOUBLE_EQ(count.find("rms")->number(), std::sqrt(5.0));
  EXPECT_EQ(count.find("peakToPeak")->number(), 2.0);

  // The list order volts,count sets the output order; without `--to` the range ends at the last
  // row, 200000 µs.
  const JsonValue chosen = parseJson(vorq({"vuelo.vorq", "--session", "b", "--channels", "volts,count", "--json"}).out);
  EXPECT_THAT(keysOf(*chosen.find("channels")), ElementsAre("volts", "count"));
  EXPECT_EQ(*chosen.find("toUs"), JsonValue(200000));
  EXPECT_EQ(chosen.find("channels")->find("volts")->find("mean")->number(), 2.5);
}

// Whole-number channels keep their extremes whole and give averages two decimals, real ones
// three; a channel without values in the range shows dashes.
TEST_F(StatsCommandTest, TextShowsATableWithUnits) {
  _folder.write("vuelo.vorq", flightWithHandMadeSession());
  const testing::CommandResult whole = vorq({"vuelo.vorq", "--session", "b"});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  // Integer extremes and peak to peak print whole, count's averages print with two decimals, and
  // volts prints every figure with three decimals; note gets no row.
  EXPECT_EQ(whole.out,
            "Archivo: vuelo.vorq\n"
            "Sesión: b\n"
            "Intervalo: 0.000 s – 0.200 s (3 muestras)\n"
            "\n"
            "Estadística del intervalo\n"
            "Canal  Unidad   Mín.   Máx.  Media  Desv. típica    RMS  Pico a pico\n"
            "count  count       1      3   2.00          1.00   2.24            2\n"
            "volts  V       2.500  2.500  2.500         0.000  2.500        0.000\n");

  const testing::CommandResult start = vorq({"vuelo.vorq", "--session", "b", "--from", "0", "--to", "0.1"});
  ASSERT_EQ(start.exitCode, 0) << start.err;
  EXPECT_THAT(start.out, HasSubstr("Intervalo: 0.000 s – 0.100 s (2 muestras)\n"));
  // In 0 to 0.1 s volts has no values, so each of its figures is a dash.
  EXPECT_THAT(start.out, HasSubstr("\nvolts  V          —     —      —             —     —            —\n"));
}

// Mistakes in the command line are usage errors (2); a range or session the file does not
// have is exit code 1. Each says what went wrong, in Spanish.
TEST_F(StatsCommandTest, ErrorsSayWhatWentWrong) {
  _folder.write("vuelo.vorq", flightWithHandMadeSession());
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;
  };
  // Option mistakes, including a missing or unopenable file, give exit code 2; a range with no
  // rows or an unknown session gives 1.
  const Case cases[] = {
      {{"vuelo.vorq", "--channels", "motor.measured_rpm,motor.nothing"}, 2, "no tiene el canal motor.nothing"},
      {{"vuelo.vorq", "--channels", "motor.optical_valid"}, 2, "el canal motor.optical_valid no es numérico"},
      {{"vuelo.vorq", "--session", "b", "--channels", "note"}, 2, "el canal note no es numérico"},
      {{"vuelo.vorq", "--channels", ","}, 2, "no nombra ningún canal"},
      {{"vuelo.vorq", "--from", "uno"}, 2, "--from debe ser un número de segundos: uno"},
      {{"vuelo.vorq", "--to", "nan"}, 2, "--to debe ser un número de segundos"},
      {{"vuelo.vorq", "--sesion", "b"}, 2, "argumento no reconocido: --sesion"},
      {{"--json"}, 2, "falta el archivo"},
      {{"no-existe.vorq"}, 2, "No se pudo abrir el archivo Vorq"},
      {{"vuelo.vorq", "--from", "100", "--to", "200"}, 1, "no hay muestras entre 100.000 s y 200.000 s"},
      {{"vuelo.vorq", "--session", "b", "--from", "0.15", "--to", "0.19"}, 1, "no hay muestras"},
      {{"vuelo.vorq", "--session", "b", "--from", "0.2", "--to", "0.1"}, 1, "no hay muestras"},
      {{"vuelo.vorq", "--session", "c"}, 1, "no tiene ninguna sesión c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const testing::CommandResult run = vorq(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.err, HasSubstr(c.message));
    // On error nothing is written to standard output.
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace vorq
