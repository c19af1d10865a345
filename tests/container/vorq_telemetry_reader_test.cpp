/*
 * Tests the Vorq telemetry reader against files produced by the exporter and then edited entry by
 * entry. Most cases start from a valid three-sample file, change one entry through VorqFileBuilder
 * or hand-build a ZIP through ZipBuilder, and check the exact message or exception type that
 * decode raises. Beyond single faults, the tests pin the order in which checks run, the inclusive
 * size and row limits, and a round trip of exported values. They also check that the reader
 * accepts several sessions, other 1.x versions and missing optional members.
 */
#include "container/vorq_telemetry_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "container/vorq_telemetry_exporter.h"
#include "support/vorq_file_builder.h"
#include "support/vorq_samples.h"
#include "support/zip_builder.h"

namespace vorq {
namespace {

using namespace std::chrono_literals;
using testing::VorqFileBuilder;
using testing::ZipBuilder;

// Start time given to the exporter; the metadata cases below replace the start text that the
// exporter writes from this value, so the two must agree for those replacements to match.
const UtcTime kStart = std::chrono::sys_days(std::chrono::year(2025) / 3 / 1) + 9h + 5min + 7s;
// Entry paths in the exporter's layout; edits locate entries by these exact names.
const std::string kManifest = "manifest.json";
const std::string kMetadata = "sessions/session-0001/metadata.json";
const std::string kChannels = "sessions/session-0001/channels.json";
const std::string kSamples = "sessions/session-0001/samples.jsonl";

// A valid file of three samples, the way the station writes it.
std::vector<std::uint8_t> writtenFile(std::size_t samples = 3) {
  // Encodes the shared start time and a "simulator" source, so every call with the same count
  // yields the same session content apart from what the exporter sets itself.
  return VorqTelemetryExporter::encode(FlightConfiguration{}, std::nullopt, testing::realisticSamples(samples),
                                       std::nullopt, "simulator", kStart);
}

// Splits the written file back into named entries so single entries can be edited and the archive
// rebuilt.
VorqFileBuilder writtenEntries() {
  return VorqFileBuilder::from(writtenFile());
}

// Returns the message of a VorqFormatError, "decoded" when decoding succeeds, and a prefixed
// message for any other exception, so a wrong error type can never equal an expected format
// message.
std::string formatError(const std::vector<std::uint8_t>& bytes) {
  try {
    VorqTelemetryReader::decode(bytes, "vuelo.vorq");
  } catch (const VorqFormatError& error) {
    return error.what();
  } catch (const std::exception& error) {
    return std::string("not a format error: ") + error.what();
  }
  return "decoded";
}

// A row with every channel null, at the given time.
std::string nullRow(std::string_view elapsed, std::string_view sequence = "null") {
  // Builds elapsed, sequence and then 23 null channel values, matching the 23-channel table the
  // exporter writes; no trailing newline is added.
  std::string row = "[" + std::string(elapsed) + "," + std::string(sequence);
  for (int i = 0; i < 23; ++i) {
    row += ",null";
  }
  return row + "]";
}

// The third channel of the written table is motor.optical_raw_rpm (int64); the fifth,
// motor.optical_valid, is a bool; esc.telemetry_quality (position 12) is float64.
std::string rowWithValue(std::size_t channel, std::string_view value) {
  // Elapsed is 0 and sequence is null; only the value at the given channel index is replaced. For
  // example rowWithValue(2, "5.0") yields "[0,null,null,null,5.0,null,...]" with 23 values in all.
  std::string row = "[0,null";
  for (std::size_t i = 0; i < 23; ++i) {
    row += ",";
    row += i == channel ? std::string(value) : "null";
  }
  return row + "]\n";
}

// One refusal case: a label printed when the expectation fails, a factory that builds the bytes
// only when the case runs, and the exact message expected from what().
struct DamagedCase {
  const char* what;
  std::function<std::vector<std::uint8_t>()> file;
  std::string message;
};

// Rebuilds the written file after one edit. keepDigests is passed to build; the cases that pass
// true either call rehash first or want stored digests that no longer match the edited content.
std::vector<std::uint8_t> edited(const std::function<void(VorqFileBuilder&)>& edit, bool keepDigests = false) {
  VorqFileBuilder builder = writtenEntries();
  edit(builder);
  return builder.build(keepDigests);
}

// Replaces all rows and lowers the manifest sampleCount to 1, so a one-row replacement does not
// trip the count check. Cases with two rows still fail on the row itself, which shows rows are
// checked before the count is compared.
std::vector<std::uint8_t> withSamples(std::string samples) {
  return edited([&](VorqFileBuilder& file) {
    file.set(kSamples, std::move(samples));
    file.replace(kManifest, R"("sampleCount": 3)", R"("sampleCount": 1)");
  });
}

// Text replacement inside the manifest; the from text must match the exporter's formatting
// exactly.
std::vector<std::uint8_t> withManifest(std::string_view from, std::string_view to) {
  return edited([&](VorqFileBuilder& file) { file.replace(kManifest, from, to); });
}

std::vector<std::uint8_t> withChannels(std::string_view from, std::string_view to) {
  return edited([&](VorqFileBuilder& file) { file.replace(kChannels, from, to); });
}

std::vector<std::uint8_t> withMetadata(std::string_view from, std::string_view to) {
  return edited([&](VorqFileBuilder& file) { file.replace(kMetadata, from, to); });
}

// The first channel exactly as the exporter lays it out, indentation included, so it can be
// replaced whole by withChannels.
const std::string kFirstChannel = R"({
      "id": "motor.target_rpm",
      "label": "RPM objetivo",
      "valueType": "int64",
      "unit": "rpm",
      "interpolation": "step",
      "category": "motor",
      "audience": "basic",
      "defaultVisible": true
    })";

