#pragma once

#include <cstddef>

#include "container/json_parser.h"
#include "container/vorq_telemetry_reader.h"
#include "container/zip_entries.h"

namespace vorq {

// Real files hold a few hundred JSON values outside the sample rows; this bound only stops a
// tiny compressed document from expanding into gigabytes of parsed values.
inline constexpr std::size_t kMaxDocumentValues = 2'000'000;

struct VorqTelemetryReader::Decoding {
  ZipEntries entries;
  // SHA-256 of each entry, in archive order, once computed.
  std::vector<std::string> digests;
  JsonParser documents{kMaxDocumentValues};
  JsonParser rows;
};

enum class ChannelValueType : std::uint8_t { int64, float64, boolean, text, enumeration };

}  // namespace vorq
