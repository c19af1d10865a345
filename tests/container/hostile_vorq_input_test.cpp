// Files made by hand to break the reader: deep nesting, line ends, huge documents and entries
// at the very edge of the expanded-size limit. Each must be answered with the reader's own
// message, never a crash or a wrong refusal.
#include <gtest/gtest.h>

#include <functional>

#include "container/json_parser.h"
#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "support/vorq_file_builder.h"
#include "support/vorq_samples.h"
#include "support/zip_builder.h"

namespace vorq {
namespace {

using namespace std::chrono_literals;
using testing::VorqFileBuilder;
using testing::ZipBuilder;

// Entry names as the exporter lays out a one-session file; the helpers below find and edit entries
// by these names.
const std::string kManifest = "manifest.json";
const std::string kMetadata = "sessions/session-0001/metadata.json";
const std::string kChannels = "sessions/session-0001/channels.json";
const std::string kSamples = "sessions/session-0001/samples.jsonl";
const std::string kChecksums = "checksums.json";
// Channel columns in each sample row. With the elapsed time and sequence in front, a row holds 25
// values, for example 2 + 1 + 22 in rowWithCell.
constexpr std::size_t kChannelCount = 23;

// Starts each case from a file the exporter wrote and the reader accepts, with a fixed start and
// `samples` realistic samples. The default of three is what lets later edits find the literal
// `"sampleCount": 3` in the manifest.
VorqFileBuilder writtenEntries(std::size_t samples = 3) {
  const UtcTime start = std::chrono::sys_days(std::chrono::year(2025) / 3 / 1) + 9h;
  return VorqFileBuilder::from(VorqTelemetryExporter::encode(
      FlightConfiguration{}, std::nullopt, testing::realisticSamples(samples), std::nullopt, "simulator", start));
}

// Reduces any decode to one comparable string: the format error's own message, a marked message
// for any other exception, or "decoded". A non-format exception therefore shows up as a mismatch,
// not as a pass.
std::string outcome(const std::vector<std::uint8_t>& bytes) {
  try {
    VorqTelemetryReader::decode(bytes, "vuelo.vorq");
  } catch (const VorqFormatError& error) {
    return error.what();
  } catch (const std::exception& error) {
    return std::string("not a format error: ") + error.what();
  }
  return "decoded";
}

// `depth` arrays (or objects with one member) inside each other around a zero.
std::string nested(std::size_t depth, bool objects = false) {
  std::string text;
  // Six characters per level covers the longer object form: an opener of five plus one closing
  // brace. Arrays need only two. Depth 2 with objects gives 13 characters, which is 2 * 6 + 1.
  text.reserve(depth * 6 + 1);
  for (std::size_t i = 0; i < depth; ++i) {
    text += objects ? R"({"a":)" : "[";
  }
  text += "0";
  for (std::size_t i = 0; i < depth; ++i) {
    text += objects ? "}" : "]";
  }
  return text;
}

// The document with `value` as its first member, so that it nests one level below the root.
// Digests are refreshed after the edit (or, for the checksum document itself, before it).
std::vector<std::uint8_t> withFirstMember(const std::string& entry, const std::string& value) {
  // The insertion goes right after the first '{' and ends with a comma, so the edited document is
  // still valid JSON only if it already has at least one member.
  VorqFileBuilder file = writtenEntries();
  const auto edit = [&] {
    std::string& text = file.text(entry);
    text.insert(text.find('{') + 1, R"("extra": )" + value + ",");
  };
  // The checksum document is not among the digests it lists (it names the four other entries).
  // Editing it after rehash therefore leaves every listed digest matching, and only its own parse
  // can fail.
  if (entry != kChecksums) {
    edit();
  }
  file.rehash();
  if (entry == kChecksums) {
    edit();
  }
  return file.build(true);
}

// Fills only the first channel with `cell`, after elapsed 0 and a null sequence, and writes null
// for the other 22 channels. That way the cell is the only thing that can make the row invalid.
std::string rowWithCell(const std::string& cell) {
  std::string row = "[0,null," + cell;
  for (std::size_t i = 1; i < kChannelCount; ++i) {
    row += ",null";
  }
  return row + "]\n";
}

// Keeps the manifest's sampleCount equal to `count`, so a refusal comes from the row content
// rather than from a count mismatch.
std::vector<std::uint8_t> withRows(std::string rows, std::size_t count) {
  VorqFileBuilder file = writtenEntries();
  file.set(kSamples, std::move(rows));
  file.replace(kManifest, R"("sampleCount": 3)", R"("sampleCount": )" + std::to_string(count));
  return file.build();
}

// `file` is a factory, so each very deep text is built only while its own case runs. `message` is
// the exact outcome string the case expects.
struct DeepCase {
  const char* what;
  std::function<std::vector<std::uint8_t>()> file;
  std::string message;
};

TEST(HostileVorqInputTest, NestingBeyondTheDepthLimitIsRefusedWithTheDocumentsMessage) {
  // Depth for the hostile cases; the two limit cases use kMaxJsonDepth itself instead.
  constexpr std::size_t kAttack = 25'000;
  const std::string invalid = " no contiene un objeto JSON válido";
  // Malformed documents are reported under their own entry name, while a bad sample row is
  // reported against its session. Nesting kMaxJsonDepth levels below the root makes kMaxJsonDepth
  // + 1 levels in all.
  const std::vector<DeepCase> cases = {
      {"arrays in the manifest", [] { return withFirstMember(kManifest, nested(kAttack)); }, kManifest + invalid},
      {"objects in the metadata", [] { return withFirstMember(kMetadata, nested(kAttack, true)); },
       kMetadata + invalid},
      {"arrays in the channel table", [] { return withFirstMember(kChannels, nested(kAttack)); }, kChannels + invalid},
      {"objects in the checksums", [] { return withFirstMember(kChecksums, nested(kAttack, true)); },
       kChecksums + invalid},
      {"one level past the limit", [] { return withFirstMember(kMetadata, nested(kMaxJsonDepth)); },
       kMetadata + invalid},
      {"arrays in a sample row", [] { return withRows(rowWithCell(nested(kAttack)), 1); },
       "Muestra JSON no válida en session-0001"},
      {"objects in a sample row", [] { return withRows(rowWithCell(nested(kAttack, true)), 1); },
       "Muestra JSON no válida en session-0001"},
      // The root is one level and the member's value another: this reaches the limit exactly.
      {"nesting at the limit", [] { return withFirstMember(kMetadata, nested(kMaxJsonDepth - 1)); }, "decoded"},
  };
  for (const DeepCase& deep : cases) {
    // The label is streamed so that a failing case names itself.
    EXPECT_EQ(outcome(deep.file()), deep.message) << deep.what;
  }
}

// Each row has elapsed 0 to 3 and 23 null channels, so all four line-end forms must yield the same
// four samples. The "\n\r" form creates empty lines between rows, which must not count as rows.
TEST(HostileVorqInputTest, EveryLineEndFormSplitsTheSameRows) {
  const std::string rows[] = {"[0,null", "[1,7", "[2,null", "[3,9"};
  const auto table = [&](std::string_view end) {
    std::string text;
    for (const std::string& row : rows) {
      text += row;
      for (std::size_t i = 0; i < kChannelCount; ++i) {
        text += ",null";
      }
      text += "]";
      text += end;
    }
    return text;
  };
  // A feed followed by a return ends two lines, the second of them empty.
  for (const std::string_view end : {"\n", "\r", "\r\n", "\n\r"}) {
    VorqFileBuilder file = writtenEntries();
    file.set(kSamples, table(end));
    // Four rows are written, so the manifest's count must say four for the file to be accepted.
    file.replace(kManifest, R"("sampleCount": 3)", R"("sampleCount": 4)");
    const VorqTelemetryFile decoded = VorqTelemetryReader::decode(file.build(), "vuelo.vorq");
    ASSERT_EQ(decoded.sessions.at(0).samples.size(), 4U) << ::testing::PrintToString(end);
    // The elapsed column is read as microseconds, so the last row's 3 becomes 3us.
    EXPECT_EQ(decoded.sessions.at(0).samples.back().elapsed, 3us) << ::testing::PrintToString(end);
  }
}

TEST(HostileVorqInputTest, LargeObjectsKeepFirstPositionAndLastValueOfARepeatedKey) {
  // Enough members that repeated keys are looked up by hash rather than in place.
  std::string configuration = "{";
  // Writes k0 to k99 with values 0 to 99, then repeats k3 and k99. That is 102 members in the text
  // but only 100 distinct keys.
  for (int i = 0; i < 100; ++i) {
    configuration += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  }
  configuration += R"("k3": "last", "k99": "again"})";
  VorqFileBuilder file = writtenEntries();
  std::string& metadata = file.text(kMetadata);
  const std::size_t at = metadata.find(R"("configuration": {)");
  ASSERT_NE(at, std::string::npos);
  // Replaces up to the first '}' after the key. This works because the exported configuration
  // object holds only flat members, so that brace closes it.
  metadata.replace(at, metadata.find('}', at) - at + 1, R"("configuration": )" + configuration);

  const VorqTelemetryFile decoded = VorqTelemetryReader::decode(file.build(), "vuelo.vorq");
  const JsonObject& members = decoded.sessions.at(0).configuration;
  // The repeats do not add members: k3 stays at index 3 with the later value "last", and k99 stays
  // at index 99 with "again".
  ASSERT_EQ(members.size(), 100U);
  EXPECT_EQ(members[3].key, "k3");
  EXPECT_EQ(members[3].value, JsonValue("last"));
  EXPECT_EQ(members[99].key, "k99");
  EXPECT_EQ(members[99].value, JsonValue("again"));
  // A key that is not repeated keeps its integer value.
  EXPECT_EQ(members[50].value, JsonValue(50));
}

TEST(HostileVorqInputTest, ADocumentOverTheValueBudgetNamesTheRealCause) {
  // The text is "[0" followed by 2,000,000 of ",0" and then "]": 4,000,003 characters and
  // 2,000,001 numbers, all at a single nesting level. Only the value count can refuse it, and the
  // message must say so rather than call the object invalid.
  std::string values = "[0";
  values.reserve(4'000'010);
  for (int i = 0; i < 2'000'000; ++i) {
    values += ",0";
  }
  values += "]";
  EXPECT_EQ(outcome(withFirstMember(kMetadata, values)), kMetadata + " contiene demasiados valores JSON");
}

// Raw DEFLATE data made of stored blocks only: a little larger than the content itself.
std::vector<std::uint8_t> storedBlocks(std::string_view content) {
  // A stored block carries at most 65,535 bytes, because its length field has 16 bits.
  constexpr std::size_t kBlock = 65'535;
  std::vector<std::uint8_t> data;
  std::size_t at = 0;
  // do-while makes even empty content produce one final, empty block.
  do {
    const std::size_t size = std::min(kBlock, content.size() - at);
    const bool last = at + size == content.size();
    // The header byte sets the final-block bit only on the last block, and block type zero means
    // stored. Stored data ends on a byte boundary, so every following header also starts on a
    // fresh byte.
    data.push_back(last ? 1 : 0);
    // The length is written low byte first, followed by its ones' complement in the same order.
    // Each block therefore adds 5 bytes; for example, 70,000 bytes become blocks of 65,535 and
    // 4,465 and 70,010 bytes of data.
    data.push_back(static_cast<std::uint8_t>(size));
    data.push_back(static_cast<std::uint8_t>(size >> 8));
    data.push_back(static_cast<std::uint8_t>(~size));
    data.push_back(static_cast<std::uint8_t>(~size >> 8));
    data.insert(data.end(), content.begin() + static_cast<std::ptrdiff_t>(at),
                content.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  } while (at < content.size());
  return data;
}

TEST(HostileVorqInputTest, AFileExpandingToTheLimitOpensWhenItsLastEntryIsStoredBlocks) {
  // The expanded-size limit in bytes. The run is repeated at one byte below it, so both the
  // boundary and the case just inside it must open.
  constexpr std::size_t kLimit = 268'435'456;
  for (const std::size_t total : {kLimit, kLimit - 1}) {
    VorqFileBuilder file = writtenEntries();
    // The padding entry is added and hashed before anything is measured, so the checksum document
    // already lists it and has its final length.
    file.insert("padding.bin", "");
    file.rehash();
    std::size_t others = 0;
    for (const VorqFileBuilder::Entry& entry : file.entries()) {
      others += entry.text.size();
    }
    // Sizes the padding so the expanded sizes of all entries add up to exactly `total`. The rehash
    // that follows changes only the padding digest's value. A SHA-256 hex digest has a fixed
    // width, so the checksum text keeps its length and the sum stays `total`.
    file.set("padding.bin", std::string(total - others, 'p'));
    file.rehash();

    ZipBuilder zip;
    for (const VorqFileBuilder::Entry& entry : file.entries()) {
      if (entry.name == kChecksums) {
        // The checksum entry goes last and is made of stored blocks, so its compressed bytes
        // outnumber its content. The file at the limit must still open.
        const std::vector<std::uint8_t> data = storedBlocks(entry.text);
        ASSERT_GT(data.size(), entry.text.size());
        // The CRC and size passed here are those of the uncompressed text, which the archive
        // records for the entry's content.
        zip.addPrepared(entry.name, data, true, ZipBuilder::crc32(entry.text),
                        static_cast<std::uint32_t>(entry.text.size()));
      } else {
        zip.add(entry.name, entry.text);
      }
    }
    // `total` is streamed so a failure shows which of the two sizes was refused.
    EXPECT_EQ(outcome(zip.build()), "decoded") << total;
  }
}

}  // namespace
}  // namespace vorq
