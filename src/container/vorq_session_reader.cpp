// The per-session half of the reader: metadata, channel table and sample rows.
#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "container/vorq_format.h"
#include "container/vorq_reader_decoding.h"
#include "container/vorq_telemetry_reader.h"

namespace vorq {
namespace {

// Every format violation in this file goes through here as a VorqFormatError, which openVorqFile
// reports as an invalid file.
[[noreturn]] void fail(const std::string& message) {
  throw VorqFormatError(message);
}

// White space in the Unicode sense (a line of only such characters is skipped). The text is
// already known to be valid UTF-8.
bool isBlank(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size()) {
    const auto byte = static_cast<unsigned char>(line[at]);
    if (byte == ' ' || byte == '\t' || byte == '\v' || byte == '\f') {
      ++at;
      continue;
    }
    // Any other ASCII byte, such as a printable character, ends the scan because the line holds
    // data.
    if (byte < 0x80) {
      return false;
    }
    // The sequence length comes from the lead byte, and the mask keeps that byte's payload bits.
    // For U+00A0 (bytes C2 A0), 0xC2 & 0x1F gives 2, then (2 << 6) | (0xA0 & 0x3F) gives 0xA0.
    const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    char32_t code = byte & (0x7F >> length);
    // The bound keeps the decode inside the line even if a sequence were cut short at its end.
    for (int i = 1; i < length && at + static_cast<std::size_t>(i) < line.size(); ++i) {
      code = (code << 6) | (static_cast<unsigned char>(line[at + static_cast<std::size_t>(i)]) & 0x3F);
    }
    const bool space = code == 0x85 || code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) ||
                       code == 0x2028 || code == 0x2029 || code == 0x202F || code == 0x205F || code == 0x3000 ||
                       code == 0xFEFF;
    if (!space) {
      return false;
    }
    at += static_cast<std::size_t>(length);
  }
  return true;
}

// The first `wanted` byte in [from, end), or end. Used with a remembered result, so that each
// byte of the text is searched at most once per kind of line end.
const char* findByte(const char* from, const char* end, char wanted) {
  const void* found = std::memchr(from, wanted, static_cast<std::size_t>(end - from));
  return found == nullptr ? end : static_cast<const char*>(found);
}

// Splits at line feed, carriage return, or both together, calling `visit` for every line.
// Linear in the text whichever line end it uses: the next feed and the next return are
// remembered until a line passes them.
template <typename Visit>
void forEachLine(std::string_view text, Visit&& visit) {
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  // Each search runs once here and again only after the start of a line has moved past its result.
  const char* feed = findByte(at, end, '\n');
  const char* ret = findByte(at, end, '\r');
  while (at < end) {
    if (feed < at) {
      feed = findByte(at, end, '\n');
    }
    if (ret < at) {
      ret = findByte(at, end, '\r');
    }
    // The nearer terminator wins. In a\r\nb the return at offset 1 ends "a", the following feed is
    // skipped, and "b" ends at the end of the text.
    const char* lineEnd = std::min(feed, ret);
    visit(std::string_view(at, static_cast<std::size_t>(lineEnd - at)));
    // A line that reaches the end is the last one: a text ending in a terminator yields no
    // trailing empty line, and an empty text yields none at all.
    if (lineEnd == end) {
      break;
    }
    at = lineEnd + 1;
    if (*lineEnd == '\r' && at < end && *at == '\n') {
      ++at;
    }
  }
}

// Rows expected, from the line feeds (or the returns of a table that ends its lines with
// returns alone), capped so that a file cannot make the table reserve more than its own text
// could fill: every value takes at least two characters.
std::size_t expectedRows(std::string_view text, std::size_t channelCount) {
  auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  // A text with at most one feed may end its lines with returns alone, so the returns are counted
  // instead.
  if (lines <= 1) {
    lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
  }
  if (lines == 0) {
    lines = 1;
  }
  lines = std::min(lines, format::kMaxSessionSamples);
  // For example, 1000 bytes with three channels (five values per row) allow at most 1000 / 10 + 1
  // = 101 rows.
  return std::min(lines, text.size() / (2 * (channelCount + 2)) + 1);
}

