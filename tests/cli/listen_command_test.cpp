// vorq ports and vorq listen, run as users run them: the real binary, real sockets, and for the
// serial port the test-double libserialport found through LIBSERIALPORT_PATH.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/command_runner.h"
#include "support/frame_builder.h"

// The test process's own environment, which each child gets after the entries a test passes in.
extern char** environ;

namespace vorq {
namespace {

using testing::Frame;

// The vorq binary as a child process with its standard output and error on pipes.
class CliProcess {
 public:
  // Spawns VORQ_CLI_PATH with the given arguments after it as argv[0]; posix_spawn does not search
  // PATH, so the binary is run from that path as written. Throws std::runtime_error if a pipe or
  // the spawn fails.
  CliProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
    std::vector<std::string> argumentTexts = {VORQ_CLI_PATH};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    // The test's entries come before every inherited one, so a name set here appears ahead of any
    // inherited value of the same name.
    std::vector<std::string> environmentTexts = environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      environmentTexts.emplace_back(*variable);
    }
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
      throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the write ends become standard output and error and the read ends are closed,
    // so only the parent reads them.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    const std::vector<char*> argv = pointers(argumentTexts);
    const std::vector<char*> envp = pointers(environmentTexts);
    if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
      throw std::runtime_error("posix_spawn");
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write ends: once the child exits no writer is left, and fgetc reports
    // EOF instead of blocking for ever.
    close(out[1]);
    close(err[1]);
    _out = fdopen(out[0], "r");
    _err = fdopen(err[0], "r");
  }

  // A child still running because finish was never called is killed outright and reaped; after
  // finish _pid is -1, so nothing is signalled here.
  ~CliProcess() {
    if (_pid > 0) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
    std::fclose(_out);
    std::fclose(_err);
  }

  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  // The next line of standard output, without its newline; empty at the end.
  std::string readLine() {
    std::string line;
    // Blocks until a newline or the end of the output; a line that is itself empty comes back the
    // same as the end.
    for (int c = std::fgetc(_out); c != EOF && c != '\n'; c = std::fgetc(_out)) {
      line.push_back(static_cast<char>(c));
    }
    return line;
  }

  // Sends any signal to the child, for example SIGINT or SIGTERM to ask for a normal shutdown.
  void signal(int number) const { kill(_pid, number); }

  // exitCode stays -1 when the process did not exit by itself, for example when a signal ended it.
  struct Result {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string error;
  };

  // Reads everything that is left and waits for the process to end.
  Result finish() {
    Result result;
    // Collection stops at the first empty line, which readLine also returns at EOF.
    for (std::string line = readLine(); !line.empty(); line = readLine()) {
      result.lines.push_back(line);
    }
    // Standard error is read only after standard output has reached its end.
    for (int c = std::fgetc(_err); c != EOF; c = std::fgetc(_err)) {
      result.error.push_back(static_cast<char>(c));
    }
    int status = 0;
    // _pid becomes -1 before the wait, so the destructor will neither kill nor wait for this
    // process again.
    waitpid(std::exchange(_pid, -1), &status, 0);
    // A death by signal makes WIFEXITED false and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

 private:
  // Takes a non-const reference because argv and envp are arrays of char*; the pointers point into
  // texts, so texts must outlive the spawn, and the trailing nullptr ends the list as posix_spawn
  // requires.
  static std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) {
      result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
  }

  pid_t _pid = -1;
  FILE* _out = nullptr;
  FILE* _err = nullptr;
};

CliProcess::Result run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
  // finish collects output and exit status before the temporary is destroyed, so its destructor
  // has nothing left to kill.
  return CliProcess(arguments, environment).finish();
}

// The value of a leading kind field: {"kind":"sample",...} gives sample. A line not starting with
// that exact prefix gives ?, and a missing closing quote gives the rest of the line.
std::string kindOf(const std::string& line) {
  const std::string key = "{\"kind\":\"";
  if (!line.starts_with(key)) {
    return "?";
  }
  return line.substr(key.size(), line.find('"', key.size()) - key.size());
}

