// Fuzz target: any bytes as an attach record, the `AssemblyReference` element (its `Attach` and
// `Leader` children) that hangs an annotation on an item of the shared drawing. The record is read
// and completed as each reader does: without the attach point and checked, as a label; with it, as
// equipment and connect points. It is written back, then processed: a loose symbol is glued by it
// and given its leaders, and the flow arrow is glued by it onto its connector. A symbol said to be
// glued must sit in a label.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "annotations/HXAnnotationItem.h"
#include "annotations/MHXAttachData.h"
#include "core/SymbolUtilities.h"
#include "tests/support/ServerDrawing.h"
#include "xml/XmlDom.h"

namespace {

// A fresh record read from the element's holder; nothing when it holds no record.
bool Read(const pugi::xml_node holder, AttachData& record) {
    MHXAttachData::NewAttachData(record);
    return MHXAttachData::ReadAttach(holder, record);
}

// The label's road, then the equipment's, each written back as the writers do.
void Complete(const pugi::xml_node holder, const std::shared_ptr<HXContext>& context) {
    for (const bool allowPosition : {false, true}) {
        AttachData record;
        if (!Read(holder, record)) return;
        MHXAttachData::CompleteAttachData(context, record, allowPosition);
        if (!allowPosition) MHXAttachData::CheckAssemblyRef(record);
        const XmlDocumentPtr written = NewXmlDocument();
        MHXAttachData::WriteAssemblyRefEx(written->append_child("Item"), record);
        MHXAttachData::ClearAttachData(record);
    }
}

void GlueLooseSymbol(const pugi::xml_node holder, ServerDrawing& drawing, const std::shared_ptr<HXContext>& context) {
    AttachData record;
    if (!Read(holder, record)) return;
    const auto loose = drawing.sheet->Add(ruzSymbol2d, "Loose");
    const auto item = drawing.app->InitialiseObjectAsType(loose, ProxyTypes::AnnotationItem);
    if (!item || !MHXAttachData::ProcessAttach(*item, context, record)) return;
    const auto label = SymbolUtilities::ParentSmartLabel(loose);
    if (!label) std::abort();
    MHXAttachData::UpdateLeaders(label, record.Leaders, 0.35);
}

void GlueArrow(const pugi::xml_node holder, ServerDrawing& drawing, const std::shared_ptr<HXContext>& context) {
    AttachData record;
    if (!Read(holder, record)) return;
    const auto arrow = drawing.Item("ArrowGlue1")->HeldObjects().Item("Arrow1");
    const auto item = std::dynamic_pointer_cast<HXAnnotationItem>(drawing.app->NewProxyFromObject(arrow));
    if (item && item->ProcessAttachArrow(context, record) && !SymbolUtilities::ParentSmartLabel(arrow)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const XmlDocumentPtr document = ParseXml(std::string(reinterpret_cast<const char*>(data), size));
    if (!document) return 0;
    // The reader takes the record from the element it travels in: here the document holds it.
    const pugi::xml_node holder = *document;
    ServerDrawing drawing;
    const auto context =
        drawing.app->Pump().NewContext(Variant(std::string("71")), Variant(std::string("2")), Variant::Null());
    Complete(holder, context);
    GlueLooseSymbol(holder, drawing, context);
    GlueArrow(holder, drawing, context);
    return 0;
}
