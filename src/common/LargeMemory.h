#pragma once

#include <cstddef>
#include <new>

namespace tonkura {

// Memory for large tables (a MIDI track of a big file holds millions of events). Blocks of
// several megabytes come straight from the system and ask for large pages, which spares
// the thousands of page faults that dominate filling such a table on a virtual machine;
// smaller blocks come from the ordinary heap.
[[nodiscard]] void* AllocateLarge(size_t bytes);
void FreeLarge(void* block, size_t bytes) noexcept;

template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
    [[nodiscard]] T* allocate(size_t count) { return static_cast<T*>(AllocateLarge(count * sizeof(T))); }
    void deallocate(T* block, size_t count) noexcept { FreeLarge(block, count * sizeof(T)); }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace tonkura
