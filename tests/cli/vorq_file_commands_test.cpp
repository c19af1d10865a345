// The file commands of `vorq`, run as users run them: the real binary on real files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "container/json_parser.h"
#include "container/vorq_telemetry_exporter.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"
#include "support/vorq_file_builder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Each test gets its own scratch folder: inputs are built in memory, written into it, and the real
// binary is run there through a shell command line.
class VorqFileCommandsTest : public ::testing::Test {
 protected:
  // Runs `vorq` with the arguments (each quoted) in the test folder.
  testing::CommandResult vorq(const std::vector<std::string>& arguments) const {
    // The binary path and every argument go inside single quotes, so the shell passes each one as
    // a single word, even names with spaces or escape bytes such as the ESC file name further
    // down.
    std::string command = "'" VORQ_CLI_PATH "'";
    for (const std::string& argument : arguments) {
      command += " '" + argument + "'";
    }
    // The command runs in the scratch folder, so the relative names that tests pass resolve to the
    // files written there with _folder.write.
    return _folder.run(command);
  }

  // Builds a whole .vorq file with a default configuration, no device identity and no port. The
  // fixed start time gives every run the same startedAtUtc, which the JSON info test compares
  // exactly.
  static std::vector<std::uint8_t> flight(const std::vector<TelemetrySample>& samples) {
    return VorqTelemetryExporter::encode(FlightConfiguration{}, std::nullopt, samples, std::nullopt, "simulator",
                                         UtcTime(std::chrono::seconds(1'740'819'907)));
  }

  // The written file with a second session holding one string channel.
  static std::vector<std::uint8_t> twoSessionFlight(const std::string& texts) {
    // Session-0001 keeps the three realistic samples and all of its own entries; session b is
    // added beside it.
    testing::VorqFileBuilder file = testing::VorqFileBuilder::from(flight(testing::realisticSamples(3)));
    file.insert("sessions/b/metadata.json", R"({"sessionId": "b", "device": {}, "configuration": {}, "capture": {}})");
    file.insert("sessions/b/channels.json", R"({"channels": [{"id": "note", "label": "Nota", "valueType": "string",
                                                 "unit": "1", "interpolation": "step"}]})");
    // Each line of texts is one row of session b, in the order elapsed, sequence, note, as the CSV
    // export tests read it back. For example "[0,null,\"x\"]" becomes "0,,x".
    file.insert("sessions/b/samples.jsonl", texts);
    // This relies on the exporter's exact indentation, "    }\n  ]", at the end of the sessions
    // list. It closes the first entry there and appends entry b. If the manifest layout changes,
    // the match fails and session b is never listed.
    file.replace("manifest.json", "    }\n  ]", R"(}, {"id": "b", "path": "sessions/b/", "durationUs": 100}])");
    return file.build();
  }

  testing::ScratchFolder _folder;
};