// Writes an accepted cell into its slot of the table.
void store(const RowCell& cell, VorqSampleTable& samples, std::uint64_t& payload, VorqValue::Kind& kind) {
  // The payload slot holds the raw bits for each kind: the integer's two's-complement value, the
  // double's bit pattern, 0 or 1, or what storeText returns for text. Null and any other kind mark
  // the slot absent.
  switch (cell.kind) {
    case RowCell::Kind::integer:
      payload = static_cast<std::uint64_t>(cell.integer);
      kind = VorqValue::Kind::integer;
      return;
    case RowCell::Kind::real:
      payload = std::bit_cast<std::uint64_t>(cell.real);
      kind = VorqValue::Kind::real;
      return;
    case RowCell::Kind::boolean:
      payload = cell.boolean ? 1 : 0;
      kind = VorqValue::Kind::boolean;
      return;
    case RowCell::Kind::text:
      payload = samples.storeText(cell.text);
      kind = VorqValue::Kind::text;
      return;
    default:
      payload = 0;
      kind = VorqValue::Kind::absent;
      return;
  }
}

// The value of a member known to be present.
JsonValue& memberNamed(JsonValue& object, std::string_view key) {
  for (JsonMember& member : object.object()) {
    if (member.key == key) {
      return member.value;
    }
  }
  throw std::logic_error("no member " + std::string(key));
}

// Maps the file's valueType names to the internal types. nullopt marks an unsupported name, which
// _readChannels rejects, so later lookups may dereference the result.
std::optional<ChannelValueType> valueTypeNamed(std::string_view name) {
  using ValueType = ChannelValueType;
  if (name == "int64") return ValueType::int64;
  if (name == "float64") return ValueType::float64;
  if (name == "bool") return ValueType::boolean;
  if (name == "string") return ValueType::text;
  if (name == "enum") return ValueType::enumeration;
  return std::nullopt;
}

}  // namespace

VorqTelemetrySession VorqTelemetryReader::_readSession(Decoding& decoding, const JsonValue& sessionEntry,
                                                       const std::string& id, const std::string& path) {
  // The metadata must name this very session, so an entry carrying another id is refused.
  JsonValue metadata = _jsonObject(decoding, path + std::string(format::kMetadataFile));
  const JsonValue* sessionId = metadata.find("sessionId");
  if (sessionId == nullptr || !sessionId->isText() || sessionId->text() != id) {
    fail("La identidad interna de " + id + " no coincide");
  }

  const JsonValue channelTable = _jsonObject(decoding, path + std::string(format::kChannelsFile));
  const JsonValue* channelList = channelTable.find("channels");
  if (channelList == nullptr || !channelList->isArray() || channelList->array().empty()) {
    fail("La sesión " + id + " no declara canales");
  }
  std::vector<VorqTelemetryChannel> channels = _readChannels(*channelList, id);

  const std::string samplesName = path + std::string(format::kSamplesFile);
  VorqSampleTable samples(channels.size());
  _readSamples(decoding, samplesName, id, channels, samples);

  const JsonValue* sampleCount = sessionEntry.find("sampleCount");
  // The declared count is checked only when it is an integer: a missing or differently typed count
  // is ignored, and a negative one always fails.
  if (sampleCount != nullptr && sampleCount->isInteger() &&
      (sampleCount->integer() < 0 || static_cast<std::size_t>(sampleCount->integer()) != samples.size())) {
    fail("El recuento de muestras de " + id + " no coincide");
  }
  const JsonValue* durationUs = sessionEntry.find("durationUs");
  // samples.back() needs a non-empty table, which _readSamples guarantees by refusing an empty
  // session; the duration must cover the last sample's elapsed time.
  if (durationUs == nullptr || !durationUs->isInteger() || durationUs->integer() < samples.back().elapsed.count()) {
    fail("La duración de " + id + " no es coherente");
  }
  const std::optional<UtcTime> startedAtUtc = _dateOrNull(metadata.find("startedAtUtc"));
  _map(metadata.find("device"), "device");
  _map(metadata.find("configuration"), "configuration");
  _map(metadata.find("capture"), "capture");
  // Moved, not copied: a configuration may be as large as the document budget allows.
  JsonObject configuration = std::move(memberNamed(metadata, "configuration").object());
  JsonObject device = std::move(memberNamed(metadata, "device").object());

  return VorqTelemetrySession{
      .id = id,
      .startedAtUtc = startedAtUtc,
      .duration = std::chrono::microseconds(durationUs->integer()),
      .configuration = std::move(configuration),
      .device = std::move(device),
      .channels = std::move(channels),
      .samples = std::move(samples),
  };
}

