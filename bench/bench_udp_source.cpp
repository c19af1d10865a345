// The UDP source under load, on loopback only: 100 000 datagrams mixing valid frames, garbage
// and frames split over two datagrams, as fast as the source takes them.
//
// "paced" keeps a bounded number of frames in flight so the socket's receive buffer never
// overflows: every frame sent must then be decoded, exactly once and intact. "flood" sends
// without waiting; the kernel drops what the buffer cannot hold (read from /proc/net/udp),
// and every frame that got through must still be decoded intact.
//
// Reported: datagrams handled per second, frames decoded, kernel drops, and the process's
// resident memory after the run and at its peak, which must not grow with the datagram count.
//
// The count ends at a marker, not after a quiet spell: once the sender is through, a
// configuration frame is sent until it comes out of the source. The socket and the queued
// deliveries are both first in, first out, so by then every datagram sent before it has been
// read and every sample from it delivered, however long a loaded machine kept the process from
// running. A dropped datagram costs at most the frames it carries (two): the parser resumes
// one byte after a failed frame, so the half of a split frame left behind cannot swallow the
// frame that follows it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "run_benchmarks.h"
#include "sources/udp_telemetry_source.h"
#include "support/frame_builder.h"

namespace vorq {
namespace {

using testing::Frame;

constexpr int kDatagrams = 100'000;
// One cycle: a datagram with two frames, one of garbage, a frame split over two datagrams, and
// one with a frame between garbage. Four frames in five datagrams.
constexpr int kDatagramsPerCycle = 5;
constexpr int kFramesPerCycle = 4;
// Frames allowed in flight in the paced run: well inside the default receive buffer.
constexpr std::int64_t kPacedWindow = 64;

TelemetrySample sampleNumber(std::int64_t sequence) {
  return testing::exampleSample(sequence);
}

QByteArray bytes(const Frame& frame) {
  return {reinterpret_cast<const char*>(frame.data()), frame::kSize};
}

QByteArray garbage(std::mt19937& random, int size) {
  QByteArray text(size, Qt::Uninitialized);
  for (char& c : text) {
    c = static_cast<char>(random() & 0xFFU);
  }
  // A stray magic makes the parser try (and reject) a frame.
  text[size / 2] = 'V';
  text[size / 2 + 1] = 'K';
  return text;
}

std::vector<QByteArray> datagramPlan() {
  std::mt19937 random(7);
  std::vector<QByteArray> plan;
  plan.reserve(kDatagrams);
  std::int64_t sequence = 0;
  while (plan.size() < static_cast<std::size_t>(kDatagrams)) {
    const QByteArray first = bytes(testing::sampleFrame(sampleNumber(++sequence)));
    plan.push_back(first + bytes(testing::sampleFrame(sampleNumber(++sequence))));
    plan.push_back(garbage(random, 37));
    const QByteArray split = bytes(testing::sampleFrame(sampleNumber(++sequence)));
    plan.push_back(split.first(17));
    plan.push_back(split.sliced(17));
    plan.push_back(garbage(random, 9) + bytes(testing::sampleFrame(sampleNumber(++sequence))) + garbage(random, 5));
  }
  return plan;
}

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

long peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Datagrams the kernel dropped for lack of room on the socket bound to `port`.
long kernelDrops(quint16 port) {
  std::ifstream table("/proc/net/udp");
  std::string line;
  std::getline(table, line);
  char wanted[8];
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  long drops = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local;
    fields >> slot >> local;
    if (local.ends_with(wanted)) {
      std::string last;
      for (std::string field; fields >> field;) {
        last = field;
      }
      drops += std::stol(last);
    }
  }
  return drops;
}

quint16 unusedPort() {
  QUdpSocket probe;
  probe.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress);
  return probe.localPort();
}

