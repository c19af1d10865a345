/*
 * Builds a .vorq archive in memory from one recorded session: a manifest, the session's metadata,
 * its channel table, its sample rows and a checksum document, added to the ZIP in that order.
 * encode assembles the JSON documents and the row text, and checks the sizes against export_limits
 * before and after the checksum document. It hashes the four entries on a second thread while the
 * same entries are compressed. The helpers each build one piece and share no state, so the only
 * order that matters is that the checksum entry is added once its digests are ready.
 */
#include "container/vorq_telemetry_exporter.h"

#include <openssl/rand.h>

#include <array>
#include <cstdio>
#include <future>
#include <stdexcept>
#include <variant>

#include "container/channel_table.h"
#include "container/export_limits.h"
#include "container/iso8601.h"
#include "container/json_text.h"
#include "container/json_writer.h"
#include "container/sha256.h"
#include "container/vorq_format.h"
#include "container/zip_writer.h"

namespace vorq {
namespace {

// Every file holds exactly one session under this id. kSessionPath must stay its folder, since
// entry names are built from it and the reader requires session paths to start with "sessions/"
// and end in '/'.
constexpr std::string_view kSessionId = "session-0001";
constexpr std::string_view kSessionPath = "sessions/session-0001/";
constexpr std::string_view kApplicationName = "Vorq Telemetry";
constexpr std::string_view kApplicationVersion = VORQ_VERSION_TEXT;
// The short name of the toolkit the station is built on.
constexpr std::string_view kPlatform = "qt";
constexpr double kNominalSampleRateHz = 10.0;
// A realistic row is about 135 bytes; reserving once avoids copying a large text while it grows.
constexpr std::size_t kExpectedRowBytes = 160;

// Views the text's characters as bytes without copying, so the view is valid only while the text
// lives.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// An absent value becomes JSON null rather than being left out, so the key is always present.
JsonValue optionalInteger(const std::optional<std::int64_t>& value) {
  return value ? JsonValue(*value) : JsonValue();
}

// Formats the id as uppercase hex padded to at least six digits; for example, 0x1A2B gives
// "001A2B". A negative id is reinterpreted as unsigned first and prints as 16 digits, which the
// 24-char buffer holds with its terminator.
std::string hardwareIdText(std::int64_t hardwareId) {
  std::array<char, 24> buffer{};
  const int length = std::snprintf(buffer.data(), buffer.size(), "%06llX",
                                   static_cast<unsigned long long>(static_cast<std::uint64_t>(hardwareId)));
  return {buffer.data(), static_cast<std::size_t>(length)};
}

// Appends one value of a row and its separating comma.
struct RowValueWriter {
  std::string& out;

