#pragma once
// Asking an object for one of its interfaces. The interfaces derive from their bases virtually, so
// a dynamic_cast searches the object's whole class graph each time, and the library asks every
// item for its interfaces many times over. Where such a cast lands depends only on the object's
// class and on which part of it the pointer names, and the vtable pointer at the start of that part
// tells both (also while a part is being built or torn down, which has vtables of its own). So each
// target type keeps, per vtable seen, the offset the cast found, or that it failed, and the search
// runs once per class. The table is not guarded for threads: the objects live in one apartment,
// driven from its one thread.
//
//   IRuzGraphic* graphic = InterfaceCast<IRuzGraphic>(object);   // nothing when it is none

#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace InterfaceCastDetail {
constexpr std::ptrdiff_t kNotImplemented = std::numeric_limits<std::ptrdiff_t>::min();
}

template <class To, class From>
To* InterfaceCast(From* object) {
    static_assert(std::is_polymorphic_v<From>, "only objects with a vtable");
    if (!object) return nullptr;
    static std::unordered_map<const void*, std::ptrdiff_t> offsets;
    const void* vtable = *reinterpret_cast<const void* const*>(object);
    char* const start = reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(object));
    const auto found = offsets.find(vtable);
    if (found != offsets.end())
        return found->second == InterfaceCastDetail::kNotImplemented ? nullptr
                                                                      : reinterpret_cast<To*>(start + found->second);
    To* cast = dynamic_cast<To*>(object);
    offsets.emplace(vtable, cast ? reinterpret_cast<const char*>(cast) - start : InterfaceCastDetail::kNotImplemented);
    return cast;
}

/// The same for a shared object: the result shares its ownership.
template <class To, class From>
std::shared_ptr<To> InterfaceCast(const std::shared_ptr<From>& object) {
    To* cast = InterfaceCast<To>(object.get());
    return cast ? std::shared_ptr<To>(object, cast) : nullptr;
}
