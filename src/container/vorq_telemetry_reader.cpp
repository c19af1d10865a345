/*
 * Decodes and verifies the bytes of a .vorq archive into a VorqTelemetryFile, throwing
 * VorqFormatError at the first failed check. decode opens the ZIP, checks every entry name and
 * loads each file entry under one shared expanded-size budget into a Decoding. It hashes those
 * entries on a second thread while the manifest, the checksum document and the sessions are
 * parsed. The helpers share that Decoding: its entries, its JSON value budget and its digests. The
 * digests are filled only after the hashing finishes, so _validateChecksums must run after that
 * point.
 */
#include "container/vorq_telemetry_reader.h"

#include <exception>
#include <future>
#include <unordered_set>

#include "container/channel_table.h"
#include "container/iso8601.h"
#include "container/sha256.h"
#include "container/vorq_format.h"
#include "container/vorq_reader_decoding.h"
#include "container/zip_archive.h"

namespace vorq {
namespace {

// Every check reports through here, so each format failure reaches the caller as a
// VorqFormatError.
[[noreturn]] void fail(const std::string& message) {
  throw VorqFormatError(message);
}

const std::string kExpandedTooLarge = "El contenido Vorq expandido es demasiado grande";

}  // namespace

VorqTelemetryFile VorqTelemetryReader::decode(std::span<const std::uint8_t> bytes, const std::string& fileName) {
  if (bytes.empty() || bytes.size() > format::kMaxFileBytes) {
    fail("El tamaño del archivo Vorq no es válido");
  }
  const std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes);
  if (!archive) {
    fail("El archivo no es un contenedor Vorq legible");
  }
  const std::size_t entryCount = archive->entryCount();
  // The manifest must be the archive's first entry, matching the order the exporter writes.
  if (entryCount == 0 || archive->name(0) != format::kManifestEntry) {
    fail("manifest.json no es la primera entrada");
  }

  Decoding decoding;
  std::size_t expandedBytes = 0;
  for (std::size_t index = 0; index < entryCount; ++index) {
    std::string name = archive->name(index);
    // Every name, folder entries included, is path-checked before folder entries are skipped.
    _validatePath(name);
    if (name.ends_with('/')) {
      continue;
    }
    if (decoding.entries.contains(name)) {
      fail("Entrada duplicada: " + name);
    }
    // The limit passed shrinks by each entry's size, so the budget caps the total across all
    // entries rather than each entry alone.
    std::optional<EntryBytes> content = archive->read(index, format::kMaxExpandedBytes - expandedBytes);
    if (!content) {
      fail(kExpandedTooLarge);
    }
    expandedBytes += content->size();
    decoding.entries.add(std::move(name), std::move(*content));
  }

  // Hashing every entry is a large share of the work and needs nothing else, so it runs on a
  // second core while the documents and rows are read.
  std::future<std::vector<std::string>> digests =
      std::async(std::launch::async, [&entries = decoding.entries.entries()] {
        // The digests come out in entries order, and _validateChecksums finds an entry's digest by
        // its position. digests is declared after decoding, so if a later check throws, the
        // future's destructor waits for this task before the entries it reads are destroyed.
        std::vector<std::string> result;
        result.reserve(entries.size());
        for (const ZipEntries::Entry& entry : entries) {
          result.push_back(sha256Hex(entry.bytes.bytes()));
        }
        return result;
      });

  const JsonValue manifest = _jsonObject(decoding, std::string(format::kManifestEntry));
  const JsonValue* formatName = manifest.find("format");
  if (formatName == nullptr || !formatName->isText() || formatName->text() != format::kFormatName) {
    fail("El archivo no usa el formato Vorq Telemetry");
  }
  const std::string& formatVersion = _requiredString(manifest, "formatVersion");
  // Only the major part before the first '.' is compared: "1.0" and "1" pass, while "10.0" gives
  // "10" and fails.
  if (std::string_view(formatVersion).substr(0, formatVersion.find('.')) != "1") {
    fail("Versión Vorq no compatible: " + formatVersion);
  }

  // The checksum document is parsed before the sessions, whose documents could otherwise
  // use up the value budget and make it look like the culprit.
  const JsonValue checksums = _jsonObject(decoding, std::string(format::kChecksumsEntry));

  // The sessions are read before the checksums are judged, to overlap with the hashing. A
  // failure there is held back until the checksums pass, so the first failing check in the
  // fixed order is still the one reported.
  std::vector<VorqTelemetrySession> sessions;
  std::exception_ptr sessionFailure;
  try {
    sessions = _readSessions(decoding, manifest);
  } catch (...) {
    sessionFailure = std::current_exception();
  }
  // Waits for the hashing; the digests must be in place before the checksums are judged.
  decoding.digests = digests.get();
  _validateChecksums(decoding, checksums);
  if (sessionFailure) {
    std::rethrow_exception(sessionFailure);
  }

  // createdBy must be an object, and fileId must be non-empty text even though its value is not
  // kept.
  const JsonValue& createdBy = _map(manifest.find("createdBy"), "createdBy");
  _requiredString(manifest, "fileId");
  const std::optional<UtcTime> createdAtUtc = _dateOrNull(manifest.find("createdAtUtc"));
  // An absent or null version falls back to "desconocida"; any other value goes through textForm,
  // so a number is accepted too.
  const JsonValue* version = createdBy.find("version");

  return VorqTelemetryFile{
      .fileName = fileName,
      .formatVersion = formatVersion,
      .createdAtUtc = createdAtUtc,
      .createdByVersion = version == nullptr || version->isNull() ? "desconocida" : textForm(*version),
      .sessions = std::move(sessions),
  };
}

