#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "container/json_value.h"
#include "container/vorq_telemetry_file.h"

namespace vorq {

struct RowCell;
enum class ChannelValueType : std::uint8_t;

// A file that breaks the format: what() is the Spanish sentence shown to the user after
// "Archivo Vorq no válido: ".
class VorqFormatError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The three failures that come from the facilities below the format rather than from its
// rules; the open action reports them as a file that could not be opened.

// An entry whose compressed data cannot be expanded (damaged data, CRC-32 mismatch, an
// unsupported method or encryption).
class VorqDecompressionError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Sample rows that are not valid UTF-8.
class VorqTextEncodingError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A channel member of the wrong JSON type where the format names no message for it.
class VorqTypeError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Turns the bytes of a .vorq file into its decoded records, trusting nothing in them. Every
// check runs in a fixed order and the first failure ends decoding; no partial file is
// returned.
class VorqTelemetryReader {
 public:
  // Throws VorqFormatError, or one of the three errors above.
  static VorqTelemetryFile decode(std::span<const std::uint8_t> bytes, const std::string& fileName);

 private:
  // The entry map and the parsers of one decode call.
  struct Decoding;

  static std::vector<VorqTelemetrySession> _readSessions(Decoding& decoding, const JsonValue& manifest);
  static void _validatePath(std::string_view path);
  static JsonValue _jsonObject(Decoding& decoding, const std::string& name);
  static const JsonValue& _map(const JsonValue* value, std::string_view name);
  static const std::string& _requiredString(const JsonValue& object, std::string_view key);
  static std::optional<UtcTime> _dateOrNull(const JsonValue* value);
  static void _validateChecksums(Decoding& decoding, const JsonValue& checksums);
  static VorqTelemetrySession _readSession(Decoding& decoding, const JsonValue& sessionEntry, const std::string& id,
                                           const std::string& path);
  static std::vector<VorqTelemetryChannel> _readChannels(const JsonValue& channels, const std::string& id);
  static void _readSamples(Decoding& decoding, const std::string& entryName, const std::string& id,
                           const std::vector<VorqTelemetryChannel>& channels, VorqSampleTable& samples);
  static void _validateValue(const RowCell& value, ChannelValueType type, const VorqTelemetryChannel& channel,
                             const std::string& id);
  static std::string _fallbackAudience(std::string_view channelId);
};

}  // namespace vorq
