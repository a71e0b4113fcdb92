// The replacement global operator new and delete of this test program, and the switch that makes
// one allocation fail. Only the plain and nothrow forms are replaced, with every delete that frees
// them; the aligned forms stay the runtime's, as a pair.

#include "tests/app/AllocationFaults.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> watching{false};
std::atomic<int64_t> counted{0};
std::atomic<int64_t> failAt{0};  // 0: count, fail none
thread_local int spared = 0;      // the Spared scopes open on this thread

void* Allocate(std::size_t size) {
    if (watching.load(std::memory_order_relaxed) && spared == 0) [[unlikely]] {
        const int64_t allocation = counted.fetch_add(1, std::memory_order_relaxed) + 1;
        if (allocation == failAt.load(std::memory_order_relaxed)) throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* AllocateOrNothing(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Watch(int64_t k) {
    counted.store(0, std::memory_order_relaxed);
    failAt.store(k, std::memory_order_relaxed);
    watching.store(true, std::memory_order_relaxed);
}

}  // namespace

namespace AllocationFaults {

void StartCounting() { Watch(0); }
void FailAllocation(int64_t k) { Watch(k); }

int64_t Stop() {
    watching.store(false, std::memory_order_relaxed);
    failAt.store(0, std::memory_order_relaxed);
    return counted.load(std::memory_order_relaxed);
}

Spared::Spared() { ++spared; }
Spared::~Spared() { --spared; }

}  // namespace AllocationFaults

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNothing(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNothing(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