// Each case damages one aspect of an otherwise valid file and expects the exact Spanish message,
// which pins both the checks and their wording.
TEST(VorqTelemetryReaderTest, DamagedFilesAreRefusedWithTheirExactMessage) {
  // Names that reach outside the archive root or use separators or prefixes the reader refuses;
  // each becomes a case further down.
  const std::string unsafeNames[] = {"../x", "/x", "a\\b", "C:x", "sessions/../x"};
  std::vector<DamagedCase> cases = {
      {"empty input", [] { return std::vector<std::uint8_t>{}; }, "El tamaño del archivo Vorq no es válido"},
      {"input over 64 MiB", [] { return std::vector<std::uint8_t>(67'108'865, 0); },
       "El tamaño del archivo Vorq no es válido"},
      {"not a ZIP",
       [] {
         // Four plain bytes with no ZIP structure at all.
         return std::vector<std::uint8_t>{'h', 'o', 'l', 'a'};
       },
       "El archivo no es un contenedor Vorq legible"},
      {"archive without entries", [] { return ZipBuilder().build(); }, "manifest.json no es la primera entrada"},
      {"checksums first",
       [] {
         // Moves checksums.json to position 0 so the manifest is no longer the first entry;
         // build(true) keeps the digests, so only the order is wrong.
         VorqFileBuilder file = writtenEntries();
         const std::string checksums = file.text("checksums.json");
         // remove and insert are chained, so remove returns the builder itself.
         file.remove("checksums.json").insert("checksums.json", checksums, 0);
         return file.build(true);
       },
       "manifest.json no es la primera entrada"},
      {"a directory first", [] { return edited([](VorqFileBuilder& f) { f.insert("sessions/", "", 0); }); },
       "manifest.json no es la primera entrada"},
      {"duplicate entry", [] { return edited([](VorqFileBuilder& f) { f.insert(kSamples, f.text(kSamples)); }, true); },
       "Entrada duplicada: sessions/session-0001/samples.jsonl"},
      {"manifest not JSON", [] { return withManifest("{", "{{"); }, "manifest.json no contiene un objeto JSON válido"},
      {"manifest an array", [] { return edited([](VorqFileBuilder& f) { f.set(kManifest, "[1, 2]\n"); }); },
       "manifest.json no contiene un objeto JSON válido"},
      {"manifest not UTF-8", [] { return withManifest("Vorq Telemetry", "Vorq \xE9 Telemetry"); },
       "manifest.json no contiene un objeto JSON válido"},
      {"manifest with trailing content", [] { return edited([](VorqFileBuilder& f) { f.text(kManifest) += "{}\n"; }); },
       "manifest.json no contiene un objeto JSON válido"},
      {"manifest integer beyond 64 bits",
       [] { return withManifest(R"("sampleCount": 3)", R"("sampleCount": 100000000000000000000)"); },
       "manifest.json no contiene un objeto JSON válido"},
      {"wrong format", [] { return withManifest("vorq-telemetry", "vorq-telemetri"); },
       "El archivo no usa el formato Vorq Telemetry"},
      {"format missing", [] { return withManifest(R"("format": "vorq-telemetry",)", ""); },
       "El archivo no usa el formato Vorq Telemetry"},
      {"version missing", [] { return withManifest(R"("formatVersion": "1.0",)", ""); },
       "Falta el texto obligatorio formatVersion"},
      {"version empty", [] { return withManifest(R"("formatVersion": "1.0")", R"("formatVersion": "")"); },
       "Falta el texto obligatorio formatVersion"},
      {"version a number", [] { return withManifest(R"("formatVersion": "1.0")", R"("formatVersion": 1.0)"); },
       "Falta el texto obligatorio formatVersion"},
      {"version 2.0", [] { return withManifest(R"("formatVersion": "1.0")", R"("formatVersion": "2.0")"); },
       "Versión Vorq no compatible: 2.0"},
      {"version 10.0", [] { return withManifest(R"("formatVersion": "1.0")", R"("formatVersion": "10.0")"); },
       "Versión Vorq no compatible: 10.0"},
      {"checksums missing", [] { return edited([](VorqFileBuilder& f) { f.remove("checksums.json"); }); },
       "Falta checksums.json"},
      {"other algorithm",
       [] { return edited([](VorqFileBuilder& f) { f.rehash().replace("checksums.json", "sha256", "md5"); }, true); },
       "Algoritmo de integridad no compatible"},
      {"files not an object",
       [] {
         // The files member is an array instead of an object; the algorithm stays valid, so the
         // check that fails is the files shape.
         return edited([](VorqFileBuilder& f) { f.set("checksums.json", R"({"algorithm": "sha256", "files": []})"); },
                       true);
       },
       "checksums.files no es un objeto válido"},
      {"listed file absent",
       [] {
         return edited(
             [](VorqFileBuilder& f) {
               // Lists an extra name that is not in the archive; its digest value is never
               // compared, because the missing-file check fails first.
               f.rehash().replace("checksums.json", R"("manifest.json")", R"("notes.txt": "00", "manifest.json")");
             },
             true);
       },
       "Falta el archivo protegido notes.txt"},
      {"content changed after hashing",
       [] { return edited([](VorqFileBuilder& f) { f.text(kSamples) += "\n"; }, true); },
       "La integridad de sessions/session-0001/samples.jsonl no es válida"},
      {"digest in upper case",
       [] {
         return edited(
             [](VorqFileBuilder& f) {
               f.rehash();
               std::string& checksums = f.text("checksums.json");
               // 18 is the length of the key text "manifest.json": " including the opening quote
               // of the value, so at points at the first of the 64 digest characters.
               const std::size_t at = checksums.find(R"("manifest.json": ")") + 18;
               for (std::size_t i = at; i < at + 64; ++i) {
                 // Only the letter case of the digest changes, and the expected failure shows that
                 // digests are compared case-sensitively.
                 checksums[i] = static_cast<char>(std::toupper(checksums[i]));
               }
             },
             true);
       },
       "La integridad de manifest.json no es válida"},
      {"entry not listed",
       [] {
         VorqFileBuilder f = writtenEntries();
         f.rehash();
         // Inserted after rehash, so notes.txt has no entry in checksums.json.
         return f.insert("notes.txt", "hola").build(true);
       },
       "La entrada notes.txt no está protegida por hash"},
      {"sessions missing", [] { return withManifest(R"("sessions": [)", R"("other": [)"); },
       "El archivo Vorq no contiene sesiones"},
      {"sessions empty",
       [] {
         // Cuts the manifest at the sessions key and closes it with an empty array; this relies on
         // sessions being the last manifest member.
         return edited([](VorqFileBuilder& f) {
           std::string& m = f.text(kManifest);
           // Built without keeping digests, so only the empty session list can fail.
           m = m.substr(0, m.find(R"("sessions")")) + "\"sessions\": []\n}\n";
         });
       },
       "El archivo Vorq no contiene sesiones"},
      {"session not an object", [] { return withManifest(R"("sessions": [)", R"("sessions": [1, )"); },
       "Entrada de sesión no válida"},
      {"session id missing", [] { return withManifest(R"("id": "session-0001",)", ""); },
       "Falta el texto obligatorio id"},
      {"session id repeated",
       [] { return withManifest("    }\n  ]", R"(}, {"id": "session-0001", "path": "sessions/x/"}])"); },
       "Identificador de sesión duplicado: session-0001"},
      {"session path missing", [] { return withManifest(R"("path": "sessions/session-0001/",)", ""); },
       "Falta el texto obligatorio path"},
      {"session path unsafe",
       [] { return withManifest(R"("path": "sessions/session-0001/")", R"("path": "sessions/../session-0001/")"); },
       "Ruta no segura en el contenedor: sessions/../session-0001/"},
      {"session path without final slash",
       [] { return withManifest(R"("path": "sessions/session-0001/")", R"("path": "sessions/a")"); },
       "Ruta de sesión no válida: sessions/a"},
      {"session path outside sessions",
       [] { return withManifest(R"("path": "sessions/session-0001/")", R"("path": "flights/a/")"); },
       "Ruta de sesión no válida: flights/a/"},
      {"metadata missing", [] { return edited([](VorqFileBuilder& f) { f.remove(kMetadata); }); },
       "Falta sessions/session-0001/metadata.json"},
      {"metadata of another session",
       [] { return withMetadata(R"("sessionId": "session-0001")", R"("sessionId": "session-0002")"); },
       "La identidad interna de session-0001 no coincide"},
      {"channels missing", [] { return edited([](VorqFileBuilder& f) { f.remove(kChannels); }); },
       "Falta sessions/session-0001/channels.json"},
      {"channels empty",
       [] {
         return edited([](VorqFileBuilder& f) { f.set(kChannels, R"({"schemaVersion": "1.0", "channels": []})"); });
       },
       "La sesión session-0001 no declara canales"},
      {"channels not an array",
       [] { return edited([](VorqFileBuilder& f) { f.set(kChannels, R"({"channels": {}})"); }); },
       "La sesión session-0001 no declara canales"},
      {"channel not an object", [] { return withChannels(kFirstChannel, "\"motor\""); },
       "Canal no válido en session-0001"},
      {"channel id missing", [] { return withChannels(R"("id": "motor.target_rpm",)", ""); },
       "Falta el texto obligatorio id"},
      {"channel repeated", [] { return withChannels(R"("id": "motor.measured_rpm")", R"("id": "motor.target_rpm")"); },
       "Canal duplicado: motor.target_rpm"},
      {"channel type missing", [] { return withChannels(R"("valueType": "int64",)", ""); },
       "Falta el texto obligatorio valueType"},
      {"channel type unknown", [] { return withChannels(R"("valueType": "int64")", R"("valueType": "uint8")"); },
       "Tipo de canal no compatible: uint8"},
      {"channel label empty", [] { return withChannels(R"("label": "RPM objetivo")", R"("label": "")"); },
       "Falta el texto obligatorio label"},
      {"channel unit missing", [] { return withChannels(R"("unit": "rpm",)", ""); }, "Falta el texto obligatorio unit"},
      {"channel interpolation missing", [] { return withChannels(R"("interpolation": "step",)", ""); },
       "Falta el texto obligatorio interpolation"},
      {"samples missing", [] { return edited([](VorqFileBuilder& f) { f.remove(kSamples); }); },
       "Faltan las muestras de session-0001"},
      {"row not JSON", [] { return withSamples(nullRow("0") + "\n[0,\n"); }, "Muestra JSON no válida en session-0001"},
      {"row with a trailing comma", [] { return withSamples("[0,null,1,]\n"); },
       "Muestra JSON no válida en session-0001"},
      {"row with two arrays", [] { return withSamples(nullRow("0") + " []\n"); },
       "Muestra JSON no válida en session-0001"},
      {"row with a malformed number", [] { return withSamples(rowWithValue(2, "01")); },
       "Muestra JSON no válida en session-0001"},
      {"row with a malformed nested value", [] { return withSamples(rowWithValue(2, "[1 2]")); },
       "Muestra JSON no válida en session-0001"},
      {"row too short", [] { return withSamples("[0,null,1,2]\n"); },
       "Muestra con número de canales incorrecto en session-0001"},
      {"row an object", [] { return withSamples("{\"elapsed\": 0}\n"); },
       "Muestra con número de canales incorrecto en session-0001"},
      {"row a number", [] { return withSamples("12\n"); }, "Muestra con número de canales incorrecto en session-0001"},
      {"row a huge number", [] { return withSamples("123456789012345678901234567890\n"); },
       "Muestra con número de canales incorrecto en session-0001"},
      {"elapsed a real", [] { return withSamples(nullRow("5.0") + "\n"); },
       "Tiempo de muestra no válido en session-0001"},
      {"elapsed negative", [] { return withSamples(nullRow("-1") + "\n"); },
       "Tiempo de muestra no válido en session-0001"},
      {"elapsed going back", [] { return withSamples(nullRow("100") + "\n" + nullRow("50") + "\n"); },
       "Tiempo de muestra no válido en session-0001"},
      {"elapsed beyond 64 bits", [] { return withSamples(nullRow("18446744073709551616") + "\n"); },
       "Tiempo de muestra no válido en session-0001"},
      {"sequence a text", [] { return withSamples(nullRow("0", "\"7\"") + "\n"); },
       "Secuencia no válida en session-0001"},
      {"sequence a real", [] { return withSamples(nullRow("0", "7.5") + "\n"); },
       "Secuencia no válida en session-0001"},
      {"sequence beyond 64 bits", [] { return withSamples(nullRow("0", "-99999999999999999999") + "\n"); },
       "Secuencia no válida en session-0001"},
      {"int64 written as a real", [] { return withSamples(rowWithValue(2, "5.0")); },
       "Valor no válido para motor.optical_raw_rpm en session-0001"},
      {"int64 beyond 63 bits", [] { return withSamples(rowWithValue(2, "9223372036854775808")); },
       "Valor no válido para motor.optical_raw_rpm en session-0001"},
      {"float64 beyond 64 bits", [] { return withSamples(rowWithValue(12, "123456789012345678901234567890")); },
       "Valor no válido para esc.telemetry_quality en session-0001"},
      {"bool given a number", [] { return withSamples(rowWithValue(4, "1")); },
       "Valor no válido para motor.optical_valid en session-0001"},
      {"enum given a text", [] { return withSamples(rowWithValue(13, "\"governor\"")); },
       "Valor no válido para timer.state en session-0001"},
      {"value an array", [] { return withSamples(rowWithValue(0, "[1]")); },
       "Valor no válido para motor.target_rpm en session-0001"},
      {"only blank lines", [] { return withSamples("\n  \n\r\n"); }, "La sesión session-0001 no contiene muestras"},
      {"count differs", [] { return withManifest(R"("sampleCount": 3)", R"("sampleCount": 4)"); },
       "El recuento de muestras de session-0001 no coincide"},
      {"duration missing", [] { return withManifest(R"("durationUs": )", R"("durationMs": )"); },
       "La duración de session-0001 no es coherente"},
      {"duration shorter than the last row",
       [] {
         // The last row at 300000000 microseconds lies beyond the written durationUs, which must
         // cover the last elapsed time.
         return edited([](VorqFileBuilder& f) {
           f.set(kSamples, nullRow("300000000") + "\n");
           f.replace(kManifest, R"("sampleCount": 3)", R"("sampleCount": 1)");
         });
       },
       "La duración de session-0001 no es coherente"},
      {"duration a real",
       [] {
         return edited([](VorqFileBuilder& f) {
           f.set(kSamples, nullRow("0") + "\n");
           f.replace(kManifest, R"("sampleCount": 3)", R"("sampleCount": 1)");
           // Turns durationUs into 1.5 and renames the original value to an unrelated key x,
           // keeping the JSON valid.
           f.replace(kManifest, R"("durationUs": )", R"("durationUs": 1.5, "x": )");
         });
       },
       "La duración de session-0001 no es coherente"},
      {"start not a date",
       [] { return withMetadata(R"("startedAtUtc": "2025-03-01T09:05:07.000Z")", R"("startedAtUtc": "ayer")"); },
       "Fecha Vorq no válida: ayer"},
      {"start not a text",
       [] { return withMetadata(R"("startedAtUtc": "2025-03-01T09:05:07.000Z")", R"("startedAtUtc": 5)"); },
       "Fecha Vorq no válida"},
      {"device not an object", [] { return withMetadata(R"("device": {)", R"("device": 1, "x": {)"); },
       "device no es un objeto válido"},
      {"configuration missing", [] { return withMetadata(R"("configuration": {)", R"("configuracion": {)"); },
       "configuration no es un objeto válido"},
      {"capture null", [] { return withMetadata(R"("capture": {)", R"("capture": null, "x": {)"); },
       "capture no es un objeto válido"},
      {"createdBy missing", [] { return withManifest(R"("createdBy": {)", R"("creator": {)"); },
       "createdBy no es un objeto válido"},
      {"fileId missing", [] { return withManifest(R"("fileId": )", R"("fileID": )"); },
       "Falta el texto obligatorio fileId"},
      {"creation date malformed", [] { return withManifest(R"("createdAtUtc": ")", R"("createdAtUtc": "x", "y": ")"); },
       "Fecha Vorq no válida: x"},
  };
  // The name is captured by value because each lambda runs after the loop; the inner by-reference
  // capture is used only while edited runs.
  for (const std::string& name : unsafeNames) {
    cases.push_back({"unsafe entry name", [name] { return edited([&](VorqFileBuilder& f) { f.insert(name, "x"); }); },
                     "Ruta no segura en el contenedor: " + name});
  }

  // Every factory runs here, one case at a time, so a case that throws while being built fails
  // only its own expectation.
  for (const DamagedCase& c : cases) {
    EXPECT_EQ(formatError(c.file()), c.message) << c.what;
  }
}

