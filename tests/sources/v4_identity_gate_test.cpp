#include "sources/v4_identity_gate.h"

#include <gtest/gtest.h>

#include <string>

namespace vorq {
namespace {

TelemetryPacket identity(std::int64_t modelCode, std::string name) {
  DeviceIdentity identity;
  identity.modelCode = modelCode;
  identity.advertisedName = std::move(name);
  return IdentityPacket{identity};
}

// Each step is a packet and whether the gate lets it through.
struct Step {
  TelemetryPacket packet;
  bool admitted;
};

TEST(V4IdentityGateTest, OnlyIdentitiesPassUntilAV4TimerIdentifiesItself) {
  const TelemetryPacket sample = SamplePacket{};
  const std::vector<Step> steps = {
      {sample, false},
      {ConfigurationPacket{}, false},
      {GovernorPacket{}, false},
      {OpticalPacket{}, false},
      {identity(4, "Vorq_KYR_V4_ABC"), true},
      {sample, true},
      {ConfigurationPacket{}, true},
      {GovernorPacket{}, true},
      {OpticalPacket{}, true},
      // Model code 4 under another name is some other device: shown, and the gate closes.
      {identity(4, "Vorq_KYR_V3_ABC"), true},
      {sample, false},
      {identity(3, "Vorq_KYR_V4_ABC"), true},
      {sample, false},
      {identity(4, "Vorq_KYR_V4_"), true},
      {sample, true},
  };
  V4IdentityGate gate;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(gate.admits(steps[i].packet), steps[i].admitted) << "step " << i;
  }
}

TEST(V4IdentityGateTest, ResetClosesAnOpenGate) {
  V4IdentityGate gate;
  EXPECT_TRUE(gate.admits(identity(4, "Vorq_KYR_V4_1")));
  ASSERT_TRUE(gate.isOpen());
  gate.reset();
  EXPECT_FALSE(gate.admits(SamplePacket{}));
}

}  // namespace
}  // namespace vorq