std::vector<VorqTelemetryChannel> VorqTelemetryReader::_readChannels(const JsonValue& channelList,
                                                                     const std::string& id) {
  std::vector<VorqTelemetryChannel> channels;
  std::unordered_set<std::string> seen;
  for (const JsonValue& entry : channelList.array()) {
    if (!entry.isObject()) {
      fail("Canal no válido en " + id);
    }
    VorqTelemetryChannel channel;
    channel.id = _requiredString(entry, "id");
    if (!seen.insert(channel.id).second) {
      fail("Canal duplicado: " + channel.id);
    }
    channel.valueType = _requiredString(entry, "valueType");
    if (!valueTypeNamed(channel.valueType)) {
      fail("Tipo de canal no compatible: " + channel.valueType);
    }
    channel.label = _requiredString(entry, "label");
    channel.unit = _requiredString(entry, "unit");
    _requiredString(entry, "interpolation");
    const JsonValue* audience = entry.find("audience");
    // A missing or null audience falls back by channel id; any other value is turned into text by
    // textForm, so 3 becomes "3".
    channel.audience = audience == nullptr || audience->isNull() ? _fallbackAudience(channel.id) : textForm(*audience);
    const JsonValue* defaultVisible = entry.find("defaultVisible");
    // defaultVisible may be absent, null or boolean; any other kind throws VorqTypeError rather
    // than going through fail.
    if (defaultVisible != nullptr && !defaultVisible->isNull() && !defaultVisible->isBoolean()) {
      throw VorqTypeError("El valor defaultVisible del canal " + channel.id + " no es booleano");
    }
    if (const JsonValue* enumValues = entry.find("enumValues"); enumValues != nullptr && enumValues->isObject()) {
      for (const JsonMember& member : enumValues->object()) {
        // Only an object of enum values is read; each value becomes text, and a repeated key keeps
        // the later value.
        channel.enumValues.insert_or_assign(member.key, textForm(member.value));
      }
    }
    channels.push_back(std::move(channel));
  }
  return channels;
}

