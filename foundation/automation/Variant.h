#pragma once
// The automation model's variant: the one value type for attribute values, call arguments, client
// data and array arguments. It knows the type codes the library and the stored drawings use and the
// standard conversions (to Boolean, 32-bit integer, double and text). Numbers convert without regard
// to the process locale: "." is the decimal separator and a double becomes its shortest round-trip
// text.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/automation/AutomationObject.h"

/// Automation type codes (VarType). They are stored in drawings and passed to the engine when an
/// attribute is defined: do not change them.
enum class VariantType : int32_t {
    Empty = 0,
    Null = 1,
    Int16 = 2,
    Int32 = 3,
    Single = 4,
    Double = 5,
    Date = 7,
    String = 8,
    Object = 9,
    Boolean = 11,
    Int32Array = 8195,   ///< array flag 8192 + Int32
    DoubleArray = 8197,  ///< array flag 8192 + Double
};

/// A one-dimensional automation array: values with the index of the first one.
template <class T>
struct VariantArray {
    int32_t LowerBound = 0;
    std::vector<T> Values;

    int32_t UpperBound() const { return LowerBound + static_cast<int32_t>(Values.size()) - 1; }
    /// The element at an automation index; fails with "Subscript out of range" outside the bounds.
    const T& At(int32_t index) const;
    T& At(int32_t index);
    bool operator==(const VariantArray&) const = default;
};

/// A date as the automation model keeps it: days since 30 December 1899, time as the fraction.
struct VariantDate {
    double Days = 0;
    bool operator==(const VariantDate&) const = default;
};

struct VariantNull {
    bool operator==(const VariantNull&) const = default;
};

class Variant {
public:
    Variant() = default;
    Variant(int32_t value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(bool value) : value_(value) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}
    Variant(ObjectPtr value) : value_(std::move(value)) {}
    template <class T>
    Variant(std::shared_ptr<T> value) : value_(ObjectPtr(std::move(value))) {}
    Variant(VariantArray<int32_t> value) : value_(std::move(value)) {}
    Variant(VariantArray<double> value) : value_(std::move(value)) {}
    Variant(VariantDate value) : value_(value) {}
    Variant(VariantNull value) : value_(value) {}

    static Variant Int16(int16_t value);
    static Variant Single(float value);
    static Variant Null() { return Variant(VariantNull{}); }

    VariantType Type() const;
    bool IsEmpty() const { return Type() == VariantType::Empty; }
    bool IsNull() const { return Type() == VariantType::Null; }
    bool IsObject() const { return Type() == VariantType::Object; }
    bool IsNumeric() const;

    /// Standard conversions. Each fails with AutomationError "Type mismatch" (13) when the value
    /// cannot be converted, "Overflow" (6) when it does not fit and "Invalid use of Null" (94) on Null.
    bool ToBoolean() const;
    int32_t ToInt32() const;   ///< rounds half to even, as the automation model does
    /// ToInt32 asked first: nothing where it would fail (no number, out of range).
    std::optional<int32_t> AsInt32() const;
    double ToDouble() const;
    std::string ToText() const;

    /// The object held, or nothing; fails with "Type mismatch" when the value is not an object.
    ObjectPtr ToObject() const;
    const VariantArray<int32_t>& Int32Array() const;
    const VariantArray<double>& DoubleArray() const;

    /// The raw alternatives, for code that switches on the kind.
    using Storage = std::variant<std::monostate, VariantNull, int16_t, int32_t, float, double, VariantDate,
                                 std::string, ObjectPtr, bool, VariantArray<int32_t>, VariantArray<double>>;
    const Storage& Raw() const { return value_; }

    bool operator==(const Variant& other) const { return value_ == other.value_; }

private:
    Storage value_;
};

/// Shortest text that reads back to the same double, "." as separator, whatever the locale.
std::string FormatDouble(double value);
/// Reads a number written in the invariant form (blanks around it allowed); false when it is not one.
bool ParseDouble(const std::string& text, double& value);