// Two faults are placed in one file to show which check the reader reports first.
TEST(VorqTelemetryReaderTest, TheFirstFailingCheckInOrderIsTheOneReported) {
  // A broken row and a broken digest: the digests are checked first.
  const auto file = edited(
      [](VorqFileBuilder& f) {
        // Digests are refreshed before the rows are broken, and build(true) keeps them, so both
        // the samples digest and the row are wrong.
        f.rehash();
        f.set(kSamples, "not json\n");
      },
      true);
  EXPECT_EQ(formatError(file), "La integridad de sessions/session-0001/samples.jsonl no es válida");

  // A broken row and a missing createdBy: rows come first.
  const auto second = edited([](VorqFileBuilder& f) {
    // Built with fresh digests, so integrity passes and the row error competes only with the
    // missing createdBy, which is checked later.
    f.set(kSamples, "not json\n");
    f.replace(kManifest, R"("createdBy": {)", R"("creator": {)");
  });
  EXPECT_EQ(formatError(second), "Muestra JSON no válida en session-0001");
}

// Checks that 2,000,000 rows are accepted and one more is refused, so the limit is inclusive.
TEST(VorqTelemetryReaderTest, SessionLimitOfTwoMillionRowsHolds) {
#ifndef __OPTIMIZE__
  // Skipped when the build is not optimised; both row counts are decoded in full.
  GTEST_SKIP() << "two million rows take minutes in an unoptimised build; optimised builds run this";
#endif
  // Uses a one-channel table so each row is the 11-character "[0,null,1]\n"; all rows share
  // elapsed 0, which is allowed because times need only not go back.
  const auto rowsFile = [](std::size_t rows) {
    std::string samples;
    samples.reserve(rows * 11);
    for (std::size_t i = 0; i < rows; ++i) {
      samples += "[0,null,1]\n";
    }
    return edited([&](VorqFileBuilder& f) {
      f.set(kChannels, R"({"channels": [{"id": "a", "valueType": "int64", "label": "A", "unit": "1",
                           "interpolation": "step"}]})");
      f.set(kSamples, std::move(samples));
      // The manifest count follows the row count so that only the row limit can fail.
      f.replace(kManifest, R"("sampleCount": 3)", R"("sampleCount": )" + std::to_string(rows));
    });
  };
  EXPECT_EQ(formatError(rowsFile(2'000'001)), "La sesión session-0001 contiene demasiadas muestras");
  EXPECT_EQ(formatError(rowsFile(2'000'000)), "decoded");
}

