/*
 * Wraps libzip over an in-memory archive and reads entries under a size limit, turning every
 * failure into a VorqDecompressionError with a Spanish reason. read() stats the entry first. When
 * size, compressed size, CRC, method and encryption are all known and the method is store or
 * deflate, _readRaw fetches the compressed bytes through libzip, expands them with libdeflate in
 * one call, and checks size and CRC itself; otherwise _readThroughLibzip streams the expanded
 * bytes from libzip. A nullopt result means the entry exceeds the limit, which is distinct from
 * the exception thrown for damaged data. The caller's buffer is not owned by libzip here and must
 * outlive the archive.
 */
#include "container/zip_archive.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>

#include "container/vorq_telemetry_reader.h"

namespace vorq {
namespace {

// Large enough that libzip's per-call overhead vanishes, small enough to bound the slack.
constexpr std::size_t kReadPiece = 4 * 1024 * 1024;

// Returns the text that follows the colon in the error message; an unknown code falls back to its
// number.
std::string spanishReason(int code) {
  switch (code) {
    case ZIP_ER_CRC: return "la suma CRC-32 no coincide";
    case ZIP_ER_COMPNOTSUPP: return "método de compresión no admitido";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return "la entrada está cifrada";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return "los datos comprimidos están dañados";
    case ZIP_ER_EOF: return "los datos terminan antes de tiempo";
    case ZIP_ER_INCONS: return "el archivo ZIP es incoherente";
    case ZIP_ER_MEMORY: return "no hay memoria suficiente";
    default: return "error del lector ZIP " + std::to_string(code);
  }
}

[[noreturn]] void failEntry(const std::string& name, const std::string& reason) {
  throw VorqDecompressionError("No se pudo descomprimir la entrada " + name + ": " + reason);
}

[[noreturn]] void failEntry(const std::string& name, const zip_error_t* error) {
  failEntry(name, spanishReason(zip_error_code_zip(error)));
}

// The constructor throws when libzip cannot open the entry, so the destructor only ever closes a
// valid handle, including on throws from readInto.
class OpenEntry {
 public:
  OpenEntry(zip_t* archive, std::size_t index, zip_flags_t flags, const std::string& name)
      : _file(zip_fopen_index(archive, index, flags)) {
    if (_file == nullptr) {
      failEntry(name, zip_get_error(archive));
    }
  }
  ~OpenEntry() { zip_fclose(_file); }
  OpenEntry(const OpenEntry&) = delete;
  OpenEntry& operator=(const OpenEntry&) = delete;

  // Fills `bytes` from `size` on, never past its capacity; the number of bytes now held.
  std::size_t readInto(EntryBytes& bytes, std::size_t size, const std::string& name) {
    while (size < bytes.capacity()) {
      const std::size_t piece = std::min(bytes.capacity() - size, kReadPiece);
      const zip_int64_t read = zip_fread(_file, bytes.data() + size, piece);
      if (read < 0) {
        failEntry(name, zip_file_get_error(_file));
      }
      if (read == 0) {
        break;
      }
      size += static_cast<std::size_t>(read);
    }
    return size;
  }

 private:
  zip_file_t* _file;
};

}  // namespace

// Returns null, rather than throwing, when the bytes are not a readable archive.
std::unique_ptr<ZipArchive> ZipArchive::open(std::span<const std::uint8_t> bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    return nullptr;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    // A failed zip_open_from_source leaves the source with the caller, so it is freed here. On
    // success the archive owns it.
    zip_source_free(source);
    return nullptr;
  }
  return std::unique_ptr<ZipArchive>(new ZipArchive(archive, bytes.size()));
}

ZipArchive::ZipArchive(zip* archive, std::size_t archiveSize)
    : _archive(archive), _archiveSize(archiveSize), _decompressor(libdeflate_alloc_decompressor()) {
  // The destructor does not run when the constructor throws, so the archive is discarded here.
  if (_decompressor == nullptr) {
    zip_discard(_archive);
    throw std::bad_alloc();
  }
}

ZipArchive::~ZipArchive() {
  libdeflate_free_decompressor(_decompressor);
  zip_discard(_archive);
}

std::size_t ZipArchive::entryCount() const {
  const zip_int64_t count = zip_get_num_entries(_archive, 0);
  return count < 0 ? 0 : static_cast<std::size_t>(count);
}

std::string ZipArchive::name(std::size_t index) const {
  const char* text = zip_get_name(_archive, index, ZIP_FL_ENC_GUESS);
  return text == nullptr ? std::string() : std::string(text);
}