void VorqTelemetryReader::_readSamples(Decoding& decoding, const std::string& entryName, const std::string& id,
                                       const std::vector<VorqTelemetryChannel>& channels, VorqSampleTable& samples) {
  const ZipEntries::Entry* entry = decoding.entries.find(entryName);
  if (entry == nullptr) {
    fail("Faltan las muestras de " + id);
  }
  const std::string_view text = entry->bytes.text();
  // UTF-8 is checked once here for the whole entry, and isBlank depends on it.
  if (!simdjson::validate_utf8(text.data(), text.size())) {
    throw VorqTextEncodingError("El texto de " + entryName + " no es UTF-8 válido");
  }

  std::vector<ChannelValueType> types;
  types.reserve(channels.size());
  for (const VorqTelemetryChannel& channel : channels) {
    // Types are resolved once per session; the dereference is valid because _readChannels refused
    // unknown names.
    types.push_back(*valueTypeNamed(channel.valueType));
  }
  // Each row is [elapsed, sequence, one value per channel], hence the two extra cells.
  const std::size_t rowLength = channels.size() + 2;
  samples.reserve(expectedRows(text, channels.size()));

  // One cell buffer is reused for every row. previous starts at -1, so the first elapsed time,
  // which must be at least 0, always passes the order check.
  std::vector<RowCell> cells(rowLength);
  std::int64_t previous = -1;
  forEachLine(text, [&](std::string_view line) {
    // Empty and blank lines are skipped; a line starting with [ cannot be blank, so it skips the
    // scan.
    if (line.empty() || (line.front() != '[' && isBlank(line))) {
      return;
    }
    // The limit is checked before parsing, so a session stops at exactly kMaxSessionSamples rows.
    if (samples.size() == format::kMaxSessionSamples) {
      fail("La sesión " + id + " contiene demasiadas muestras");
    }
    std::size_t elementCount = 0;
    const JsonParser::RowShape shape = decoding.rows.parseRow(line, rowLength, cells, elementCount);
    if (shape == JsonParser::RowShape::invalidJson) {
      fail("Muestra JSON no válida en " + id);
    }
    // A well-formed value that is not an array, or an array of the wrong length, is reported as a
    // channel count mismatch.
    if (shape == JsonParser::RowShape::notAnArray || elementCount != rowLength) {
      fail("Muestra con número de canales incorrecto en " + id);
    }
    const RowCell& elapsed = cells[0];
    // Elapsed times may repeat but never go back: 0, 5, 5 is accepted, while 5 then 3 fails.
    if (elapsed.kind != RowCell::Kind::integer || elapsed.integer < 0 || elapsed.integer < previous) {
      fail("Tiempo de muestra no válido en " + id);
    }
    const RowCell& sequence = cells[1];
    // The sequence is optional in each row: null stores no sequence, and an integer stores it.
    if (sequence.kind != RowCell::Kind::null && sequence.kind != RowCell::Kind::integer) {
      fail("Secuencia no válida en " + id);
    }
    // Every cell of the row is validated before the row is appended, so a rejected value never
    // reaches the table.
    for (std::size_t channel = 0; channel < channels.size(); ++channel) {
      _validateValue(cells[channel + 2], types[channel], channels[channel], id);
    }
    const VorqSampleTable::RowSlots slots = samples.appendRow(
        elapsed.integer, sequence.kind == RowCell::Kind::integer ? std::optional(sequence.integer) : std::nullopt);
    for (std::size_t channel = 0; channel < channels.size(); ++channel) {
      store(cells[channel + 2], samples, slots.payloads[channel], slots.kinds[channel]);
    }
    previous = elapsed.integer;
  });
  if (samples.empty()) {
    fail("La sesión " + id + " no contiene muestras");
  }
}

void VorqTelemetryReader::_validateValue(const RowCell& value, ChannelValueType type,
                                         const VorqTelemetryChannel& channel, const std::string& id) {
  using ValueType = ChannelValueType;
  bool valid = false;
  switch (value.kind) {
    // Null fits every channel type; an integer fits int64, float64 and enum channels, while a real
    // fits only float64.
    case RowCell::Kind::null: valid = true; break;
    case RowCell::Kind::integer: valid = type != ValueType::boolean && type != ValueType::text; break;
    case RowCell::Kind::real: valid = type == ValueType::float64; break;
    case RowCell::Kind::boolean: valid = type == ValueType::boolean; break;
    case RowCell::Kind::text: valid = type == ValueType::text; break;
    // Integers beyond the signed 64-bit range cannot be held by any channel.
    case RowCell::Kind::integerOutOfRange:
    case RowCell::Kind::structure: valid = false; break;
  }
  if (!valid) {
    fail("Valor no válido para " + channel.id + " en " + id);
  }
}

}  // namespace vorq