// Joins the kinds of the lines with single spaces; three lines can give "sample governor optical".
std::string kinds(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    // Appended in two steps: GCC 12 warns (-Wrestrict) about "literal" + a temporary string.
    if (!text.empty()) text += ' ';
    text += kindOf(line);
  }
  return text;
}

// The simulator's identity line exactly as the command prints it, and the first line of every
// simulator run.
const std::string kSimulatorIdentity =
    R"({"kind":"identity","hardwareId":1193046,"modelCode":4,"advertisedName":"Vorq_KYR_V4_123456",)"
    R"("firmwareVersion":"SIM","telemetryProtocolVersion":1,"isV4":true})";

// Points the binary's library loading at the test-double libserialport, whose ports and input the
// VORQ_FAKE_SERIAL_* variables set.
const std::string kFakeLibrary = std::string("LIBSERIALPORT_PATH=") + VORQ_FAKE_SERIALPORT_DIR;

TEST(ListenCommandTest, TheSimulatorPrintsItsAnnouncementsThenWholeTicks) {
  // 0.45 seconds leaves time for the two announcements and at least one tick, the five lines
  // asserted below.
  const auto result = run({"listen", "--source", "simulator", "--seconds", "0.45"});
  EXPECT_EQ(result.exitCode, 0) << result.error;
  ASSERT_GE(result.lines.size(), 5U);
  EXPECT_EQ(result.lines[0], kSimulatorIdentity);
  EXPECT_EQ(kindOf(result.lines[1]), "configuration");
  // Events already emitted when the time is up are still printed: only whole ticks appear.
  EXPECT_EQ((result.lines.size() - 2) % 3, 0U) << kinds(result.lines);
  for (std::size_t i = 2; i + 2 < result.lines.size(); i += 3) {
    EXPECT_EQ(kinds({result.lines[i], result.lines[i + 1], result.lines[i + 2]}), "sample governor optical");
  }
  // Ticks are numbered from 1.
  EXPECT_NE(result.lines[2].find("\"sequence\":1,"), std::string::npos);
}

TEST(ListenCommandTest, AnInterruptOrATerminationEndsItNormally) {
  // Each signal in turn, each sent to a fresh process.
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    CliProcess listen({"listen", "--source", "simulator"});
    // Waiting for the first line makes the signal arrive once the command is printing, not while
    // it is still starting.
    EXPECT_EQ(listen.readLine(), kSimulatorIdentity);
    listen.signal(signal);
    EXPECT_EQ(listen.finish().exitCode, 0);
  }
}

TEST(ListenCommandTest, RejectsOptionsThatNameNoUsableSource) {
  // Each set lacks a usable source: none named, an unknown source, a negative duration, a port
  // given to the simulator, a port number above 65535. Every one must exit with 2 and say why on
  // standard error.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"listen"},
           {"listen", "--source", "bluetooth"},
           {"listen", "--source", "simulator", "--seconds", "-1"},
           {"listen", "--source", "simulator", "--port", "COM3"},
           {"listen", "--source", "wifi", "--port", "70000"},
       }) {
    const auto result = run(arguments);
    EXPECT_EQ(result.exitCode, 2) << arguments.back();
    EXPECT_FALSE(result.error.empty());
  }
}

// A UDP socket of the test's own, for sending to the listener or holding a port.
class UdpSocket {
 public:
  // One IPv4 datagram socket, closed when the object is destroyed.
  UdpSocket() : _fd(socket(AF_INET, SOCK_DGRAM, 0)) {}
  ~UdpSocket() { close(_fd); }
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Binds to a port the system picks and returns it.
  int bindAnyPort() {
    // A zeroed address leaves port 0, which asks the system to choose; getsockname then reads back
    // the port it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    bind(_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
  }

