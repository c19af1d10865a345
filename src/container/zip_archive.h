#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "container/entry_bytes.h"

struct zip;

namespace vorq {

// A ZIP archive read in place from memory through libzip, which also checks each entry's
// CRC-32 as it is read.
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
  explicit ZipArchive(zip* archive) : _archive(archive) {}

  zip* _archive;
};

}  // namespace vorq