  void operator()(std::int64_t value) const {
    json::appendInteger(out, value);
    out.push_back(',');
  }
  void operator()(double value) const {
    json::appendReal(out, value);
    out.push_back(',');
  }
  // Booleans are written as JSON literals, followed by the comma like every other value.
  void operator()(bool value) const { out += value ? "true," : "false,"; }
};

// The row layout: elapsed, sequence, then the channel values in channel-table order.
void appendRow(std::string& out, const TelemetrySample& sample) {
  // Every value, the elapsed time included, ends with a comma, so after the loop the last
  // character is always a comma and is overwritten by the closing bracket. Example: elapsed 100,
  // no sequence and channels 1 and 2.5 give "[100,null,1,2.5]" and a newline.
  const RowValueWriter write{out};
  out.push_back('[');
  write(static_cast<std::int64_t>(sample.elapsed.count()));
  // An absent sequence is written as null so that the channel columns keep their positions.
  if (sample.sequence) {
    write(*sample.sequence);
  } else {
    out += "null,";
  }
  for (const ChannelDefinition& channel : channelTable()) {
    // Each channel yields a variant, and visit picks the matching writer overload.
    std::visit(write, channel.value(sample));
  }
  out.back() = ']';
  out.push_back('\n');
}

// Lists the channels in channelTable() order, the same order as the row columns, so values can be
// matched to channels by position.
JsonValue channelTableObject() {
  JsonArray channels;
  for (const ChannelDefinition& channel : channelTable()) {
    JsonValue object{JsonObject{}};
    object.add("id", channel.id)
        .add("label", channel.label)
        .add("valueType", channel.valueType)
        .add("unit", channel.unit)
        .add("interpolation", channel.interpolation)
        .add("category", channel.category)
        .add("audience", channel.audience)
        .add("defaultVisible", channel.defaultVisible);
    // enumValues is written only for channels that name their values, and each index becomes a
    // text key because JSON object keys are text.
    if (!channel.enumValues.empty()) {
      JsonValue names{JsonObject{}};
      for (const auto& [index, name] : channel.enumValues) {
        names.add(std::string(index), name);
      }
      object.add("enumValues", std::move(names));
    }
    channels.push_back(std::move(object));
  }
  JsonValue table{JsonObject{}};
  table.add("schemaVersion", "1.0").add("channels", std::move(channels));
  return table;
}

}  // namespace

std::vector<std::uint8_t> VorqTelemetryExporter::encode(const std::optional<FlightConfiguration>& configuration,
                                                        const std::optional<DeviceIdentity>& identity,
                                                        std::span<const TelemetrySample> samples,
                                                        const std::optional<std::string>& port,
                                                        const std::string& sourceType, UtcTime startedAtUtc) {
  // front() and back() are used below, so at least one sample is required.
  if (samples.empty()) {
    throw std::invalid_argument("samples: No puede estar vacío");
  }
  // A file the reader would refuse could never be opened again: refuse it here instead.
  export_limits::checkSampleCount(samples.size());

  // This one instant supplies both the manifest's creation time, floored to whole microseconds,
  // and the DOS timestamp of the ZIP entries.
  const auto now = std::chrono::system_clock::now();
  const UtcTime createdAtUtc = std::chrono::floor<std::chrono::microseconds>(now);
  // The duration is the last sample's elapsed time, counted from startedAtUtc.
  const std::int64_t durationUs = samples.back().elapsed.count();
  const UtcTime endedAtUtc = startedAtUtc + std::chrono::microseconds(durationUs);
  // The rate counts intervals rather than samples: 11 samples with the last at 1,000,000 µs give
  // 10 × 1e6 / 1e6 = 10 Hz. A zero duration, such as a single sample, gives 0 instead of a
  // division by zero.
  const double actualSampleRateHz =
      durationUs == 0 ? 0.0 : static_cast<double>(samples.size() - 1) * 1'000'000.0 / static_cast<double>(durationUs);

  JsonValue source{JsonObject{}};
  // Only "serial" gets a different transport name, "usb-cdc"; any other source type is repeated as
  // its own transport.
  source.add("type", sourceType).add("transport", sourceType == "serial" ? std::string("usb-cdc") : sourceType);
  if (port) {
    source.add("port", *port);
  }
  source.add("nominalSampleRateHz", kNominalSampleRateHz).add("actualSampleRateHz", actualSampleRateHz);

  JsonValue device{JsonObject{}};
  device.add("family", "Vorq_KYR").add("model", _modelName(identity));
  if (identity) {
    device.add("modelCode", identity->modelCode)
        .add("hardwareId", hardwareIdText(identity->hardwareId))
        .add("advertisedName", identity->advertisedName)
        .add("firmwareVersion", identity->firmwareVersion)
        .add("telemetryProtocolVersion", identity->telemetryProtocolVersion);
  } else {
    // Without an identity the same keys are still written, as null, so the device object has one
    // shape either way.
    for (const char* key :
         {"modelCode", "hardwareId", "advertisedName", "firmwareVersion", "telemetryProtocolVersion"}) {
      device.add(key, nullptr);
    }
  }

  JsonValue capture{JsonObject{}};
  capture.add("complete", true)
      .add("firstSequence", optionalInteger(samples.front().sequence))
      .add("lastSequence", optionalInteger(samples.back().sequence))
      .add("receivedSamples", samples.size())
      .add("missingTransportFrames", _missingFrames(samples));

  JsonValue metadata{JsonObject{}};
  metadata.add("sessionId", kSessionId)
      .add("startedAtUtc", formatIso8601Utc(startedAtUtc))
      .add("timeSource", "viewer_system_clock")
      .add("endedAtUtc", formatIso8601Utc(endedAtUtc))
      .add("durationUs", durationUs)
      .add("source", std::move(source))
      .add("device", std::move(device))
      .add("configuration", _configuration(configuration))
      .add("capture", std::move(capture));

  const JsonValue channels = channelTableObject();
  std::string samplesText = _encodeSamples(samples);

  JsonValue createdBy{JsonObject{}};
  createdBy.add("application", kApplicationName).add("version", kApplicationVersion).add("platform", kPlatform);
  JsonValue session{JsonObject{}};
  session.add("id", kSessionId)
      .add("path", kSessionPath)
      .add("startedAtUtc", formatIso8601Utc(startedAtUtc))
      .add("durationUs", durationUs)
      .add("sampleCount", samples.size());
  JsonValue manifest{JsonObject{}};
  manifest.add("format", format::kFormatName)
      .add("formatVersion", format::kFormatVersion)
      .add("fileId", _uuidV4())
      .add("createdAtUtc", formatIso8601Utc(createdAtUtc))
      .add("createdBy", std::move(createdBy))
      .add("sessions", JsonArray{std::move(session)});

  const std::string sessionPath(kSessionPath);
  // The manifest must come first, because the reader rejects a file whose first entry is anything
  // else. This array's order is also the order of the digests and of the names listed in the
  // checksum document.
  const std::array<std::pair<std::string, std::string>, 4> entries{{
      {std::string(format::kManifestEntry), _jsonBytes(manifest)},
      {sessionPath + std::string(format::kMetadataFile), _jsonBytes(metadata)},
      {sessionPath + std::string(format::kChannelsFile), _jsonBytes(channels)},
      {sessionPath + std::string(format::kSamplesFile), std::move(samplesText)},
  }};

  std::size_t expandedBytes = 0;
  for (const auto& entry : entries) {
    expandedBytes += entry.second.size();
  }
  // Checked before hashing and compressing, so an oversized session fails before the expensive
  // work starts.
  export_limits::checkExpandedBytes(expandedBytes);

  // Hashing runs beside compression: the two are the bulk of the work and share nothing.
  std::future<std::array<std::string, 4>> digests = std::async(std::launch::async, [&entries] {
    // The task reads entries by reference. Nothing changes entries until get() returns, and if
    // compression throws first, the destructor of this std::async future waits for the task, so
    // the reference stays valid.
    std::array<std::string, 4> result;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      result[i] = sha256Hex(bytesOf(entries[i].second));
    }
    return result;
  });

