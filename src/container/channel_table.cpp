/*
 * Holds the fixed channel table that the writer stores and readers check against. Each of its 23
 * entries gives an id, a label, the value type, the unit, the interpolation, the category, the
 * audience, default visibility, names for enum values, a fallback audience, and a function that
 * takes the channel's value from a TelemetrySample. The order of the entries is the column order
 * of every sample row. findChannel and fallbackAudience look up entries by id, and
 * telemetryQuality is the derived value behind esc.telemetry_quality.
 */
#include "container/channel_table.h"

namespace vorq {
namespace {

// Turns an enumeration's index from indexOf into an int64, so enum channels store the integer
// alternative of ChannelValue.
template <typename Enumeration>
constexpr std::int64_t integerIndex(Enumeration value) {
  return static_cast<std::int64_t>(indexOf(value));
}

// The indexes are the declaration order of TimerState and FaultReason.
constexpr std::array<EnumValueName, 10> kTimerStateNames{{
    {"0", "safe"},
    {"1", "delay"},
    {"2", "acceleration"},
    {"3", "open_flight"},
    {"4", "final_warning"},
    {"5", "descent"},
    {"6", "quick_stop"},
    {"7", "governor"},
    {"8", "degraded"},
    {"9", "fault"},
}};

// The keys are the decimal index texts, matching the integer that integerIndex stores. For
// example, a faultReason at index 3 is stored as 3 and named "telemetry_lost".
constexpr std::array<EnumValueName, 6> kFaultReasonNames{{
    {"0", "none"},
    {"1", "rpm_too_low"},
    {"2", "rpm_too_high"},
    {"3", "telemetry_lost"},
    {"4", "motor_stopped"},
    {"5", "invalid_configuration"},
}};

// In row order. Each entry ends with the audience a file without one falls back to and how the
// writer reads the channel's value from a sample.
// clang-format off
constexpr std::array<ChannelDefinition, kChannelCount> kChannels{{
    {"motor.target_rpm", "RPM objetivo", "int64", "rpm", "step", "motor", "basic", true, {},
     "basic", [](const TelemetrySample& s) -> ChannelValue { return s.targetRpm; }},
    {"motor.measured_rpm", "RPM medidas", "int64", "rpm", "linear", "motor", "basic", true, {},
     "basic", [](const TelemetrySample& s) -> ChannelValue { return s.measuredRpm; }},
    {"motor.optical_raw_rpm", "RPM ópticas brutas", "int64", "rpm", "linear", "motor", "development", false, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.opticalRawRpm; }},
    {"motor.optical_filtered_rpm", "RPM ópticas", "int64", "rpm", "linear", "motor", "basic", true, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.opticalFilteredRpm; }},
    {"motor.optical_valid", "RPM ópticas válidas", "bool", "1", "step", "motor", "advanced", true, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.opticalValid; }},
    {"motor.optical_pulses", "Pulsos ópticos", "int64", "count", "step", "diagnostics", "development", false, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.opticalPulses; }},
    {"motor.optical_rejected_rearm", "Flancos ópticos rechazados", "int64", "count", "step", "diagnostics", "development", false, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.opticalRejectedRearm; }},
    {"motor.optical_rejected_period", "Periodos ópticos rechazados", "int64", "count", "step", "diagnostics", "development", false, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.opticalRejectedPeriod; }},
    {"esc.command_dshot", "Valor DShot", "int64", "dshot", "step", "esc", "advanced", true, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.commandDshot; }},
    {"esc.telemetry_valid_frames", "Tramas válidas", "int64", "count", "step", "transport", "advanced", false, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.telemetryValidFrames; }},
    {"esc.telemetry_crc_errors", "Errores CRC", "int64", "count", "step", "transport", "advanced", false, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.telemetryCrcErrors; }},
    {"esc.telemetry_no_response", "Ausencias de respuesta", "int64", "count", "step", "transport", "advanced", false, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.telemetryNoResponse; }},
    {"esc.telemetry_quality", "Calidad de telemetría", "float64", "%", "linear", "transport", "advanced", true, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return telemetryQuality(s); }},
    {"timer.state", "Estado operativo", "enum", "1", "step", "flight", "basic", true, kTimerStateNames,
     "basic", [](const TelemetrySample& s) -> ChannelValue { return integerIndex(s.state); }},
    {"timer.degraded", "Estado degradado", "bool", "1", "step", "flight", "basic", true, {},
     "basic", [](const TelemetrySample& s) -> ChannelValue { return s.degraded; }},
    {"timer.fault_reason", "Motivo de parada", "enum", "1", "step", "flight", "basic", true, kFaultReasonNames,
     "basic", [](const TelemetrySample& s) -> ChannelValue { return integerIndex(s.faultReason); }},
    {"governor.active", "Governor activo", "bool", "1", "step", "governor", "basic", true, {},
     "basic", [](const TelemetrySample& s) -> ChannelValue { return s.governorActive; }},
    {"governor.error_rpm", "Error de RPM", "int64", "rpm", "linear", "governor", "advanced", true, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.governorErrorRpm; }},
    {"governor.correction_dshot", "Corrección DShot", "float64", "dshot", "linear", "governor", "advanced", true, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.governorCorrectionDshot; }},
    {"governor.proportional", "Componente P", "float64", "dshot", "linear", "governor", "development", true, {},
     "development", [](const TelemetrySample& s) -> ChannelValue { return s.governorProportional; }},
    {"governor.integral", "Componente I", "float64", "dshot", "linear", "governor", "development", true, {},
     "development", [](const TelemetrySample& s) -> ChannelValue { return s.governorIntegral; }},
    {"governor.working_dshot", "Punto de trabajo", "int64", "dshot", "step", "governor", "advanced", true, {},
     "advanced", [](const TelemetrySample& s) -> ChannelValue { return s.governorWorkingDshot; }},
    {"governor.output_dshot", "Salida final del governor", "int64", "dshot", "step", "governor", "development", true, {},
     "development", [](const TelemetrySample& s) -> ChannelValue { return s.governorOutputDshot; }},
}};
// clang-format on

}  // namespace

