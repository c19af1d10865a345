#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorq::format {

// What the reader accepts, and so what the writer may produce: these bound the memory one
// open can take.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;
inline constexpr std::size_t kMaxExpandedBytes = 256 * 1024 * 1024;
inline constexpr std::size_t kMaxSessionSamples = 2'000'000;

inline constexpr std::string_view kManifestEntry = "manifest.json";
inline constexpr std::string_view kChecksumsEntry = "checksums.json";
inline constexpr std::string_view kMetadataFile = "metadata.json";
inline constexpr std::string_view kChannelsFile = "channels.json";
inline constexpr std::string_view kSamplesFile = "samples.jsonl";

inline constexpr std::string_view kFormatName = "vorq-telemetry";
inline constexpr std::string_view kFormatVersion = "1.0";

}  // namespace vorq::format
