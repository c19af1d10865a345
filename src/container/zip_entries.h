/*
 * Keeps file entries in insertion order in a vector, with a hash map from each name to its
 * position so lookups by name need no scan.
 */
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "container/entry_bytes.h"

namespace vorq {

// The file entries of an archive by name, in archive order (directories left out).
class ZipEntries {
 public:
  struct Entry {
    std::string name;
    EntryBytes bytes;
  };

  [[nodiscard]] bool contains(std::string_view name) const { return _index.contains(std::string(name)); }
  [[nodiscard]] const Entry* find(std::string_view name) const {
    const auto found = _index.find(std::string(name));
    return found == _index.end() ? nullptr : &_entries[found->second];
  }
  [[nodiscard]] const std::vector<Entry>& entries() const { return _entries; }

  void add(std::string name, EntryBytes bytes) {
    // emplace leaves an existing key alone, so with a repeated name find and contains reach the
    // first entry while entries() lists both.
    _index.emplace(name, _entries.size());
    _entries.push_back({std::move(name), std::move(bytes)});
  }

 private:
  std::vector<Entry> _entries;
  std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace vorq
