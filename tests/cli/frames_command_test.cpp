/*
 * Runs vorq frames on a binary link dump built with the test frame builders and checks that it
 * prints one JSON object per decoded packet, one per line. The output must be the same whether the
 * dump comes from a file or from standard input, and whatever read chunk size is given. Other
 * tests check the Spanish errors and exit codes for unreadable paths, out-of-range chunk sizes and
 * a failing standard output. One test also checks that control characters in a device name are
 * escaped. Each test gets a fresh temporary folder holding link.bin, which is removed afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/command_runner.h"
#include "support/frame_builder.h"

namespace vorq {
namespace {

std::string linkDump() {
  // The three leading bytes print nothing: kExpectedLines has exactly one line per appended frame.
  std::vector<std::uint8_t> bytes{0x00, 0x56, 0x13};
  // The name's last byte 0xE9 prints as "é", so names are read as Latin-1. Hardware id 0x123456
  // prints as 1193046, and version {1, 12, 0} prints as "1.12.0".
  testing::append(bytes, testing::identityFrame(0x123456, 4, "Vorq_KYR_V4_\xE9", {1, 12, 0}));
  testing::append(bytes, testing::configurationFrame({.flightDelayS = 5,
                                                      .flightDurationS = 30,
                                                      .motorTargetRpm = 8000,
                                                      .motorKvRpmPerV = 1120,
                                                      .motorPoles = 14,
                                                      .batteryCells = 4,
                                                      .rampProfile = RampProfile::fast,
                                                      .escDshotLimit = 1800,
                                                      .diagnosticsLabMode = true,
                                                      .diagnosticsLabFlags = 3}));
  // An elapsed time of 1500 ms prints as 1500000, so elapsed values are written in microseconds.
  testing::append(bytes, testing::governorFrame({.elapsed = std::chrono::milliseconds{1500},
                                                 .active = true,
                                                 .errorRpm = -1000,
                                                 .correctionDshot = -1.0,
                                                 .proportional = 2.5,
                                                 .integral = 0.125,
                                                 .workingDshot = 650,
                                                 .outputDshot = 649}));
  testing::append(bytes, testing::sampleFrame(testing::exampleSample(7)));
  // The rejected counts left unset print as 0.
  testing::append(bytes, testing::opticalFrame({.rawRpm = 9001, .filteredRpm = 9000, .pulses = 12}));
  return {bytes.begin(), bytes.end()};
}

// The lines must appear in the same order as the frames in linkDump.
const char* const kExpectedLines[] = {
    R"({"kind":"identity","hardwareId":1193046,"modelCode":4,"advertisedName":"Vorq_KYR_V4_é","firmwareVersion":"1.12.0","telemetryProtocolVersion":1,"isV4":true})",
    R"({"kind":"configuration","flightDelayS":5,"flightDurationS":30,"motorTargetRpm":8000,"motorKvRpmPerV":1120,"motorPoles":14,"batteryCells":4,"rampProfile":"fast","escDshotLimit":1800,"diagnosticsLabMode":true,"diagnosticsLabFlags":3})",
    R"({"kind":"governor","elapsed":1500000,"active":true,"errorRpm":-1000,"correctionDshot":-1.0,"proportional":2.5,"integral":0.125,"workingDshot":650,"outputDshot":649})",
    R"({"kind":"sample","elapsed":1507000,"sequence":7,"targetRpm":10500,"measuredRpm":10432,"commandDshot":1234,"telemetryValidFrames":907,"telemetryCrcErrors":3,"telemetryNoResponse":7,"state":"openFlight","degraded":true,"governorActive":false,"governorErrorRpm":0,"governorCorrectionDshot":0.0,"governorWorkingDshot":0,"governorProportional":0.0,"governorIntegral":0.0,"governorOutputDshot":0,"faultReason":"telemetryLost","opticalRawRpm":0,"opticalFilteredRpm":0,"opticalValid":false,"opticalPulses":0,"opticalRejectedRearm":0,"opticalRejectedPeriod":0})",
    R"({"kind":"optical","rawRpm":9001,"filteredRpm":9000,"pulses":12,"rejectedRearm":0,"rejectedPeriod":0})",
};

std::string expectedOutput() {
  std::string text;
  for (const char* line : kExpectedLines) {
    text += line;
    text += '\n';
  }
  return text;
}

class FramesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _folder = testing::makeTemporaryDirectory();
    _dump = _folder / "link.bin";
    // The dump goes in binary mode so its bytes are written unchanged.
    std::ofstream(_dump, std::ios::binary) << linkDump();
  }
  void TearDown() override { std::filesystem::remove_all(_folder); }

  std::filesystem::path _folder;
  std::filesystem::path _dump;
};

TEST_F(FramesCommandTest, PrintsOneJsonObjectPerPacketWhateverTheChunkSize) {
  // A chunk of 1 splits every frame across reads, while 4096 takes the whole dump at once.
  // Identical output means decoding keeps its state across reads.
  for (const char* chunk : {"1", "7", "40", "4096"}) {
    const auto result = testing::runCommand(VORQ_CLI_PATH, {"frames", "--chunk", chunk, _dump.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expectedOutput()) << "chunk " << chunk;
  }
}

TEST_F(FramesCommandTest, ReadsStandardInputWhenNoFileOrADashIsGiven) {
  // Both no path and "-" make the command read the dump from standard input.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"frames"}, {"frames", "-"}}) {
    const auto result = testing::runCommand(VORQ_CLI_PATH, arguments, linkDump());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expectedOutput());
  }
}

TEST_F(FramesCommandTest, PathsThatCannotBeReadAreASpanishErrorAndExitOne) {
  const struct {
    std::filesystem::path path;
    std::string error;
  } cases[] = {
      {_folder / "absent.bin",
       "No se pudo leer el archivo " + (_folder / "absent.bin").string() + ": el archivo no existe\n"},
      {_folder, "No se pudo leer el archivo " + _folder.string() + ": es una carpeta\n"},
  };
  for (const auto& c : cases) {
    const auto result = testing::runCommand(VORQ_CLI_PATH, {"frames", c.path.string()});
    // Unreadable paths exit with 1 and print nothing on standard output; the error quotes the full
    // path.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.empty());
    EXPECT_EQ(result.err, c.error);
  }
}

TEST_F(FramesCommandTest, ControlCharactersInADevicesNameAreEscaped) {
  // The name's bytes are Latin-1, so 0x9B is the C1 control CSI, which JSON would allow raw.
  std::vector<std::uint8_t> bytes;
  // The literal is split after "A\x9B" because a hex escape would otherwise swallow the following
  // "2" as one more digit.
  testing::append(bytes, testing::identityFrame(0x123456, 4,
                                                "A\x9B"
                                                "2J\x7F\x1B]0;x\x07",
                                                {1, 12, 0}));
  const auto result = testing::runCommand(VORQ_CLI_PATH, {"frames"}, std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find(R"("advertisedName":"A\u009b2J\u007f\u001b]0;x\u0007")"), std::string::npos) << result.out;
}

TEST_F(FramesCommandTest, ChunkSizesOutsideOneByteToSixteenMebibytesAreRejected) {
  // The values cover zero, a negative, 16777217 (one past 16 MiB = 16,777,216) and two numbers far
  // past any 64-bit range. Each one exits with 2 and leaves standard output empty.
  for (const char* chunk : {"0", "-5", "16777217", "99999999999999", "99999999999999999999999"}) {
    const auto result = testing::runCommand(VORQ_CLI_PATH, {"frames", "--chunk", chunk, _dump.string()});
    EXPECT_EQ(result.exitCode, 2) << chunk;
    EXPECT_TRUE(result.out.empty()) << chunk;
    EXPECT_NE(result.err.find("--chunk debe ser un número entero"), std::string::npos) << result.err;
  }
  // Exactly 16 MiB is the largest chunk accepted.
  const auto largest = testing::runCommand(VORQ_CLI_PATH, {"frames", "--chunk", "16777216", _dump.string()});
  EXPECT_EQ(largest.exitCode, 0) << largest.err;
  EXPECT_EQ(largest.out, expectedOutput());
}

TEST_F(FramesCommandTest, StopsWithAnErrorWhenStandardOutputFails) {
  std::string dump;
  // 20,000 copies make the output large, so vorq is still writing when the full, closed or broken
  // output fails.
  for (int i = 0; i < 20'000; ++i) {
    dump += linkDump();
  }
  std::ofstream(_folder / "large.bin", std::ios::binary) << dump;
  const std::filesystem::path errors = _folder / "err";
  const struct {
    std::string redirection;
    std::string pipe;
    std::string reason;
  } cases[] = {
      {"> /dev/full", "", "No space left on device"},
      {">&-", "", "Bad file descriptor"},
      {"", "| head -c 1 > /dev/null", "Broken pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // What vorq says and its exit code, even at the head of a pipe.
    const std::string line = "{ '" VORQ_CLI_PATH "' frames '" + (_folder / "large.bin").string() + "' 2> '" +
                             errors.string() + "' " + c.redirection + "; echo $? >> '" + errors.string() + "'; } " +
                             c.pipe;
    // The group ends with echo and the pipe with head, so system returns 0 whatever vorq does;
    // vorq's own status is read from the file.
    ASSERT_EQ(std::system(line.c_str()), 0);
    // Each case expects exactly one error line naming the system's reason, followed by exit status
    // 2.
    EXPECT_EQ(testing::readWholeFile(errors),
              "vorq: no se pudo escribir en la salida estándar (" + c.reason + ")\n2\n");
  }
}

}  // namespace
}  // namespace vorq
