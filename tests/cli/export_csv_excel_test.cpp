// vorq export-csv --excel: the form Excel in a Spanish locale opens with a double click.
#include <gtest/gtest.h>

#include "container/vorq_telemetry_exporter.h"
#include "support/scratch_folder.h"
#include "support/vorq_file_builder.h"

namespace vorq {
namespace {

class ExportCsvExcelTest : public ::testing::Test {
 protected:
  // The CLI path is quoted for the shell; relative names resolve in the scratch folder.
  testing::CommandResult vorq(const std::string& arguments) const {
    return _folder.run("'" VORQ_CLI_PATH "' " + arguments);
  }

  testing::ScratchFolder _folder;
};

TEST_F(ExportCsvExcelTest, WritesAByteOrderMarkSemicolonsAndDecimalCommas) {
  TelemetrySample first;
  first.sequence = 41;
  first.targetRpm = 11500;
  first.governorCorrectionDshot = 1.5;
  first.telemetryValidFrames = 3;
  first.telemetryCrcErrors = 1;
  // second copies first 100 ms later. Its cleared sequence becomes an empty field, and its 1e-7
  // integral keeps exponent form with no decimal comma.
  TelemetrySample second = first.withElapsed(std::chrono::microseconds(100'000));
  second.sequence.reset();
  second.governorIntegral = 1e-7;
  const std::vector<TelemetrySample> samples{first, second};
  _folder.write("vuelo.vorq", VorqTelemetryExporter::encode(FlightConfiguration{}, std::nullopt, samples, std::nullopt,
                                                            "simulator", UtcTime(std::chrono::seconds(1'740'819'907))));

  // The byte order mark comes first. Fields are separated by semicolons and rows end in CRLF.
  // Reals use a decimal comma (1,5 and 75,0), while integers and booleans are unchanged.
  const std::string expected =
      "\xEF\xBB\xBF"
      "elapsed_us;sequence;motor.target_rpm;motor.measured_rpm;motor.optical_raw_rpm;"
      "motor.optical_filtered_rpm;motor.optical_valid;motor.optical_pulses;motor.optical_rejected_rearm;"
      "motor.optical_rejected_period;esc.command_dshot;esc.telemetry_valid_frames;esc.telemetry_crc_errors;"
      "esc.telemetry_no_response;esc.telemetry_quality;timer.state;timer.degraded;timer.fault_reason;"
      "governor.active;governor.error_rpm;governor.correction_dshot;governor.proportional;governor.integral;"
      "governor.working_dshot;governor.output_dshot\r\n"
      "0;41;11500;0;0;0;false;0;0;0;0;3;1;0;75,0;0;false;0;false;0;1,5;0,0;0,0;0;0\r\n"
      "100000;;11500;0;0;0;false;0;0;0;0;3;1;0;75,0;0;false;0;false;0;1,5;0,0;1e-7;0;0\r\n";
  const testing::CommandResult toStdout = vorq("export-csv --excel vuelo.vorq");
  ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
  EXPECT_EQ(toStdout.out, expected);

  // With -o the same bytes go to the file, and --excel may come after the output option.
  const testing::CommandResult toFile = vorq("export-csv vuelo.vorq -o excel.csv --excel");
  ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_EQ(_folder.read("excel.csv"), expected);
}

// A text holding the separator is quoted; a comma no longer is, since it separates nothing.
TEST_F(ExportCsvExcelTest, QuotesTextsHoldingSemicolonsAndKeepsFormulasInert) {
  // One default sample makes a valid file; session b is then added to it by hand.
  const std::vector<TelemetrySample> samples(1);
  testing::VorqFileBuilder file = testing::VorqFileBuilder::from(VorqTelemetryExporter::encode(
      FlightConfiguration{}, std::nullopt, samples, std::nullopt, "simulator", UtcTime{}));
  file.insert("sessions/b/metadata.json", R"({"sessionId": "b", "device": {}, "configuration": {}, "capture": {}})");
  file.insert("sessions/b/channels.json", R"({"channels": [{"id": "nota;1", "label": "Nota", "valueType": "string",
                                               "unit": "1", "interpolation": "step"}]})");
  // The rows test each quoting case: a null sequence, a semicolon, a plain comma, a leading equals
  // sign and a non-ASCII text with a comma.
  file.insert("sessions/b/samples.jsonl", "[0,null,\"a;b\"]\n[1,2,\"a,b\"]\n[2,3,\"=1;2\"]\n[3,4,\"año 2,5\"]\n");
  // The replace swaps the end of the manifest's sessions array for an entry for b, so the file
  // lists both sessions.
  file.replace("manifest.json", "    }\n  ]", R"(}, {"id": "b", "path": "sessions/b/", "durationUs": 100}])");
  _folder.write("dos.vorq", file.build());

  const testing::CommandResult run = vorq("export-csv dos.vorq --session b --excel");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The channel id "nota;1" is quoted like any value. The "=1;2" value gains a leading apostrophe
  // inside its quotes, so it is not read as a formula.
  EXPECT_EQ(run.out,
            "\xEF\xBB\xBF"
            "elapsed_us;sequence;\"nota;1\"\r\n0;;\"a;b\"\r\n1;2;a,b\r\n2;3;\"'=1;2\"\r\n3;4;año 2,5\r\n");
}

}  // namespace
}  // namespace vorq
