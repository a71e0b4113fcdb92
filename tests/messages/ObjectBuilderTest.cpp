/*
 * Checks how an XML element becomes a drawing object with a proxy. `ProxyTypeFromXML` only reads
 * the element and gives a proxy type and two texts; `ConstructObjectFromXML` makes the object on
 * the context's sheet, gets its proxy and stores the texts in the object's attribute set. Tables
 * of elements drive both, the second comparing the sheet's object count before and after each
 * call. The last test covers an element whose texts have no proxy to go to.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "documents/HXDocument.h"
#include "messages/XmlObjectBuilder.h"
#include "tests/xml/XmlBuilderFixture.h"

namespace {

using ObjectBuilderTest = XmlBuilderTest;

// The tag decides the type as long as SubClass is absent or empty; otherwise its child does. Only
// Connector and EquipmentAnnotation write the texts, so the other rows must hand back what the
// caller passed in.
TEST_F(ObjectBuilderTest, TheProxyTypeAndItsTextsComeFromTheTagAndTheSubClass) {
    const struct {
        const char* xml;
        // Child names are matched with letter case: "Label" gives 5 but "label" gives -1, the same
        // result as for the tag Modify.
        int32_t type;
        // A connector writes its Type even when the attribute is absent, which turns "kept" into
        // an empty text. Equipment without a Type but with a SheetConnector gets "Subflowsheet".
        const char* typeText;  // "kept" and "aux" are what the caller passed in
        // A connector sets this only when Type is "Pipe" and a Pipe attribute is there. For
        // "Bubbles" it is the symbol's file name without folder and extension, so
        // "Bubbles\B01.sym" gives "B01", while "B1.sym", having no folder, leaves the text alone.
        // "Bubbles" also wins over a SheetConnector.
        const char* auxText;
    } cases[] = {
        {"<Document/>", 0, "kept", "aux"},
        {"<Modify/>", -1, "kept", "aux"},
        {"<AnnotationElement/>", 1, "kept", "aux"},
        {"<AnnotationElement><SubClass/></AnnotationElement>", 1, "kept", "aux"},
        {"<AnnotationElement><SubClass><Label/></SubClass></AnnotationElement>", 5, "kept", "aux"},
        {"<AnnotationElement><SubClass><ConnectorFeature/></SubClass></AnnotationElement>", 4, "kept", "aux"},
        {"<AnnotationElement><SubClass><HoldCloud/></SubClass></AnnotationElement>", 8, "kept", "aux"},
        {"<AnnotationElement><SubClass><Arrow/></SubClass></AnnotationElement>", 9, "kept", "aux"},
        {"<AnnotationElement><SubClass><Symbol/></SubClass></AnnotationElement>", 1, "kept", "aux"},
        {"<AnnotationElement><SubClass><SheetConnector/></SubClass></AnnotationElement>", 10, "kept", "aux"},
        {"<AnnotationElement><SubClass><label/></SubClass></AnnotationElement>", -1, "kept", "aux"},
        {R"(<AnnotationElement Type="Pipe" Pipe="P7"><SubClass><Connector/></SubClass></AnnotationElement>)", 3, "Pipe",
         "P7"},
        {R"(<AnnotationElement Type="Pipe"><SubClass><Connector/></SubClass></AnnotationElement>)", 3, "Pipe", "aux"},
        {R"(<AnnotationElement Type="Signal" Pipe="P7"><SubClass><Connector/></SubClass></AnnotationElement>)", 3,
         "Signal", "aux"},
        {R"(<AnnotationElement><SubClass><Connector/></SubClass></AnnotationElement>)", 3, "", "aux"},
        {R"(<AnnotationElement Type="Bubbles" SymbolReference="Bubbles\B01.sym" SheetConnector="S1">
              <SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>)",
         2, "Bubbles", "B01"},
        {R"(<AnnotationElement Type="Bubbles" SymbolReference="B1.sym"><SubClass><EquipmentAnnotation/></SubClass>
            </AnnotationElement>)",
         2, "Bubbles", "aux"},
        {R"(<AnnotationElement SheetConnector="S1"><SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>)", 2,
         "Subflowsheet", "S1"},
        {R"(<AnnotationElement Type="Pump"><SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>)", 2, "Pump",
         "aux"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.xml);
        // Both texts are read and written by the call, so they start afresh for each row;
        // otherwise one row's result would pass for the next row's "kept".
        std::string typeText = "kept", auxText = "aux";
        EXPECT_EQ(XML_IO::ProxyTypeFromXML(Element(test.xml), typeText, auxText), test.type);
        EXPECT_EQ(typeText, test.typeText);
        EXPECT_EQ(auxText, test.auxText);
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ObjectBuilderTest, ADocumentElementOpensANewDrawingTheContextThenWorksOn) {
    const auto proxy = std::dynamic_pointer_cast<HXDocument>(XML_IO::ConstructObjectFromXML(context, Element("<Document/>")));
    ASSERT_NE(proxy, nullptr);
    const auto drawing = RuzAs<IRuzDocument>(proxy->RUZobject());
    EXPECT_NE(drawing, document);
    // The context passed in is itself changed: document and sheet both move to the new drawing, so
    // what is built next through this context goes there and not to the fixture's sheet.
    EXPECT_EQ(context->Document(), drawing);
    EXPECT_EQ(context->Sheet(), drawing->ActiveSheet());
    EXPECT_FALSE(drawing->SaveOnClose());
    EXPECT_TRUE(drawing->IsAttributeSetPresent("HXDocument"));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// Connectors and labels are made from the SubClass alone, whereas symbols and lines come from the
// Primitive. The Cloud row shows that the two choices are separate: its line is drawn although no
// proxy type fits.
TEST_F(ObjectBuilderTest, EachKindIsMadeOnTheSheetAndItsProxyGetsTheKindsTexts) {
    // The equipment rows place this symbol, so its file has to exist before the loop starts.
    WriteSymbolFile("Bubbles/B01.sym");
    const struct {
        const char* xml;
        int32_t kind;         // the engine Type of the object made; 0 for none
        int32_t proxyType;    // -1 when the factory gives no proxy
        const char* typeText;
        // No caller's text survives here: what the kind does not set reads as empty. The Pump row
        // names a symbol file too, but only the type "Bubbles" takes the auxiliary text from it.
        const char* auxText;
    } cases[] = {
        {R"(<AnnotationElement Type="Pipe" Pipe="P7"><SubClass><Connector/></SubClass></AnnotationElement>)",
         ruzConnector2d, 3, "Pipe", "P7"},
        {R"(<AnnotationElement Type="Signal" Pipe="P7"><SubClass><Connector/></SubClass></AnnotationElement>)",
         ruzConnector2d, 3, "Signal", ""},
        {"<AnnotationElement><SubClass><Label/></SubClass></AnnotationElement>", ruzSmartLabel2d, 5, "", ""},
        {R"(<AnnotationElement Type="Bubbles" SymbolReference="Bubbles\B01.sym"><SubClass><EquipmentAnnotation/></SubClass>
              <Primitive><SymbolInstance SymbolReference="Bubbles\B01.sym"><Transform IsReflected="False"
                RotationAngle="0" ScaleFactor="1" ShiftX="0" ShiftY="0"/></SymbolInstance></Primitive></AnnotationElement>)",
         ruzSymbol2d, 2, "Bubbles", "B01"},
        {R"(<AnnotationElement Type="Pump" SymbolReference="Bubbles\B01.sym"><SubClass><EquipmentAnnotation/></SubClass>
              <Primitive><SymbolInstance SymbolReference="Bubbles\B01.sym"><Transform IsReflected="False"
                RotationAngle="0" ScaleFactor="1" ShiftX="0" ShiftY="0"/></SymbolInstance></Primitive></AnnotationElement>)",
         ruzSymbol2d, 2, "Pump", ""},
        {R"(<AnnotationElement><SubClass><Symbol/></SubClass><Primitive><Line2d x1="0" y1="0" x2="1" y2="1"/></Primitive>
            </AnnotationElement>)",
         ruzLine2d, 1, "", ""},
        // A kind nobody knows: the graphic stays on the sheet without a proxy.
        {R"(<AnnotationElement><SubClass><Cloud/></SubClass><Primitive><Line2d x1="0" y1="0" x2="1" y2="1"/></Primitive>
            </AnnotationElement>)",
         ruzLine2d, -1, "", ""},
        // Nothing to draw: the factory is asked for no object, and gives no proxy.
        {"<AnnotationElement><SubClass><Symbol/></SubClass></AnnotationElement>", 0, -1, "", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.xml);
        const int32_t before = SheetCount();
        const auto proxy = XML_IO::ConstructObjectFromXML(context, Element(test.xml));
        // This must stop the test on a mismatch, because the next line takes the last object on
        // the sheet for the one just made.
        ASSERT_EQ(SheetCount(), before + (test.kind ? 1 : 0));
        // Items are numbered from 1, so the count is the index of the newest one. In the row that
        // draws nothing this is an older object, which the checks below then leave alone.
        const auto made = sheet->HeldObjects().Item(SheetCount());
        if (test.kind) {
            EXPECT_EQ(made->Type(), test.kind);
        }
        if (test.proxyType < 0) {
            EXPECT_EQ(proxy, nullptr);
            continue;
        }
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->RUZobject(), made);
        EXPECT_EQ(proxy->ProxyType(), test.proxyType);
        // The texts are read from the object's attribute set and not from the proxy, which shows
        // that they were stored with the drawing.
        const auto set = made->AttributeSets()->Item("HXAnnotationItem");
        EXPECT_EQ(set->Item("Type")->Value().ToText(), test.typeText);
        EXPECT_EQ(set->Item("AuxData")->Value().ToText(), test.auxText);
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ObjectBuilderTest, EquipmentWithoutAProxyFailsAtItsKindTextAndIsReported) {
    // Nothing is drawn, so there is no proxy. For a Symbol that passes silently, as in the last
    // row of the table above, but equipment has a kind text, here "Pump", to put on the proxy. The
    // failure is reported to the trace and the caller gets null, not an exception.
    const auto proxy = XML_IO::ConstructObjectFromXML(
        context, Element(R"(<AnnotationElement Type="Pump"><SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>)"));
    EXPECT_EQ(proxy, nullptr);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"XML_IO::ConstructObjectFromXML"});
}

}  // namespace