// Checks that the expanded size is measured from the data actually inflated and not from the
// declared size.
TEST(VorqTelemetryReaderTest, ExpandedContentOverTheLimitIsRefusedWhateverTheHeadersClaim) {
  // One byte over the limit, from a block that repeats (quick to expand, unlike a run of
  // one character).
  constexpr std::size_t kOverLimit = 268'435'457;
  std::string content;
  content.reserve(kOverLimit);
  // A linear congruential step fills a 4096-byte block with varied bytes; the block is then
  // doubled until it reaches the target size.
  std::uint32_t state = 1;
  while (content.size() < 4096) {
    state = state * 1103515245U + 12345U;
    content.push_back(static_cast<char>(state >> 16));
  }
  while (content.size() < kOverLimit) {
    // Each append copies as much of the existing prefix as still fits. 4096 doubled sixteen times
    // is 268,435,456, so the final append adds one byte.
    content.append(content, 0, std::min(content.size(), kOverLimit - content.size()));
  }
  const std::vector<std::uint8_t> deflated = ZipBuilder::deflate(content);
  const std::uint32_t crc = ZipBuilder::crc32(content);
  // Releases the quarter-gigabyte buffer once its deflated form and CRC are kept.
  content = {};

  // The archive has a first entry named manifest.json whose {} would otherwise fail the format
  // check. The expected message therefore shows that entries are expanded and measured before the
  // manifest is read.
  const auto bomb = [&](std::uint32_t claimedSize) {
    ZipBuilder zip;
    zip.add(kManifest, "{}");
    zip.add("a.txt", "small");
    zip.addPrepared("bomb.txt", deflated, true, crc, claimedSize);
    return zip.build();
  };
  EXPECT_EQ(formatError(bomb(268'435'457)), "El contenido Vorq expandido es demasiado grande");
  // The same with headers that claim a few bytes.
  EXPECT_EQ(formatError(bomb(10)), "El contenido Vorq expandido es demasiado grande");
}

