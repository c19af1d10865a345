/*
 * Runs the `vorq record` command as a child process and checks the file it writes, its exit code
 * and what it prints on standard error. The fixture gives each test its own temporary folder and
 * removes it afterwards. Tests either let the command finish through `runCommand`, or start it
 * with `recordUntilSignalled` and send it a signal after a fixed wall-clock delay. The written
 * file is then read back through `decodeFileAt`. A fake serial port is selected through
 * environment variables that `ScopedEnvironment` sets for one scope, and parameterised cases check
 * that bad option combinations end with exit code 2 and the usage text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "container/vorq_telemetry_reader.h"
#include "support/command_runner.h"
#include "support/frame_builder.h"

namespace vorq {
namespace {

using namespace std::chrono_literals;

// Hands the decoder only the file name, not the whole path, as the name of the file.
VorqTelemetryFile decodeFileAt(const std::filesystem::path& path) {
  const std::string bytes = testing::readWholeFile(path);
  // The string's bytes are viewed as unsigned bytes without a copy, so `bytes` must stay alive
  // until `decode` returns, which it does as a local.
  return VorqTelemetryReader::decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                     path.filename().string());
}

// Starts `vorq record`, sends it `signal` after `delay`, and returns its exit code.
int recordUntilSignalled(const std::vector<std::string>& arguments, std::chrono::milliseconds delay, int signal) {
  // argv[0] is the program path itself, followed by the subcommand and then the caller's options.
  std::vector<std::string> argv{VORQ_CLI_PATH, "record"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // posix_spawn wants mutable `char*`, so these point into the strings of `argv`; `argv` is not
  // changed after this, so the pointers stay valid through the spawn.
  std::vector<char*> rawArgv;
  for (std::string& argument : argv) {
    rawArgv.push_back(argument.data());
  }
  // posix_spawn needs argv to end with a null pointer.
  rawArgv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard error (descriptor 2) is sent to /dev/null, so nothing it prints is
  // captured or shown; standard output is still inherited.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, VORQ_CLI_PATH, &actions, nullptr, rawArgv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A failed spawn returns -1, which no test expects, so the caller's exit-code assertion fails.
  if (spawned != 0) {
    return -1;
  }
  // The wait is plain wall-clock time, so each test's delay decides what stage the recorder has
  // reached when the signal lands.
  std::this_thread::sleep_for(delay);
  kill(pid, signal);
  int status = 0;
  waitpid(pid, &status, 0);
  // A normal exit gives its status, and death by signal gives 128 plus the signal number, as
  // shells report it; for example, an unhandled SIGTERM (15) gives 143, so a recorder that ignored
  // the signal cannot pass for exit 0 or 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class RecordCommandTest : public ::testing::Test {
 protected:
  // Each test gets a fresh folder, so an output file from one test can never satisfy another.
  void SetUp() override { _folder = testing::makeTemporaryDirectory(); }
  void TearDown() override { std::filesystem::remove_all(_folder); }

  std::filesystem::path _folder;
};

// The simulator leaves safe after 2 s; one second of session time later the file is written.
TEST_F(RecordCommandTest, RecordsTheSimulatorForTheAskedSessionTime) {
  const auto output = _folder / "flight.vorq";
  const testing::CommandResult result =
      testing::runCommand(VORQ_CLI_PATH, {"record", "--source", "simulator", "--seconds", "1", "-o", output.string()});

  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  // Standard error is captured through a pipe rather than a terminal, so any progress text there
  // would fail this check.
  EXPECT_EQ(result.err, "") << "nothing but errors when not on a terminal";
  const VorqTelemetryFile file = decodeFileAt(output);
  ASSERT_EQ(file.sessions.size(), 1u);
  const VorqTelemetrySession& session = file.sessions[0];
  // At 10 samples per second, 0.0 s to 1.0 s with both ends included is 0.0, 0.1, …, 1.0, which is
  // 11 samples.
  ASSERT_EQ(session.samples.size(), 11u);  // 0.0 s to 1.0 s at 10 samples per second
  EXPECT_EQ(session.samples.front().elapsed, 0us);
  EXPECT_EQ(session.samples.back().elapsed, 1s);
  // Leaving safe after 2 s at 10 samples per second makes sequence 20 the first sample recorded,
  // yet its elapsed time is 0.
  EXPECT_EQ(session.samples.front().sequence, 20) << "the first sample out of safe";
  EXPECT_TRUE(session.startedAtUtc.has_value());
}

// Ctrl+C, a termination request, and the terminal being closed all end the recording the same way.
TEST_F(RecordCommandTest, InterruptTerminationOrHangUpSavesWhatWasRecorded) {
  // Each signal writes its own file, for example flight-2.vorq for SIGINT, so an earlier
  // iteration's file cannot pass a later check.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const auto output = _folder / ("flight-" + std::to_string(signal) + ".vorq");
    const int exitCode =
        recordUntilSignalled({"--source", "simulator", "--seconds", "600", "-o", output.string()}, 3500ms, signal);
    // Exit 0, not 128 plus the signal, shows that the signal was handled and the recording was
    // saved.
    ASSERT_EQ(exitCode, 0);
    const VorqTelemetryFile file = decodeFileAt(output);
    EXPECT_GE(file.sessions[0].samples.size(), 5u);
    EXPECT_EQ(file.sessions[0].samples.front().elapsed, 0us);
  }
}

// At 800 ms the simulator has not yet left safe, so nothing has been recorded: the run must fail
// with 1 and create no file at all.
TEST_F(RecordCommandTest, TerminationBeforeRecordingWritesNothing) {
  const auto output = _folder / "flight.vorq";
  const int exitCode =
      recordUntilSignalled({"--source", "simulator", "--seconds", "600", "-o", output.string()}, 800ms, SIGTERM);
  EXPECT_EQ(exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(RecordCommandTest, APortThatCannotBeOpenedIsAnError) {
  const auto output = _folder / "flight.vorq";
  const testing::CommandResult result =
      testing::runCommand(VORQ_CLI_PATH, {"record", "--source", "serial", "--port", (_folder / "no-such-port").string(),
                                          "--seconds", "1", "-o", output.string()});
  EXPECT_EQ(result.exitCode, 1);
  // An `rfind` starting at 0 that returns 0 is a prefix check: the message must begin with this
  // text.
  EXPECT_EQ(result.err.rfind("No se pudo abrir el puerto: ", 0), 0u) << result.err;
  EXPECT_FALSE(std::filesystem::exists(output));
}

// Sets environment variables for one scope; the child processes inherit them.
class ScopedEnvironment {
 public:
  // setenv is called with overwrite set to 1, so an existing value of the same name is replaced.
  explicit ScopedEnvironment(std::vector<std::pair<std::string, std::string>> variables)
      : _variables(std::move(variables)) {
    for (const auto& [name, value] : _variables) setenv(name.c_str(), value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    // Each variable is removed outright, not restored to any value it had before this scope.
    for (const auto& [name, value] : _variables) unsetenv(name.c_str());
  }
  // Copies are forbidden so the variables are unset only once, by one destructor.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> _variables;
};

// A serial port that delivers a few samples and then hangs up: the command must not wait for
// ever for the rest. It saves what it has, says why it stopped, and succeeds since a file exists.
TEST_F(RecordCommandTest, ASourceThatFailsEndsTheRecordingWithWhatItHas) {
  const auto input = _folder / "port-input.bin";
  {
    std::vector<std::uint8_t> bytes;
    // The identity frame comes first, then five sample frames with sequence numbers 1 to 5.
    testing::append(bytes, testing::v4IdentityFrame());
    for (std::int64_t sequence = 1; sequence <= 5; ++sequence) {
      testing::append(bytes, testing::sampleFrame(testing::exampleSample(sequence)));
    }
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The child started by `runCommand` inherits these variables; the port name ttyX here must match
  // the `--port` value below.
  const ScopedEnvironment environment({{"LIBSERIALPORT_PATH", VORQ_FAKE_SERIALPORT_DIR},
                                       {"VORQ_FAKE_SERIAL_PORTS", "ttyX"},
                                       {"VORQ_FAKE_SERIAL_INPUT", input.string()},
                                       {"VORQ_FAKE_SERIAL_HANG_UP", "1"}});
  const auto output = _folder / "flight.vorq";
  const testing::CommandResult result = testing::runCommand(
      VORQ_CLI_PATH, {"record", "--source", "serial", "--port", "ttyX", "--seconds", "600", "-o", output.string()});

  // The exit code is 0 even though the source failed, because a file with samples was still
  // written.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("Error de telemetría: el puerto dice tener datos pero no entrega ninguno"),
            std::string::npos)
      << result.err;
  // The count in the message, 5, is the five sample frames written into the port's input.
  EXPECT_NE(result.err.find("se guardó lo grabado hasta entonces: " + output.string() + " (5 muestras)"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(decodeFileAt(output).sessions[0].samples.size(), 5u);
}

// `name` becomes the suffix of each test's name through the lambda at the end of the
// instantiation, so it must be a valid test-name identifier.
struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
};

class RecordUsageTest : public RecordCommandTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(RecordUsageTest, RejectsIncompleteOrContradictoryOptions) {
  const testing::CommandResult result = testing::runCommand(VORQ_CLI_PATH, GetParam().arguments);
  // Exit code 2 marks a usage error, as distinct from the 1 returned for failures while running.
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("Uso: vorq record"), std::string::npos) << result.err;
}

// Six cases: no source, an unknown source, `--port` with a source other than serial, no
// `--seconds`, zero seconds, and no output file.
INSTANTIATE_TEST_SUITE_P(
    Options, RecordUsageTest,
    ::testing::Values(UsageCase{"noSource", {"record", "--seconds", "1", "-o", "x.vorq"}},
                      UsageCase{"unknownSource", {"record", "--source", "bluetooth", "--seconds", "1", "-o", "x.vorq"}},
                      UsageCase{"portWithoutSerial",
                                {"record", "--source", "wifi", "--port", "COM3", "--seconds", "1", "-o", "x.vorq"}},
                      UsageCase{"noSeconds", {"record", "--source", "simulator", "-o", "x.vorq"}},
                      UsageCase{"zeroSeconds", {"record", "--source", "simulator", "--seconds", "0", "-o", "x.vorq"}},
                      UsageCase{"noOutput", {"record", "--source", "simulator", "--seconds", "1"}}),
    [](const ::testing::TestParamInfo<UsageCase>& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace vorq
