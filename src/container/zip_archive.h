#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "container/entry_bytes.h"

struct zip;
struct libdeflate_decompressor;

namespace vorq {

// A ZIP archive read in place from memory. libzip reads the structure (directory, names,
// local headers) and hands over each entry's raw data; stored and DEFLATE entries, all that
// real files hold, are then expanded with libdeflate, several times faster than the zlib
// behind libzip, and checked against their size and CRC-32. Any other method goes through
// libzip as a whole.
class ZipArchive {
 public:
  // Absent when the bytes cannot be opened as an archive.
  static std::unique_ptr<ZipArchive> open(std::span<const std::uint8_t> bytes);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  [[nodiscard]] std::size_t entryCount() const;
  // The entry's name as UTF-8 (names without the UTF-8 flag that are not UTF-8 are read as
  // code page 437, as the ZIP note defines).
  [[nodiscard]] std::string name(std::size_t index) const;

  // The entry's uncompressed bytes, read in bounded pieces: absent as soon as there are more
  // than `limit` of them, whatever the headers claim, so nothing past the limit is ever
  // allocated. Throws VorqDecompressionError when the data cannot be expanded.
  [[nodiscard]] std::optional<EntryBytes> read(std::size_t index, std::size_t limit) const;

 private:
  ZipArchive(zip* archive, std::size_t archiveSize);

  [[nodiscard]] std::optional<EntryBytes> _readRaw(std::size_t index, const std::string& name, bool deflated,
                                                   std::uint64_t claimedSize, std::uint64_t compressedSize,
                                                   std::uint32_t crc, std::size_t limit) const;
  [[nodiscard]] std::optional<EntryBytes> _readThroughLibzip(std::size_t index, const std::string& name,
                                                             std::uint64_t claimedSize, std::size_t limit) const;

  zip* _archive;
  // Raw entry data lies inside the archive, so its size bounds every compressed read.
  std::size_t _archiveSize;
  libdeflate_decompressor* _decompressor;
};

}  // namespace vorq
