#pragma once
// A flow arrow's proxy: which way the arrow points along its connector. The values are part of the
// stored drawing and the server's state and must not change.

#include <cstdint>

#include "foundation/automation/AutomationObject.h"

namespace ArrowOrientation {
constexpr int32_t Positive = 4;  ///< along the line ("Positive")
constexpr int32_t Negative = 5;  ///< against the line ("Negative")
}  // namespace ArrowOrientation

class IHXArrow : public virtual AutomationObject {
public:
    virtual int32_t Orientation() = 0;
    virtual void SetOrientation(int32_t orientation) = 0;
};