TEST_F(VorqFileCommandsTest, ValidateNamesTheFileItsSessionsAndSamples) {
  _folder.write("vuelo.vorq", flight(testing::realisticSamples(40)));
  const testing::CommandResult run = vorq({"validate", "vuelo.vorq"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "vuelo.vorq: archivo Vorq válido, 1 sesión, 40 muestras\n");

  _folder.write("dos.vorq", twoSessionFlight("[0,null,\"x\"]\n"));
  // Counts add across sessions: three samples in session-0001 plus the single line of session b
  // make 4, and the plural "sesiones" is used.
  EXPECT_EQ(vorq({"validate", "dos.vorq"}).out, "dos.vorq: archivo Vorq válido, 2 sesiones, 4 muestras\n");
}

// Exit code 1 means the bytes were read but are not a valid container; 2 means the file could not
// be read at all. In both cases nothing goes to standard output.
TEST_F(VorqFileCommandsTest, FailuresSayWhetherTheFileIsInvalidOrCouldNotBeOpened) {
  std::vector<std::uint8_t> truncated = flight(testing::realisticSamples(40));
  // Keeping only the first half of the bytes cuts the container short, so it can no longer be read
  // as a Vorq container.
  truncated.resize(truncated.size() / 2);
  _folder.write("cortado.vorq", truncated);
  testing::VorqFileBuilder tampered = testing::VorqFileBuilder::from(flight(testing::realisticSamples(4)));
  tampered.rehash();
  // The samples entry gains one newline after rehash(). Info must then report that exact entry as
  // failing its integrity check.
  tampered.text("sessions/session-0001/samples.jsonl") += "\n";
  _folder.write("alterado.vorq", tampered.build(true));
  // A directory with a .vorq name covers the case where the path exists but cannot be read as a
  // file.
  fs::create_directories(_folder.path() / "carpeta.vorq");

  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string error;
  };
  // The /dev/zero case is readable but endless. It is refused for its size and counts as invalid
  // (1), not unopenable (2).
  const Case cases[] = {
      {{"validate", "cortado.vorq"}, 1, "Archivo Vorq no válido: El archivo no es un contenedor Vorq legible\n"},
      {{"info", "alterado.vorq"},
       1,
       "Archivo Vorq no válido: La integridad de sessions/session-0001/samples.jsonl no es válida\n"},
      {{"export-csv", "cortado.vorq"}, 1, "Archivo Vorq no válido: El archivo no es un contenedor Vorq legible\n"},
      {{"validate", "falta.vorq"},
       2,
       "No se pudo abrir el archivo Vorq: no se pudo leer falta.vorq: el archivo no existe\n"},
      {{"info", "--json", "carpeta.vorq"},
       2,
       "No se pudo abrir el archivo Vorq: no se pudo leer carpeta.vorq: es una carpeta\n"},
      {{"export-csv", "/dev/zero"}, 1, "Archivo Vorq no válido: El tamaño del archivo Vorq no es válido\n"},
  };
  for (const Case& c : cases) {
    const testing::CommandResult run = vorq(c.arguments);
    // The second argument labels a failing case; for the JSON case that label is "--json".
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[1];
    EXPECT_EQ(run.err, c.error) << c.arguments[1];
    EXPECT_EQ(run.out, "") << c.arguments[1];
  }
}

// Both a missing file and a surplus one are usage errors with exit code 2. A missing file must be
// reported with the command's own usage text right after the message.
TEST_F(VorqFileCommandsTest, FileCommandsNeedExactlyOneFile) {
  for (const char* command : {"validate", "info", "export-csv"}) {
    const testing::CommandResult missing = vorq({command});
    EXPECT_EQ(missing.exitCode, 2) << command;
    EXPECT_TRUE(missing.err.starts_with(std::string("vorq ") + command + ": falta el archivo\nUso: vorq " + command))
        << missing.err;
    const testing::CommandResult extra = vorq({command, "a.vorq", "b.vorq"});
    EXPECT_EQ(extra.exitCode, 2) << command;
    // Only the naming of the surplus argument is required, not the exact wording.
    EXPECT_NE(extra.err.find("b.vorq"), std::string::npos) << extra.err;
    EXPECT_EQ(extra.out, "") << command;
  }
}