// Checks that an input of exactly 64 MiB (67,108,864 bytes) is accepted, the upper bound of the
// size check being inclusive.
TEST(VorqTelemetryReaderTest, InputOfExactlySixtyFourMebibytesIsOpened) {
  // A stored, listed padding entry brings the file to the limit exactly.
  VorqFileBuilder file = writtenEntries();
  file.insert("padding.bin", "");
  // Measures the archive with an empty padding entry. Stored data adds one archive byte per
  // content byte, and the listed digest keeps a fixed length, so the difference fills the gap
  // exactly.
  const std::size_t base = file.build(false, false).size();
  file.set("padding.bin", std::string(67'108'864 - base, 'p'));
  const std::vector<std::uint8_t> bytes = file.build(false, false);
  // Confirms the size arithmetic before relying on it.
  ASSERT_EQ(bytes.size(), 67'108'864U);
  EXPECT_EQ(formatError(bytes), "decoded");
}

// Damages the samples entry only at the ZIP level and expects a VorqDecompressionError naming the
// entry, with the reason text after the colon.
TEST(VorqTelemetryReaderTest, DamagedEntryDataIsADecompressionFailureNotAFormatError) {
  struct Case {
    const char* what;
    bool deflate;
    // Changes the declared ZIP fields or the content of the samples entry before it is added.
    std::function<void(ZipBuilder::Options&, std::string& content)> damage;
    std::string reason;
  };
  const Case cases[] = {
      {"wrong CRC-32, deflated", true, [](auto& o, auto&) { o.claimedCrc = 0x12345678; }, "la suma CRC-32 no coincide"},
      {"wrong CRC-32, stored", false, [](auto& o, auto&) { o.claimedCrc = 0x12345678; }, "la suma CRC-32 no coincide"},
      {"more data than declared", true,
       [](auto& o, auto& c) { o.claimedSize = static_cast<std::uint32_t>(c.size() - 1); },
       "el tamaño no coincide con el declarado"},
      {"less data than declared", true,
       [](auto& o, auto& c) { o.claimedSize = static_cast<std::uint32_t>(c.size() + 9); },
       "el tamaño no coincide con el declarado"},
      {"encrypted", true, [](auto& o, auto&) { o.encrypted = true; }, "la entrada está cifrada"},
      {"DEFLATE data that is not", false, [](auto& o, auto&) { o.claimedMethod = 8; },
       "los datos comprimidos están dañados"},
      {"method nobody supports", true, [](auto& o, auto&) { o.claimedMethod = 97; },
       "método de compresión no admitido"},
  };
  VorqFileBuilder base = writtenEntries();
  // Digests are computed over the undamaged content, so the damage can only surface while the
  // entry is read.
  base.rehash();
  for (const Case& c : cases) {
    ZipBuilder zip;
    for (const auto& entry : base.entries()) {
      ZipBuilder::Options options;
      options.deflate = c.deflate;
      std::string content = entry.text;
      // All other entries are written with their real values under the same compression choice.
      if (entry.name == kSamples) {
        c.damage(options, content);
      }
      zip.add(entry.name, content, options);
    }
    try {
      VorqTelemetryReader::decode(zip.build(), "x.vorq");
      ADD_FAILURE() << c.what << ": decoded";
    } catch (const VorqDecompressionError& error) {
      EXPECT_EQ(error.what(), "No se pudo descomprimir la entrada " + kSamples + ": " + c.reason) << c.what;
    } catch (const std::exception& error) {
      ADD_FAILURE() << c.what << ": " << error.what();
    }
  }
}

