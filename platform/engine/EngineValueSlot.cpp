/*
 * Packs a variant into a small tagged slot and rebuilds it on request. The constructor picks a
 * kind from the variant's type and stores either the bytes themselves or a pointer to a heap copy;
 * Get reads the kind to know how to interpret those bytes. Copying, reading and releasing all
 * switch on the kind, so a new kind has to be handled in each of them.
 */
#include "platform/engine/EngineValueSlot.h"

#include <cstring>
#include <string>
#include <utility>

#include "foundation/automation/AutomationError.h"

// 14 data bytes, the length and the kind fill 16 exactly; one more data byte would round the slot
// up to 24 because of its 8-byte alignment.
static_assert(sizeof(EngineValueSlot) == 16);

// Copies bytes rather than casting the pointer, since data_ is a raw buffer. T must be the type
// written for the current kind.
template <class T>
T EngineValueSlot::Read() const {
    T value;
    std::memcpy(&value, data_, sizeof(T));
    return value;
}

template <class T>
void EngineValueSlot::Write(T value) {
    std::memcpy(data_, &value, sizeof(T));
}

EngineValueSlot::EngineValueSlot(const Variant& value) {
    struct Visitor {
        EngineValueSlot& slot;
        // An empty variant writes nothing: the member defaults already say Empty.
        void operator()(std::monostate) const {}
        void operator()(int16_t v) const { slot.Hold(Kind::Int16, v); }
        void operator()(int32_t v) const { slot.Hold(Kind::Int32, v); }
        void operator()(float v) const { slot.Hold(Kind::Single, v); }
        void operator()(double v) const { slot.Hold(Kind::Double, v); }
        void operator()(VariantDate v) const { slot.Hold(Kind::Date, v.Days); }
        void operator()(bool v) const { slot.Hold(Kind::Boolean, v); }
        void operator()(const std::string& v) const {
            // "P-101" is stored as 5 bytes with length_ 5 and no terminator; a text of 15
            // characters goes to the heap.
            if (v.size() <= kShortText) {
                std::memcpy(slot.data_, v.data(), v.size());
                slot.length_ = static_cast<uint8_t>(v.size());
                slot.kind_ = Kind::ShortText;
            } else {
                slot.Hold(Kind::LongText, new std::string(v));
            }
        }
        void operator()(const VariantArray<int32_t>& v) const {
            slot.Hold(Kind::Int32Array, new VariantArray<int32_t>(v));
        }
        void operator()(const VariantArray<double>& v) const {
            slot.Hold(Kind::DoubleArray, new VariantArray<double>(v));
        }
        void operator()(VariantNull) const { Mismatch(); }
        void operator()(const ObjectPtr&) const { Mismatch(); }
        [[noreturn]] static void Mismatch() {
            throw AutomationError(AutomationErrors::TypeMismatch, "RuzEngine", "Type mismatch");
        }
    };
    std::visit(Visitor{*this}, value.Raw());
}

// Owning kinds get an allocation of their own, because each slot deletes what it holds and a
// copied pointer would be deleted twice. Assignment relies on this too, as it takes its argument
// by value.
EngineValueSlot::EngineValueSlot(const EngineValueSlot& other) {
    switch (other.kind_) {
    case Kind::LongText: Hold(Kind::LongText, new std::string(*static_cast<std::string*>(other.Owned()))); break;
    case Kind::Int32Array:
        Hold(Kind::Int32Array, new VariantArray<int32_t>(*static_cast<VariantArray<int32_t>*>(other.Owned())));
        break;
    case Kind::DoubleArray:
        Hold(Kind::DoubleArray, new VariantArray<double>(*static_cast<VariantArray<double>*>(other.Owned())));
        break;
    default:
        std::memcpy(data_, other.data_, sizeof data_);
        length_ = other.length_;
        kind_ = other.kind_;
    }
}

Variant EngineValueSlot::Get() const {
    switch (kind_) {
    case Kind::Empty: return {};
    case Kind::Int16: return Variant::Int16(Read<int16_t>());
    case Kind::Int32: return Variant(Read<int32_t>());
    case Kind::Single: return Variant::Single(Read<float>());
    case Kind::Double: return Variant(Read<double>());
    case Kind::Date: return Variant(VariantDate{Read<double>()});
    case Kind::Boolean: return Variant(Read<bool>());
    case Kind::ShortText: return Variant(std::string(reinterpret_cast<const char*>(data_), length_));
    case Kind::LongText: return Variant(*static_cast<std::string*>(Owned()));
    case Kind::Int32Array: return Variant(*static_cast<VariantArray<int32_t>*>(Owned()));
    case Kind::DoubleArray: return Variant(*static_cast<VariantArray<double>*>(Owned()));
    }
    return {};
}

// The kinds listed here must match those Owns accepts by enum order.
void* EngineValueSlot::Owned() const {
    switch (kind_) {
    case Kind::LongText:
    case Kind::Int32Array:
    case Kind::DoubleArray: return Read<void*>();
    default: return nullptr;
    }
}

// The pointer is deleted as the type it was created with, which only the kind records. Setting
// Empty afterwards keeps the stale pointer from being used again.
void EngineValueSlot::Release() noexcept {
    switch (kind_) {
    case Kind::LongText: delete static_cast<std::string*>(Owned()); break;
    case Kind::Int32Array: delete static_cast<VariantArray<int32_t>*>(Owned()); break;
    case Kind::DoubleArray: delete static_cast<VariantArray<double>*>(Owned()); break;
    default: break;
    }
    kind_ = Kind::Empty;
}
