#include "container/large_allocation.h"

#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vorq {
namespace {

#ifdef __linux__
constexpr std::size_t kHugePage = std::size_t{2} << 20;

constexpr std::size_t roundedUp(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}
#endif

}  // namespace

void* allocateLarge(std::size_t bytes) {
#ifdef __linux__
  if (bytes >= kHugePage) {
    void* memory = std::aligned_alloc(kHugePage, roundedUp(bytes));
    if (memory == nullptr) {
      throw std::bad_alloc();
    }
    // Only advice: without huge pages the memory works the same.
    madvise(memory, roundedUp(bytes), MADV_HUGEPAGE);
    return memory;
  }
#endif
  return ::operator new(bytes);
}

void freeLarge(void* memory, [[maybe_unused]] std::size_t bytes) noexcept {
#ifdef __linux__
  if (bytes >= kHugePage) {
    std::free(memory);
    return;
  }
#endif
  // The unsized form: clang declares the sized one only with -fsized-deallocation.
  ::operator delete(memory);
}

}  // namespace vorq
