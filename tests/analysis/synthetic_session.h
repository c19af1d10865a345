#pragma once

// Small decoded sessions built in memory, as the reader would hand them over, with the
// freedom a file has: channels left out, values left null, enum indexes the station does not
// know. Test code only.

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "container/channel_table.h"
#include "container/vorq_telemetry_file.h"
#include "telemetry/telemetry_sample.h"

namespace vorq::testing {

struct SyntheticSession {
  std::vector<TelemetrySample> samples;
  // Channels the session does not have.
  std::set<std::string> dropped;
  // Values that replace the sample's own: (row, channel id) → value (absent for null).
  std::map<std::pair<std::size_t, std::string>, VorqValue> overrides;
  // Rows stored without a sequence number.
  std::set<std::size_t> withoutSequence;
  JsonObject configuration{{"esc.dshot_limit", JsonValue(1800)}};

  [[nodiscard]] VorqTelemetrySession build() const {
    VorqTelemetrySession session;
    session.id = "session-0001";
    session.configuration = configuration;
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < channelTable().size(); ++i) {
      const ChannelDefinition& definition = channelTable()[i];
      if (dropped.contains(std::string(definition.id))) {
        continue;
      }
      VorqTelemetryChannel channel{.id = std::string(definition.id),
                                   .label = std::string(definition.label),
                                   .valueType = std::string(definition.valueType),
                                   .unit = std::string(definition.unit),
                                   .audience = std::string(definition.audience),
                                   .enumValues = {}};
      for (const auto& [index, name] : definition.enumValues) {
        channel.enumValues.emplace(index, name);
      }
      session.channels.push_back(std::move(channel));
      kept.push_back(i);
    }
    session.samples = VorqSampleTable(kept.size());
    for (std::size_t row = 0; row < samples.size(); ++row) {
      const std::vector<VorqValue> all = valuesOf(samples[row]);
      std::vector<VorqValue> values;
      for (const std::size_t i : kept) {
        const auto replaced = overrides.find({row, std::string(channelTable()[i].id)});
        values.push_back(replaced != overrides.end() ? replaced->second : all[i]);
      }
      session.samples.append(samples[row].elapsed.count(),
                             withoutSequence.contains(row) ? std::nullopt : samples[row].sequence, values.data());
    }
    session.duration = samples.back().elapsed;
    return session;
  }

  // The 23 values in channel-table order, as the writer stores them.
  static std::vector<VorqValue> valuesOf(const TelemetrySample& s) {
    const auto integer = [](std::int64_t value) { return VorqValue::ofInteger(value); };
    const auto total = s.telemetryValidFrames + s.telemetryCrcErrors + s.telemetryNoResponse;
    return {
        integer(s.targetRpm),
        integer(s.measuredRpm),
        integer(s.opticalRawRpm),
        integer(s.opticalFilteredRpm),
        VorqValue::ofBoolean(s.opticalValid),
        integer(s.opticalPulses),
        integer(s.opticalRejectedRearm),
        integer(s.opticalRejectedPeriod),
        integer(s.commandDshot),
        integer(s.telemetryValidFrames),
        integer(s.telemetryCrcErrors),
        integer(s.telemetryNoResponse),
        VorqValue::ofReal(
            total == 0 ? 0.0 : static_cast<double>(s.telemetryValidFrames) * 100.0 / static_cast<double>(total)),
        integer(static_cast<std::int64_t>(indexOf(s.state))),
        VorqValue::ofBoolean(s.degraded),
        integer(static_cast<std::int64_t>(indexOf(s.faultReason))),
        VorqValue::ofBoolean(s.governorActive),
        integer(s.governorErrorRpm),
        VorqValue::ofReal(s.governorCorrectionDshot),
        VorqValue::ofReal(s.governorProportional),
        VorqValue::ofReal(s.governorIntegral),
        integer(s.governorWorkingDshot),
        integer(s.governorOutputDshot),
    };
  }
};

// A sample `atUs` into the flight, numbered `sequence`, in `state`, holding `targetRpm` and
// measuring `measuredRpm`; the optical sensor agrees and every telemetry frame arrives.
inline TelemetrySample flightSample(std::int64_t atUs, std::int64_t sequence, TimerState state, std::int64_t targetRpm,
                                    double measuredRpm) {
  TelemetrySample sample;
  sample.elapsed = std::chrono::microseconds(atUs);
  sample.sequence = sequence;
  sample.state = state;
  sample.targetRpm = targetRpm;
  sample.measuredRpm = std::llround(measuredRpm);
  sample.commandDshot = 900;
  sample.telemetryValidFrames = sequence;
  sample.governorActive = state == TimerState::governor;
  sample.governorOutputDshot = 900;
  sample.opticalFilteredRpm = sample.measuredRpm;
  sample.opticalValid = sample.measuredRpm > 0;
  return sample;
}

}  // namespace vorq::testing
