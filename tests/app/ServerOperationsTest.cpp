#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ServerDrawings.h"
#include "tests/workspace/pipebrowser/PipeBrowserFixture.h"
#include "xml/XmlDom.h"

namespace {

// The fixture's document as drawing 12, its items drawn as 201 Pump1 (category "Pumps"), 202 Line1,
// 301 Connector1.
class ServerOperationsTest : public PipeBrowserFixture {
protected:
    void SetUp() override {
        PipeBrowserFixture::SetUp();
        engine->SetDbserver(app);
        map = MakeServerDrawing(*app, document, "12");
        app->InitialiseObjectAsType(pump, ProxyTypes::EquipmentItem);
        HXCnst::GetAttributeSet(pump, HXCnst::kAnnotationItemSet)->Item("Category")->SetValue(Variant("Pumps"));
        DrawServerItem(*map, "201", pump);
        DrawServerItem(*map, "202", line);
        DrawServerItem(*map, "301", connector);
        context = app->NewContext(Variant("12"), Variant(""), Variant(""));
    }

    static std::shared_ptr<XmlNodeObject> Element(const std::string& xml) {
        const XmlDocumentPtr parsed = ParseXml(xml);
        return std::make_shared<XmlNodeObject>(parsed, parsed->document_element());
    }

    std::vector<std::string> Selected() {
        std::vector<std::string> names;
        for (const auto& object : document->Selection().Selected()) names.push_back(object->name());
        return names;
    }

    std::string Layers() { return pump->Layer() + " " + line->Layer() + " " + connector->Layer(); }

    std::shared_ptr<HXAnnotationMap> map;
    std::shared_ptr<HXContext> context;
};

using Names = std::vector<std::string>;

TEST_F(ServerOperationsTest, SelectAddsOrReplacesAndDeSelectRemovesTheFirstMatchOrAll) {
    app->OnSelectAnnotation(context, Element(R"(<Select><AnnotationRef ServerReference="202"/></Select>)"));
    app->OnSelectAnnotation(context, Element(R"(<Select><AnnotationElement ServerReference="201"/>)"
                                             R"(<AnnotationRef ServerReference="999"/></Select>)"));
    EXPECT_EQ(Selected(), (Names{line->name(), pump->name()}));

    const std::string byPath = ProxyUtilities::RUZPath(connector);
    app->OnSelectAnnotation(context, Element(R"(<Select Mode="rePlace"><AnnotationRef ClientId=")" + byPath +
                                             R"("/><AnnotationRef ServerReference="202"/></Select>)"));
    EXPECT_EQ(Selected(), (Names{connector->name(), line->name()}));

    app->OnDeSelectAnnotation(context, Element(R"(<DeSelect><AnnotationRef ServerReference="301"/></DeSelect>)"));
    EXPECT_EQ(Selected(), Names{line->name()});
    app->OnDeSelectAnnotation(context, Element(R"(<DeSelect All="True"><AnnotationRef ServerReference="999"/></DeSelect>)"));
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ServerOperationsTest, ADrawingThatIsNotOpenIsLeftAlone) {
    const auto closed = app->NewContext(Variant("99"), Variant(""), Variant(""));
    document->SelectSet()->Add(line);
    for (const char* xml : {R"(<Select Mode="Replace"><AnnotationRef ServerReference="201"/></Select>)",
                            R"(<DeSelect All="True"/>)", R"(<Highlight Mode="Replace"/>)", R"(<UnHighlight All="True"/>)"}) {
        app->OnSelectAnnotation(closed, Element(xml));
        app->OnDeSelectAnnotation(closed, Element(xml));
        app->OnHighlightAnnotation(closed, Element(xml));
        app->OnUnHighlightAnnotation(closed, Element(xml));
    }
    EXPECT_EQ(Selected(), Names{line->name()});
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ServerOperationsTest, HighlightPutsChildrenOnTheLayerOfTheColourBeforeThemAndRestoresTheActiveLayer) {
    document->SelectSet()->Add(line);
    connector->PutOnLayer("_Pending");
    const auto active = sheet->Layers()->ActiveLayer();
    app->OnHighlightAnnotation(context, Element(R"(<Highlight><AnnotationRef ServerReference="201"/>)"
                                                R"(<Colour Value="65280"/><AnnotationRef ServerReference="202"/>)"
                                                R"(<AnnotationRef ServerReference="301"/></Highlight>)"));
    EXPECT_EQ(Layers(), "_Highligh255 _Highligh65280 _Pending");
    EXPECT_EQ(sheet->Layers()->Item("_Highligh65280")->Color(), 65280);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(sheet->Layers()->ActiveLayer(), active);
    EXPECT_TRUE(document->ConstraintCalculation());

    // Replace first unhighlights the sheet; a bad colour is reported and the next child handled.
    app->OnHighlightAnnotation(context, Element(R"(<Highlight Mode="REPLACE"><Colour Value="x"/>)"
                                                R"(<AnnotationRef ServerReference="202"/></Highlight>)"));
    EXPECT_EQ(pump->Layer() + " " + line->Layer(), "Pumps _Highligh255");
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "CHXDwgApp::OnHighlightAnnotation");

