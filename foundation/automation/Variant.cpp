/*
 * Converts a tagged value to the type a caller asks for. The numeric conversions, and ToBoolean
 * for what is neither a Boolean nor the words true and false, go through NumericValue, which
 * widens scalars to double and reads texts with ParseDouble. The callers test for Null first,
 * because NumericValue can only answer that there is no number. Conversions to int32_t then share
 * one rounding and range check.
 */
#include "foundation/automation/Variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/automation/AutomationError.h"
#include "foundation/automation/TextCase.h"

namespace {

[[noreturn]] void ThrowMismatch() {
    throw AutomationError(AutomationErrors::TypeMismatch, "Variant", "Type mismatch");
}

[[noreturn]] void ThrowNull() {
    throw AutomationError(AutomationErrors::InvalidUseOfNull, "Variant", "Invalid use of Null");
}

// The numeric value of a variant, or nothing when it holds no number (texts are read as numbers).
bool NumericValue(const Variant::Storage& value, double& out) {
    if (auto v = std::get_if<int16_t>(&value)) { out = *v; return true; }
    if (auto v = std::get_if<int32_t>(&value)) { out = *v; return true; }
    if (auto v = std::get_if<float>(&value)) { out = *v; return true; }
    if (auto v = std::get_if<double>(&value)) { out = *v; return true; }
    if (auto v = std::get_if<VariantDate>(&value)) { out = v->Days; return true; }
    // True counts as -1, so ToInt32 on a true Boolean gives -1, not 1.
    if (auto v = std::get_if<bool>(&value)) { out = *v ? -1.0 : 0.0; return true; }
    // An empty variant is the number 0; Null, objects and arrays fall through to false.
    if (std::holds_alternative<std::monostate>(value)) { out = 0; return true; }
    if (auto v = std::get_if<std::string>(&value)) return ParseDouble(*v, out);
    return false;
}

}  // namespace

template <class T>
const T& VariantArray<T>::At(int32_t index) const {
    if (index < LowerBound || index > UpperBound())
        throw AutomationError(AutomationErrors::SubscriptOutOfRange, "Variant", "Subscript out of range");
    // Values is stored from 0 whatever the lower bound: with LowerBound 1, index 3 reads
    // Values[2].
    return Values[static_cast<size_t>(index - LowerBound)];
}

template <class T>
T& VariantArray<T>::At(int32_t index) {
    // Casting const away is sound because this overload runs only on a non-const array; the bounds
    // check stays in one place.
    return const_cast<T&>(static_cast<const VariantArray<T>&>(*this).At(index));
}

// The bodies of At live in this file, so other files can link only against the element types
// instantiated here.
template struct VariantArray<int32_t>;
template struct VariantArray<double>;

Variant Variant::Int16(int16_t value) {
    Variant v;
    v.value_ = value;
    return v;
}

Variant Variant::Single(float value) {
    Variant v;
    v.value_ = value;
    return v;
}

VariantType Variant::Type() const {
    // Indexed by the storage's active alternative, so the entries must keep the order of the
    // alternatives in Variant::Storage; a new alternative needs its entry at the same place.
    static constexpr VariantType kTypes[] = {
        VariantType::Empty,  VariantType::Null,   VariantType::Int16,  VariantType::Int32,
        VariantType::Single, VariantType::Double, VariantType::Date,   VariantType::String,
        VariantType::Object, VariantType::Boolean, VariantType::Int32Array, VariantType::DoubleArray};
    return kTypes[value_.index()];
}

bool Variant::IsNumeric() const {
    double ignored;
    // Empty, Booleans and dates count as numeric, and so does a text such as " 12 " that
    // ParseDouble accepts.
    return !IsNull() && !IsObject() && NumericValue(value_, ignored);
}

