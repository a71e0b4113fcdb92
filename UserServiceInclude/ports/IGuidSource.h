#pragma once
// Where new GUIDs come from: the operating system's GUID creation, as a port so that tests can fix
// the values or make it fail.

#include <cstdint>

#include "foundation/automation/AutomationObject.h"

struct Guid {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};
};

class IGuidSource : public virtual AutomationObject {
public:
    /// Makes a new GUID; false when the system cannot make one.
    virtual bool NewGuid(Guid& guid) = 0;
};
