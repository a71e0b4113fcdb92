#pragma once
// One attribute's value as an engine attribute set keeps it: 16 bytes instead of a 40-byte variant,
// since an item of a drawing carries dozens of them and equipment nearly two hundred. Numbers and
// texts of up to 14 characters live in the slot; longer texts and arrays in one allocation of their
// own, which the slot owns. A slot gives back exactly the variant it was made from.
//
//   EngineValueSlot slot(Variant("P-101"));  slot.Get() == Variant("P-101");

#include <cstdint>
#include <cstring>

#include "foundation/automation/Variant.h"

class EngineValueSlot {
public:
    /// Empty.
    EngineValueSlot() = default;
    /// Holds the value; fails with "Type mismatch" for Null and objects, which no attribute holds.
    explicit EngineValueSlot(const Variant& value);
    EngineValueSlot(const EngineValueSlot& other);
    // Sets move and drop slots by the hundred as they are defined and written: inline, and only a
    // slot that owns an allocation goes further.
    EngineValueSlot(EngineValueSlot&& other) noexcept : length_(other.length_), kind_(other.kind_) {
        std::memcpy(data_, other.data_, sizeof data_);
        other.kind_ = Kind::Empty;
    }
    EngineValueSlot& operator=(EngineValueSlot other) noexcept {
        if (Owns()) Release();
        std::memcpy(data_, other.data_, sizeof data_);
        length_ = other.length_;
        kind_ = other.kind_;
        other.kind_ = Kind::Empty;
        return *this;
    }
    ~EngineValueSlot() {
        if (Owns()) Release();
    }

    Variant Get() const;

private:
    // The kinds that own an allocation come last (Owns).
    enum class Kind : uint8_t {
        Empty, Int16, Int32, Single, Double, Date, Boolean, ShortText, LongText, Int32Array, DoubleArray
    };
    static constexpr size_t kShortText = 14;

    template <class T>
    T Read() const;
    template <class T>
    void Write(T value);
    template <class T>
    void Hold(Kind kind, T value) {
        Write(value);
        kind_ = kind;
    }
    /// The long text or array held; nothing for the kinds kept in the slot.
    void* Owned() const;
    /// Whether the slot holds an allocation of its own (the kinds from LongText on).
    bool Owns() const { return kind_ >= Kind::LongText; }
    void Release() noexcept;

    alignas(8) unsigned char data_[kShortText] = {};
    uint8_t length_ = 0;  // of a short text
    Kind kind_ = Kind::Empty;
};
