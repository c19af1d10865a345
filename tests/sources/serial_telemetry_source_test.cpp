/*
 * Checks SerialTelemetrySource against the serial test double. Each fixture loads and resets the
 * double, adds ttyFAKE0, points SerialPortLibrary's path variable at the double's folder, and
 * builds a source with a StreamRecorder on it. Tests script the port through FakeSerialLibrary
 * with bytes, failed opens, read errors and hang-ups, then compare what the recorder got and the
 * double's counters for opens, closes, frees and misuse. Stopping releases the port later, not at
 * once, so release checks poll with waitUntil. A second fixture empties the path variable to run
 * against the machine's own libserialport.
 */
#include "sources/serial_telemetry_source.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "fake_serial_library.h"
#include "stream_recorder.h"
#include "support/frame_builder.h"

namespace vorq {
namespace {

using namespace vorq::testing;

constexpr const char* kPort = "ttyFAKE0";

// Turns the exception's text into a value a test can compare, with a fixed marker when start
// throws nothing.
std::string startError(SerialTelemetrySource& source) {
  try {
    source.start();
  } catch (const SourceStartError& error) {
    return error.what();
  }
  return "(start succeeded)";
}

// The source reads the test-double library, found the way users find theirs.
class SerialTelemetrySourceTest : public ::testing::Test {
 protected:
  // Runs after all members are built, so the port is added after the FakeSerialLibrary member has
  // reset the double.
  SerialTelemetrySourceTest() { fake.addPort(kPort); }

  // A release still under way would close the port in the middle of the next test.
  void TearDown() override {
    source.stop();
    // Polls instead of checking at once, because stop returns before the port is closed.
    EXPECT_TRUE(waitUntil([&] { return fake.query(kPort, "open") == 0; }));
  }

  void feed(std::initializer_list<Frame> frames) {
    for (const Frame& frame : frames) {
      fake.feed(kPort, frame);
    }
  }

  // The port has been closed and every native object freed.
  bool waitUntilReleased(long times = 1) {
    return waitUntil([&] {
      return fake.query(kPort, "closes") == times && fake.query(kPort, "frees") == times &&
             fake.query("", "config_frees") == times;
    });
  }