TEST(VorqTelemetryReaderTest, FailuresBelowTheFormatKeepTheirOwnErrorTypes) {
  // Appends a byte sequence that is not valid UTF-8 to the samples entry; the reader lets the text
  // decoding error type through instead of wrapping it as a format error.
  const auto badUtf8 = edited([](VorqFileBuilder& f) { f.text(kSamples) += "\xC3(\n"; });
  EXPECT_THROW(VorqTelemetryReader::decode(badUtf8, "x.vorq"), VorqTextEncodingError);

  // Replaces the boolean defaultVisible of a channel with text; the failure keeps its own type
  // error.
  const auto badVisible = withChannels(R"("defaultVisible": false)", R"("defaultVisible": "no")");
  EXPECT_THROW(VorqTelemetryReader::decode(badVisible, "x.vorq"), VorqTypeError);
}

// Exports 300 samples with a non-default configuration and checks that every field and channel
// value decodes back unchanged.
TEST(VorqTelemetryReaderTest, WrittenSessionDecodesToTheSameValues) {
  const std::vector<TelemetrySample> samples = testing::realisticSamples(300);
  FlightConfiguration configuration;
  configuration.motorTargetRpm = 11500;
  configuration.rampProfile = RampProfile::slow;
  configuration.diagnosticsLabMode = true;
  // The extra 123456 microseconds check that the start time keeps sub-second precision.
  const UtcTime start = kStart + 123456us;
  // Floored to microseconds so the comparison with the decoded creation time is not upset by finer
  // clock ticks.
  const auto before = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
  const std::vector<std::uint8_t> bytes =
      VorqTelemetryExporter::encode(configuration, std::nullopt, samples, "COM3", "serial", start);

  const VorqTelemetryFile file = VorqTelemetryReader::decode(bytes, "vuelo.vorq");
  EXPECT_EQ(file.fileName, "vuelo.vorq");
  EXPECT_EQ(file.formatVersion, "1.0");
  EXPECT_EQ(file.createdByVersion, "0.17.3+29");
  ASSERT_TRUE(file.createdAtUtc);
  EXPECT_GE(*file.createdAtUtc, before);
  ASSERT_EQ(file.sessions.size(), 1U);

  const VorqTelemetrySession& session = file.sessions[0];
  EXPECT_EQ(session.id, "session-0001");
  EXPECT_EQ(session.startedAtUtc, start);
  // The session duration is the elapsed time of the last sample.
  EXPECT_EQ(session.duration, samples.back().elapsed);
  // Configuration is compared as compact JSON, so key order and the encoding of numbers, enum
  // names and booleans are all fixed.
  EXPECT_EQ(compactJson(JsonValue(session.configuration)),
            R"({"flight.delay_s":0,"flight.duration_s":0,"motor.target_rpm":11500,"motor.kv_rpm_per_v":0,)"
            R"("motor.poles":0,"battery.cells":0,"motor.ramp_profile":"slow","esc.dshot_limit":0,)"
            R"("diagnostics.lab_mode":true,"diagnostics.lab_flags":0})");
  ASSERT_EQ(session.channels.size(), 23U);
  EXPECT_EQ(session.channels[2].label, "RPM ópticas brutas");
  // Enum labels are keyed by the numeric value as text.
  EXPECT_EQ(session.channels[13].enumValues.at("3"), "open_flight");
  EXPECT_TRUE(session.channels[0].enumValues.empty());
  ASSERT_EQ(session.samples.size(), samples.size());

  for (std::size_t row = 0; row < samples.size(); ++row) {
    const TelemetrySample& expected = samples[row];
    const VorqTelemetrySample decoded = session.samples[row];
    ASSERT_EQ(decoded.elapsed, expected.elapsed);
    ASSERT_EQ(decoded.sequence, expected.sequence);
    // The telemetry quality channel is the percentage of valid frames among all frames; for
    // example 90 valid, 5 CRC errors and 5 with no response give 90.0.
    const double total =
        static_cast<double>(expected.telemetryValidFrames + expected.telemetryCrcErrors + expected.telemetryNoResponse);
    // The expected values follow the channel order of the written table, with enums stored as
    // their index.
    const std::vector<VorqValue> values = {
        VorqValue::ofInteger(expected.targetRpm),
        VorqValue::ofInteger(expected.measuredRpm),
        VorqValue::ofInteger(expected.opticalRawRpm),
        VorqValue::ofInteger(expected.opticalFilteredRpm),
        VorqValue::ofBoolean(expected.opticalValid),
        VorqValue::ofInteger(expected.opticalPulses),
        VorqValue::ofInteger(expected.opticalRejectedRearm),
        VorqValue::ofInteger(expected.opticalRejectedPeriod),
        VorqValue::ofInteger(expected.commandDshot),
        VorqValue::ofInteger(expected.telemetryValidFrames),
        VorqValue::ofInteger(expected.telemetryCrcErrors),
        VorqValue::ofInteger(expected.telemetryNoResponse),
        VorqValue::ofReal(static_cast<double>(expected.telemetryValidFrames) * 100.0 / total),
        VorqValue::ofInteger(static_cast<std::int64_t>(indexOf(expected.state))),
        VorqValue::ofBoolean(expected.degraded),
        VorqValue::ofInteger(static_cast<std::int64_t>(indexOf(expected.faultReason))),
        VorqValue::ofBoolean(expected.governorActive),
        VorqValue::ofInteger(expected.governorErrorRpm),
        VorqValue::ofReal(expected.governorCorrectionDshot),
        VorqValue::ofReal(expected.governorProportional),
        VorqValue::ofReal(expected.governorIntegral),
        VorqValue::ofInteger(expected.governorWorkingDshot),
        VorqValue::ofInteger(expected.governorOutputDshot),
    };
    // The decoded values are copied into a vector so the whole row is compared at once and the
    // failing row is named.
    ASSERT_EQ(std::vector<VorqValue>(decoded.values.begin(), decoded.values.end()), values) << "row " << row;
  }
}

