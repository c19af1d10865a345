#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace vorq {

// Memory for the big buffers of a decode (expanded entries, sample tables). On Linux these
// are backed by transparent huge pages: first touching fresh memory one 4 KiB page at a time
// can cost more than parsing what goes into it, on virtual machines above all. Elsewhere, and
// for small sizes, this is plain operator new.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* memory, std::size_t bytes) noexcept;

// Frees what allocateLarge gave, for unique_ptr.
struct LargeDeleter {
  std::size_t bytes = 0;
  void operator()(void* memory) const noexcept { freeLarge(memory, bytes); }
};

// A standard allocator over allocateLarge that leaves new elements of trivial types
// uninitialised, so that growing a container by a whole row does not write it twice.
template <typename T>
struct LargeAllocator {
  using value_type = T;

  LargeAllocator() = default;
  template <typename U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) { return static_cast<T*>(allocateLarge(count * sizeof(T))); }
  void deallocate(T* memory, std::size_t count) noexcept { freeLarge(memory, count * sizeof(T)); }

  template <typename U>
  void construct(U* slot) noexcept {
    ::new (static_cast<void*>(slot)) U;
  }
  template <typename U, typename... Arguments>
  void construct(U* slot, Arguments&&... arguments) {
    ::new (static_cast<void*>(slot)) U(std::forward<Arguments>(arguments)...);
  }

  friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }
};

}  // namespace vorq
