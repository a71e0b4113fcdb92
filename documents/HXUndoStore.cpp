/*
 * Keeps a stack of at most ten undo entries in a drawing's attribute set, where the size, five
 * parallel arrays and one joined data text are separate attributes. AddUndo and AddUndoData fill
 * the pending record, which is owned elsewhere and held by reference, and PushUndoRecord copies it
 * to the index after the stored size. GetUndo looks at the top entry, while GetUndoOperation also
 * takes it off. Nothing is cached between calls: the attributes are read again when they are
 * needed.
 */
#include "documents/HXUndoStore.h"

#include <vector>

#include "foundation/automation/AutomationError.h"
#include "foundation/automation/Variant.h"

namespace {

constexpr int32_t kCapacity = 10;
// From this operation number up, a record may be pushed without an object.
constexpr int32_t kFirstDataOnlyOperation = 100;
constexpr const char* kSeparator = ";";

Variant Read(IRuzAttributeSet& attributes, const char* name) { return attributes.Item(name)->Value(); }

void Write(IRuzAttributeSet& attributes, const char* name, const Variant& value) {
    attributes.Item(name)->SetValue(value);
}

// The five arrays of the store, read together so that a push or a pop checks every index before it
// writes anything.
struct UndoArrays {
    VariantArray<int32_t> Object;
    VariantArray<int32_t> Operation;
    VariantArray<double> Value;
    VariantArray<double> OriginX;
    VariantArray<double> OriginY;

    // The brace list fills the fields by position, so its reads must keep the order in which the
    // fields are declared.
    static UndoArrays ReadFrom(IRuzAttributeSet& attributes) {
        return {Read(attributes, "UndoObject").Int32Array(), Read(attributes, "UndoOperation").Int32Array(),
                Read(attributes, "UndoValue").DoubleArray(), Read(attributes, "UndoOriginX").DoubleArray(),
                Read(attributes, "UndoOriginY").DoubleArray()};
    }

    void WriteTo(IRuzAttributeSet& attributes) const {
        Write(attributes, "UndoObject", Variant(Object));
        Write(attributes, "UndoOperation", Variant(Operation));
        Write(attributes, "UndoValue", Variant(Value));
        Write(attributes, "UndoOriginX", Variant(OriginX));
        Write(attributes, "UndoOriginY", Variant(OriginY));
    }

    // Changes the arrays in memory only; the attribute set sees nothing until WriteTo.
    void Put(int32_t index, const HXUndoRecord& record) {
        Object.At(index) = record.Object;
        Operation.At(index) = record.Operation;
        Value.At(index) = record.Value;
        OriginX.At(index) = record.OriginX;
        OriginY.At(index) = record.OriginY;
    }
};

// Room for the whole capacity, index 0 unused: what a fresh drawing's arrays become at its first push.
void ShapeEmptyStore(IRuzAttributeSet& attributes) {
    const VariantArray<int32_t> longs{0, std::vector<int32_t>(kCapacity + 1, 0)};
    const VariantArray<double> doubles{0, std::vector<double>(kCapacity + 1, 0.0)};
    UndoArrays{longs, longs, doubles, doubles, doubles}.WriteTo(attributes);
    Write(attributes, "UndoData", Variant(std::string()));
}

[[noreturn]] void ThrowSubscriptOutOfRange() {
    throw AutomationError(AutomationErrors::SubscriptOutOfRange, "HXDocument", "Subscript out of range");
}

}  // namespace

void HXUndoStore::AddUndo(int32_t object, int32_t operation, double value, double originX, double originY) {
    if (operation == 0) {
        pending_.Object = -1;
        return;
    }
    // The data text already in the record is carried over, since this call brings none of its own.
    pending_ = HXUndoRecord{object, operation, value, originX, originY, pending_.Data};
}

void HXUndoStore::AddUndoData(int32_t operation, const std::string& data) {
    pending_ = HXUndoRecord{-1, operation, 0, 0, 0, data};
    PushUndoRecord();
}

void HXUndoStore::PushUndoRecord() {
    if (!attributes_) return;
    if (pending_.Object == 0) {
        Write(*attributes_, "UndoSize", Variant(0));
        return;
    }
    if (pending_.Operation < kFirstDataOnlyOperation && pending_.Object < 1) return;

    // The stored size comes from the drawing file: one outside the arrays must not write anywhere.
    const int32_t size = Size();
    if (size < 0) ThrowSubscriptOutOfRange();
    if (Read(*attributes_, "UndoObject").Int32Array().UpperBound() == 0) ShapeEmptyStore(*attributes_);
    if (size >= kCapacity) return;
    UndoArrays arrays = UndoArrays::ReadFrom(*attributes_);
    // With a stored size of 3 the record goes to index 4. An index outside the arrays fails here,
    // before the new size, arrays or text are written.
    arrays.Put(size + 1, pending_);
    // The newest text goes in front: pushing b onto "a;" gives "b;a;", which lets a pop cut at the
    // first separator.
    const std::string data = pending_.Data + kSeparator + Read(*attributes_, "UndoData").ToText();

    Write(*attributes_, "UndoSize", Variant(size + 1));
    arrays.WriteTo(*attributes_);
    Write(*attributes_, "UndoData", Variant(data));
}

bool HXUndoStore::CanUndo() { return attributes_ && Size() > 0; }

std::string HXUndoStore::GetUndo() {
    if (!attributes_) return "";
    const int32_t size = Size();
    // An empty store reads index 0, where a shaped store holds 0, and so gives an empty text. A
    // data-only entry gives "-1".
    if (Read(*attributes_, "UndoOperation").Int32Array().At(size) < 1) return "";
    return std::to_string(Read(*attributes_, "UndoObject").Int32Array().At(size));
}

int32_t HXUndoStore::GetUndoOperation(double& value, double& originX, double& originY, std::string& data) {
    if (!attributes_) return 0;
    const int32_t size = Size();
    const UndoArrays arrays = UndoArrays::ReadFrom(*attributes_);
    const int32_t operation = arrays.Operation.At(size);
    // An empty store ends here with the operation at index 0, leaving the caller's four outputs
    // and the store as they were.
    if (operation <= 0) return operation;

    const double entryValue = arrays.Value.At(size);
    const double entryX = arrays.OriginX.At(size);
    const double entryY = arrays.OriginY.At(size);
    data = PopUndoData();
    Write(*attributes_, "UndoSize", Variant(size - 1));
    value = entryValue;
    originX = entryX;
    originY = entryY;
    return operation;
}

int32_t HXUndoStore::Size() { return Read(*attributes_, "UndoSize").ToInt32(); }

std::string HXUndoStore::PopUndoData() {
    const std::string stored = Read(*attributes_, "UndoData").ToText();
    // Popping from "b;a;" returns "b" and stores "a;". Without a separator the stored text is left
    // alone.
    const auto end = stored.find(kSeparator);
    if (end == std::string::npos) return "";
    Write(*attributes_, "UndoData", Variant(stored.substr(end + 1)));
    return stored.substr(0, end);
}