std::vector<VorqTelemetrySession> VorqTelemetryReader::_readSessions(Decoding& decoding, const JsonValue& manifest) {
  const JsonValue* sessionEntries = manifest.find("sessions");
  // The sessions value must be a non-empty array.
  if (sessionEntries == nullptr || !sessionEntries->isArray() || sessionEntries->array().empty()) {
    fail("El archivo Vorq no contiene sesiones");
  }
  std::vector<VorqTelemetrySession> sessions;
  std::unordered_set<std::string> seenIds;
  for (const JsonValue& sessionEntry : sessionEntries->array()) {
    if (!sessionEntry.isObject()) {
      fail("Entrada de sesión no válida");
    }
    const std::string& id = _requiredString(sessionEntry, "id");
    // insert reports false for an id already seen, which rejects duplicates.
    if (!seenIds.insert(id).second) {
      fail("Identificador de sesión duplicado: " + id);
    }
    const std::string& path = _requiredString(sessionEntry, "path");
    _validatePath(path);
    // After the general path check, a session path must also lie under "sessions/" and end with
    // '/', since it is used as a folder prefix.
    if (!path.starts_with("sessions/") || !path.ends_with('/')) {
      fail("Ruta de sesión no válida: " + path);
    }
    sessions.push_back(_readSession(decoding, sessionEntry, id, path));
  }
  return sessions;
}

// Rejects empty paths, absolute paths, any backslash, a leading drive letter such as "C:", and any
// segment that is exactly "..". A lone "." segment and names such as "a..b" pass.
void VorqTelemetryReader::_validatePath(std::string_view path) {
  const auto unsafe = [path] { fail("Ruta no segura en el contenedor: " + std::string(path)); };
  if (path.empty() || path.starts_with('/') || path.find('\\') != std::string_view::npos) {
    unsafe();
  }
  const auto isAsciiLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') {
    unsafe();
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    // On the last segment slash is npos, and substr clamps the length, so the rest of the path is
    // compared; a trailing '/' leaves an empty last segment, which passes.
    if (path.substr(start, slash - start) == "..") {
      unsafe();
    }
    if (slash == std::string_view::npos) {
      break;
    }
    start = slash + 1;
  }
}

JsonValue VorqTelemetryReader::_jsonObject(Decoding& decoding, const std::string& name) {
  const ZipEntries::Entry* entry = decoding.entries.find(name);
  if (entry == nullptr) {
    fail("Falta " + name);
  }
  JsonValue value;
  // The parser in decoding counts values across every document parsed, so a large document can
  // exhaust the budget for those parsed after it.
  switch (decoding.documents.parse(entry->bytes.text(), value)) {
    case JsonParser::Outcome::parsed: break;
    case JsonParser::Outcome::invalid: fail(name + " no contiene un objeto JSON válido");
    case JsonParser::Outcome::tooLarge: fail(name + " contiene demasiados valores JSON");
  }
  if (!value.isObject()) {
    fail(name + " no contiene un objeto JSON válido");
  }
  return value;
}

const JsonValue& VorqTelemetryReader::_map(const JsonValue* value, std::string_view name) {
  if (value == nullptr || !value->isObject()) {
    fail(std::string(name) + " no es un objeto válido");
  }
  return *value;
}

// Empty text counts as missing. The returned reference points into object, so it is valid only
// while that object lives.
const std::string& VorqTelemetryReader::_requiredString(const JsonValue& object, std::string_view key) {
  const JsonValue* value = object.find(key);
  if (value == nullptr || !value->isText() || value->text().empty()) {
    fail("Falta el texto obligatorio " + std::string(key));
  }
  return value->text();
}

// Absent and null both mean no date, while any other non-text or unparsable value fails.
std::optional<UtcTime> VorqTelemetryReader::_dateOrNull(const JsonValue* value) {
  if (value == nullptr || value->isNull()) {
    return std::nullopt;
  }
  if (!value->isText()) {
    fail("Fecha Vorq no válida");
  }
  const std::optional<UtcTime> time = parseIso8601(value->text());
  if (!time) {
    fail("Fecha Vorq no válida: " + value->text());
  }
  return time;
}

void VorqTelemetryReader::_validateChecksums(Decoding& decoding, const JsonValue& checksums) {
  const JsonValue* algorithm = checksums.find("algorithm");
  if (algorithm == nullptr || !algorithm->isText() || algorithm->text() != "sha256") {
    fail("Algoritmo de integridad no compatible");
  }
  const JsonValue& files = _map(checksums.find("files"), "checksums.files");

  const std::vector<ZipEntries::Entry>& entries = decoding.entries.entries();
  std::unordered_set<std::string_view> listed;
  for (const JsonMember& member : files.object()) {
    listed.insert(member.key);
    const ZipEntries::Entry* entry = decoding.entries.find(member.key);
    if (entry == nullptr) {
      fail("Falta el archivo protegido " + member.key);
    }
    // The entry's position in entries selects its digest, matching the order in which the hashing
    // task produced them.
    const std::string& digest = decoding.digests[static_cast<std::size_t>(entry - entries.data())];
    if (!member.value.isText() || member.value.text() != digest) {
      fail("La integridad de " + member.key + " no es válida");
    }
  }
  // The reverse check: every loaded entry except the checksum document itself must be listed.
  // Folder entries were never loaded, so they need no listing.
  for (const ZipEntries::Entry& entry : entries) {
    if (entry.name != format::kChecksumsEntry && !listed.contains(entry.name)) {
      fail("La entrada " + entry.name + " no está protegida por hash");
    }
  }
}

// Returns an owned copy of the shared fallbackAudience result.
std::string VorqTelemetryReader::_fallbackAudience(std::string_view channelId) {
  return std::string(fallbackAudience(channelId));
}

}  // namespace vorq
