/*
 * Renders each kind of telemetry record as one compact JSON object string, with a leading "kind"
 * member and then the fields in a fixed order. packetJson dispatches a TelemetryPacket variant to
 * the matching per-record function. Each function chains ObjectWriter calls and ends with finish,
 * which closes the object and hands over the text.
 */
#include "cli/packet_json.h"

#include <string_view>

#include "container/json_text.h"

namespace vorq::cli {
namespace {

// Builds one compact object member by member, in the order the fields are added.
class ObjectWriter {
 public:
  // The object opens with "kind" already in it, so every later member can start with a comma
  // without tracking whether it is first. Example: ObjectWriter("optical").integer("rawRpm",
  // 1200).finish() gives {"kind":"optical","rawRpm":1200}.
  explicit ObjectWriter(std::string_view kind) {
    _text = "{\"kind\":";
    json::appendString(_text, kind);
  }

  ObjectWriter& integer(std::string_view key, std::int64_t value) {
    json::appendInteger(_member(key), value);
    return *this;
  }
  ObjectWriter& real(std::string_view key, double value) {
    json::appendReal(_member(key), value);
    return *this;
  }
  ObjectWriter& boolean(std::string_view key, bool value) {
    // Booleans are written as the bare literals true and false.
    _member(key) += value ? "true" : "false";
    return *this;
  }
  ObjectWriter& text(std::string_view key, std::string_view value) {
    json::appendString(_member(key), value);
    return *this;
  }
  ObjectWriter& optionalInteger(std::string_view key, const std::optional<std::int64_t>& value) {
    // An absent value is written as JSON null, keeping the key present in every object.
    if (value) {
      return integer(key, *value);
    }
    _member(key) += "null";
    return *this;
  }

  // Moves the text out, so it must be the last call made on the writer.
  std::string finish() { return std::move(_text) + "}"; }

 private:
  // Appends ,"key": and returns the buffer, so the caller's value lands directly after the colon;
  // duplicate keys are not checked.
  std::string& _member(std::string_view key) {
    _text.push_back(',');
    json::appendString(_text, key);
    _text.push_back(':');
    return _text;
  }

  // Holds the object text built so far; it stays unclosed until finish.
  std::string _text;
};

}  // namespace

std::string sampleJson(const TelemetrySample& sample) {
  // sequence is optional and becomes null when absent; the state and faultReason enumerations are
  // written as their value names.
  return ObjectWriter("sample")
      .integer("elapsed", sample.elapsed.count())
      .optionalInteger("sequence", sample.sequence)
      .integer("targetRpm", sample.targetRpm)
      .integer("measuredRpm", sample.measuredRpm)
      .integer("commandDshot", sample.commandDshot)
      .integer("telemetryValidFrames", sample.telemetryValidFrames)
      .integer("telemetryCrcErrors", sample.telemetryCrcErrors)
      .integer("telemetryNoResponse", sample.telemetryNoResponse)
      .text("state", valueName(sample.state))
      .boolean("degraded", sample.degraded)
      .boolean("governorActive", sample.governorActive)
      .integer("governorErrorRpm", sample.governorErrorRpm)
      .real("governorCorrectionDshot", sample.governorCorrectionDshot)
      .integer("governorWorkingDshot", sample.governorWorkingDshot)
      .real("governorProportional", sample.governorProportional)
      .real("governorIntegral", sample.governorIntegral)
      .integer("governorOutputDshot", sample.governorOutputDshot)
      .text("faultReason", valueName(sample.faultReason))
      .integer("opticalRawRpm", sample.opticalRawRpm)
      .integer("opticalFilteredRpm", sample.opticalFilteredRpm)
      .boolean("opticalValid", sample.opticalValid)
      .integer("opticalPulses", sample.opticalPulses)
      .integer("opticalRejectedRearm", sample.opticalRejectedRearm)
      .integer("opticalRejectedPeriod", sample.opticalRejectedPeriod)
      .finish();
}

std::string identityJson(const DeviceIdentity& identity) {
  // isV4 is computed by the identity's method, not read from a stored field.
  return ObjectWriter("identity")
      .integer("hardwareId", identity.hardwareId)
      .integer("modelCode", identity.modelCode)
      .text("advertisedName", identity.advertisedName)
      .text("firmwareVersion", identity.firmwareVersion)
      .integer("telemetryProtocolVersion", identity.telemetryProtocolVersion)
      .boolean("isV4", identity.isV4())
      .finish();
}

std::string configurationJson(const FlightConfiguration& configuration) {
  return ObjectWriter("configuration")
      .integer("flightDelayS", configuration.flightDelayS)
      .integer("flightDurationS", configuration.flightDurationS)
      .integer("motorTargetRpm", configuration.motorTargetRpm)
      .integer("motorKvRpmPerV", configuration.motorKvRpmPerV)
      .integer("motorPoles", configuration.motorPoles)
      .integer("batteryCells", configuration.batteryCells)
      .text("rampProfile", valueName(configuration.rampProfile))
      .integer("escDshotLimit", configuration.escDshotLimit)
      .boolean("diagnosticsLabMode", configuration.diagnosticsLabMode)
      .integer("diagnosticsLabFlags", configuration.diagnosticsLabFlags)
      .finish();
}

std::string governorJson(const GovernorTelemetry& governor) {
  return ObjectWriter("governor")
      .integer("elapsed", governor.elapsed.count())
      .boolean("active", governor.active)
      .integer("errorRpm", governor.errorRpm)
      .real("correctionDshot", governor.correctionDshot)
      .real("proportional", governor.proportional)
      .real("integral", governor.integral)
      .integer("workingDshot", governor.workingDshot)
      .integer("outputDshot", governor.outputDshot)
      .finish();
}

// The optical record carries no elapsed member, unlike sample and governor.
std::string opticalJson(const OpticalTelemetry& optical) {
  return ObjectWriter("optical")
      .integer("rawRpm", optical.rawRpm)
      .integer("filteredRpm", optical.filteredRpm)
      .integer("pulses", optical.pulses)
      .integer("rejectedRearm", optical.rejectedRearm)
      .integer("rejectedPeriod", optical.rejectedPeriod)
      .finish();
}

std::string packetJson(const TelemetryPacket& packet) {
  // There is one overload per packet alternative; std::visit calls the one for the alternative the
  // variant holds, and an alternative without an overload would not compile.
  struct Visitor {
    std::string operator()(const SamplePacket& p) const { return sampleJson(p.sample); }
    std::string operator()(const IdentityPacket& p) const { return identityJson(p.identity); }
    std::string operator()(const ConfigurationPacket& p) const { return configurationJson(p.configuration); }
    std::string operator()(const GovernorPacket& p) const { return governorJson(p.governor); }
    std::string operator()(const OpticalPacket& p) const { return opticalJson(p.optical); }
  };
  return std::visit(Visitor{}, packet);
}

}  // namespace vorq::cli
