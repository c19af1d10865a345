// vorq recover on the journals a recording leaves behind, in a data folder of the test's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

#include "recovery/recovery_folder.h"
#include "recovery/recovery_journal_writer.h"
#include "support/command_runner.h"
#include "support/scratch_folder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

// All journals start at this same time; `DiscardDeletesOnlyTheNamedJournal` builds two in one test
// and expects two separate ids, so `newRecoveryJournalPath` must give them different paths.
const UtcTime kStart = std::chrono::sys_days(std::chrono::year(2026) / 12 / 15) + 11h;

class RecoverCommandTest : public ::testing::Test {
 protected:
  // The child commands inherit this variable, so they read and write the recovery folder inside
  // this test's scratch folder and nowhere else.
  void SetUp() override { setenv("VORQ_DATA_DIR", _data.path().c_str(), 1); }
  void TearDown() override { unsetenv("VORQ_DATA_DIR"); }

  // The folder under the data directory where the commands look for journals.
  std::filesystem::path recoveryFolder() const { return _data.path() / "recovery"; }

  // A journal as a recording killed after `samples` samples leaves it.
  std::string journal(std::size_t samples, std::string name) const {
    // Builds the journal through the same writer a recording uses, with model code 4 and the given
    // advertised name as the device identity.
    const std::filesystem::path path = newRecoveryJournalPath(recoveryFolder(), kStart);
    RecoveryJournalWriter writer(path, kStart, "simulator", std::nullopt);
    DeviceIdentity identity;
    identity.modelCode = 4;
    identity.advertisedName = std::move(name);
    writer.setIdentity(identity);
    for (const TelemetrySample& sample : testing::realisticSamples(samples)) {
      writer.append(sample);
    }
    // Closed before any command reads it; the returned id is the form that `recover` and
    // `--discard` take on the command line.
    writer.close();
    return recoveryJournalId(path);
  }

  static testing::CommandResult vorq(const std::vector<std::string>& arguments) {
    return testing::runCommand(VORQ_CLI_PATH, arguments);
  }

  testing::ScratchFolder _data;
};

TEST_F(RecoverCommandTest, ListsEachJournalWithItsIdAndASpanishDescription) {
  const std::string first = journal(30, "KYR-V4 Ñandú");
  // This name carries an ESC byte and a BEL byte, the shape of a terminal control sequence.
  const std::string second = journal(5, "KYR-V4\x1b]0;titulo\x07");

  const testing::CommandResult run = vorq({"recover", "--list"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr(first + "\tinicio "));
  // At 10 samples per second, 30 samples run from 0 to 2.9 s, hence 00:02.9.
  EXPECT_THAT(run.out, HasSubstr(" · dispositivo KYR-V4 Ñandú · duración 00:02.9 · 30 muestras\n"));
  // A device name cannot send escape sequences to the terminal.
  EXPECT_THAT(run.out, HasSubstr(second + "\tinicio "));
  // No ESC byte may appear anywhere in the listing.
  EXPECT_THAT(run.out, Not(HasSubstr("\x1b")));
}

TEST_F(RecoverCommandTest, RecoveringWritesAValidFileThenDeletesTheJournal) {
  const std::string id = journal(30, "KYR-V4");
  // A space and a non-ASCII letter in the output path check that such names pass through
  // unchanged.
  const std::filesystem::path output = _data.path() / "recuperado ñ.vorq";

  const testing::CommandResult run = vorq({"recover", id, "-o", output.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const testing::CommandResult check = vorq({"validate", output.string()});
  EXPECT_EQ(check.exitCode, 0) << check.err;
  // The journal is deleted only after the file was written and passes `validate`.
  EXPECT_TRUE(recoveryJournals(recoveryFolder()).empty());
}

TEST_F(RecoverCommandTest, AFailedWriteKeepsTheJournal) {
  const std::string id = journal(3, "KYR-V4");
  // The parent folder "falta" does not exist, so the write fails; `recover` reports this with exit
  // code 2.
  const testing::CommandResult run = vorq({"recover", id, "-o", (_data.path() / "falta" / "x.vorq").string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err, HasSubstr("No se pudo guardar la sesión recuperada en "));
  // A failed write leaves the journal in place.
  EXPECT_EQ(recoveryJournals(recoveryFolder()).size(), 1U);
}

TEST_F(RecoverCommandTest, DiscardDeletesOnlyTheNamedJournal) {
  const std::string kept = journal(3, "A");
  const std::string dropped = journal(3, "B");
  EXPECT_EQ(vorq({"recover", dropped, "--discard"}).exitCode, 0);
  const std::vector<std::filesystem::path> left = recoveryJournals(recoveryFolder());
  ASSERT_EQ(left.size(), 1U);
  EXPECT_EQ(recoveryJournalId(left[0]), kept);
}

TEST_F(RecoverCommandTest, UnknownIdsAndMisuseAreRefused) {
  journal(3, "A");
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
  };
  // Cases: a well-formed but unknown id, a path-like id refused as unknown rather than followed,
  // no id at all, `--discard` together with `-o`, and `--list` with an id.
  const Case cases[] = {
      {{"recover", "20200101-000000-0000", "--discard"},
       1,
       "No hay ningún diario de recuperación 20200101-000000-0000"},
      {{"recover", "../recovery/x", "-o", "x.vorq"}, 1, "No hay ningún diario de recuperación ../recovery/x"},
      {{"recover"}, 2, "Uso: vorq recover"},
      {{"recover", "x", "--discard", "-o", "y.vorq"}, 2, "Uso: vorq recover"},
      {{"recover", "--list", "x"}, 2, "Uso: vorq recover"},
  };
  for (const Case& c : cases) {
    const testing::CommandResult run = vorq(c.arguments);
    // The argument count is printed on failure to tell the cases apart.
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.size();
    EXPECT_THAT(run.err, HasSubstr(c.message));
  }
  // None of the refused commands deleted the existing journal.
  EXPECT_EQ(recoveryJournals(recoveryFolder()).size(), 1U);
}

TEST_F(RecoverCommandTest, ARecordingKilledOutrightIsRecoveredIntoAValidFile) {
  const std::string program = VORQ_CLI_PATH;
  const std::string output = (_data.path() / "nunca.vorq").string();
  std::vector<std::string> arguments = {program, "record", "--source", "simulator", "--seconds", "60", "-o", output};
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  // With no file actions given, the child shares this process's standard output and error.
  ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  // The simulated timer identifies itself and leaves safe within a second or two.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  // SIGKILL cannot be caught, so the recorder gets no chance to save; only the journal it kept
  // while recording remains.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_FALSE(std::filesystem::exists(output));

  const std::vector<std::filesystem::path> left = recoveryJournals(recoveryFolder());
  // Exactly one journal is expected, the one left by the killed recording.
  ASSERT_EQ(left.size(), 1U);
  const std::filesystem::path recovered = _data.path() / "recuperado.vorq";
  const testing::CommandResult run = vorq({"recover", recoveryJournalId(left[0]), "-o", recovered.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const testing::CommandResult info = vorq({"info", recovered.string(), "--json"});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  // `info --json` succeeding and reporting `sampleCount` shows the recovered file can be read.
  EXPECT_THAT(info.out, HasSubstr("\"sampleCount\""));
}

}  // namespace
}  // namespace vorq
