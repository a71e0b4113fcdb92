#pragma once
// An engine collection of things that are not drawing objects (styles, patterns, layers, windows,
// symbol parameters), as the library sees it: 1-based positions in the engine's order, names
// compared without regard to letter case. A missing name fails with 5, a position outside
// 1..Count with 9, as the engine's collections do.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/automation/AutomationObject.h"

template <class T>
class IRuzCollection : public virtual AutomationObject {
public:
    virtual int32_t Count() = 0;
    virtual std::shared_ptr<T> Item(int32_t position) = 0;
    virtual std::shared_ptr<T> Item(const std::string& name) = 0;
};
