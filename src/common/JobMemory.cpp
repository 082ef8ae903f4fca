#include "common/JobMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>

namespace tonkura {
namespace {

constexpr size_t kFirstChunk = size_t{1} << 20;
constexpr size_t kChunkGranule = size_t{2} << 20;  // the large-page size, so chunks can use them
// An arena that grew beyond this (a job of thousands of measures) is not kept for the next.
constexpr size_t kLargestKept = size_t{64} << 20;
// Idle arenas kept: as many as jobs usually run at once.
constexpr size_t kPooledArenas = 2;

size_t RoundUp(size_t value, size_t granule) { return (value + granule - 1) / granule * granule; }

thread_local CJobArena* threadArena = nullptr;

struct ArenaPool {
    std::mutex mutex;
    std::vector<std::unique_ptr<CJobArena>> idle;
};

ArenaPool& Pool() {
    // Never destroyed: jobs on threads that outlive the program's statics still give back.
    static ArenaPool* pool = new ArenaPool;
    return *pool;
}

}  // namespace

CJobArena::~CJobArena() {
    for (const Chunk& chunk : chunks_) ::munmap(chunk.begin, chunk.size);
}

void CJobArena::AddChunk(size_t atLeast) {
    const size_t size = RoundUp(std::max({atLeast, kFirstChunk, Reserved()}), kChunkGranule);
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    (void)::madvise(block, size, MADV_HUGEPAGE);  // a hint: without large pages it still works
#endif
    chunks_.push_back({static_cast<std::byte*>(block), size});
}

void* CJobArena::Allocate(size_t bytes, size_t alignment) {
    if (bytes == 0) bytes = 1;
    alignment = std::max(alignment, alignof(std::max_align_t));
    for (;;) {
        if (current_ < chunks_.size()) {
            const Chunk& chunk = chunks_[current_];
            const size_t start = RoundUp(used_, alignment);
            if (start <= chunk.size && bytes <= chunk.size - start) {
                used_ = start + bytes;
                last_ = chunk.begin + start;
                return last_;
            }
            if (current_ + 1 < chunks_.size()) {
                ++current_;
                used_ = 0;
                continue;
            }
        }
        AddChunk(bytes + alignment);
        current_ = chunks_.size() - 1;
        used_ = 0;
    }
}

bool CJobArena::Owns(const void* block) const noexcept {
    const auto* byte = static_cast<const std::byte*>(block);
    for (const Chunk& chunk : chunks_) {
        // Compared as addresses: the block may belong to any chunk or none.
        const auto address = reinterpret_cast<std::uintptr_t>(byte);
        const auto begin = reinterpret_cast<std::uintptr_t>(chunk.begin);
        if (address >= begin && address < begin + chunk.size) return true;
    }
    return false;
}

bool CJobArena::Release(void* block, size_t bytes) noexcept {
    if (block == nullptr) return true;
    if (!Owns(block)) return false;
    // The last block taken (a table that grew and moved, a temporary) is taken again.
    if (block == last_ && current_ < chunks_.size()) {
        const auto* begin = chunks_[current_].begin;
        const auto offset = static_cast<size_t>(static_cast<std::byte*>(block) - begin);
        if (offset + std::max<size_t>(bytes, 1) == used_) {
            used_ = offset;
            last_ = nullptr;
        }
    }
    return true;
}

void CJobArena::Reset() noexcept {
    if (chunks_.size() > 1) {
        const size_t total = Reserved();
        for (const Chunk& chunk : chunks_) ::munmap(chunk.begin, chunk.size);
        chunks_.clear();
        try {
            AddChunk(total);
        } catch (const std::bad_alloc&) {
            // Without memory now the next job asks again.
        }
    }
    current_ = 0;
    used_ = 0;
    last_ = nullptr;
}

size_t CJobArena::Reserved() const noexcept {
    size_t total = 0;
    for (const Chunk& chunk : chunks_) total += chunk.size;
    return total;
}

CJobMemoryScope::CJobMemoryScope() {
    if (threadArena != nullptr) return;
    ArenaPool& pool = Pool();
    {
        std::lock_guard lock(pool.mutex);
        if (!pool.idle.empty()) {
            arena_ = pool.idle.back().release();
            pool.idle.pop_back();
        }
    }
    if (arena_ == nullptr) arena_ = new CJobArena;
    threadArena = arena_;
}

CJobMemoryScope::~CJobMemoryScope() {
    if (arena_ == nullptr) return;
    threadArena = nullptr;
    std::unique_ptr<CJobArena> arena(arena_);
    if (arena->Reserved() > kLargestKept) return;
    arena->Reset();
    ArenaPool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    if (pool.idle.size() < kPooledArenas) pool.idle.push_back(std::move(arena));
}

CJobArena* CurrentJobArena() noexcept { return threadArena; }

}  // namespace tonkura
