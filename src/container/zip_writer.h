#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

namespace vorq {

// Modification time of a ZIP entry in the MS-DOS form the headers store.
struct DosDateTime {
  std::uint16_t time = 0;
  std::uint16_t date = 0;
};

// The local wall-clock form of a point in time, clamped to the DOS range (1980–2107).
DosDateTime dosDateTime(std::chrono::system_clock::time_point time);

// A ZIP archive built in memory from named entries, each compressed with raw DEFLATE at the
// fastest level. It writes only what the container needs: UTF-8 names, no extra fields, no
// comments, no encryption, no data descriptors and no ZIP64, so every entry and the archive
// must stay below 4 GiB (the container's own limits are far lower).
class ZipWriter {
 public:
  explicit ZipWriter(DosDateTime modified);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void add(std::string_view name, std::span<const std::uint8_t> content);
  // The archive so far followed by its central directory. Ends the writer's use.
  std::vector<std::uint8_t> finish();

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t localHeaderOffset = 0;
  };

  DosDateTime _modified;
  libdeflate_compressor* _compressor;
  std::vector<std::uint8_t> _archive;
  std::vector<Entry> _entries;
};

}  // namespace vorq
