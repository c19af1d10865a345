#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "container/json_parser.h"
#include "container/large_allocation.h"

namespace vorq {

// The uncompressed bytes of one archive entry, followed by kJsonPadding spare bytes so the
// JSON parser can read them in place. Grows only as asked, never by doubling past a bound.
class EntryBytes {
 public:
  EntryBytes() = default;

  [[nodiscard]] std::size_t size() const { return _size; }
  [[nodiscard]] std::size_t capacity() const { return _capacity; }
  [[nodiscard]] const std::uint8_t* data() const { return _data.get(); }
  [[nodiscard]] std::uint8_t* data() { return _data.get(); }
  [[nodiscard]] std::span<const std::uint8_t> bytes() const { return {_data.get(), _size}; }
  [[nodiscard]] std::string_view text() const { return {reinterpret_cast<const char*>(_data.get()), _size}; }

  // Makes room for `capacity` bytes (plus the padding), keeping the content.
  void reserve(std::size_t capacity) {
    if (capacity <= _capacity && _data) {
      return;
    }
    Memory grown(static_cast<std::uint8_t*>(allocateLarge(capacity + kJsonPadding)),
                 LargeDeleter{capacity + kJsonPadding});
    if (_size > 0) {
      std::memcpy(grown.get(), _data.get(), _size);
    }
    std::memset(grown.get() + capacity, ' ', kJsonPadding);
    _data = std::move(grown);
    _capacity = capacity;
  }

  void setSize(std::size_t size) { _size = size; }

 private:
  using Memory = std::unique_ptr<std::uint8_t[], LargeDeleter>;

  Memory _data;
  std::size_t _size = 0;
  std::size_t _capacity = 0;
};

}  // namespace vorq