  ZipWriter zip(dosDateTime(now));
  for (const auto& [name, content] : entries) {
    zip.add(name, bytesOf(content));
  }

  // Waits for the hashing to finish and rethrows any exception thrown by the task.
  const std::array<std::string, 4> entryDigests = digests.get();
  JsonValue files{JsonObject{}};
  // Names and digests are paired by position, and the checksum document does not list itself.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    files.add(entries[i].first, entryDigests[i]);
  }
  JsonValue checksums{JsonObject{}};
  checksums.add("algorithm", "sha256").add("files", std::move(files));
  const std::string checksumsText = _jsonBytes(checksums);
  // Checked again with the checksum document included, since its size is known only now.
  export_limits::checkExpandedBytes(expandedBytes + checksumsText.size());
  zip.add(format::kChecksumsEntry, bytesOf(checksumsText));

  std::vector<std::uint8_t> archive = zip.finish();
  // The compressed size is known only after finish(), so this limit is checked last.
  export_limits::checkFileBytes(archive.size());
  return archive;
}

std::string VorqTelemetryExporter::_jsonBytes(const JsonValue& object) {
  return jsonDocument(object);
}

// Draws 16 bytes from OpenSSL's secure generator and throws if it fails, rather than producing an
// id from weaker randomness.
std::string VorqTelemetryExporter::_uuidV4() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("No se pudo obtener un número aleatorio seguro");
  }
  // Sets the upper nibble of byte 6 to 4 (the version) and the top two bits of byte 8 to binary 10
  // (the variant).
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping: 32 hex digits and 4
    // hyphens make the 36 characters reserved.
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      text.push_back('-');
    }
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0F]);
  }
  return text;
}