std::optional<EntryBytes> ZipArchive::read(std::size_t index, std::size_t limit) const {
  const std::string entryName = name(index);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(_archive, index, 0, &stat) != 0) {
    failEntry(entryName, zip_get_error(_archive));
  }
  constexpr zip_uint64_t kNeeded =
      ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
  // If any needed field is unknown, libzip does the decoding; a size that is not known gives a
  // first guess of 0.
  if ((stat.valid & kNeeded) != kNeeded) {
    return _readThroughLibzip(index, entryName, (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0, limit);
  }
  if (stat.encryption_method != ZIP_EM_NONE) {
    failEntry(entryName, "la entrada está cifrada");
  }
  if (stat.comp_method == ZIP_CM_DEFLATE || stat.comp_method == ZIP_CM_STORE) {
    return _readRaw(index, entryName, stat.comp_method == ZIP_CM_DEFLATE, stat.size, stat.comp_size, stat.crc, limit);
  }
  // Other methods go through libzip, which fails with its own code if it cannot expand them.
  return _readThroughLibzip(index, entryName, stat.size, limit);
}

std::optional<EntryBytes> ZipArchive::_readRaw(std::size_t index, const std::string& name, bool deflated,
                                               std::uint64_t claimedSize, std::uint64_t compressedSize,
                                               std::uint32_t crc, std::size_t limit) const {
  OpenEntry entry(_archive, index, ZIP_FL_COMPRESSED, name);
  // The limit counts expanded bytes only: DEFLATE data made of stored blocks is a little
  // larger than what it expands to, so the raw read is bounded by the archive instead, whatever
  // the header says.
  if (!deflated && compressedSize > limit) {
    return std::nullopt;
  }
  EntryBytes raw;
  // Capping the reservation at the archive size keeps a forged header from forcing a huge
  // allocation; a larger claim then fails the length check below.
  raw.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(compressedSize, _archiveSize)));
  raw.setSize(entry.readInto(raw, 0, name));
  if (raw.size() != compressedSize) {
    failEntry(name, "los datos terminan antes de tiempo");
  }

  EntryBytes content;
  if (!deflated) {
    content = std::move(raw);
  } else {
    // First trust the claimed size; if the data holds more, try once more with everything
    // the limit still allows. Never more than that is allocated.
    std::size_t capacity = static_cast<std::size_t>(std::min<std::uint64_t>(claimedSize, limit));
    for (;;) {
      content.reserve(capacity);
      std::size_t size = 0;
      const libdeflate_result result =
          libdeflate_deflate_decompress(_decompressor, raw.data(), raw.size(), content.data(), capacity, &size);
      if (result == LIBDEFLATE_SUCCESS) {
        content.setSize(size);
        break;
      }
      if (result != LIBDEFLATE_INSUFFICIENT_SPACE) {
        failEntry(name, "los datos comprimidos están dañados");
      }
      if (capacity >= limit) {
        return std::nullopt;
      }
      capacity = limit;
    }
  }
  // The limit is checked before the size match, so an oversized entry yields nullopt rather than
  // an error.
  if (content.size() > limit) {
    return std::nullopt;
  }
  if (content.size() != claimedSize) {
    failEntry(name, "el tamaño no coincide con el declarado");
  }
  // The CRC is computed over the expanded bytes, starting from 0.
  if (libdeflate_crc32(0, content.data(), content.size()) != crc) {
    failEntry(name, "la suma CRC-32 no coincide");
  }
  return content;
}

std::optional<EntryBytes> ZipArchive::_readThroughLibzip(std::size_t index, const std::string& name,
                                                         std::uint64_t claimedSize, std::size_t limit) const {
  OpenEntry entry(_archive, index, 0, name);
  // Trust the claimed size only as a first guess, and never past the limit. The spare byte
  // lets the final empty read confirm the end without growing the buffer.
  EntryBytes bytes;
  // With claimedSize 100 the buffer holds 101 bytes. Reading 100 and then 0 leaves size below
  // capacity and ends the loop. A full buffer grows to min(max(2 × size, 4 MiB), limit + 1).
  bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(claimedSize, limit)) + 1);
  std::size_t size = 0;
  for (;;) {
    size = entry.readInto(bytes, size, name);
    // This can only exceed the limit once a buffer of limit + 1 bytes has been filled.
    if (size > limit) {
      return std::nullopt;
    }
    if (size < bytes.capacity()) {
      break;
    }
    bytes.setSize(size);
    bytes.reserve(std::min(std::max(size * 2, kReadPiece), limit + 1));
  }
  bytes.setSize(size);
  return bytes;
}

}  // namespace vorq
