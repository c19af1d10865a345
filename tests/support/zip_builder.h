#pragma once

// Builds ZIP archives entry by entry with every knob a damaged or foreign file may turn:
// stored or deflated data, directory entries, any name, sizes and CRC-32 that lie. Test,
// benchmark and fuzz code only.

#include <libdeflate.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorq::testing {

class ZipBuilder {
 public:
  struct Options {
    bool deflate = true;
    // Values written into the headers instead of the true ones.
    std::optional<std::uint32_t> claimedSize;
    std::optional<std::uint32_t> claimedCrc;
    // Another compression method number than the data's own.
    std::optional<std::uint16_t> claimedMethod;
    // Flags the entry as encrypted (general-purpose bit 0); the data stays as it is.
    bool encrypted = false;
  };

  // Raw DEFLATE data of the content, at the fastest level.
  static std::vector<std::uint8_t> deflate(std::string_view content) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    std::vector<std::uint8_t> data(libdeflate_deflate_compress_bound(compressor, content.size()));
    data.resize(libdeflate_deflate_compress(compressor, content.data(), content.size(), data.data(), data.size()));
    libdeflate_free_compressor(compressor);
    return data;
  }

  static std::uint32_t crc32(std::string_view content) { return libdeflate_crc32(0, content.data(), content.size()); }

  ZipBuilder& add(std::string_view name, std::string_view content, Options options) {
    std::vector<std::uint8_t> data =
        options.deflate ? deflate(content) : std::vector<std::uint8_t>(content.begin(), content.end());
    Entry entry = _describe(name, data, options.deflate, options.claimedCrc.value_or(crc32(content)),
                            options.claimedSize.value_or(static_cast<std::uint32_t>(content.size())));
    entry.method = options.claimedMethod.value_or(entry.method);
    entry.flags = static_cast<std::uint16_t>(entry.flags | (options.encrypted ? 1 : 0));
    return _append(std::move(entry), data);
  }

  // An entry whose data is already compressed (or stored), with the header values given.
  ZipBuilder& addPrepared(std::string_view name, std::span<const std::uint8_t> data, bool deflated, std::uint32_t crc,
                          std::uint32_t size) {
    return _append(_describe(name, data, deflated, crc, size), data);
  }

  ZipBuilder& add(std::string_view name, std::string_view content) { return add(name, content, Options{}); }

  ZipBuilder& addStored(std::string_view name, std::string_view content) {
    Options options;
    options.deflate = false;
    return add(name, content, options);
  }

  ZipBuilder& addDirectory(std::string_view name) { return addStored(name, ""); }

  std::vector<std::uint8_t> build() {
    std::vector<std::uint8_t> archive = _archive;
    std::swap(archive, _archive);
    const auto directoryOffset = static_cast<std::uint32_t>(_archive.size());
    for (const Entry& entry : _entries) {
      put32(0x02014b50);
      put16((3 << 8) | 20);  // made by Unix, so that the permissions below mean something
      _putSharedFields(entry);
      put16(0);  // comment length
      put16(0);  // disk number
      put16(0);  // internal attributes
      put32(0644U << 16);
      put32(entry.offset);
      _archive.insert(_archive.end(), entry.name.begin(), entry.name.end());
    }
    const auto directorySize = static_cast<std::uint32_t>(_archive.size() - directoryOffset);
    put32(0x06054b50);
    put16(0);
    put16(0);
    put16(static_cast<std::uint16_t>(_entries.size()));
    put16(static_cast<std::uint16_t>(_entries.size()));
    put32(directorySize);
    put32(directoryOffset);
    put16(0);
    std::swap(archive, _archive);
    return archive;
  }

 private:
  struct Entry {
    std::string name;
    std::uint16_t method;
    std::uint16_t flags;
    std::uint32_t crc;
    std::uint32_t compressedSize;
    std::uint32_t size;
    std::uint32_t offset;
  };

  static Entry _describe(std::string_view name, std::span<const std::uint8_t> data, bool deflated, std::uint32_t crc,
                         std::uint32_t size) {
    return Entry{
        .name = std::string(name),
        .method = static_cast<std::uint16_t>(deflated ? 8 : 0),
        .flags = 1 << 11,  // UTF-8 names
        .crc = crc,
        .compressedSize = static_cast<std::uint32_t>(data.size()),
        .size = size,
        .offset = 0,
    };
  }

  // Writes the local header, the name and the data; the central header follows in build().
  ZipBuilder& _append(Entry entry, std::span<const std::uint8_t> data) {
    entry.offset = static_cast<std::uint32_t>(_archive.size());
    put32(0x04034b50);
    _putSharedFields(entry);
    _archive.insert(_archive.end(), entry.name.begin(), entry.name.end());
    _archive.insert(_archive.end(), data.begin(), data.end());
    _entries.push_back(std::move(entry));
    return *this;
  }

  // The run of fields the local and the central header have in common, from "version needed"
  // to "extra field length".
  void _putSharedFields(const Entry& entry) {
    put16(20);
    put16(entry.flags);
    put16(entry.method);
    put16(0);
    put16((44 << 9) | (1 << 5) | 1);  // 2024-01-01
    put32(entry.crc);
    put32(entry.compressedSize);
    put32(entry.size);
    put16(static_cast<std::uint16_t>(entry.name.size()));
    put16(0);
  }

  void put16(std::uint32_t value) {
    _archive.push_back(static_cast<std::uint8_t>(value));
    _archive.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void put32(std::uint32_t value) {
    put16(value & 0xFFFFU);
    put16(value >> 16);
  }

  std::vector<std::uint8_t> _archive;
  std::vector<Entry> _entries;
};

}  // namespace vorq::testing