    app->OnHighlightAnnotation(context, Element(R"(<Highlight><AnnotationRef ServerReference="201"/></Highlight>)"));
    EXPECT_EQ(pump->Layer(), "_Highligh255");
    app->OnUnHighlightAnnotation(context, Element(R"(<UnHighlight All="True"><AnnotationRef ServerReference="999"/></UnHighlight>)"));
    EXPECT_EQ(pump->Layer(), "Pumps");
    EXPECT_EQ(app->EventQueue().Count(), 0);
    EXPECT_TRUE(document->ConstraintCalculation());
}

TEST_F(ServerOperationsTest, ComparedAndDeletedObjectsReplaceWhatWasKept) {
    app->OnComparedObjects(context, Element(R"(<ComparedObjects><AnnotationRef ServerReference="201" Compared="301"/></ComparedObjects>)"));
    app->OnComparedObjects(context, Element("<ComparedObjects/>"));
    EXPECT_THROW(app->OnComparedObjects(context, Element(R"(<ComparedObjects><AnnotationRef ServerReference="1" Compared="2"/>)"
                                                         R"(<AnnotationRef ServerReference="1" Compared="3"/></ComparedObjects>)")),
                 AutomationError);
    EXPECT_THROW(app->OnComparedObjects(context, Element(R"(<ComparedObjects><AnnotationRef ServerReference="1"/></ComparedObjects>)")),
                 AutomationError);

    app->OnHighlightDeleted(context, Element(R"(<HighlightDeleted><AnnotationRef ServerReference="5"/>)"
                                             R"(<AnnotationRef ServerReference="9"/></HighlightDeleted>)"));
    EXPECT_TRUE(app->IsDeletedObject(5));
    EXPECT_TRUE(app->IsDeletedObject(9));
    EXPECT_FALSE(app->IsDeletedObject(6));
    app->OnHighlightDeleted(context, Element("<HighlightDeleted/>"));
    EXPECT_FALSE(app->IsDeletedObject(5));
}

TEST_F(ServerOperationsTest, CompareDocOpensTheComparedDrawingIntoThisOne) {
    std::vector<std::string> references;
    app->openDrawing = [&](const Variant& reference) {
        references.push_back(reference.ToText());
        return nullptr;
    };
    app->OnCompareDoc(context, Element(R"(<CompareDoc><Document ServerReference="9" Status="2"/></CompareDoc>)"));
    app->OnCompareDoc(context, Element(R"(<CompareDoc><Document ServerReference="9" Status=""/></CompareDoc>)"));
    app->OnCompareDoc(context, Element("<CompareDoc/>"));
    EXPECT_EQ(references, (Names{"9\x04"
                                 "2\x04"
                                 "0\x04"
                                 "12",
                                 "9\x04\x04"
                                 "0\x04"
                                 "12"}));
}

TEST_F(ServerOperationsTest, AbortErrorShowsTheServersTextUnderTheTitle) {
    app->OnAbortError(context, Element("<AbortError>Deadlock on item 7</AbortError>"));
    ASSERT_EQ(platform.UserInterface().Reports().size(), 1u);
    EXPECT_EQ(platform.UserInterface().Reports()[0].Text, "Deadlock on item 7");
    EXPECT_EQ(platform.UserInterface().Reports()[0].Caption, app->Title());
}

}  // namespace