std::string VorqTelemetryExporter::_encodeSamples(std::span<const TelemetrySample> samples) {
  std::string text;
  // One reservation sized at kExpectedRowBytes per row; longer rows only cause the string to grow
  // again.
  text.reserve(samples.size() * kExpectedRowBytes);
  for (const TelemetrySample& sample : samples) {
    appendRow(text, sample);
  }
  return text;
}

JsonValue VorqTelemetryExporter::_configuration(const std::optional<FlightConfiguration>& configuration) {
  JsonValue object{JsonObject{}};
  // An absent configuration is written as an empty object, not null.
  if (!configuration) {
    return object;
  }
  // Keys are dotted setting names, and the ramp profile is written as its name from valueName.
  object.add("flight.delay_s", configuration->flightDelayS)
      .add("flight.duration_s", configuration->flightDurationS)
      .add("motor.target_rpm", configuration->motorTargetRpm)
      .add("motor.kv_rpm_per_v", configuration->motorKvRpmPerV)
      .add("motor.poles", configuration->motorPoles)
      .add("battery.cells", configuration->batteryCells)
      .add("motor.ramp_profile", valueName(configuration->rampProfile))
      .add("esc.dshot_limit", configuration->escDshotLimit)
      .add("diagnostics.lab_mode", configuration->diagnosticsLabMode)
      .add("diagnostics.lab_flags", configuration->diagnosticsLabFlags);
  return object;
}

std::string VorqTelemetryExporter::_modelName(const std::optional<DeviceIdentity>& identity) {
  if (!identity) {
    return "unknown";
  }
  // Takes the text after the prefix up to the next '_'. For example, "Vorq_KYR_M2_A1" gives "M2",
  // and a name with no further '_' gives its whole rest.
  constexpr std::string_view kPrefix = "Vorq_KYR_";
  const std::string_view name = identity->advertisedName;
  if (name.starts_with(kPrefix)) {
    const std::string_view rest = name.substr(kPrefix.size());
    const std::string_view model = rest.substr(0, rest.find('_'));
    if (!model.empty()) {
      return std::string(model);
    }
  }
  // Used when the prefix is missing or nothing follows it before the next '_'; for example, model
  // code 7 gives "model-7".
  return "model-" + std::to_string(identity->modelCode);
}

std::int64_t VorqTelemetryExporter::_missingFrames(std::span<const TelemetrySample> samples) {
  std::int64_t missing = 0;
  std::optional<std::int64_t> previous;
  for (const TelemetrySample& sample : samples) {
    // A gap counts only between two samples that both have sequences: 5, 6, 9 adds 9 − 6 − 1 = 2.
    // Repeated or decreasing sequences add nothing.
    if (sample.sequence && previous && *sample.sequence > *previous + 1) {
      missing += *sample.sequence - *previous - 1;
    }
    // An absent sequence clears previous, so a gap spanning a sample without a sequence is not
    // counted.
    previous = sample.sequence;
  }
  return missing;
}

}  // namespace vorq