// Runs the event loop until `done` holds or `timeoutMs` passes.
bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer wake;
  wake.start(2);
  while (!done()) {
    if (clock.elapsed() > timeoutMs) {
      return false;
    }
    loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// The most frames `drops` lost datagrams of the plan can take with them: first the datagrams
// carrying two frames, then those carrying one, then one half of each split frame.
std::int64_t mostFramesLost(std::int64_t drops, std::int64_t datagrams) {
  const std::int64_t cycles = datagrams / kDatagramsPerCycle;
  const std::int64_t doubles = std::min(drops, cycles);
  const std::int64_t singles = std::min(drops - doubles, 2 * cycles);
  return 2 * doubles + singles;
}

// What the listener saw, checked as it arrives.
struct Tally {
  std::atomic<std::int64_t> decoded{0};
  std::int64_t lastSequence = 0;
  std::int64_t wrong = 0;  // out of order, repeated or not what was sent
  std::chrono::steady_clock::time_point lastArrival;
};

void runStress(benchmark::State& state, bool paced) {
  const std::vector<QByteArray> plan = datagramPlan();
  const std::int64_t framesSent = static_cast<std::int64_t>(plan.size()) / kDatagramsPerCycle * kFramesPerCycle;
  for (auto _ : state) {
    const quint16 port = unusedPort();
    UdpTelemetrySource source(port);
    Tally tally;
    QObject listener;
    QObject::connect(
        &source, &TelemetrySource::samples, &listener,
        [&](const TelemetrySample& sample) {
          const std::int64_t sequence = sample.sequence.value_or(0);
          if (sequence <= tally.lastSequence || sample != sampleNumber(sequence)) {
            ++tally.wrong;
          }
          tally.lastSequence = sequence;
          tally.lastArrival = std::chrono::steady_clock::now();
          tally.decoded.fetch_add(1);
        },
        Qt::QueuedConnection);
    std::atomic<bool> identified{false};
    QObject::connect(
        &source, &TelemetrySource::identities, &listener, [&] { identified = true; }, Qt::QueuedConnection);
    bool markerArrived = false;
    QObject::connect(
        &source, &TelemetrySource::configurations, &listener, [&] { markerArrived = true; }, Qt::QueuedConnection);
    source.start();

    QUdpSocket probe;
    const bool listening = spinUntil(
        [&] {
          probe.writeDatagram(bytes(testing::v4IdentityFrame()), QHostAddress::LocalHost, port);
          return identified.load();
        },
        10'000);
    if (!listening) {
      state.SkipWithError("the source never started listening");
      return;
    }
    const long residentBefore = residentKilobytes();
    const long dropsBefore = kernelDrops(port);

    std::atomic<bool> sent{false};
    const auto begin = std::chrono::steady_clock::now();
    tally.lastArrival = begin;
    std::thread sender([&] {
      QUdpSocket socket;
      std::int64_t framesOut = 0;
      for (std::size_t i = 0; i < plan.size(); ++i) {
        // Retry while the sending side itself is out of buffer space.
        while (socket.writeDatagram(plan[i], QHostAddress::LocalHost, port) < 0) {
          std::this_thread::yield();
        }
        if (i % kDatagramsPerCycle == kDatagramsPerCycle - 1) {
          framesOut += kFramesPerCycle;
          while (paced && framesOut - tally.decoded.load() > kPacedWindow) {
            std::this_thread::yield();
          }
        }
      }
      sent = true;
    });
    // Done when the marker, sent only after everything else, has come through (resent now and
    // then, since the kernel may drop it too while the buffer is still full).
    const QByteArray marker = bytes(testing::configurationFrame(FlightConfiguration{}));
    auto lastMarker = std::chrono::steady_clock::time_point{};
    const bool drained = spinUntil(
        [&] {
          if (!sent.load()) {
            return false;
          }
          if (!markerArrived && std::chrono::steady_clock::now() - lastMarker > std::chrono::milliseconds(20)) {
            probe.writeDatagram(marker, QHostAddress::LocalHost, port);
            lastMarker = std::chrono::steady_clock::now();
          }
          return markerArrived;
        },
        120'000);
    sender.join();
    if (!drained) {
      state.SkipWithError("the marker sent after the datagrams never came out of the source");
      return;
    }
    const double seconds = std::chrono::duration<double>(tally.lastArrival - begin).count();
    state.SetIterationTime(seconds);

    const long drops = kernelDrops(port) - dropsBefore;
    const std::int64_t decoded = tally.decoded.load();
    state.counters["datagrams/s"] = static_cast<double>(plan.size() - static_cast<std::size_t>(drops)) / seconds;
    state.counters["frames_sent"] = static_cast<double>(framesSent);
    state.counters["frames_decoded"] = static_cast<double>(decoded);
    state.counters["kernel_drops"] = static_cast<double>(drops);
    state.counters["rss_MiB"] = static_cast<double>(residentKilobytes()) / 1024.0;
    state.counters["rss_growth_KiB"] = static_cast<double>(residentKilobytes() - residentBefore);
    state.counters["peak_rss_MiB"] = static_cast<double>(peakResidentKilobytes()) / 1024.0;
    source.dispose();

    // Frames missing beyond what the dropped datagrams could have carried went missing inside
    // the station.
    if (tally.wrong != 0) {
      state.SkipWithError("a decoded sample was out of order or not what was sent");
    } else if (framesSent - decoded > mostFramesLost(drops, static_cast<std::int64_t>(plan.size()))) {
      state.SkipWithError("frames the socket delivered were not decoded");
    }
  }
}

void BM_UdpSourcePaced(benchmark::State& state) {
  runStress(state, true);
}
void BM_UdpSourceFlood(benchmark::State& state) {
  runStress(state, false);
}

BENCHMARK(BM_UdpSourcePaced)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UdpSourceFlood)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorq

int main(int argc, char** argv) {
  // The source needs an event loop; Qt and the benchmark library each take only their options.
  QCoreApplication application(argc, argv);
  return vorq::bench::runBenchmarks(argc, argv);
}