  // Members are built in declaration order: the double is loaded and reset and the path variable
  // set before the source exists. They are destroyed in reverse, so the source goes before the
  // path is restored.
  FakeSerialLibrary fake;
  ScopedEnvironment libraryPath{SerialPortLibrary::kPathVariable, FakeSerialLibrary::kFolder};
  SerialTelemetrySource source{kPort};
  StreamRecorder recorder{source};
};

TEST_F(SerialTelemetrySourceTest, TheLibraryIsFoundThroughItsFileOrItsFolder) {
  // Both forms of the variable must lead to the same library and the same single port.
  for (const char* path : {FakeSerialLibrary::kFile, FakeSerialLibrary::kFolder}) {
    SCOPED_TRACE(path);
    ScopedEnvironment pointed(SerialPortLibrary::kPathVariable, path);
    EXPECT_EQ(SerialTelemetrySource::availablePorts(), QStringList{kPort});
  }
}

TEST_F(SerialTelemetrySourceTest, AvailablePortsAreUniqueAndInCharacterCodeOrder) {
  for (const char* name : {"ttyB", "COM2", "ttyA", "COM10", "ttyB"}) {
    fake.addPort(name);
  }
  // Sorted by character code, so "COM10" comes before "COM2" because '1' is below '2', and the
  // ttyB added twice appears once.
  EXPECT_EQ(SerialTelemetrySource::availablePorts(),
            (QStringList{"COM10", "COM2", "ttyA", "ttyB", QString::fromUtf8(kPort)}));
}

TEST_F(SerialTelemetrySourceTest, AMissingLibraryGivesNoPortsAndAFailingStart) {
  QTemporaryDir emptyFolder;
  // Covers both a folder without the library and a file path that does not exist.
  for (const QString& path : {emptyFolder.path(), emptyFolder.filePath("missing.so")}) {
    SCOPED_TRACE(path.toStdString());
    ScopedEnvironment pointed(SerialPortLibrary::kPathVariable, path.toUtf8());
    EXPECT_TRUE(SerialTelemetrySource::availablePorts().isEmpty());
    EXPECT_TRUE(startError(source).starts_with("No se pudo cargar libserialport: "));
    EXPECT_FALSE(source.isRunning());
  }
}

TEST_F(SerialTelemetrySourceTest, StartOpensThePortReadOnlyAt115200Baud8N1) {
  source.start();
  EXPECT_TRUE(source.isRunning());
  EXPECT_EQ(fake.query(kPort, "opens"), 1);
  EXPECT_EQ(fake.query(kPort, "mode"), SP_MODE_READ);
  EXPECT_EQ(fake.query(kPort, "baudrate"), 115200);
  EXPECT_EQ(fake.query(kPort, "bits"), 8);
  EXPECT_EQ(fake.query(kPort, "parity"), SP_PARITY_NONE);
  EXPECT_EQ(fake.query(kPort, "stopbits"), 1);

  // A second start on a running source must not open the port again, so opens stays at 1.
  source.start();  // already running: nothing happens
  EXPECT_EQ(fake.query(kPort, "opens"), 1);
}

TEST_F(SerialTelemetrySourceTest, AFailedOpenGivesTheUsersTextAndLeavesNothingOpen) {
  struct Case {
    const char* port;
    std::function<void()> script;
    std::string text;
  };
  const Case cases[] = {
      {kPort, [&] { fake.failOpen(kPort, 13, "Permission denied"); },
       "No se pudo abrir ttyFAKE0: Permission denied, errno = 13"},
      {"ttyNONE", [] {}, "No se pudo abrir ttyNONE: fake: no such port, errno = 2"},
      {"", [] {}, "No se pudo abrir : fake: no such port, errno = 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    c.script();
    SerialTelemetrySource failing{QString::fromUtf8(c.port)};
    EXPECT_EQ(startError(failing), c.text);
    EXPECT_FALSE(failing.isRunning());
    EXPECT_EQ(fake.query(c.port, "open"), 0);
    EXPECT_EQ(fake.query(c.port, "misuse"), 0);
  }
  // The port object of the port that exists but would not open was freed.
  EXPECT_EQ(fake.query(kPort, "frees"), 1);
}

TEST_F(SerialTelemetrySourceTest, ChunksArriveInOrder) {
  source.start();
  feed({v4IdentityFrame()});
  // Frames cut at varying points, so chunks rarely line up with frames.
  std::vector<std::uint8_t> stream;
  for (int sequence = 1; sequence <= 60; ++sequence) {
    append(stream, sampleFrame(exampleSample(sequence)));
  }
  // Chunk sizes follow step = step % 57 + 7, giving 1, 8, 15, 22, 29, 36, 43, 50, 57, 7, 14 and so
  // on, so chunks from 1 to 57 bytes cut the frames at shifting points.
  for (std::size_t at = 0, step = 1; at < stream.size(); at += step, step = step % 57 + 7) {
    fake.feed(kPort, std::span(stream).subspan(at, std::min(step, stream.size() - at)));
  }
  ASSERT_TRUE(recorder.waitForCount<TelemetrySample>(60));
  const auto samples = recorder.all<TelemetrySample>();
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(samples[i], exampleSample(static_cast<std::int64_t>(i + 1)));
  }
}

TEST_F(SerialTelemetrySourceTest, RecordsPassOnlyAfterAV4IdentitySinceTheLastStart) {
  source.start();
  GovernorTelemetry governor;
  governor.elapsed = exampleSample(3).elapsed;
  feed({sampleFrame(exampleSample(1)), identityFrame(0x1, 4, "Vorq_KYR_V3_000001"), sampleFrame(exampleSample(2)),
        v4IdentityFrame(), governorFrame(governor), sampleFrame(exampleSample(3)), opticalFrame({}),
        configurationFrame({}), identityFrame(0x2, 3, "Vorq_KYR_V4_000002"), sampleFrame(exampleSample(4)),
        identityFrame(0x3, 0, "marker")});
  ASSERT_TRUE(recorder.waitForCount<DeviceIdentity>(4));
  // The identities pass every time. Samples 1 and 2 come before the v4 identity and are dropped,
  // and sample 4 follows a later identity and is dropped too, so only sample 3 reaches the
  // recorder.
  EXPECT_EQ(recorder.kinds(), "identity identity governor sample optical configuration identity identity");
  EXPECT_EQ(recorder.all<TelemetrySample>().at(0).sequence, 3);
}

TEST_F(SerialTelemetrySourceTest, AReadErrorIsAnErrorEventAfterTheDataBeforeIt) {
  source.start();
  feed({v4IdentityFrame(), sampleFrame(exampleSample(1))});
  ASSERT_TRUE(recorder.waitForCount<TelemetrySample>(1));
  fake.failReading(kPort, 5, "Input/output error");
  ASSERT_TRUE(recorder.waitForCount<QString>(1));

  EXPECT_EQ(recorder.kinds(), "identity sample error");
  EXPECT_EQ(recorder.all<QString>().at(0), QStringLiteral("Input/output error, errno = 5"));
  // A read error is reported as an event but does not stop the source.
  EXPECT_TRUE(source.isRunning()) << "running until the user stops it";
  source.stop();
  EXPECT_TRUE(waitUntilReleased());
  EXPECT_EQ(fake.query(kPort, "misuse"), 0);
}

// A hung-up line reports "ready" on every wait with nothing to read. The reader must neither
// spin on it nor wait forever: it pauses between such wake-ups and then ends with an error.
TEST_F(SerialTelemetrySourceTest, AHungUpPortEndsWithAnErrorInsteadOfSpinning) {
  source.start();
  feed({v4IdentityFrame(), sampleFrame(exampleSample(1))});
  ASSERT_TRUE(recorder.waitForCount<TelemetrySample>(1));
  const long waitsBefore = fake.query(kPort, "waits");
  fake.hangUp(kPort);
  ASSERT_TRUE(recorder.waitForCount<QString>(1));

  EXPECT_EQ(recorder.kinds(), "identity sample error");
  EXPECT_TRUE(recorder.all<QString>().at(0).contains(QStringLiteral("no entrega ninguno")));
  // Each empty wake-up is followed by a pause; a spinning reader makes thousands of waits.
  EXPECT_LE(fake.query(kPort, "waits") - waitsBefore, SerialPortReader::kEmptyWakeUpLimit + 2);
  source.stop();
  EXPECT_TRUE(waitUntilReleased());
  EXPECT_EQ(fake.query(kPort, "misuse"), 0);
}

// Run under AddressSanitizer or ThreadSanitizer as well: a port used after it is closed or freed
// shows up there, and in the double's misuse count here.
TEST_F(SerialTelemetrySourceTest, StopWhileDataFlowsReturnsAtOnceAndClosesThePortAfterTheReader) {
  source.start();
  feed({v4IdentityFrame()});
  std::atomic<bool> flowing{true};
  std::thread timer([&] {
    for (std::int64_t sequence = 1; flowing.load(); ++sequence) {
      fake.feed(kPort, sampleFrame(exampleSample(sequence)));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  QSignalSpy published(&source, &TelemetrySource::samples);
  ASSERT_TRUE(recorder.waitForCount<TelemetrySample>(20));

  source.stop();
  const qsizetype publishedAtStop = published.count();
  EXPECT_FALSE(source.isRunning());
  // Right after stop the port must still be open, which shows closing waits for the reader rather
  // than happening inside stop.
  EXPECT_EQ(fake.query(kPort, "closes"), 0) << "closing waits for the reader and the grace period";

  EXPECT_TRUE(waitUntilReleased());
  flowing.store(false);
  timer.join();
  EXPECT_EQ(fake.query(kPort, "misuse"), 0);
  // No batch already read at the moment of stop may be published afterwards.
  EXPECT_EQ(published.count(), publishedAtStop) << "nothing read before the stop is published after it";
  EXPECT_EQ(recorder.count<QString>(), 0U);
}

TEST_F(SerialTelemetrySourceTest, TheSamePortOpensAgainAfterTheReleaseAndAFrameCutByTheStopCompletes) {
  source.start();
  const Frame v4 = v4IdentityFrame();
  // The first 20 bytes of the v4 identity, sent in the same chunk as the marker so the marker's
  // arrival proves the half frame was parsed too.
  const auto half = std::span<const std::uint8_t>(v4).first(20);
  // One feed, so one chunk: the marker identity shows the half frame has reached the parser.
  std::vector<std::uint8_t> first;
  append(first, identityFrame(0x3, 0, "marker"));
  first.insert(first.end(), half.begin(), half.end());
  fake.feed(kPort, first);
  ASSERT_TRUE(recorder.waitForCount<DeviceIdentity>(1));
  source.stop();
  source.stop();  // harmless when stopped
  ASSERT_TRUE(waitUntilReleased());

  // Fed while the port is closed; the double keeps it queued and delivers it on the next open.
  fake.feed(kPort, std::span<const std::uint8_t>(v4).subspan(20));
  source.start();
  EXPECT_EQ(fake.query(kPort, "opens"), 2);
  ASSERT_TRUE(recorder.waitForCount<DeviceIdentity>(2));
  // The second identity is a v4 one only if the half frame held over from before the stop was
  // joined with these bytes.
  EXPECT_TRUE(recorder.all<DeviceIdentity>().at(1).isV4());
  source.stop();
  EXPECT_TRUE(waitUntilReleased(2));
}

TEST_F(SerialTelemetrySourceTest, DisposeReleasesThePortAndSilencesTheStreams) {
  source.start();
  feed({v4IdentityFrame()});
  ASSERT_TRUE(recorder.waitForCount<DeviceIdentity>(1));
  source.dispose();
  EXPECT_FALSE(source.isRunning());
  source.start();
  // After dispose, start leaves the source stopped.
  EXPECT_FALSE(source.isRunning()) << "a disposed source is not used again";
  EXPECT_TRUE(waitUntilReleased());
  EXPECT_EQ(recorder.kinds(), "identity");
}

// The real libserialport of this machine, loaded by the platform's usual search.
class RealSerialLibraryTest : public ::testing::Test {
 protected:
  // An empty value for the path variable makes the source fall back to the platform's usual
  // library search.
  ScopedEnvironment noPath{SerialPortLibrary::kPathVariable, QByteArray()};
};

TEST_F(RealSerialLibraryTest, ListsThePortsOfTheMachine) {
  std::shared_ptr<const SerialPortLibrary> library;
  ASSERT_NO_THROW(library = SerialPortLibrary::load());
  QStringList expected = library->portNames();
  expected.sort();
  // Sorted and deduplicated to match the order and uniqueness availablePorts gives.
  expected.removeDuplicates();
  EXPECT_EQ(SerialTelemetrySource::availablePorts(), expected);
}

TEST_F(RealSerialLibraryTest, OpeningAPortThatDoesNotExistFailsWithTheSystemsError) {
  SerialTelemetrySource source{QStringLiteral("/dev/ttyVORQ_MISSING")};
  const QString text = QString::fromStdString(startError(source));
  // Only the shape is fixed: the system's message text may vary, but the errno must be 2.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^No se pudo abrir /dev/ttyVORQ_MISSING: .+, errno = 2$"))
                  .match(text)
                  .hasMatch())
      << text.toStdString();
  EXPECT_FALSE(source.isRunning());
}

}  // namespace
}  // namespace vorq
