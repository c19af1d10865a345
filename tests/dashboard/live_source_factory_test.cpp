/*
 * Checks that the factory chooses the transport class from the SourceKind alone, hands the port
 * name to the serial source, and returns each source without starting it.
 */
#include <gtest/gtest.h>

#include "dashboard/live_source_factory.h"
#include "sources/serial_telemetry_source.h"
#include "sources/simulated_telemetry_source.h"
#include "sources/udp_telemetry_source.h"

namespace vorq {
namespace {

TEST(LiveSourceFactory, MakesTheTransportOfEachKindStopped) {
  LiveSourceFactory factory;
  const std::unique_ptr<TelemetrySource> simulator = factory.create(SourceKind::simulator, "COM3");
  const std::unique_ptr<TelemetrySource> wifi = factory.create(SourceKind::wifi, "COM3");
  const std::unique_ptr<TelemetrySource> serial = factory.create(SourceKind::serial, "COM3");

  EXPECT_NE(dynamic_cast<SimulatedTelemetrySource*>(simulator.get()), nullptr);
  EXPECT_NE(dynamic_cast<UdpTelemetrySource*>(wifi.get()), nullptr);
  const auto* serialSource = dynamic_cast<SerialTelemetrySource*>(serial.get());
  ASSERT_NE(serialSource, nullptr);
  EXPECT_EQ(serialSource->portName(), "COM3");
  // The same "COM3" goes to every kind; only the serial source is checked for keeping it.
  for (const auto* source : {simulator.get(), wifi.get(), serial.get()}) {
    EXPECT_FALSE(source->isRunning());
  }
}

}  // namespace
}  // namespace vorq
