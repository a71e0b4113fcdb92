#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "documents/HXDocument.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServerDrawings.h"

namespace {

using HXDocumentTest = EngineFixture;

TEST_F(HXDocumentTest, TheCaseIsTheDocumentCaseAndWithoutTheSetZeroWithAReport) {
    HXDocument proxy;
    proxy.Attach(document);
    EXPECT_EQ(proxy.Case(), 0);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Source, "HXDocument");
    EXPECT_EQ(errors[0].Message, "m_DocumentAttributeSet is undefined");
    EXPECT_EQ(errors[0].Context, "Property Get IHXDocument_Case");

    HXCnst::CreateDocumentAttributeSet(document);
    HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("DocumentCase")->SetValue(7);
    proxy.Attach(document);
    EXPECT_EQ(proxy.Case(), 7);
}

TEST_F(HXDocumentTest, ADrawnItemIsFoundThroughTheDrawingsIdMapOfTheApplication) {
    const auto application = std::make_shared<CHXDwgApp>();
    application->SetRUZApplication(engine);
    DrawServerItem(*MakeServerDrawing(*application, document, "D1", "2"), "201", pump);
    HXDocument proxy;
    proxy.Attach(document);

    EXPECT_EQ(proxy.FindDrawingObject("201"), nullptr);  // no application object published yet
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "IHXDocument::FindDrawingObject");

    engine->SetDbserver(application);
    EXPECT_EQ(proxy.FindDrawingObject("201"), std::static_pointer_cast<IRuzObject>(pump));
    EXPECT_EQ(proxy.FindDrawingObject("999"), nullptr);
    HXDocument unmapped;
    unmapped.Attach(engine->AddDocument());
    EXPECT_EQ(unmapped.FindDrawingObject("201"), nullptr);
    EXPECT_EQ(platform.Trace().Errors().size(), 1u);
}

}  // namespace
