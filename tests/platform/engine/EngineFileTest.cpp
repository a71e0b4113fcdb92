/*
 * Saves drawings to files in the temporary folder and opens them again, comparing the reopened
 * tree with the one before. A text rendering of the whole document serves as the comparison, and
 * what it is not relied on for, such as the status text, is checked by itself. Hand-written files
 * with one defect each show that a bad drawing is refused and leaves no half-opened document among
 * the open ones. A document has to be closed before its .rdw file can be opened again, because two
 * open documents may not share a name.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

// Path and WriteFile name the same folder in two ways: Path gives the name as the engine is handed
// it, with a backslash, and WriteFile uses the host's own path.
class EngineFileTest : public EngineFixture {
protected:
    std::string Path(const std::string& name) {
        return platform.Files().GetSpecialFolder(SpecialFolder::Temporary) + "\\" + name;
    }
    // Binary mode keeps the line ends as written; text mode would turn \n into \r\n on Windows.
    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(platform.TemporaryFolder() / name, std::ios::binary) << text;
    }
};

// The attribute values are picked for what a text format easily loses: quotes, line ends, a blank
// text against a value never set, the smallest Int32, the fraction 0.1, an array counted from 1
// and one with no elements.
TEST_F(EngineFileTest, SaveAndReopenKeepTheTreeAndEveryAttributeSet) {
    auto values = pump->AttributeSets()->Add("Values");
    values->Add("Text", VariantType::String)->SetValue("quote \" backslash \\ line\r\nend\ttab Empty");
    values->Add("Blank", VariantType::String)->SetValue("");
    values->Add("Nothing", VariantType::String);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    values->Add("Count", VariantType::Int32)->SetValue(-2147483647 - 1);
    values->Add("Small", VariantType::Int16)->SetValue(-7);
    values->Add("Flag", VariantType::Boolean)->SetValue(true);
    values->Add("Ratio", VariantType::Double)->SetValue(0.1);
    values->Add("Single", VariantType::Single)->SetValue(1.25);
    values->Add("When", VariantType::Date)->SetValue(45000.5);
    values->Add("Ids", VariantType::Int32Array)->SetValue(VariantArray<int32_t>{1, {7, -8}});
    values->Add("None", VariantType::Int32Array)->SetValue(VariantArray<int32_t>{0, {}});
    values->Add("Xs", VariantType::DoubleArray)->SetValue(VariantArray<double>{0, {1e-300, -2.5}});
    document->AttributeSets()->Add("Doc")->Add("Id", VariantType::String)->SetValue("ABC");
    // The body sits inside the pump, so this set is reached only if saving descends into nested
    // objects.
    body->AttributeSets()->Add("Deep")->Add("Level", VariantType::Int32)->SetValue(3);
    text->SetLayer("Labels \"odd\"");
    auto second = document->AddSheet("Second sheet");
    second->Add(ruzRectangle2d);
    // Makes the active sheet differ from the first one, so that reopening cannot get it right by
    // default.
    document->Activate(second);
    document->SetStatusText("Expanding 42");
    document->SetSaveOnClose(false);
    const std::string before = RenderTree(*document);

    document->SaveAs(Path("drawing.rdw"));
    EXPECT_EQ(document->FullName(), Path("drawing.rdw"));
    // Closed without saving: the file read next is the one SaveAs wrote.
    document->Close(false);
    auto reopened = engine->OpenDocument(Path("drawing.rdw"));

    EXPECT_EQ(RenderTree(*reopened), before);
    EXPECT_EQ(reopened->StatusText(), "Expanding 42");
    EXPECT_FALSE(reopened->SaveOnClose());
    EXPECT_EQ(reopened->ActiveSheet()->name(), "Second sheet");
    EXPECT_EQ(reopened->FullName(), Path("drawing.rdw"));
    EXPECT_EQ(engine->ActiveDocument().get(), static_cast<IRuzDocument*>(reopened.get()));
    EXPECT_EQ(reopened->Parent().get(), static_cast<IRuzObject*>(engine.get()));
}

// The layer is changed after SaveAs, so the new value can reach the file only through the save
// that Close(true) makes.
TEST_F(EngineFileTest, ClosingWithSaveWritesToTheDocumentsFile) {
    document->SaveAs(Path("drawing.rdw"));
    line->SetLayer("Changed");
    document->Close(true);
    auto reopened = engine->OpenDocument(Path("drawing.rdw"));
    EXPECT_EQ(RuzAs<IRuzSheet>(reopened->Sheets()->Item(1))->DrawingObjects()->Item("Line1")->Layer(), "Changed");
}

// The bad files are built from a good beginning plus one defect, so that the refusal comes from
// that defect. A record opens an object and "end" closes it.
TEST_F(EngineFileTest, OpeningAFileThatIsNotADrawingFailsAndOpensNothing) {
    const std::string header = "RUZ drawing 1\n";
    const std::string sheetRecord = "object 3D4773E0 \"Sheet1\" \"Default\"\n";
    // This text hides the fixture's document of the same name for the rest of the test.
    const std::string document = "document 7EFFBE60 \"D\" \"Default\"\n";
    const std::string badFiles[] = {
        "",
        "RUZ drawing 2\n" + document + "end\n",
        header + document,                                                    // never closed
        header + document + "end\nend\n",                                     // closed twice
        header + document + "attribute \"A\" 3 1\nend\n",                     // no set open
        header + document + "set \"S\"\nattribute \"A\" 3 \"1\"\nend\n",      // a text for an integer
        header + document + "set \"S\"\nattribute \"A\" 8 abc\nend\n",        // an unquoted text
        header + document + "set \"S\"\nattribute \"A\" 3 1 2\nend\n",        // one value too many
        header + document + "set \"S\"\nattribute \"A\" 8195 0 2 1\nend\n",   // one element short
        header + document + "set \"S\"\nattribute \"A\" 8 \"x\nend\n",        // unterminated text
        header + document + "set \"S\"\nset \"s\"\nend\n",                    // a set twice
        header + document + sheetRecord + "end\n" + sheetRecord + "end\nend\n",  // a name twice
        header + document + "object 2D4E13C0 \"L\" \"Default\"\nend\nend\n",  // a line on a document
        header + document + sheetRecord + "object 3D4773E0 \"S\" \"Default\"\nend\nend\nend\n",
        header + document + "activesheet \"Missing\"\nend\n",
        header + document + "colour \"red\"\nend\n",
    };
    // The same file is overwritten for each text, and the text is printed on failure to tell the
    // cases apart.
    for (const auto& text : badFiles) {
        WriteFile("bad.rdw", text);
        EXPECT_EQ(ErrorNumberOf([&] { engine->OpenDocument(Path("bad.rdw")); }), 5) << text;
    }
    // Only the fixture's own document is open after the refusals. A file that does not exist has
    // an error number of its own, 53, apart from the 5 for bad content.
    EXPECT_EQ(engine->Documents()->Count(), 1);
    EXPECT_EQ(ErrorNumberOf([&] { engine->OpenDocument(Path("absent.rdw")); }), 53);
}

// SaveAs gives the open document the file's name, so opening that file would make a second
// document of one name. It is refused with 457 and the count stays at 1.
TEST_F(EngineFileTest, ADocumentOfAnOpenDocumentsNameCannotBeOpenedAgain) {
    document->SaveAs(Path("drawing.rdw"));
    EXPECT_EQ(ErrorNumberOf([&] { engine->OpenDocument(Path("drawing.rdw")); }), 457);
    EXPECT_EQ(engine->Documents()->Count(), 1);
}

// Unlike the .rdw file above, this one opens while its original is still open, under a different
// name. Keys are built from the names of sheet, container and object, without the document's name,
// so one key finds the matching object in both.
TEST_F(EngineFileTest, ACopyOpensBesideItsOriginalThroughTheDocumentsAndKeepsItsKeys) {
    document->SaveAs(Path("copy.qbn"));
    const auto copy = engine->Documents()->Open(Path("copy.qbn"), false);
    EXPECT_NE(copy->name(), document->name());
    EXPECT_EQ(engine->Documents()->Count(), 2);
    const auto reopenedPump = RuzAs<IRuzContainer>(copy->Sheets()->Item(1))->DrawingObjects()->Item("Pump1");
    const auto reopenedBody = RuzAs<IRuzContainer>(reopenedPump)->DrawingObjects()->Item("Body");
    EXPECT_EQ(body->Key(), "Sheet1/Pump1/Body");
    EXPECT_EQ(reopenedBody->Key(), body->Key());
}

}  // namespace
