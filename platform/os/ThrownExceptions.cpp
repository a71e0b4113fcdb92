#include "platform/os/ThrownExceptions.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <typeinfo>

namespace {

std::atomic<int64_t> thrown{0};

using Throw = void (*)(void*, std::type_info*, void (*)(void*));

// The runtime's own throw (or a sanitizer's, which wraps it), found once behind this one.
Throw RuntimeThrow() {
    static const auto next = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    return next;
}

}  // namespace

// A program's own definition comes before the shared runtime's, so every throw passes here.
extern "C" [[noreturn]] void __cxa_throw(void* exception, std::type_info* type, void (*destroy)(void*)) {
    thrown.fetch_add(1, std::memory_order_relaxed);
    const Throw next = RuntimeThrow();
    if (!next) std::abort();
    next(exception, type, destroy);
    std::abort();
}

int64_t ThrownExceptions::Count() { return thrown.load(std::memory_order_relaxed); }
