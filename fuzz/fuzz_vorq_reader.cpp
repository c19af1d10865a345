// The reader takes hostile bytes: whatever they are, decoding must end in a complete file or
// one of its defined errors, never a crash, a hang or memory beyond its limits.
//
// The first byte picks what the rest is. Mode 0 hands the rest to the reader as a whole file.
// Modes 1 to 3 place it, as one entry, into an otherwise valid file with fresh digests, so
// that mutations reach the JSON documents and the sample rows instead of dying at the CRC
// and digest checks.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const std::string text(rest.begin(), rest.end());
  switch (data[0] % 4) {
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
    default: {
      VorqFileBuilder file = templateFile();
      file.set("manifest.json", text);
      decode(file.build(false, false));
      break;
    }
  }
  return 0;
}
