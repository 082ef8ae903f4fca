#include "common/LargeMemory.h"

#include <sys/mman.h>

#include <cstdlib>

#include "common/JobMemory.h"

namespace tonkura {
namespace {

constexpr size_t kLargeBlock = size_t{4} << 20;

}  // namespace

// Inside a job (CJobMemoryScope) every block comes from the job's arena.
void* AllocateLarge(size_t bytes) {
    if (CJobArena* arena = CurrentJobArena()) return arena->Allocate(bytes, alignof(std::max_align_t));
    if (bytes < kLargeBlock) {
        void* block = std::malloc(bytes == 0 ? 1 : bytes);
        if (block == nullptr) throw std::bad_alloc();
        return block;
    }
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    (void)::madvise(block, bytes, MADV_HUGEPAGE);  // a hint: without large pages it still works
#endif
    return block;
}

void FreeLarge(void* block, size_t bytes) noexcept {
    if (block == nullptr) return;
    if (CJobArena* arena = CurrentJobArena(); arena != nullptr && arena->Release(block, bytes)) return;
    if (bytes < kLargeBlock) {
        std::free(block);
        return;
    }
    ::munmap(block, bytes);
}

}  // namespace tonkura
