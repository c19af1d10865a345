/*
 * Rebuilds live-style records from a decoded session. replayRecording looks up each wanted channel
 * index once, then walks the sample table row by row. It reads the cells through RowReader, which
 * turns a missing channel, an absent cell or a non-finite number into zero, false or the first
 * enumeration value. Device identity and flight configuration come from the session's JSON objects
 * through small member readers that likewise fall back to zero or empty text.
 */
#include "container/replay_recording.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "telemetry/fault_reason.h"
#include "telemetry/ramp_profile.h"
#include "telemetry/timer_state.h"

namespace vorq {
namespace {

// Missing and non-finite values give 0. The limit sits just below 2^63, about 9.22e18, so llround
// cannot overflow; it rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
std::int64_t wholeNumber(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) {
    return 0;
  }
  // Integer channels hold integers; a real written by another tool is rounded, and one beyond
  // the range of a 64-bit integer counts as absent.
  constexpr double kLimit = 9.2e18;
  return std::abs(*value) < kLimit ? std::llround(*value) : 0;
}

class RowReader {
 public:
  RowReader(const VorqSampleTable& table, std::size_t row) : _table(table), _row(row) {}

  // A negative channel index stands for a channel the session lacks, and it reads as 0 without
  // touching the table.
  [[nodiscard]] std::int64_t integer(int channel) const {
    return channel < 0 ? 0 : wholeNumber(_table.numberAt(_row, static_cast<std::size_t>(channel)));
  }
  [[nodiscard]] double real(int channel) const {
    const std::optional<double> value =
        channel < 0 ? std::nullopt : _table.numberAt(_row, static_cast<std::size_t>(channel));
    return value && std::isfinite(*value) ? *value : 0.0;
  }
  // A negative channel, or an empty result from booleanAt, reads as false.
  [[nodiscard]] bool boolean(int channel) const {
    return channel >= 0 && _table.booleanAt(_row, static_cast<std::size_t>(channel)).value_or(false);
  }
  template <typename Enumeration, std::size_t N>
  [[nodiscard]] Enumeration enumeration(int channel, const std::array<Enumeration, N>& values) const {
    const std::int64_t index = integer(channel);
    return index >= 0 && static_cast<std::size_t>(index) < N ? values[static_cast<std::size_t>(index)] : values[0];
  }

