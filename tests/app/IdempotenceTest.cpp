// A server message the client receives twice, or a deletion of what is already gone, must leave the
// drawing as one application left it; and a drawing saved in the engine's own file and reopened keeps
// every attribute set and its undo history.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "core/HXCnst.h"
#include "documents/HXDocument.h"
#include "platform/engine/EngineObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServerDrawing.h"

namespace {

class IdempotenceTest : public ::testing::Test {
protected:
    std::string Modify(const std::string& operations, bool reply = false) {
        const std::string requestor =
            reply ? R"( RequestorClientId=")" + drawing.app->Workspace()->SessionID() + "\"" : std::string();
        return R"(<ModifyDoc DocumentId="71" Status="2")" + requestor + ">" + operations + "</ModifyDoc>";
    }
    std::string Sheet() { return RenderTree(*drawing.sheet); }
    int32_t Objects() { return drawing.sheet->HeldObjects().Count(); }

    ServerDrawing drawing;
};

constexpr const char* kMovedLine =
    R"(<AnnotationElement ServerReference="A1"><SubClass><Symbol/></SubClass>)"
    R"(<Primitive><Line2d x1="5" y1="5" x2="7" y2="9"/></Primitive></AnnotationElement>)";

TEST_F(IdempotenceTest, TheSameModifyTwiceLeavesTheDrawingAsOnceDid) {
    const int32_t objects = Objects();
    drawing.Apply(Modify(std::string("<Modify>") + kMovedLine + "</Modify>"));
    const std::string once = Sheet();
    drawing.Apply(Modify(std::string("<Modify>") + kMovedLine + "</Modify>"));
    EXPECT_EQ(Sheet(), once);
    EXPECT_EQ(Objects(), objects);
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

// A reply's construct names an object this client drew: it is modified, however often it comes; a
// construct the server sends of its own accord builds its object once and then changes it, warning.
TEST_F(IdempotenceTest, AConstructTwiceLeavesOneObjectWhetherAReplyOrNot) {
    drawing.sheet->Add(ruzLine2d, "New1");
    drawing.engine->Raise([](IRuzApplicationEvents& events) { events.SelectToolModifiedElements(Variant()); });
    const int32_t objects = Objects();
    const std::string construct = R"(<Construct><AnnotationElement ServerReference="A50" ClientId="!DOC-71!Sheet1!New1">)"
                                  R"(<SubClass><Symbol/></SubClass><Primitive><Line2d x1="0" y1="0" x2="2" y2="2"/>)"
                                  R"(</Primitive></AnnotationElement></Construct>)";
    drawing.Apply(Modify(construct, true));
    const std::string once = Sheet();
    drawing.Apply(Modify(construct, true));
    EXPECT_EQ(Sheet(), once);
    EXPECT_EQ(Objects(), objects);
    EXPECT_EQ(drawing.map->Item("A50")->ClientId(), "!DOC-71!Sheet1!New1");

    const std::string plain = R"(<Construct><AnnotationElement ServerReference="A60"><SubClass><Symbol/></SubClass>)"
                              R"(<Primitive><Line2d x1="0" y1="0" x2="1" y2="1"/></Primitive></AnnotationElement></Construct>)";
    drawing.Apply(Modify(plain));
    drawing.Apply(Modify(plain));
    EXPECT_EQ(Objects(), objects + 1);
    ASSERT_FALSE(drawing.platform.Trace().Warnings().empty());
    EXPECT_EQ(drawing.platform.Trace().Warnings().back().Text,
              "XML_IO::OnConstruct(ServerId = A60 is drawn already: the element changes it)");
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

TEST_F(IdempotenceTest, DeletingWhatIsAlreadyGoneChangesNothingAndOnlyWarns) {
    const std::string deletion = Modify(R"(<Delete><AnnotationElement ServerReference="A2"/></Delete>)");
    drawing.Apply(deletion);
    ASSERT_EQ(drawing.Item("Line2"), nullptr);
    const std::string once = Sheet();
    const size_t warnings = drawing.platform.Trace().Warnings().size();

    drawing.Apply(deletion);
    EXPECT_EQ(Sheet(), once);
    const auto after = drawing.platform.Trace().Warnings();
    ASSERT_EQ(after.size(), warnings + 1);
    EXPECT_EQ(after.back().Text, "XML_IO::OnDelete(unable to find object ServerId = A2, ClientId = )");
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

// The undo store's attributes of a drawing's own set (UndoSize up to ComparedDiagramId), as RenderTree
// writes attributes.
std::string UndoAttributes(EngineObject& document) {
    const std::string all = RenderAttributeSet(*document.AttributeSets()->Item(HXCnst::kDocumentSet));
    const size_t from = all.find("UndoSize");
    const size_t to = all.find(" ComparedDiagramId");
    return from == std::string::npos ? std::string() : all.substr(from, to - from);
}

// What an undo record reads back as, newest first, until the store is empty.
std::vector<std::string> DrainUndo(IHXDwgTransaction& store) {
    std::vector<std::string> records;
    while (store.CanUndo()) {
        double value = 0, originX = 0, originY = 0;
        std::string data;
        const std::string object = store.GetUndo();
        const int32_t operation = store.GetUndoOperation(value, originX, originY, data);
        records.push_back(object + " " + std::to_string(operation) + " " + FormatDouble(value) + " " +
                          FormatDouble(originX) + " " + FormatDouble(originY) + " " + data);
    }
    return records;
}

TEST_F(IdempotenceTest, AnEditedDrawingSavedAndReopenedKeepsItsSetsAndItsUndoStore) {
    drawing.sheet->Add(ruzLine2d, "New1");
    drawing.engine->Raise([](IRuzApplicationEvents& events) { events.SelectToolModifiedElements(Variant()); });
    drawing.Apply(Modify(std::string("<Modify>") + kMovedLine + "</Modify>"));
    const auto proxy = std::dynamic_pointer_cast<HXDocument>(drawing.app->NewProxyFromObject(drawing.document));
    ASSERT_NE(proxy, nullptr);
    proxy->AddUndo(3, 4, 2.5, 1, -2);
    proxy->BeginUpdate();
    proxy->CommitUpdate();
    proxy->AddUndoData(120, "moved; twice");

    const std::string path = drawing.platform.Files().GetSpecialFolder(SpecialFolder::Temporary) + "\\edited.rdw";
    drawing.document->SaveAs(path);
    const std::string sheetBefore = Sheet();
    const std::string undoBefore = UndoAttributes(*drawing.document);
    const auto recordsBefore = DrainUndo(*proxy);
    EXPECT_EQ(recordsBefore.size(), 2u);

    // Reopened alone, as the user would: beside its original it would be a copy. Opening gives a
    // drawing its client identity afresh, so of the drawing's own set the undo store is compared.
    drawing.engine->CloseDocument(*drawing.document, false);
    const auto reopened = drawing.engine->OpenDocument(path);
    const auto sheet = std::static_pointer_cast<EngineObject>(reopened->HeldObjects().Item("Sheet1"));
    EXPECT_EQ(RenderTree(*sheet), sheetBefore);
    EXPECT_EQ(UndoAttributes(*reopened), undoBefore);
    const auto reopenedProxy = std::dynamic_pointer_cast<HXDocument>(drawing.app->NewProxyFromObject(reopened));
    ASSERT_NE(reopenedProxy, nullptr);
    EXPECT_EQ(DrainUndo(*reopenedProxy), recordsBefore);
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

}  // namespace
