#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "tests/support/XmlText.h"
#include "tests/xml/XmlWriterFixture.h"
#include "xml/XmlSymbolWriters.h"

namespace {

// An equipment symbol placed at (100, 50) with Body (a line to (110, 50)) and Tip (a point at
// (112, 50)), and in Label1 the items that hang on it: the symbol Def with its origin at (105, 50)
// and the point Mark at (104, 50).
class AssemblyReferenceTest : public XmlWriterTest {
protected:
    AssemblyReferenceTest() {
        HXCnst::CreateDocumentAttributeSet(document);
        HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("ClientId")->SetValue("D1");
        RuzAs<IRuzSymbol>(definition)->SetOrigin(105, 50);
        RuzAs<IRuzPoint>(mark)->SetX(104);
        RuzAs<IRuzPoint>(mark)->SetY(50);
    }

    std::shared_ptr<EngineSymbol> owner = PlaceSymbol(R"(C:\Symbols\pump.sym)", 100, 50);
    std::shared_ptr<EngineObject> definition = label->Add(ruzSymbol2d, "Def");
    std::shared_ptr<EngineObject> mark = label->Add(ruzPoint2d, "Mark");
};

TEST_F(AssemblyReferenceTest, AnItemOnAnOwnersPrimitiveNamesTheOwnerAndWhereItSits) {
    const struct {
        std::shared_ptr<IRuzObject> item;
        const char* target;  // a member of the owner, or "" for the owner itself
        const char* serverId;
        std::string xml;
        bool result;
    } cases[] = {
        {definition, "", "", "<AssemblyReference ClientId=\"!D1!Sheet1!" + owner->NameText() + "\"/>", true},
        {definition, "Body", "S-9",
         R"(<AssemblyReference ServerReference="S-9"><Attach PrimitiveIndex="1" x="105" y="50" Parameter="0.5"/></AssemblyReference>)",
         true},
        {definition, "Tip", "S-9",
         R"(<AssemblyReference ServerReference="S-9"><Attach PrimitiveIndex="2" x="105" y="50"/></AssemblyReference>)",
         true},
        {mark, "Body", "S-9",
         R"(<AssemblyReference ServerReference="S-9"><Attach PrimitiveIndex="1" x="104" y="50" Parameter="0.4"/></AssemblyReference>)",
         true},
        // A text box has no origin of the kind the writer reads: reported, with what was written kept.
        {text, "Body", "S-9",
         R"(<AssemblyReference ServerReference="S-9"><Attach PrimitiveIndex="1"/></AssemblyReference>)", false},
    };
    label->AddTarget(owner);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.xml);
        platform.Trace().Clear();
        TestItemProxy::Tag(owner, ProxyTypes::EquipmentItem, test.serverId);
        label->SetTarget(1, *test.target ? owner->HeldObjects().Item(test.target) : owner);
        pugi::xml_node parent = root.append_child("Item");
        std::shared_ptr<IRuzTransform> ownerTransform;
        EXPECT_EQ(XML_IO::WriteAssemblyReference(parent, test.item, ownerTransform), test.result);
        EXPECT_EQ(CanonicalXml(XmlText(parent)), CanonicalXml("<Item>" + test.xml + "</Item>"));
        ASSERT_NE(ownerTransform, nullptr);
        EXPECT_TRUE(ownerTransform->IsEqual(owner->GetTransform()));
        EXPECT_EQ(platform.Trace().Errors().size(), test.result ? 0u : 1u);
        if (!test.result) {
            EXPECT_EQ(FirstErrorContext(), "XML_IO::WriteAssemblyReference()");
        }
    }
}

TEST_F(AssemblyReferenceTest, AnItemWithoutOwnerWritesNothingAndSucceeds) {
    std::shared_ptr<IRuzTransform> ownerTransform;
    EXPECT_TRUE(XML_IO::WriteAssemblyReference(root, line, ownerTransform));        // not in a label
    EXPECT_TRUE(XML_IO::WriteAssemblyReference(root, definition, ownerTransform));  // a label with no target
    EXPECT_EQ(XmlText(root), "<Root/>");
    EXPECT_EQ(ownerTransform, nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

}  // namespace
