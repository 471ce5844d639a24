#pragma once
// Allocations that fail on demand, for the tests of steps that must survive
// running out of memory: this header replaces the global operator new and
// operator delete of the whole test program, so it goes into exactly one
// source file of a test program of its own. Until armed, every allocation is
// the heap's as usual; armed with failAt(n), the n-th allocation from then on
// throws std::bad_alloc, once, and later ones succeed again.
//
// Only the allocations that go through operator new are counted (the
// program's containers and objects, Qt's objects); the texts of QString and
// QByteArray come from malloc and are not.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace testsupport {

struct AllocationCounter {
    long countdown = 0; // the allocation to fail, counted down; 0 when unarmed
    long counted = 0;   // allocations since the last failAt
};

inline AllocationCounter& allocationCounter() {
    static AllocationCounter counter;
    return counter;
}

// Fails the n-th allocation from now (n >= 1).
inline void failAt(long n) {
    allocationCounter().counted = 0;
    allocationCounter().countdown = n;
}

// No allocation fails any more; returns whether the armed one had come.
inline bool disarm() {
    const bool failed = allocationCounter().countdown == 0;
    allocationCounter().countdown = 0;
    return failed;
}

// The allocations made since the last failAt.
inline long allocationsCounted() { return allocationCounter().counted; }

inline void* allocate(std::size_t size, std::size_t alignment = 0) {
    AllocationCounter& counter = allocationCounter();
    if (counter.countdown > 0) {
        ++counter.counted;
        if (--counter.countdown == 0)
            throw std::bad_alloc();
    }
    if (size == 0)
        size = 1;
    // aligned_alloc wants a size that is a multiple of the alignment.
    void* p = alignment == 0 ? std::malloc(size)
                             : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace testsupport

// Replaced for the whole program (hence one source file), every form that
// allocates with its delete beside it: the library's forms would pair one
// heap's memory with another's release (the memory resources of the
// containers ask for the aligned forms).
void* operator new(std::size_t size) { return testsupport::allocate(size); }
void* operator new[](std::size_t size) { return testsupport::allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return testsupport::allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return testsupport::allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return testsupport::allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return testsupport::allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
