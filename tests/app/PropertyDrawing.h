#pragma once
// The shared server drawing (ServerDrawing.h) with what generated items name besides its own: symbol
// files in its library C:\Symbols (a pump with two connect points, a note, a flow arrow, a tag label
// with two value fields and a units field, also as the labels' own Labels\Tag.sym), the line styles
// "Utility" and "Steam" (based on it) and the pattern "Dashed"; and the two halves of a round trip: an
// element built as the server's construct, and an item's state written as a request carries it. The
// property tests make a fresh one per case, so no case sees another's items.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXObject.h"
#include "annotations/HXLabelProxy.h"
#include "core/HXContext.h"
#include "tests/support/ServerDrawing.h"
#include "tests/support/XmlText.h"
#include "xml/XmlDom.h"

class PropertyDrawing : public ServerDrawing {
public:
    PropertyDrawing() {
        WriteSymbol("Pump.sym", kPump);
        WriteSymbol("Note.sym", kNote);
        WriteSymbol("FlowArrow.sym", kFlowArrow);
        WriteSymbol("TagLabel.sym", kTagLabel);
        WriteSymbol("Labels/Tag.sym", kTagLabel);
        document->AddLinearStyle("Utility");
        document->AddLinearStyle("Steam", "Utility");
        document->AddLinePattern("Dashed");
    }

    /// Applies the element as the server's construct in drawing "71" and gives the proxy of the item
    /// now drawn under `reference`, nothing when there is none.
    std::shared_ptr<IHXObject> Construct(const std::string& element, const std::string& reference) {
        Apply(R"(<ModifyDoc DocumentId="71" Status="2"><Construct>)" + element + "</Construct></ModifyDoc>");
        const auto context = app->Pump().NewContext(Variant(std::string("71")), Variant(std::string("2")), Variant::Null());
        const auto object = context->FindObjectByServerId(Variant(reference));
        return object ? app->NewProxyFromObject(object) : nullptr;
    }

    /// The item's element as a construct request carries it (parts, and a label's fields, included),
    /// canonical; "" when the write failed.
    static std::string Written(const std::shared_ptr<IHXObject>& proxy) {
        if (!proxy) return "";
        if (const auto label = std::dynamic_pointer_cast<HXLabelProxy>(proxy))
            label->SetIncludeFieldsInWriteState(true);
        const XmlDocumentPtr document = NewXmlDocument();
        const pugi::xml_node request = document->append_child("Construct");
        Variant target(std::make_shared<XmlNodeObject>(document, request));
        if (!proxy->WriteState(target, true)) return "";
        return CanonicalXml(XmlText(request.first_child()));
    }

    // Inlet leaves at pi, Outlet at pi/2 or 0: the angles a connector end snaps to.
    static constexpr const char* kPump =
        "RUZ symbol 1\nname \"Pump\"\nrange -10 -10 10 10\n"
        "member circle \"Casing\" 0 0 8\n"
        "member point \"Inlet\" -10 0\n"
        "set \"HXAnnotationItem\"\nattribute \"ProxyType\" 3 7\nset \"HXConnFeatureDef\"\nattribute \"Name\" 8 "
        "\"Inlet\"\n"
        "set \"_ConnectPoint\"\nattribute \"A1\" 5 3.14159265358979\nattribute \"AngleCount\" 3 1\n"
        "member point \"Outlet\" 0 10\n"
        "set \"HXAnnotationItem\"\nattribute \"ProxyType\" 3 7\nset \"HXConnFeatureDef\"\nattribute \"Name\" 8 "
        "\"Outlet\"\n"
        "set \"_ConnectPoint\"\nattribute \"A1\" 5 1.5707963267949\nattribute \"A2\" 5 0\nattribute \"AngleCount\" 3 "
        "2\n";
    static constexpr const char* kNote =
        "RUZ symbol 1\nname \"Note\"\nrange -4 -2 4 2\nmember rectangle \"Frame\" -4 -2 8 4 0 1\n"
        "member line \"Underline\" -3 -1 3 -1\n";
    static constexpr const char* kFlowArrow =
        "RUZ symbol 1\nname \"FlowArrow\"\nrange -1 -0.5 1 0.5\nmember linestring \"Head\" -1 -0.5 1 0 -1 0.5 -1 "
        "-0.5\n";
    static constexpr const char* kTagLabel =
        "RUZ symbol 1\nname \"TagLabel\"\nrange 0 0 20 6\n"
        "member textbox \"Tag\" 1 3 \"TAG\"\nset \"_SmartText\"\nattribute \"ItemFilter\" 8 \"Field\"\n"
        "attribute \"Id\" 8 \"TagNumber\"\n"
        "member textbox \"Flow\" 1 0.5 \"0.0\"\nset \"_SmartText\"\nattribute \"ItemFilter\" 8 \"Field\"\n"
        "attribute \"Id\" 8 \"DesignFlow\"\n"
        "member textbox \"FlowUnits\" 12 0.5 \"m3/h\"\nset \"_SmartText\"\nattribute \"ItemFilter\" 8 \"UnitsField\"\n"
        "attribute \"Id\" 8 \"DesignFlowUnits\"\n";

private:
    void WriteSymbol(const std::string& name, const char* text) {
        const auto path = platform.Scratch() / "drives" / "C" / "Symbols" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};
