// A journal's promise, kept by a real kill: the writer runs in a forked process that is killed
// at a random moment, which only POSIX can do.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "container/vorq_telemetry_reader.h"
#include "recovery/recovered_session_file.h"
#include "recovery/recovery_journal_reader.h"
#include "recovery/recovery_journal_writer.h"
#include "support/temporary_directory.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

using namespace std::chrono_literals;

const UtcTime kStart = std::chrono::sys_days(std::chrono::year(2026) / 12 / 15) + 11h + 2min + 3s + 120ms;

// A recorder killed at a random moment keeps every sample older than one second, and the
// journal it leaves opens as a file.
TEST(RecoveryJournalKillTest, AKillAtAnyMomentKeepsAllButTheLastSecond) {
  const testing::TemporaryFolder folder;
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> killAfterMs(300, 1800);
  for (int round = 0; round < 4; ++round) {
    const std::filesystem::path path = folder.path() / ("muerte-" + std::to_string(round) + ".journal");
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each sample's time is the moment it was handed over, so the parent can tell its age.
      try {
        RecoveryJournalWriter writer(path, kStart, "simulator", std::nullopt);
        TelemetrySample sample = testing::realisticSamples(1)[0];
        for (std::int64_t sequence = 0;; ++sequence) {
          sample.sequence = sequence;
          sample.elapsed =
              std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
          writer.append(sample);
          std::this_thread::sleep_for(2ms);
        }
      } catch (...) {
      }
      _exit(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    const auto killedAt = std::chrono::steady_clock::now() - started;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    const RecoveredSession session = readRecoveryJournal(path);
    for (std::size_t i = 0; i < session.samples.size(); ++i) {
      ASSERT_EQ(session.samples[i].sequence, static_cast<std::int64_t>(i)) << "round " << round;
    }
    if (session.samples.empty()) {
      EXPECT_LT(killedAt, 1s) << "round " << round;
      continue;
    }
    EXPECT_GE(session.samples.back().elapsed, killedAt - 1s) << "round " << round;
    EXPECT_NO_THROW(VorqTelemetryReader::decode(encodeRecoveredSession(session), "recuperado.vorq"));
  }
}

}  // namespace
}  // namespace vorq
