#pragma once
// Named attribute sets on drawing-engine objects, as the library sees them. An object carries any
// number of sets, each named uniquely on that object; a set holds typed attributes numbered from 1
// in the order they were defined. The engine keeps sets and values inside the drawing file, so
// proxy state stored here travels with the drawing. Every member fails with an AutomationError when
// the set, attribute or position asked for is not there, as a late-bound call fails.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

/// One attribute: a name, the value type fixed when it was defined, and a value.
class IRuzAttribute : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;
    /// The type code the attribute was defined with.
    virtual VariantType ValueType() = 0;
    /// The value; Empty until something is written.
    virtual Variant Value() = 0;
    /// Writes the value, converted to the attribute's type; Empty clears it. Fails with "Type
    /// mismatch" (13), "Overflow" (6) or "Invalid use of Null" (94) when it cannot be converted.
    virtual void SetValue(const Variant& value) = 0;
};

/// One named set of attributes.
class IRuzAttributeSet : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;
    virtual int32_t Count() = 0;
    /// Defines an attribute at the end of the set, holding Empty, and gives it back. Fails when the
    /// name is already defined in the set (names compare without regard to letter case) or the type
    /// is not one an attribute can hold.
    virtual std::shared_ptr<IRuzAttribute> Add(const std::string& name, VariantType type) = 0;
    /// The attribute of that name; fails when there is none.
    virtual std::shared_ptr<IRuzAttribute> Item(const std::string& name) = 0;
    /// The attribute at a 1-based position in definition order; fails outside 1..Count.
    virtual std::shared_ptr<IRuzAttribute> Item(int32_t position) = 0;
};

/// The attribute sets of one object.
class IRuzAttributeSets : public virtual AutomationObject {
public:
    virtual int32_t Count() = 0;
    /// Adds an empty set and gives it back; fails when the object has a set of that name.
    virtual std::shared_ptr<IRuzAttributeSet> Add(const std::string& name) = 0;
    /// The set of that name; fails when there is none.
    virtual std::shared_ptr<IRuzAttributeSet> Item(const std::string& name) = 0;
    /// The set at a 1-based position in the order the sets were added; fails outside 1..Count.
    virtual std::shared_ptr<IRuzAttributeSet> Item(int32_t position) = 0;
    /// Removes the set of that name with its attributes; fails when there is none.
    virtual void Remove(const std::string& name) = 0;
};