bool Variant::ToBoolean() const {
    if (IsNull()) ThrowNull();
    if (auto v = std::get_if<bool>(&value_)) return *v;
    if (auto text = std::get_if<std::string>(&value_)) {
        const std::string lower = ToLowerAscii(TrimBlanks(*text));
        if (lower == "true") return true;
        if (lower == "false") return false;
    }
    // Other texts must read as numbers: "2" gives true, "0" gives false and "yes" raises a type
    // mismatch.
    double number;
    if (!NumericValue(value_, number)) ThrowMismatch();
    return number != 0;
}

namespace {

// The default rounding mode is half to even; nothing outside the range.
std::optional<int32_t> RoundedInt32(double number) {
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(number);
    // The range is tested after rounding, so 2147483647.4 still fits while 2147483647.5 does not.
    // Written as a negated test, it also turns NaN away, since NaN fails both comparisons; casting
    // such values would be undefined behaviour.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

}  // namespace

int32_t Variant::ToInt32() const {
    if (IsNull()) ThrowNull();
    if (auto v = std::get_if<int32_t>(&value_)) return *v;
    double number;
    if (!NumericValue(value_, number)) ThrowMismatch();
    const auto rounded = RoundedInt32(number);
    if (!rounded) throw AutomationError(AutomationErrors::Overflow, "Variant", "Overflow");
    return *rounded;
}

// Follows the same rules as ToInt32 but gives nothing where that one raises: for Null, for a value
// that is no number and for one out of range.
std::optional<int32_t> Variant::AsInt32() const {
    if (auto v = std::get_if<int32_t>(&value_)) return *v;
    double number;
    if (IsNull() || !NumericValue(value_, number)) return std::nullopt;
    return RoundedInt32(number);
}

double Variant::ToDouble() const {
    if (IsNull()) ThrowNull();
    double number;
    if (!NumericValue(value_, number)) ThrowMismatch();
    return number;
}

std::string Variant::ToText() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(VariantNull) const { ThrowNull(); }
        std::string operator()(int16_t v) const { return std::to_string(v); }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FormatDouble(v); }
        std::string operator()(double v) const { return FormatDouble(v); }
        std::string operator()(VariantDate v) const { return FormatDouble(v.Days); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const ObjectPtr&) const { ThrowMismatch(); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const VariantArray<int32_t>&) const { ThrowMismatch(); }
        std::string operator()(const VariantArray<double>&) const { ThrowMismatch(); }
    };
    return std::visit(Visitor{}, value_);
}

ObjectPtr Variant::ToObject() const {
    // Empty converts to a null pointer, so callers must be ready for one; Null is a type mismatch
    // here.
    if (IsEmpty()) return nullptr;
    if (auto v = std::get_if<ObjectPtr>(&value_)) return *v;
    ThrowMismatch();
}

const VariantArray<int32_t>& Variant::Int32Array() const {
    // The reference points into this variant's own storage and holds only while the variant lives
    // and keeps this array.
    if (auto v = std::get_if<VariantArray<int32_t>>(&value_)) return *v;
    ThrowMismatch();
}

const VariantArray<double>& Variant::DoubleArray() const {
    if (auto v = std::get_if<VariantArray<double>>(&value_)) return *v;
    ThrowMismatch();
}

std::string FormatDouble(double value) {
    if (value == 0) return "0";  // also turns -0 into "0"
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // whatever the locale; 64 characters are ample for that.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool ParseDouble(const std::string& text, double& value) {
    std::string trimmed = TrimBlanks(text);
    // from_chars takes a leading minus but no plus, so "+5" is cut to "5" first.
    if (!trimmed.empty() && trimmed.front() == '+') trimmed.erase(0, 1);
    if (trimmed.empty()) return false;
    const char* end = trimmed.data() + trimmed.size();
    const auto result = std::from_chars(trimmed.data(), end, value);
    // The whole text must be used up, so "12abc" fails, and the words for infinity and NaN that
    // from_chars accepts are refused. A failed call may already have written to value, so it
    // counts only when the result is true.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}