// The reference points to static storage, so pointers and spans into it stay valid for the
// program's lifetime.
const std::array<ChannelDefinition, kChannelCount>& channelTable() {
  return kChannels;
}

// Compares ids exactly, with no change of case, across the whole table. The ids are distinct, so
// the first match is the only one. The pointer it returns points into the static table.
const ChannelDefinition* findChannel(std::string_view id) {
  for (const ChannelDefinition& channel : kChannels) {
    if (channel.id == id) {
      return &channel;
    }
  }
  return nullptr;
}

// Unknown ids are not rejected and get a default audience by prefix. For example, "timer.elapsed"
// gets basic and "motor.temperature" gets advanced.
std::string_view fallbackAudience(std::string_view channelId) {
  if (const ChannelDefinition* channel = findChannel(channelId)) {
    // The fallback audience can differ from the table's audience. For example,
    // motor.optical_filtered_rpm has audience basic but falls back to advanced.
    return channel->fallbackAudience;
  }
  return channelId.starts_with("timer.") ? "basic" : "advanced";
}

double telemetryQuality(const TelemetrySample& sample) {
  // Each counter is converted to double before the sum, so the addition happens in floating point.
  const double total = static_cast<double>(sample.telemetryValidFrames) +
                       static_cast<double>(sample.telemetryCrcErrors) + static_cast<double>(sample.telemetryNoResponse);
  // A zero total returns 0 rather than dividing 0 by 0. For example, 90 valid frames, 6 CRC errors
  // and 4 missing responses give 90 × 100 / 100 = 90.0.
  return total == 0.0 ? 0.0 : static_cast<double>(sample.telemetryValidFrames) * 100.0 / total;
}

}  // namespace vorq