  // Sends the bytes as a single datagram to the given port on the loopback address.
  void send(int port, const std::vector<std::uint8_t>& bytes) const {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }

 private:
  int _fd;
};

int unusedUdpPort() {
  // The probe closes on return, releasing the chosen port so the listener can bind it.
  UdpSocket probe;
  return probe.bindAnyPort();
}

TEST(ListenCommandTest, WifiPrintsWhatArrivesOnItsPort) {
  const int port = unusedUdpPort();
  // --seconds 30 is only an upper bound; the test stops the command with SIGINT once it has read
  // two lines.
  CliProcess listen({"listen", "--source", "wifi", "--port", std::to_string(port), "--seconds", "30"});
  // One datagram carrying an identity frame followed by a sample frame numbered 5.
  std::vector<std::uint8_t> datagram;
  testing::append(datagram, testing::v4IdentityFrame());
  testing::append(datagram, testing::sampleFrame(testing::exampleSample(5)));
  // The listener binds shortly after it starts; keep sending until it answers.
  std::atomic<bool> sending{true};
  std::thread sender([&] {
    UdpSocket socket;
    while (sending.load()) {
      socket.send(port, datagram);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  // readLine blocks until the listener prints, so the sender keeps repeating the datagram until
  // both lines are out.
  const std::string identity = listen.readLine();
  const std::string sample = listen.readLine();
  // The flag is checked between sends, so the thread ends within about one 20 ms pause.
  sending.store(false);
  sender.join();
  listen.signal(SIGINT);
  const auto result = listen.finish();

  EXPECT_EQ(kindOf(identity), "identity");
  EXPECT_NE(identity.find("\"advertisedName\":\"Vorq_KYR_V4_123456\""), std::string::npos) << identity;
  EXPECT_EQ(kindOf(sample), "sample");
  EXPECT_NE(sample.find("\"sequence\":5,"), std::string::npos) << sample;
  EXPECT_EQ(result.exitCode, 0);
}

// A source that failed delivers nothing more: the command ends at once, unsuccessfully, instead
// of listening on to nothing until it is interrupted.
TEST(ListenCommandTest, WifiPrintsABindFailureAsAnErrorLineAndFails) {
  // holder keeps the port bound for the whole test, so the listener's own bind on it fails.
  UdpSocket holder;
  const int port = holder.bindAnyPort();
  const auto result = run({"listen", "--source", "wifi", "--port", std::to_string(port)});
  // Exit code 1 sets a failed source apart from the argument errors, which exit with 2.
  EXPECT_EQ(result.exitCode, 1);
  // The failure is reported as a JSON error line on standard output, and it is the only line
  // printed.
  ASSERT_EQ(result.lines.size(), 1U);
  EXPECT_TRUE(result.lines[0].starts_with(R"({"kind":"error","message":"No se pudo escuchar en el puerto UDP )" +
                                          std::to_string(port) + ": "))
      << result.lines[0];
}

TEST(PortsCommandTest, ListsTheLibrarysPortsSortedOnce) {
  // The fake library reports ttyB twice; it is listed once, and sorting by bytes puts COM10 before
  // COM2 because '1' comes before '2'.
  const auto result = run({"ports"}, {kFakeLibrary, "VORQ_FAKE_SERIAL_PORTS=ttyB,COM2,ttyA,COM10,ttyB"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.lines, (std::vector<std::string>{"COM10", "COM2", "ttyA", "ttyB"}));
}

TEST(PortsCommandTest, AMissingLibraryListsNothing) {
  // For ports a library that cannot be found is no error: exit 0 and an empty list.
  const auto result = run({"ports"}, {"LIBSERIALPORT_PATH=/nonexistent/libserialport.so.0"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.lines.empty());
}

TEST(ListenCommandTest, SerialPrintsWhatThePortDelivers) {
  // A fixed name in the system's temporary folder; the fake port delivers this file's bytes.
  const std::filesystem::path input = std::filesystem::temp_directory_path() / "vorq_listen_serial_input.bin";
  {
    std::vector<std::uint8_t> bytes = {0x00, 0x56};                           // noise first
    testing::append(bytes, testing::sampleFrame(testing::exampleSample(1)));  // before any identity
    testing::append(bytes, testing::v4IdentityFrame());
    testing::append(bytes, testing::sampleFrame(testing::exampleSample(2)));
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The fake library offers only ttyX and reads its input from the file written above.
  CliProcess listen({"listen", "--source", "serial", "--port", "ttyX"},
                    {kFakeLibrary, "VORQ_FAKE_SERIAL_PORTS=ttyX", "VORQ_FAKE_SERIAL_INPUT=" + input.string()});
  // Sample 1 came before any identity and is not printed, so the first two lines are the identity
  // and sample 2.
  const std::string identity = listen.readLine();
  const std::string sample = listen.readLine();
  listen.signal(SIGTERM);
  // The fake port still has nothing more to deliver, so after the signal no further line appears
  // and the command exits normally.
  const auto result = listen.finish();
  std::filesystem::remove(input);

  EXPECT_EQ(kindOf(identity), "identity");
  EXPECT_EQ(kindOf(sample), "sample");
  EXPECT_NE(sample.find("\"sequence\":2,"), std::string::npos) << sample;
  EXPECT_TRUE(result.lines.empty());
  EXPECT_EQ(result.exitCode, 0) << result.error;
}

TEST(ListenCommandTest, ASerialPortThatHangsUpEndsItWithAnErrorLine) {
  const std::filesystem::path input = std::filesystem::temp_directory_path() / "vorq_listen_hang_up_input.bin";
  {
    std::vector<std::uint8_t> bytes;
    testing::append(bytes, testing::v4IdentityFrame());
    testing::append(bytes, testing::sampleFrame(testing::exampleSample(2)));
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // With VORQ_FAKE_SERIAL_HANG_UP set the command ends by itself, so run waits without sending any
  // signal; the two frames come out before the error line.
  const auto result = run({"listen", "--source", "serial", "--port", "ttyX"},
                          {kFakeLibrary, "VORQ_FAKE_SERIAL_PORTS=ttyX", "VORQ_FAKE_SERIAL_INPUT=" + input.string(),
                           "VORQ_FAKE_SERIAL_HANG_UP=1"});
  std::filesystem::remove(input);

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(kinds(result.lines), "identity sample error");
}

TEST(ListenCommandTest, ASerialPortThatWillNotOpenFailsWithTheUsersText) {
  // Not a library at all: the loader's own words ("file too short") follow the Spanish sentence.
  const std::filesystem::path folder = testing::makeTemporaryDirectory();
  const std::filesystem::path empty = folder / "libserialport.so.0";
  // A file of zero bytes stands where the loader expects the library.
  std::ofstream(empty).close();
  struct Case {
    std::vector<std::string> environment;
    std::string error;
  };
  const Case cases[] = {
      {{kFakeLibrary}, "No se pudo abrir el puerto: No se pudo abrir ttyNONE: fake: no such port, errno = 2\n"},
      {{"LIBSERIALPORT_PATH=/nonexistent"},
       "No se pudo abrir el puerto: No se pudo cargar libserialport: LIBSERIALPORT_PATH indica «/nonexistent», que "
       "no existe\n"},
      {{"LIBSERIALPORT_PATH=" + empty.string()},
       "No se pudo abrir el puerto: No se pudo cargar libserialport: " + empty.string() + " no se puede cargar (" +
           empty.string() + ": file too short)\n"},
  };
  for (const Case& c : cases) {
    // ttyNONE is a port the fake library does not offer. Each case must exit with 1, print nothing
    // on standard output and put exactly its message on standard error.
    const auto result = run({"listen", "--source", "serial", "--port", "ttyNONE"}, c.environment);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, c.error);
    EXPECT_TRUE(result.lines.empty());
  }
  // Removes the folder together with the empty file in it.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vorq
