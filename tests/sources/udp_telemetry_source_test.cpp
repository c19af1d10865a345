#include "sources/udp_telemetry_source.h"

#include <gtest/gtest.h>

#include "stream_recorder.h"
#include "udp_test_support.h"

namespace vorq {
namespace {

using namespace vorq::testing;

class UdpTelemetrySourceTest : public ::testing::Test {
 protected:
  // Once the source listens, a probe identity comes back; until then probes are lost, so keep
  // sending one until it does.
  bool waitUntilListening(const Frame& probe = v4IdentityFrame()) {
    const std::size_t before = recorder.count<DeviceIdentity>();
    return waitUntil([&] {
      sender.send(bytesOf({probe}));
      return waitUntil([&] { return recorder.count<DeviceIdentity>() > before; }, 50);
    });
  }

  // Sends `datagram`, then a marker identity, and waits for the marker: everything the datagram
  // produced has been delivered by then, since one socket and one queue keep their order.
  void sendAndSettle(const QByteArray& datagram) {
    const std::size_t before = recorder.count<DeviceIdentity>();
    ASSERT_TRUE(sender.send(datagram + bytesOf({markerIdentity()})));
    ASSERT_TRUE(recorder.waitForCount<DeviceIdentity>(before + 1));
  }

  // An identity of another device: it passes, and closes the gate.
  static Frame markerIdentity() { return identityFrame(0x99, 3, "Marker"); }

  quint16 port = unusedUdpPort();
  UdpTelemetrySource source{port};
  StreamRecorder recorder{source};
  DatagramSender sender{port};
};

TEST_F(UdpTelemetrySourceTest, ListensOnTheStationPortByDefault) {
  EXPECT_EQ(UdpTelemetrySource().port(), 4210);
}

TEST_F(UdpTelemetrySourceTest, TwoFramesInOneDatagramComeOutInOrder) {
  source.start();
  ASSERT_TRUE(waitUntilListening());
  GovernorTelemetry governor{.elapsed = std::chrono::milliseconds(1542), .active = true, .errorRpm = -12};
  const TelemetrySample sample = exampleSample();
  ASSERT_TRUE(sender.send(bytesOf({governorFrame(governor), sampleFrame(sample)})));
  ASSERT_TRUE(recorder.waitForCount<TelemetrySample>(1));

  EXPECT_EQ(recorder.kinds(), "identity governor sample");
  EXPECT_EQ(recorder.all<GovernorTelemetry>().at(0).elapsed, sample.elapsed);
  EXPECT_EQ(recorder.all<TelemetrySample>().at(0), sample);
}

TEST_F(UdpTelemetrySourceTest, AFrameSplitOverTwoDatagramsIsDecodedWhenTheSecondArrives) {
  source.start();
  ASSERT_TRUE(waitUntilListening());
  const TelemetrySample sample = exampleSample(7);
  const QByteArray frame = bytesOf({sampleFrame(sample)});
  ASSERT_TRUE(sender.send(frame.first(13)));
  ASSERT_TRUE(sender.send(frame.sliced(13)));
  ASSERT_TRUE(recorder.waitForCount<TelemetrySample>(1));
  EXPECT_EQ(recorder.all<TelemetrySample>().at(0), sample);
}

TEST_F(UdpTelemetrySourceTest, RecordsPassOnlyAfterAV4IdentitySinceTheLastStart) {
  source.start();
  ASSERT_TRUE(waitUntilListening(markerIdentity()));
  const QByteArray sample = bytesOf({sampleFrame(exampleSample(1))});

  sendAndSettle(sample);
  EXPECT_EQ(recorder.count<TelemetrySample>(), 0U) << "before any V4 identity";

  sendAndSettle(bytesOf({identityFrame(0x1, 4, "Vorq_KYR_V3_000001")}) + sample);
  EXPECT_EQ(recorder.count<TelemetrySample>(), 0U) << "after an identity of another device";

  sendAndSettle(bytesOf({v4IdentityFrame()}) + sample);
  EXPECT_EQ(recorder.count<TelemetrySample>(), 1U) << "after a V4 identity";

  source.stop();
  source.start();
  ASSERT_TRUE(waitUntilListening(markerIdentity()));
  sendAndSettle(sample);
  EXPECT_EQ(recorder.count<TelemetrySample>(), 1U) << "after a restart";
  EXPECT_EQ(recorder.count<QString>(), 0U);
}

TEST_F(UdpTelemetrySourceTest, RunningFromStartAndNotAfterAFailedBind) {
  {
    QUdpSocket holder;  // another program holding the port without address reuse
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress));
    source.start();
    EXPECT_TRUE(source.isRunning()) << "the bind is still pending";
    ASSERT_TRUE(recorder.waitForCount<QString>(1));
    EXPECT_FALSE(source.isRunning());
    const QString error = recorder.all<QString>().at(0);
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo escuchar en el puerto UDP %1: ").arg(port)))
        << error.toStdString();
  }
  // Once the port is free again, starting again listens.
  source.start();
  EXPECT_TRUE(waitUntilListening());
  EXPECT_TRUE(source.isRunning());
  EXPECT_EQ(recorder.count<QString>(), 1U);
}