// The reader takes more than the writer produces.
TEST(VorqTelemetryReaderTest, AcceptsSeveralSessionsOtherVersionsAndMissingOptionalMembers) {
  // Adds a second session whose folder is two levels deep, with four channels of mixed types and
  // loose sample formatting.
  VorqFileBuilder file = writtenEntries();
  // A second session under a deeper folder, with a reduced channel table.
  file.insert("sessions/", "", 1);
  file.insert("sessions/a/b/metadata.json", R"({"sessionId": "b", "device": {}, "configuration": {"x": [1]},
                                               "capture": {}})");
  file.insert("sessions/a/b/channels.json", R"({"channels": [
      {"id": "timer.degraded", "label": "D", "valueType": "bool", "unit": "1", "interpolation": "step"},
      {"id": "governor.integral", "label": "I", "valueType": "float64", "unit": "dshot", "interpolation": "linear",
       "defaultVisible": null, "audience": null},
      {"id": "motor.optical_filtered_rpm", "label": "O", "valueType": "int64", "unit": "rpm",
       "interpolation": "linear", "enumValues": ["x"]},
      {"id": "note", "label": "N", "valueType": "string", "unit": "1", "interpolation": "step", "audience": 3,
       "enumValues": {"1": 2, "0": true}}]})");
  // Rows are separated by CRLF and blank or whitespace-only lines, one row has extra bytes after
  // its closing bracket, and the last row has no final newline. Three rows are still read.
  file.insert("sessions/a/b/samples.jsonl",
              "\r\n[0,null,true,5,7,\"a\"]\r\n   \r\n[0,4,null,5.0,null,null]\r"
              "\xC2\xA0\n[100,5,false,-2.5e-7,8,\"ñ\"]");
  // The new session declares durationUs but no sampleCount, so the count member is optional.
  file.replace(kManifest, R"(    }
  ])",
               R"(    },
    {"id": "b", "path": "sessions/a/b/", "durationUs": 100}
  ])");
  // Another 1.x version is accepted; the version 2.0 case above shows a different major version is
  // refused.
  file.replace(kManifest, R"("formatVersion": "1.0")", R"("formatVersion": "1.9.2")");
  // Without createdBy.version the decoded version falls back to "desconocida".
  file.replace(kManifest, R"("version": "0.17.3+29",)", "");
  // A null createdAtUtc decodes to an empty optional; the original date text is kept under an
  // unrelated key.
  file.replace(kManifest, R"("createdAtUtc": ")", R"("createdAtUtc": null, "x": ")");

  const VorqTelemetryFile decoded = VorqTelemetryReader::decode(file.build(), "otro.vorq");
  EXPECT_EQ(decoded.formatVersion, "1.9.2");
  EXPECT_EQ(decoded.createdByVersion, "desconocida");
  EXPECT_FALSE(decoded.createdAtUtc);
  ASSERT_EQ(decoded.sessions.size(), 2U);

  const VorqTelemetrySession& second = decoded.sessions[1];
  EXPECT_EQ(second.id, "b");
  EXPECT_FALSE(second.startedAtUtc);
  EXPECT_EQ(second.duration, 100us);
  EXPECT_EQ(compactJson(JsonValue(second.configuration)), R"({"x":[1]})");
  std::vector<std::string> audiences;
  for (const VorqTelemetryChannel& channel : second.channels) {
    audiences.push_back(channel.audience);
  }
  // A missing or null audience is filled in per channel, while the numeric audience 3 is kept as
  // the text "3".
  EXPECT_THAT(audiences, ::testing::ElementsAre("basic", "development", "advanced", "3"));
  // enumValues given as an array is ignored, while an object's values are turned into text, as the
  // next check shows.
  EXPECT_TRUE(second.channels[2].enumValues.empty());
  EXPECT_EQ(second.channels[3].enumValues,
            (std::map<std::string, std::string, std::less<>>{{"0", "true"}, {"1", "2"}}));

  ASSERT_EQ(second.samples.size(), 3U);
  EXPECT_EQ(second.samples[0].elapsed, 0us);
  EXPECT_EQ(second.samples[1].sequence, 4);
  EXPECT_EQ(second.samples[2].elapsed, 100us);
  EXPECT_EQ(second.samples[0].values[0], VorqValue::ofBoolean(true));
  EXPECT_EQ(second.samples[0].values[1], VorqValue::ofInteger(5));
  // The float64 channel keeps 5 as an integer and 5.0 as a real, so the value type follows the
  // JSON number as written.
  EXPECT_EQ(second.samples[1].values[1], VorqValue::ofReal(5.0));
  EXPECT_EQ(second.samples[2].values[1], VorqValue::ofReal(-2.5e-7));
  EXPECT_TRUE(second.samples[1].values[0].isAbsent());
  EXPECT_EQ(second.samples[2].values[3].text(), "ñ");

  // numericValue returns integers and reals as doubles, and nullopt for booleans, strings, nulls
  // and unknown channel ids.
  EXPECT_EQ(second.numericValue(second.samples[0], "governor.integral"), 5.0);
  EXPECT_EQ(second.numericValue(second.samples[2], "motor.optical_filtered_rpm"), 8.0);
  EXPECT_EQ(second.numericValue(second.samples[0], "timer.degraded"), std::nullopt);
  EXPECT_EQ(second.numericValue(second.samples[0], "note"), std::nullopt);
  EXPECT_EQ(second.numericValue(second.samples[1], "motor.optical_filtered_rpm"), std::nullopt);
  EXPECT_EQ(second.numericValue(second.samples[0], "missing.channel"), std::nullopt);
  EXPECT_EQ(second.channelIndex("note"), 3);
  // channelIndex gives -1 for an id that is not in the table.
  EXPECT_EQ(second.channelIndex("missing.channel"), -1);
}

// A leading "./" and a doubled slash are accepted: neither leaves the archive root.
TEST(VorqTelemetryReaderTest, SafeButUnusualEntryNamesPass) {
  const auto file = edited([](VorqFileBuilder& f) {
    f.insert("./x", "hola");
    f.insert("sessions//y", "hola");
  });
  EXPECT_EQ(formatError(file), "decoded");
}

}  // namespace
}  // namespace vorq