TEST_F(VorqFileCommandsTest, InfoJsonGivesTheFileSessionsAndLastValues) {
  std::vector<TelemetrySample> samples = testing::realisticSamples(30);
  // Only the final sample is changed, so every lastValue below must come from the last row.
  // openFlight appears as 3 in the enumValues map, and the integral of 2.5 appears at channel
  // index 20.
  samples.back().state = TimerState::openFlight;
  samples.back().governorIntegral = 2.5;
  _folder.write("vuelo.vorq", flight(samples));
  const testing::CommandResult run = vorq({"info", "vuelo.vorq", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::string text = run.out;
  const std::size_t size = text.size();
  // The view passed to the parser ends at the output's original size, while the string holds
  // kJsonPadding spaces beyond that end. The bytes after the view are therefore readable memory.
  text.append(kJsonPadding, ' ');
  JsonValue info;
  ASSERT_EQ(JsonParser().parse(std::string_view(text.data(), size), info), JsonParser::Outcome::parsed) << run.out;
  std::vector<std::string> keys;
  // Keys are collected in the order they appear, so ElementsAre checks the top-level field order
  // and not just the set of fields.
  for (const JsonMember& member : info.object()) {
    keys.push_back(member.key);
  }
  EXPECT_THAT(keys,
              ::testing::ElementsAre("fileName", "formatVersion", "createdAtUtc", "createdByVersion", "sessions"));
  EXPECT_EQ(*info.find("fileName"), JsonValue("vuelo.vorq"));
  EXPECT_EQ(*info.find("createdByVersion"), JsonValue("0.17.3+29"));

  // at(0) throws if the sessions array is empty, which fails the test instead of reading out of
  // range.
  const JsonValue& session = info.find("sessions")->array().at(0);
  EXPECT_EQ(*session.find("startedAtUtc"), JsonValue("2025-03-01T09:05:07.000Z"));
  // The duration is the elapsed time of the last sample, not the sample count times a period.
  EXPECT_EQ(*session.find("durationUs"), JsonValue(samples.back().elapsed.count()));
  EXPECT_EQ(*session.find("sampleCount"), JsonValue(30));
  // Ten members: one for each FlightConfiguration field that the golden test sets.
  EXPECT_EQ(session.find("configuration")->object().size(), 10U);
  const JsonArray& channels = session.find("channels")->array();
  // Twenty-three channels in table order, the same order as the CSV header after elapsed_us and
  // sequence (25 columns in all). That is why index 13 is timer.state, 20 is governor.integral and
  // 0 is motor.target_rpm.
  ASSERT_EQ(channels.size(), 23U);
  EXPECT_EQ(compactJson(channels[13]),
            R"({"id":"timer.state","label":"Estado operativo","valueType":"enum","unit":"1","audience":"basic",)"
            R"("enumValues":{"0":"safe","1":"delay","2":"acceleration","3":"open_flight","4":"final_warning",)"
            R"("5":"descent","6":"quick_stop","7":"governor","8":"degraded","9":"fault"},"lastValue":3})");
  EXPECT_EQ(*channels[20].find("lastValue"), JsonValue(2.5));
  EXPECT_EQ(*channels[0].find("lastValue"), JsonValue(samples.back().targetRpm));
}

TEST_F(VorqFileCommandsTest, InfoTextListsTheFileFactsSessionsAndChannels) {
  std::vector<TelemetrySample> samples = testing::realisticSamples(30);
  // The governor state has enum value 7, so the text form must print both the number and its name:
  // "7 (governor)".
  samples.back().state = TimerState::governor;
  _folder.write("vuelo.vorq", flight(samples));
  const testing::CommandResult run = vorq({"info", "vuelo.vorq"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The check stops before the created time, because its text depends on the TZ the command runs
  // under; the four-digit-year test sets TZ=UTC to pin it down.
  EXPECT_THAT(run.out, StartsWith("Archivo: vuelo.vorq\nFormato: 1.0\nCreado: "));
  EXPECT_THAT(run.out, HasSubstr("Creado por: 0.17.3+29\nSesiones: 1\n\nSesión 1: session-0001\n"));
  EXPECT_THAT(run.out, HasSubstr("  Muestras: 30\n"));
  // Configuration entries are indented four spaces and print enum values by name; the default ramp
  // profile prints as normal.
  EXPECT_THAT(run.out, HasSubstr("    motor.ramp_profile = normal\n"));
  EXPECT_THAT(run.out, HasSubstr("    timer.state · Estado operativo · enum · 1 · basic: 7 (governor)\n"
                                 "      valores: 0=safe 1=delay 2=acceleration 3=open_flight"));
}

TEST_F(VorqFileCommandsTest, ExportCsvWritesOneRowPerSampleInTheFileNumberForm) {
  TelemetrySample first;
  first.sequence = 41;
  first.targetRpm = 11500;
  first.governorCorrectionDshot = 1.5;
  first.telemetryValidFrames = 3;
  first.telemetryCrcErrors = 1;
  // withElapsed gives the second row elapsed 100000 µs and carries over the other fields set on
  // first.
  TelemetrySample second = first.withElapsed(std::chrono::microseconds(100'000));
  // A missing sequence becomes an empty CSV field, as in "100000,,11500,...".
  second.sequence.reset();
  second.opticalValid = true;
  // A tiny real must come out in the file's own number form, 1e-7. Meanwhile whole reals keep ".0"
  // (0.0, 75.0) and integers print without a fraction.
  second.governorIntegral = 1e-7;
  _folder.write("vuelo.vorq", flight({first, second}));

  const testing::CommandResult run = vorq({"export-csv", "vuelo.vorq"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Rows end with CRLF, booleans are written as true/false, and columns follow the channel table
  // order after elapsed_us and sequence.
  EXPECT_EQ(run.out,
            "elapsed_us,sequence,motor.target_rpm,motor.measured_rpm,motor.optical_raw_rpm,"
            "motor.optical_filtered_rpm,motor.optical_valid,motor.optical_pulses,motor.optical_rejected_rearm,"
            "motor.optical_rejected_period,esc.command_dshot,esc.telemetry_valid_frames,esc.telemetry_crc_errors,"
            "esc.telemetry_no_response,esc.telemetry_quality,timer.state,timer.degraded,timer.fault_reason,"
            "governor.active,governor.error_rpm,governor.correction_dshot,governor.proportional,governor.integral,"
            "governor.working_dshot,governor.output_dshot\r\n"
            "0,41,11500,0,0,0,false,0,0,0,0,3,1,0,75.0,0,false,0,false,0,1.5,0.0,0.0,0,0\r\n"
            "100000,,11500,0,0,0,true,0,0,0,0,3,1,0,75.0,0,false,0,false,0,1.5,0.0,1e-7,0,0\r\n");

  // With -o the same bytes go to the named file and standard output stays empty.
  const testing::CommandResult toFile = vorq({"export-csv", "vuelo.vorq", "-o", "vuelo.csv"});
  ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(_folder.read("vuelo.csv"), run.out);
}

TEST_F(VorqFileCommandsTest, ExportCsvQuotesTextsAndKeepsFormulasInert) {
  // After C++ unescaping, the third line holds the JSON string "dice \"hola\"", and the fourth
  // line's note is null.
  _folder.write("dos.vorq",
                twoSessionFlight("[0,null,\"a,b\"]\n[1,2,\"=1+1\"]\n[2,3,\"dice \\\"hola\\\"\"]\n[3,4,null]\n"));

  const testing::CommandResult run = vorq({"export-csv", "dos.vorq", "--session", "b"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Worked rows: "a,b" is quoted because of the comma. "=1+1" gains a leading apostrophe so it is
  // read as text, not a formula. Inner quotes are doubled inside a quoted field. A null note
  // leaves the last field empty.
  EXPECT_EQ(run.out, "elapsed_us,sequence,note\r\n0,,\"a,b\"\r\n1,2,'=1+1\r\n2,3,\"dice \"\"hola\"\"\"\r\n3,4,\r\n");
}

TEST_F(VorqFileCommandsTest, ExportCsvOfSeveralSessionsNeedsFilesOrAChoice) {
  _folder.write("dos.vorq", twoSessionFlight("[0,null,\"x\"]\n"));

  // Without -o or --session, a file with two sessions has no single output, so the command exits 2
  // and says how many sessions there are.
  const testing::CommandResult ambiguous = vorq({"export-csv", "dos.vorq"});
  EXPECT_EQ(ambiguous.exitCode, 2);
  EXPECT_THAT(ambiguous.err, HasSubstr("contiene 2 sesiones"));
  // A --session id that is not in the manifest is also a usage error, exit 2.
  EXPECT_EQ(vorq({"export-csv", "dos.vorq", "--session", "zzz"}).exitCode, 2);

  // With -o and several sessions, each session gets its own file, numbered before the extension.
  // The requested name itself is never created.
  const testing::CommandResult files = vorq({"export-csv", "dos.vorq", "-o", "vuelo.csv"});
  ASSERT_EQ(files.exitCode, 0) << files.err;
  EXPECT_THAT(_folder.read("vuelo-1.csv"), StartsWith("elapsed_us,sequence,motor.target_rpm,"));
  // Session b's single row [0,null,"x"] becomes "0,,x" under its own three-column header.
  EXPECT_EQ(_folder.read("vuelo-2.csv"), "elapsed_us,sequence,note\r\n0,,x\r\n");
  EXPECT_FALSE(fs::exists(_folder.path() / "vuelo.csv"));
}

TEST_F(VorqFileCommandsTest, TextsFromTheFileReachTheTerminalWithTheirControlCharactersEscaped) {
  testing::VorqFileBuilder crafted = testing::VorqFileBuilder::from(flight(testing::realisticSamples(3)));
  crafted.replace("sessions/session-0001/channels.json", "\"RPM objetivo\"", R"("RPM\u001b]0;titulo\u0007\u009b2J")");
  crafted.replace("sessions/session-0001/metadata.json", "\"normal\"", R"("\u001b]52;c;aGk=\u0007")");
  // The file name itself holds an ESC byte, so the name echoed by info and validate must be
  // escaped too.
  _folder.write("a\x1b[31mb.vorq", crafted.build());
  // This builds on the already altered file; an ESC and a DEL in the session path make the
  // manifest invalid.
  crafted.replace("manifest.json", "\"sessions/session-0001/\"", R"("sessions/x\u001b[2J\u007f")");
  _folder.write("ruta.vorq", crafted.build());

  const testing::CommandResult info = vorq({"info", "a\x1b[31mb.vorq"});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_THAT(info.out, StartsWith(R"(Archivo: a\x1b[31mb.vorq)"));
  EXPECT_THAT(info.out, HasSubstr(R"(    motor.target_rpm · RPM\x1b]0;titulo\x07\u009b2J · int64)"));
  EXPECT_THAT(info.out, HasSubstr(R"(    motor.ramp_profile = \x1b]52;c;aGk=\x07)"));
  EXPECT_EQ(vorq({"validate", "a\x1b[31mb.vorq"}).out, R"(a\x1b[31mb.vorq: archivo Vorq válido, 1 sesión, 3 muestras)"
                                                       "\n");

  const testing::CommandResult invalid = vorq({"validate", "ruta.vorq"});
  EXPECT_EQ(invalid.exitCode, 1);
  // The rejected path inside the error message is escaped the same way, with \x1b and \x7f.
  EXPECT_EQ(invalid.err, R"(Archivo Vorq no válido: Ruta de sesión no válida: sessions/x\x1b[2J\x7f)"
                         "\n");
  // Texts the terminal can show are left as they are, and JSON output keeps its own escapes.
  EXPECT_THAT(vorq({"info", "a\x1b[31mb.vorq"}).out, HasSubstr("Configuración:"));
  // JSON escapes C0 by its own rules; C1 and DEL, which it allows raw, are escaped too.
  EXPECT_THAT(vorq({"info", "--json", "a\x1b[31mb.vorq"}).out, HasSubstr(R"("RPM\u001b]0;titulo\u0007\u009b2J")"));
}

TEST_F(VorqFileCommandsTest, InfoPrintsYearsWithFourDigits) {
  testing::VorqFileBuilder file = testing::VorqFileBuilder::from(flight(testing::realisticSamples(3)));
  const std::string& manifest = file.text("manifest.json");
  // The chain finds the createdAtUtc key, then the colon after it, then the value's opening quote;
  // adding 1 gives the first character of the value.
  const std::size_t date = manifest.find('"', manifest.find(':', manifest.find("\"createdAtUtc\""))) + 1;
  // Everything up to the closing quote is replaced, whatever length the original timestamp had.
  file.text("manifest.json").replace(date, manifest.find('"', date) - date, "0000-01-01T00:00:00Z");
  _folder.write("antiguo.vorq", file.build());

  // TZ=UTC pins down the local-time conversion, so year 0000 prints unshifted as day/month/year.
  const testing::CommandResult run = _folder.run("TZ=UTC '" VORQ_CLI_PATH "' info antiguo.vorq");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Creado: 01/01/0000 00:00:00\n"));
}

TEST_F(VorqFileCommandsTest, ExportCsvReplacesAFileOnlyWithACompleteNewOne) {
  // Far larger as CSV than the little disks below can hold.
  _folder.write("vuelo.vorq", flight(testing::realisticSamples(3'000)));
  const std::string vorqFile = (_folder.path() / "vuelo.vorq").string();
  const std::string oldCsv = "elapsed_us,sequence\r\n0,1\r\n";

  struct Case {
    std::string name;
    std::function<bool(testing::SmallDisk&)> spoil;
    std::string reason;
  };
  const Case cases[] = {
      {"disco lleno", [](testing::SmallDisk&) { return true; }, "(No space left on device)"},
      // Refused when the temporary file is made, before a byte is written.
      {"carpeta de solo lectura", [](testing::SmallDisk& disk) { return disk.makeReadOnly(); },
       "(Read-only file system)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh 64 KiB disk is used for each case, so one case's leftovers cannot affect the next.
    testing::SmallDisk disk(64 * 1024);
    if (!disk.available()) {
      GTEST_SKIP() << "montar un disco pequeño requiere ser root";
    }
    // An existing CSV is put in place first, so the test can prove a failed export leaves it
    // untouched.
    std::ofstream(disk.path() / "vuelo.csv", std::ios::binary) << oldCsv;
    ASSERT_TRUE(c.spoil(disk));

    const std::string target = (disk.path() / "vuelo.csv").string();
    const testing::CommandResult run = vorq({"export-csv", vorqFile, "-o", target});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, StartsWith("No se pudo escribir el archivo " + target + " "));
    EXPECT_THAT(run.err, HasSubstr(c.reason));
    EXPECT_EQ(testing::readWholeFile(target), oldCsv);
    // Exactly one entry must remain, the old CSV, with no partial output beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(disk.path()), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
  }
}

TEST_F(VorqFileCommandsTest, ExportCsvLeavesTheOldFileWhenTheFileSizeLimitStopsIt) {
  // The same failure without root: past the limit every write fails with EFBIG, the signal that
  // would otherwise announce it being ignored (as the shell passes that on).
  _folder.write("vuelo.vorq", flight(testing::realisticSamples(3'000)));
  // This older content must survive the failed write unchanged.
  _folder.writeText("vuelo.csv", "viejo\n");
  const testing::CommandResult run =
      _folder.run("trap '' XFSZ; ulimit -f 64; '" VORQ_CLI_PATH "' export-csv vuelo.vorq -o vuelo.csv");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "No se pudo escribir el archivo vuelo.csv (File too large)\n");
  EXPECT_EQ(_folder.read("vuelo.csv"), "viejo\n");
  // Only vuelo.vorq and the old vuelo.csv may remain in the folder afterward.
  EXPECT_EQ(std::distance(fs::directory_iterator(_folder.path()), fs::directory_iterator()), 2);
}

TEST_F(VorqFileCommandsTest, AFailingStandardOutputIsReportedAndEndsTheCommand) {
  _folder.write("vuelo.vorq", flight(testing::realisticSamples(3'000)));
  const std::string vorqCommand = "'" VORQ_CLI_PATH "' ";
  struct Case {
    std::string commandLine;
    std::string reason;
  };
  // /dev/full fails every write with no space left; >&- closes standard output, so writes fail
  // with a bad file descriptor.
  const Case cases[] = {
      {vorqCommand + "info vuelo.vorq > /dev/full", "(No space left on device)"},
      {vorqCommand + "export-csv vuelo.vorq > /dev/full", "(No space left on device)"},
      {vorqCommand + "validate vuelo.vorq >&-", "(Bad file descriptor)"},
      {vorqCommand + "export-csv vuelo.vorq >&-", "(Bad file descriptor)"},
      // The reader has gone after the first bytes; the exit code is the one of vorq.
      {"{ " + vorqCommand + "export-csv vuelo.vorq; echo $? >&2; } | head -c 1 > /dev/null", "(Broken pipe)\n2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    const testing::CommandResult run = _folder.run(c.commandLine);
    // A pipeline's exit code is that of head, so for that case vorq's own code is instead checked
    // through the "2" echoed to standard error after the message.
    if (!c.commandLine.starts_with("{")) {
      EXPECT_EQ(run.exitCode, 2);
    }
    EXPECT_THAT(run.err, StartsWith("vorq: no se pudo escribir en la salida estándar "));
    EXPECT_THAT(run.err, HasSubstr(c.reason));
  }
}

// Allocation failures, brought about with an address-space limit (ulimit -v, in KiB) just above
// what the command needs for a small input.
class OutOfMemoryTest : public VorqFileCommandsTest {
 protected:
  // ulimit -v takes KiB and applies only to the shell that then starts vorq, so each run gets its
  // own limit.
  [[nodiscard]] testing::CommandResult runWithin(long kibibytes, const std::string& arguments) const {
    return _folder.run("ulimit -v " + std::to_string(kibibytes) + "; '" VORQ_CLI_PATH "' " + arguments);
  }

  // The least limit in which the command succeeds, to 1 MiB, found by halving.
  [[nodiscard]] long leastLimit(const std::string& arguments) const {
    // The search starts between 4 GiB (4L << 20 KiB) and 16 MiB (16L << 10 KiB). The first middle
    // is (4194304 + 16384) / 2 = 2105344 KiB, and about twelve runs bring the gap under 1024 KiB.
    long fits = 4L << 20;
    long fails = 16L << 10;
    // The upper bound must succeed, or the halving would only narrow down a limit at which the
    // command never runs.
    EXPECT_EQ(runWithin(fits, arguments).exitCode, 0) << arguments;
    while (fits - fails > 1024) {
      const long middle = (fits + fails) / 2;
      (runWithin(middle, arguments).exitCode == 0 ? fits : fails) = middle;
    }
    // The result is the smallest limit seen to succeed, within 1 MiB of the least possible.
    return fits;
  }
};

TEST_F(OutOfMemoryTest, AFileTooLargeForTheMemoryLeftIsReportedInSpanish) {
  _folder.write("vuelo.vorq", flight(testing::realisticSamples(3)));
  // A valid file but for one entry that expands to 96 MiB of zeros.
  testing::VorqFileBuilder large = testing::VorqFileBuilder::from(flight(testing::realisticSamples(3)));
  // The zero-filled entry is very large once expanded, but the built file stays small, so reading
  // it goes past the limit while the valid small file does not.
  large.insert("relleno.bin", std::string(std::size_t{96} << 20, '\0'));
  _folder.write("grande.vorq", large.build());

  // 32 MiB (32L << 10 KiB) of headroom above what the small file needs is still far below the 96
  // MiB entry.
  const long limit = leastLimit("validate vuelo.vorq") + (32L << 10);
  // The control run shows the same limit is enough for a valid small file, so the failure below
  // comes from the large entry alone.
  EXPECT_EQ(runWithin(limit, "validate vuelo.vorq").exitCode, 0);
  const testing::CommandResult run = runWithin(limit, "validate grande.vorq");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "No se pudo abrir el archivo Vorq: no hay memoria suficiente para leer grande.vorq\n");
}

TEST_F(OutOfMemoryTest, AnyCommandThatRunsOutOfMemoryEndsWithASpanishMessage) {
  // The largest chunk is 16 MiB: with only 4 MiB to spare its buffer cannot be had.
  const long limit = leastLimit("frames --chunk 1 < /dev/null") + (4L << 10);
  // With empty input, the only difference from the measured run is the 16 MiB chunk size, so the
  // failure comes from allocating that buffer.
  const testing::CommandResult run = runWithin(limit, "frames --chunk 16777216 < /dev/null");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "vorq frames: no hay memoria suficiente para terminar la orden\n");
}

}  // namespace
}  // namespace vorq
