#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace tonkura {

// Working memory of one job (an arrangement) taken from blocks that outlive the job and
// serve the next one. A job's tables, handed back to the C library at its end, would be
// returned to the system and faulted in again by the next job: that costs more than the
// work itself. Inside a job nothing is given back but the last block taken; Reset frees
// everything at once and keeps the memory.
class CJobArena {
public:
    CJobArena() = default;
    ~CJobArena();
    CJobArena(const CJobArena&) = delete;
    CJobArena& operator=(const CJobArena&) = delete;

    // Throws std::bad_alloc when the system has no memory, as operator new does.
    [[nodiscard]] void* Allocate(size_t bytes, size_t alignment);
    // False when the block is not this arena's (the caller frees it its own way).
    bool Release(void* block, size_t bytes) noexcept;
    [[nodiscard]] bool Owns(const void* block) const noexcept;
    // Forgets every block. Memory spread over several chunks becomes one chunk of their
    // size, so that a job like the last one fits without growing.
    void Reset() noexcept;
    // Bytes held from the system.
    [[nodiscard]] size_t Reserved() const noexcept;

private:
    struct Chunk {
        std::byte* begin = nullptr;
        size_t size = 0;
    };
    void AddChunk(size_t atLeast);

    std::vector<Chunk> chunks_;
    size_t current_ = 0;  // the chunk blocks are taken from
    size_t used_ = 0;     // bytes taken from it
    std::byte* last_ = nullptr;
};

// While a scope lives, the job tables of its thread (JobAllocator, LargeAllocator) come
// from an arena lent by a pool the program's jobs share, and go back to it at the end of
// the scope. Everything made from it must be gone by then. A scope inside another on the
// same thread keeps the outer one's arena.
class CJobMemoryScope {
public:
    CJobMemoryScope();
    ~CJobMemoryScope();
    CJobMemoryScope(const CJobMemoryScope&) = delete;
    CJobMemoryScope& operator=(const CJobMemoryScope&) = delete;

private:
    CJobArena* arena_ = nullptr;  // nullptr: an outer scope's arena is in use
};

// The arena of this thread's job; nullptr outside any scope.
[[nodiscard]] CJobArena* CurrentJobArena() noexcept;

// Memory from the thread's job arena inside a scope, from operator new outside one.
template <class T>
struct JobAllocator {
    using value_type = T;
    JobAllocator() = default;
    template <class U>
    JobAllocator(const JobAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
    [[nodiscard]] T* allocate(size_t count) {
        if (CJobArena* arena = CurrentJobArena()) return static_cast<T*>(arena->Allocate(count * sizeof(T), alignof(T)));
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count) noexcept {
        CJobArena* arena = CurrentJobArena();
        if (arena != nullptr && arena->Release(block, count * sizeof(T))) return;
        ::operator delete(block);
    }
    template <class U>
    bool operator==(const JobAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using JobVector = std::vector<T, JobAllocator<T>>;

}  // namespace tonkura
