/*
 * Fills a fresh in-memory drawing for tests and turns an object tree into text. The constructor
 * adds the items to the sheet the new document already holds, and the members to their symbol or
 * label. For the text, one string is passed down a depth-first walk, in which each object appends
 * its own line, then its attribute sets, then its children one level deeper.
 */
#include "tests/support/EngineFixture.h"

#include <cstdio>

namespace {

// Arrays show their lower bound before the elements, so bound 0 with values 3 and 4 gives "[0: 3
// 4]". Strings are quoted, which keeps the text "5" apart from the number 5.
std::string RenderValue(const Variant& value) {
    if (value.Type() == VariantType::Int32Array || value.Type() == VariantType::DoubleArray) {
        std::string out = "[";
        const bool integers = value.Type() == VariantType::Int32Array;
        out += std::to_string(integers ? value.Int32Array().LowerBound : value.DoubleArray().LowerBound) + ":";
        const size_t count = integers ? value.Int32Array().Values.size() : value.DoubleArray().Values.size();
        for (size_t i = 0; i < count; ++i)
            out += " " + (integers ? std::to_string(value.Int32Array().Values[i])
                                   : FormatDouble(value.DoubleArray().Values[i]));
        return out + "]";
    }
    if (value.IsEmpty()) return "Empty";
    if (value.Type() == VariantType::String) return "\"" + value.ToText() + "\"";
    return value.ToText();
}

void RenderObject(EngineObject& object, int depth, std::string& out) {
    // Eight hexadecimal digits and the terminating zero.
    char kind[9];
    std::snprintf(kind, sizeof kind, "%08X", static_cast<uint32_t>(object.Type()));
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    out += indent + object.name() + " [" + kind + "] layer=" + object.Layer() + "\n";
    for (const auto& setName : object.AttributeSetNames()) {
        auto set = object.AttributeSets()->Item(setName);
        out += indent + "  set " + set->Name() + ": " + RenderAttributeSet(*set) + "\n";
    }
    for (const auto& child : object.HeldObjects()) RenderObject(*child.Value, depth + 1, out);
}

}  // namespace

EngineFixture::EngineFixture() {
    document = engine->AddDocument();
    sheet = std::static_pointer_cast<EngineSheet>(document->HeldObjects().Item("Sheet1"));
    pump = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "Pump1"));
    body = pump->Add(ruzLine2d, "Body");
    nozzle = pump->Add(ruzCircle2d, "Nozzle");
    label = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d, "Label1"));
    text = label->Add(ruzTextBox, "Text");
    line = sheet->Add(ruzLine2d, "Line1");
    connector = sheet->Add(ruzConnector2d, "Connector1");
}

std::string RenderAttributeSet(IRuzAttributeSet& set) {
    std::string out;
    // Positions in a set count from 1, so the last one equals Count.
    for (int32_t position = 1; position <= set.Count(); ++position) {
        auto attribute = set.Item(position);
        const auto type = attribute->ValueType();
        const Variant value = attribute->Value();
        if (position > 1) out += " ";
        out += attribute->Name() + ":" + std::to_string(static_cast<int32_t>(type)) + "=";
        // The mark runs straight into the value: attribute N of type 8 holding a 5 of type 3 reads
        // "N:8=!35". An empty value gets no mark.
        if (!value.IsEmpty() && value.Type() != type) out += "!" + std::to_string(static_cast<int32_t>(value.Type()));
        out += RenderValue(value);
    }
    return out;
}

std::string RenderTree(EngineObject& root) {
    std::string out;
    RenderObject(root, 0, out);
    return out;
}