 private:
  const VorqSampleTable& _table;
  std::size_t _row;
};

// A missing member, or one that is text, boolean or null, gives 0; a real is rounded by
// wholeNumber.
std::int64_t integerMember(const JsonObject& object, std::string_view key) {
  const JsonValue* value = findMember(object, key);
  return value != nullptr && value->isNumber() ? wholeNumber(value->number()) : 0;
}

std::string textMember(const JsonObject& object, std::string_view key) {
  const JsonValue* value = findMember(object, key);
  return value != nullptr && value->isText() ? value->text() : std::string();
}

// The writer stores the hardware id as upper-case hexadecimal text.
std::int64_t hardwareIdOf(const JsonObject& device) {
  // A number is accepted as well as the hexadecimal text.
  const JsonValue* value = findMember(device, "hardwareId");
  if (value == nullptr) {
    return 0;
  }
  if (value->isNumber()) {
    return wholeNumber(value->number());
  }
  if (!value->isText()) {
    return 0;
  }
  const std::string& text = value->text();
  std::int64_t id = 0;
  // from_chars must consume the whole text: "1A2B" gives 6699, while "0x1A" stops after the 0.
  // That, an empty text and an out-of-range one all give 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, 16);
  return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

std::optional<DeviceIdentity> identityOf(const JsonObject& device) {
  // Without a known identity the writer leaves every member but the family and model null.
  const JsonValue* name = findMember(device, "advertisedName");
  // The advertised name alone decides whether an identity exists; the other members fall back to 0
  // or empty text when they are null or missing.
  if (name == nullptr || !name->isText()) {
    return std::nullopt;
  }
  return DeviceIdentity{
      .hardwareId = hardwareIdOf(device),
      .modelCode = integerMember(device, "modelCode"),
      .advertisedName = name->text(),
      .firmwareVersion = textMember(device, "firmwareVersion"),
      .telemetryProtocolVersion = integerMember(device, "telemetryProtocolVersion"),
  };
}

RampProfile rampProfileNamed(std::string_view name) {
  // Matching on valueName is exact; an unknown or missing name, which textMember turns into empty
  // text, falls back to the normal profile.
  for (const RampProfile profile : kRampProfiles) {
    if (valueName(profile) == name) {
      return profile;
    }
  }
  return RampProfile::normal;
}

std::optional<FlightConfiguration> configurationOf(const JsonObject& configuration) {
  // Only an empty object counts as no configuration; an object with unrelated members still yields
  // one with zero fields, the normal ramp profile and lab mode off.
  if (configuration.empty()) {
    return std::nullopt;
  }
  // Lab mode is on only for a boolean true; a 1 or the text "true" leaves it off.
  const JsonValue* labMode = findMember(configuration, "diagnostics.lab_mode");
  return FlightConfiguration{
      .flightDelayS = integerMember(configuration, "flight.delay_s"),
      .flightDurationS = integerMember(configuration, "flight.duration_s"),
      .motorTargetRpm = integerMember(configuration, "motor.target_rpm"),
      .motorKvRpmPerV = integerMember(configuration, "motor.kv_rpm_per_v"),
      .motorPoles = integerMember(configuration, "motor.poles"),
      .batteryCells = integerMember(configuration, "battery.cells"),
      .rampProfile = rampProfileNamed(textMember(configuration, "motor.ramp_profile")),
      .escDshotLimit = integerMember(configuration, "esc.dshot_limit"),
      .diagnosticsLabMode = labMode != nullptr && labMode->isBoolean() && labMode->boolean(),
      .diagnosticsLabFlags = integerMember(configuration, "diagnostics.lab_flags"),
  };
}

}  // namespace

ReplayRecording replayRecording(const VorqTelemetrySession& session) {
  // Looked up once per session, not per row.
  const auto at = [&session](std::string_view id) { return session.channelIndex(id); };
  // RowReader treats any negative index here as a channel the session lacks.
  const int targetRpm = at("motor.target_rpm");
  const int measuredRpm = at("motor.measured_rpm");
  const int opticalRawRpm = at("motor.optical_raw_rpm");
  const int opticalFilteredRpm = at("motor.optical_filtered_rpm");
  const int opticalValid = at("motor.optical_valid");
  const int opticalPulses = at("motor.optical_pulses");
  const int opticalRejectedRearm = at("motor.optical_rejected_rearm");
  const int opticalRejectedPeriod = at("motor.optical_rejected_period");
  const int commandDshot = at("esc.command_dshot");
  const int validFrames = at("esc.telemetry_valid_frames");
  const int crcErrors = at("esc.telemetry_crc_errors");
  const int noResponse = at("esc.telemetry_no_response");
  const int state = at("timer.state");
  const int degraded = at("timer.degraded");
  const int faultReason = at("timer.fault_reason");
  const int governorActive = at("governor.active");
  const int errorRpm = at("governor.error_rpm");
  const int correction = at("governor.correction_dshot");
  const int proportional = at("governor.proportional");
  const int integral = at("governor.integral");
  const int working = at("governor.working_dshot");
  const int output = at("governor.output_dshot");

  ReplayRecording recording{
      .identity = identityOf(session.device),
      .configuration = configurationOf(session.configuration),
      .samples = {},
  };
  const VorqSampleTable& table = session.samples;
  // One sample per table row, so the reserve avoids regrowth; file order is kept, so elapsed stays
  // non-decreasing, as the reader checked.
  recording.samples.reserve(table.size());
  for (std::size_t row = 0; row < table.size(); ++row) {
    const RowReader values(table, row);
    recording.samples.push_back(TelemetrySample{
        .elapsed = table.elapsed(row),
        .sequence = table.sequence(row),
        .targetRpm = values.integer(targetRpm),
        .measuredRpm = values.integer(measuredRpm),
        .commandDshot = values.integer(commandDshot),
        .telemetryValidFrames = values.integer(validFrames),
        .telemetryCrcErrors = values.integer(crcErrors),
        .telemetryNoResponse = values.integer(noResponse),
        .state = values.enumeration(state, kTimerStates),
        .degraded = values.boolean(degraded),
        .governorActive = values.boolean(governorActive),
        .governorErrorRpm = values.integer(errorRpm),
        .governorCorrectionDshot = values.real(correction),
        .governorWorkingDshot = values.integer(working),
        .governorProportional = values.real(proportional),
        .governorIntegral = values.real(integral),
        .governorOutputDshot = values.integer(output),
        .faultReason = values.enumeration(faultReason, kFaultReasons),
        .opticalRawRpm = values.integer(opticalRawRpm),
        .opticalFilteredRpm = values.integer(opticalFilteredRpm),
        .opticalValid = values.boolean(opticalValid),
        .opticalPulses = values.integer(opticalPulses),
        .opticalRejectedRearm = values.integer(opticalRejectedRearm),
        .opticalRejectedPeriod = values.integer(opticalRejectedPeriod),
    });
  }
  return recording;
}

// A field-for-field copy of the governor part of the sample, stamped with the sample's elapsed
// time.
GovernorTelemetry governorReportOf(const TelemetrySample& sample) {
  return {
      .elapsed = sample.elapsed,
      .active = sample.governorActive,
      .errorRpm = sample.governorErrorRpm,
      .correctionDshot = sample.governorCorrectionDshot,
      .proportional = sample.governorProportional,
      .integral = sample.governorIntegral,
      .workingDshot = sample.governorWorkingDshot,
      .outputDshot = sample.governorOutputDshot,
  };
}

}  // namespace vorq
