// The reader takes hostile bytes: whatever they are, decoding must end in a complete file or
// one of its defined errors, never a crash, a hang or memory beyond its limits.
//
// The first byte picks what the rest is. Mode 0 hands the rest to the reader as a whole file.
// Modes 1 to 3 place it, as one entry, into an otherwise valid file with fresh digests, so
// that mutations reach the JSON documents and the sample rows instead of dying at the CRC
// and digest checks. Mode 4 grows a few bytes into shapes far larger than the fuzzer's inputs:
// deep nesting in any document or row, many rows with any form of line end, objects of very
// many members.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "support/vorq_file_builder.h"
#include "support/vorq_samples.h"

namespace {

using vorq::testing::VorqFileBuilder;

const VorqFileBuilder& templateFile() {
  static const VorqFileBuilder file = VorqFileBuilder::from(
      vorq::VorqTelemetryExporter::encode(vorq::FlightConfiguration{}, std::nullopt, vorq::testing::realisticSamples(3),
                                          std::nullopt, "simulator", vorq::UtcTime{}));
  return file;
}

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// A decoded file keeps every promise the viewer relies on.
void checkFile(const vorq::VorqTelemetryFile& file) {
  check(!file.sessions.empty());
  for (const vorq::VorqTelemetrySession& session : file.sessions) {
    check(!session.channels.empty() && !session.samples.empty());
    std::chrono::microseconds previous{0};
    for (const vorq::VorqTelemetrySample sample : session.samples) {
      check(sample.values.size() == session.channels.size());
      check(sample.elapsed >= previous);
      check(sample.elapsed <= session.duration);
      previous = sample.elapsed;
      for (std::size_t i = 0; i < session.channels.size(); ++i) {
        (void)session.numericValue(sample, static_cast<int>(i));
      }
    }
  }
}

void decode(std::span<const std::uint8_t> bytes) {
  try {
    checkFile(vorq::VorqTelemetryReader::decode(bytes, "fuzz.vorq"));
  } catch (const vorq::VorqFormatError&) {
  } catch (const vorq::VorqDecompressionError&) {
  } catch (const vorq::VorqTextEncodingError&) {
  } catch (const vorq::VorqTypeError&) {
  }
}

const std::string kDocuments[] = {"manifest.json", "sessions/session-0001/metadata.json",
                                  "sessions/session-0001/channels.json", "checksums.json",
                                  "sessions/session-0001/samples.jsonl"};
const std::string_view kLineEnds[] = {"\n", "\r", "\r\n", "\n\r"};

// Inserts `value` as the first member of a document, or as the first channel of the first row.
void insertValue(std::string& text, bool rows, const std::string& value) {
  if (rows) {
    text.insert(text.find(',', text.find(',') + 1) + 1, value + ",");
    return;
  }
  text.insert(text.find('{') + 1, R"("grown": )" + value + ",");
}

// Layout: target document, shape, a 16-bit count, then a snippet the shape is built from.
void grow(std::span<const std::uint8_t> input) {
  if (input.size() < 4) {
    return;
  }
  const std::string& target = kDocuments[input[0] % std::size(kDocuments)];
  const bool rows = target.ends_with(".jsonl");
  const std::size_t count = input[2] | (static_cast<std::size_t>(input[3]) << 8);
  const std::string snippet(input.begin() + 4, input.end());

  VorqFileBuilder file = templateFile();
  const bool checksums = target == "checksums.json";
  if (checksums) {
    file.rehash();
  }
  std::string& text = file.text(target);
  switch (input[1] % 4) {
    case 0:
    case 1: {
      // Nesting as deep as the count, arrays or objects, the snippet innermost.
      const bool objects = input[1] % 4 == 1;
      std::string value;
      for (std::size_t i = 0; i < count; ++i) {
        value += objects ? R"({"a":)" : "[";
      }
      value += snippet.empty() ? "0" : snippet;
      for (std::size_t i = 0; i < count; ++i) {
        value += objects ? "}" : "]";
      }
      insertValue(text, rows, value);
      break;
    }
    case 2: {
      // The snippet (or the template's first row) as many rows, ended by one form of line end.
      const std::string row = snippet.empty() ? text.substr(0, text.find('\n')) : snippet;
      const std::string_view end = kLineEnds[(input[1] / 4) % std::size(kLineEnds)];
      std::string table;
      for (std::size_t i = 0; i <= count; ++i) {
        table += row;
        table += end;
      }
      file.set("sessions/session-0001/samples.jsonl", std::move(table));
      break;
    }
    default: {
      // An object of as many members as the count, each holding the snippet.
      std::string value = "{";
      for (std::size_t i = 0; i < count; ++i) {
        value += (i == 0 ? "\"m" : ",\"m") + std::to_string(i % 4096) + "\":" + (snippet.empty() ? "0" : snippet);
      }
      insertValue(text, rows, value + "}");
      break;
    }
  }
  decode(file.build(checksums, false));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const std::string text(rest.begin(), rest.end());
  switch (data[0] % 5) {
    case 0: decode(rest); break;
    case 1: {
      VorqFileBuilder file = templateFile();
      file.set("sessions/session-0001/samples.jsonl", text);
      decode(file.build(false, false));
      break;
    }
    case 2: {
      VorqFileBuilder file = templateFile();
      file.set("sessions/session-0001/channels.json", text);
      decode(file.build(false, false));
      break;
    }
    case 3: {
      VorqFileBuilder file = templateFile();
      file.set("manifest.json", text);
      decode(file.build(false, false));
      break;
    }
    default: grow(rest); break;
  }
  return 0;
}