// Sequences of start and stop given before the queued bind runs, and whether the source ends
// up listening. A source that bound twice, or bound after a stop, leaves the port taken.
TEST_F(UdpTelemetrySourceTest, StartAndStopBeforeTheBindLeaveAtMostOneSocket) {
  struct Case {
    const char* name;
    std::vector<void (UdpTelemetrySource::*)()> operations;
    bool listening;
  };
  const Case cases[] = {
      {"start start", {&UdpTelemetrySource::start, &UdpTelemetrySource::start}, true},
      {"start stop", {&UdpTelemetrySource::start, &UdpTelemetrySource::stop}, false},
      {"start stop start", {&UdpTelemetrySource::start, &UdpTelemetrySource::stop, &UdpTelemetrySource::start}, true},
      {"stop", {&UdpTelemetrySource::stop}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto operation : c.operations) {
      (source.*operation)();
    }
    StreamRecorder::deliverQueued();  // runs any bind still queued
    EXPECT_EQ(source.isRunning(), c.listening);
    EXPECT_EQ(udpPortIsFree(port), !c.listening);
    source.stop();
    EXPECT_FALSE(source.isRunning());
    EXPECT_TRUE(udpPortIsFree(port));
  }
  EXPECT_EQ(recorder.count<QString>(), 0U);
}

TEST_F(UdpTelemetrySourceTest, DisposeDuringAPendingBindBindsNothingAndReportsNothing) {
  QUdpSocket holder;
  ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress));
  source.start();
  source.dispose();
  StreamRecorder::deliverQueued();
  holder.close();

  EXPECT_FALSE(source.isRunning());
  EXPECT_TRUE(udpPortIsFree(port));
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(UdpTelemetrySourceTest, StopReleasesThePortAtOnceAndDropsLaterDatagrams) {
  source.start();
  ASSERT_TRUE(waitUntilListening());
  source.stop();
  EXPECT_FALSE(source.isRunning());
  EXPECT_TRUE(udpPortIsFree(port));

  // A listener of our own on the port proves the datagram went out; the stopped source must
  // not have produced anything from it.
  QUdpSocket witness;
  ASSERT_TRUE(witness.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress));
  const std::size_t before = recorder.events.size();
  ASSERT_TRUE(sender.send(bytesOf({v4IdentityFrame()})));
  ASSERT_TRUE(waitUntil([&] { return witness.hasPendingDatagrams(); }));
  StreamRecorder::deliverQueued();
  EXPECT_EQ(recorder.events.size(), before);
}

}  // namespace
}  // namespace vorq
