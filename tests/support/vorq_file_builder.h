#pragma once

// A .vorq file as editable texts: start from a file the writer produced, change any entry,
// and build it again with fresh digests (or keep the old ones to break the integrity check).
// Test, benchmark and fuzz code only.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "container/json_value.h"
#include "container/json_writer.h"
#include "container/sha256.h"
#include "container/zip_archive.h"
#include "support/zip_builder.h"

namespace vorq::testing {

class VorqFileBuilder {
 public:
  struct Entry {
    std::string name;
    std::string text;
    bool directory = false;
  };

  // The entries of an existing file, in archive order.
  static VorqFileBuilder from(std::span<const std::uint8_t> file) {
    VorqFileBuilder builder;
    const auto archive = ZipArchive::open(file);
    if (!archive) {
      throw std::runtime_error("not a ZIP archive");
    }
    for (std::size_t i = 0; i < archive->entryCount(); ++i) {
      const std::string name = archive->name(i);
      if (name.ends_with('/')) {
        builder._entries.push_back({name, "", true});
        continue;
      }
      builder._entries.push_back({name, std::string(archive->read(i, std::size_t{1} << 30)->text()), false});
    }
    return builder;
  }

  [[nodiscard]] const std::vector<Entry>& entries() const { return _entries; }

  std::string& text(std::string_view name) {
    for (Entry& entry : _entries) {
      if (entry.name == name) {
        return entry.text;
      }
    }
    throw std::out_of_range("no entry " + std::string(name));
  }

  // Replaces the first occurrence of `from` in the entry; the test fails loudly if it is absent.
  VorqFileBuilder& replace(std::string_view name, std::string_view from, std::string_view to) {
    std::string& content = text(name);
    const std::size_t at = content.find(from);
    if (at == std::string::npos) {
      throw std::out_of_range("no '" + std::string(from) + "' in " + std::string(name));
    }
    content.replace(at, from.size(), to);
    return *this;
  }

  VorqFileBuilder& set(std::string_view name, std::string text) {
    this->text(name) = std::move(text);
    return *this;
  }

  // Adds an entry before checksums.json (or at `position` when given).
  VorqFileBuilder& insert(std::string name, std::string text, std::optional<std::size_t> position = std::nullopt) {
    const bool directory = name.ends_with('/');
    Entry entry{std::move(name), std::move(text), directory};
    auto at = position ? _entries.begin() + static_cast<std::ptrdiff_t>(*position)
                       : std::find_if(_entries.begin(), _entries.end(),
                                      [](const Entry& e) { return e.name == "checksums.json"; });
    _entries.insert(at, std::move(entry));
    return *this;
  }

  VorqFileBuilder& remove(std::string_view name) {
    std::erase_if(_entries, [name](const Entry& entry) { return entry.name == name; });
    return *this;
  }

  // Writes checksums.json anew over every other file entry, in archive order.
  VorqFileBuilder& rehash() {
    JsonValue files{JsonObject{}};
    for (const Entry& entry : _entries) {
      if (!entry.directory && entry.name != "checksums.json") {
        files.add(entry.name, sha256Hex({reinterpret_cast<const std::uint8_t*>(entry.text.data()), entry.text.size()}));
      }
    }
    JsonValue checksums{JsonObject{}};
    checksums.add("algorithm", "sha256").add("files", std::move(files));
    for (Entry& entry : _entries) {
      if (entry.name == "checksums.json") {
        entry.text = jsonDocument(checksums);
      }
    }
    return *this;
  }

  // The archive; digests are refreshed first unless `keepDigests`.
  std::vector<std::uint8_t> build(bool keepDigests = false, bool deflate = true) {
    if (!keepDigests) {
      rehash();
    }
    ZipBuilder zip;
    for (const Entry& entry : _entries) {
      if (entry.directory) {
        zip.addDirectory(entry.name);
      } else {
        deflate ? zip.add(entry.name, entry.text) : zip.addStored(entry.name, entry.text);
      }
    }
    return zip.build();
  }

 private:
  std::vector<Entry> _entries;
};

}  // namespace vorq::testing
