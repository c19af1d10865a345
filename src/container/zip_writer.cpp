/*
 * Builds a ZIP archive in one growing byte vector. add writes each entry's local header and
 * compressed data, patches the compressed size once libdeflate has produced it, and records what
 * the central directory needs. finish then appends that directory and the end record and hands the
 * bytes over. Fields are little-endian, and checked32 throws std::length_error for sizes or
 * offsets past 32 bits. One libdeflate compressor, made by the constructor and freed by the
 * destructor, serves every entry, and dosDateTime packs the one timestamp every header repeats.
 */
#include "container/zip_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <new>
#include <stdexcept>

#include "container/large_allocation.h"

namespace vorq {
namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndOfCentralDirectorySignature = 0x06054b50;
constexpr std::uint16_t kVersionNeeded = 20;
// Made by a Unix system (upper byte 3), so readers take the upper 16 bits of the external
// attributes as permissions.
constexpr std::uint16_t kVersionMadeBy = (3 << 8) | kVersionNeeded;
constexpr std::uint16_t kUtf8NameFlag = 1 << 11;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint32_t kUnixPermissions0644 = 0644U << 16;
constexpr int kFastestLevel = 1;
constexpr std::size_t kHeaderRoom = 64 * 1024;

// Low byte first, as every ZIP field is stored; put32 writes its low half before its high half.
void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, static_cast<std::uint16_t>(value));
  put16(out, static_cast<std::uint16_t>(value >> 16));
}

void putName(std::vector<std::uint8_t>& out, std::string_view name) {
  out.insert(out.end(), name.begin(), name.end());
}

// Rejects values that would need ZIP64, e.g. an offset of 0x100000000, instead of letting the cast
// wrap them.
std::uint32_t checked32(std::size_t value) {
  if (value > 0xFFFFFFFFU) {
    throw std::length_error("El archivo ZIP necesitaría ZIP64");
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

DosDateTime dosDateTime(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  const int year = local.tm_year + 1900;
  // Before the DOS epoch: 1 January 1980 at midnight, with the month and day fields both 1 and the
  // year offset 0.
  if (year < 1980) {
    return {.time = 0, .date = (1 << 5) | 1};
  }
  // Past the last year seven bits of offset can hold (1980 + 127): 31 December 2107 at 23:59:58,
  // the seconds field 29 standing for 58.
  if (year > 2107) {
    return {.time = (23 << 11) | (59 << 5) | 29, .date = (127 << 9) | (12 << 5) | 31};
  }
  // Seconds are stored halved, so 13:45:37 packs as hour 13, minute 45 and second field 18, and
  // odd seconds round down.
  return {
      .time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2)),
      .date = static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday),
  };
}

ZipWriter::ZipWriter(DosDateTime modified)
    : _modified(modified), _compressor(libdeflate_alloc_compressor(kFastestLevel)) {
  // A failed allocation becomes std::bad_alloc, so a constructed writer always has a compressor.
  if (_compressor == nullptr) {
    throw std::bad_alloc();
  }
}

ZipWriter::~ZipWriter() {
  libdeflate_free_compressor(_compressor);
}

void ZipWriter::add(std::string_view name, std::span<const std::uint8_t> content) {
  // Content size and offset are checked before any byte is appended; the offset is where this
  // local header starts, and finish writes it into the central directory.
  Entry entry{
      .name = std::string(name),
      .crc = libdeflate_crc32(0, content.data(), content.size()),
      .compressedSize = 0,
      .size = checked32(content.size()),
      .localHeaderOffset = checked32(_archive.size()),
  };

  put32(_archive, kLocalHeaderSignature);
  put16(_archive, kVersionNeeded);
  put16(_archive, kUtf8NameFlag);
  put16(_archive, kMethodDeflate);
  put16(_archive, _modified.time);
  put16(_archive, _modified.date);
  put32(_archive, entry.crc);
  // Position of the compressed-size field, filled in once the DEFLATE output length is known.
  const std::size_t compressedSizeAt = _archive.size();
  put32(_archive, 0);  // compressed size, known once compressed
  put32(_archive, entry.size);
  put16(_archive, static_cast<std::uint16_t>(checked32(name.size())));
  put16(_archive, 0);  // extra field length
  putName(_archive, name);

  // The worst case of DEFLATE is a little over the input; compress into scratch memory of that
  // size, left uninitialised, and keep only what was written.
  const std::size_t bound = libdeflate_deflate_compress_bound(_compressor, content.size());
  const std::unique_ptr<std::uint8_t[], LargeDeleter> compressed(static_cast<std::uint8_t*>(allocateLarge(bound)),
                                                                 LargeDeleter{bound});
  const std::size_t written =
      libdeflate_deflate_compress(_compressor, content.data(), content.size(), compressed.get(), bound);
  // libdeflate returns 0 when its output does not fit the buffer it was given.
  if (written == 0) {
    throw std::runtime_error("No se pudo comprimir la entrada " + entry.name);
  }
  // Room for this entry's data and the small headers after it, so the archive is not copied
  // again as it grows.
  _archive.reserve(_archive.size() + written + kHeaderRoom);
  _archive.insert(_archive.end(), compressed.get(), compressed.get() + written);
  entry.compressedSize = checked32(written);
  // Writes the length into the placeholder little-endian, byte i taking bits 8i to 8i+7.
  for (int i = 0; i < 4; ++i) {
    _archive[compressedSizeAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(written >> (8 * i));
  }
  _entries.push_back(std::move(entry));
}

std::vector<std::uint8_t> ZipWriter::finish() {
  // The central directory starts right after the last entry's data.
  const std::uint32_t directoryOffset = checked32(_archive.size());
  for (const Entry& entry : _entries) {
    put32(_archive, kCentralHeaderSignature);
    put16(_archive, kVersionMadeBy);
    put16(_archive, kVersionNeeded);
    put16(_archive, kUtf8NameFlag);
    put16(_archive, kMethodDeflate);
    put16(_archive, _modified.time);
    put16(_archive, _modified.date);
    put32(_archive, entry.crc);
    put32(_archive, entry.compressedSize);
    put32(_archive, entry.size);
    put16(_archive, static_cast<std::uint16_t>(entry.name.size()));
    put16(_archive, 0);  // extra field length
    put16(_archive, 0);  // comment length
    put16(_archive, 0);  // disk number
    put16(_archive, 0);  // internal attributes
    put32(_archive, kUnixPermissions0644);
    put32(_archive, entry.localHeaderOffset);
    putName(_archive, entry.name);
  }
  const std::uint32_t directorySize = checked32(_archive.size() - directoryOffset);
  // The 16-bit entry counts are capped at 0xFFFF.
  const auto count = static_cast<std::uint16_t>(std::min<std::size_t>(_entries.size(), 0xFFFF));

  put32(_archive, kEndOfCentralDirectorySignature);
  put16(_archive, 0);  // this disk
  put16(_archive, 0);  // disk with the central directory
  put16(_archive, count);
  put16(_archive, count);
  put32(_archive, directorySize);
  put32(_archive, directoryOffset);
  put16(_archive, 0);  // comment length
  // Moving the vector out hands over the bytes without a copy and leaves the writer without its
  // archive.
  return std::move(_archive);
}

}  // namespace vorq
