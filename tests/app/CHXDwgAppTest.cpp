#include <gtest/gtest.h>

#include "app/CHXDwgApp.h"
#include "core/HXCnst.h"
#include "documents/HXDocument.h"
#include "tests/support/AppWithWorkspace.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerDrawings.h"
#include "tests/support/ServerFixture.h"
#include "workspace/CHXDwgWorkspace.h"

namespace {

TEST(CHXDwgAppTest, TheDocumentMapKeyJoinsReferenceAndStatus) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"D1", "", "D1"},
        {"D1", "2", "D1!2"},
        {"", "2", ""},
    };
    for (const auto& [reference, status, key] : cases) EXPECT_EQ(CHXDwgApp::DocumentMapKey(reference, status), key);
}

class CHXDwgAppFactoryTest : public EngineFixture {
protected:
    void Tag(const std::shared_ptr<IRuzObject>& object, int32_t type) {
        HXCnst::CreateAnnotationItemAttributeSet(object);
        HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet)->Item("ProxyType")->SetValue(type);
    }

    std::shared_ptr<CHXDwgApp> application = std::make_shared<CHXDwgApp>();
};

TEST_F(CHXDwgAppFactoryTest, ATaggedDocumentGetsItsAttachedDocumentProxy) {
    Tag(document, ProxyTypes::Document);
    HXCnst::CreateDocumentAttributeSet(document);
    HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("DiagramId")->SetValue("D7");

    const auto proxy =
        std::dynamic_pointer_cast<HXDocument>(application->AsProxyFactory()->NewProxyFromObject(document));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->DiagramId(), "D7");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CHXDwgAppFactoryTest, AnUntaggedObjectHasNoProxyAndAnUnknownTagIsReported) {
    EXPECT_EQ(application->NewProxyFromObject(line), nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());

    Tag(line, 12);
    EXPECT_EQ(application->NewProxyFromObject(line), nullptr);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Message, "Unknown type requested");
    EXPECT_EQ(errors[0].Context, "IHXDwgProxyFactory_NewProxyByType");
    EXPECT_EQ(errors[1].Context, "IHXPFDApplication_NewProxyFromObject");
    EXPECT_EQ(errors[1].Message,
              "Object variable or With block variable not set SupplementaryInfo:  RUZ object is Line1");
}

TEST_F(CHXDwgAppFactoryTest, ADocumentMapIsFoundByReferenceAndStatus) {
    const auto map = application->DocumentMaps()->Add("D1!2", "!DOC1");
    EXPECT_EQ(application->GetDocumentAnnotationMap("d1", "2"), map);
    EXPECT_EQ(application->GetDocumentAnnotationMap("D1", ""), nullptr);
}

using CHXDwgAppWorkspaceTest = ServerTest;

TEST_F(CHXDwgAppWorkspaceTest, TheSymbolLibraryIsTheWorkspaceAndNothingWithoutOne) {
    auto application = std::make_shared<AppWithWorkspace>();
    EXPECT_EQ(application->SymbolLibrary(), nullptr);
    const auto workspace = CHXDwgWorkspace::Create();
    application->workspace = workspace->AsIHXWorkspace();
    EXPECT_EQ(application->SymbolLibrary(), workspace->AsIHXSymbolLibrary());
}

TEST_F(CHXDwgAppFactoryTest, NestedDisablingOfEventHandlingIsCountedAndTraced) {
    EXPECT_FALSE(application->EventsEnabled());  // nothing to handle before the engine is handed in
    application->SetRUZApplication(engine);
    EXPECT_TRUE(application->EventsEnabled());

    std::vector<bool> previous;
    for (const bool enable : {false, false, true, true})
        previous.push_back(application->EventManager()->EnableEventHandler(enable));

    EXPECT_EQ(previous, (std::vector<bool>{true, false, false, true}));
    EXPECT_TRUE(application->EventsEnabled());
    std::vector<std::string> traced;
    for (const auto& record : platform.Trace().Traces()) traced.push_back(record.Text);
    EXPECT_EQ(traced, (std::vector<std::string>{"LEVEL = 1", "LEVEL = 2", "Nested disabling of event handler!!!",
                                                "LEVEL = 1", "LEVEL = 0"}));
}

TEST_F(CHXDwgAppFactoryTest, ClearingAHighlightForgetsThatDrawingsItemsAlone) {
    MakeServerDrawing(*application, document, "7");
    application->AddHighlightedItem(7, 201);
    application->AddHighlightedItem(8, 201);
    EXPECT_EQ(ErrorNumberOf([&] { application->AddHighlightedItem(7, 201); }), 457);

    for (const Variant& wrong : {Variant(), Variant::Null(), Variant(5), Variant(ObjectPtr())}) {
        application->ClearHighlight(wrong);
        EXPECT_TRUE(application->HighlightedItems().IsHighlighted("7", "201"));
    }
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(std::make_tuple(errors[0].Number, errors[0].Source, errors[0].Message, errors[0].Context),
              std::make_tuple(440, std::string("CHXDwgApp"), std::string("Invalid argument"),
                              std::string("CHXDwgApp::IHXDwgApp_ClearHighlight")));

    application->ClearHighlight(Variant(ObjectPtr(document)));
    EXPECT_FALSE(application->HighlightedItems().IsHighlighted("7", "201"));
    EXPECT_TRUE(application->HighlightedItems().IsHighlighted("8", "201"));
    EXPECT_EQ(platform.Trace().Errors().size(), 4u);
}

}  // namespace

TEST_F(CHXDwgAppFactoryTest, AnOpenDrawingIsFoundByTheFirstTwoFieldsOfItsReference) {
    application->SetRUZApplication(engine);
    HXCnst::CreateDocumentAttributeSet(document);
    HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("ClientId")->SetValue("DOC1");
    application->DocumentMaps()->Add("D1!2", "!DOC1");
    const struct {
        const char* reference;
        bool found;
    } cases[] = {
        {"D1 2", true},
        {"D1\x04"
         "2\x04"
         "1",
         true},
        {"  D1\t2 1 \"target\"", true},
        {"D1", false},
        {"D1 3", false},
        {"D9 2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        const auto found = application->Find(c.reference);
        EXPECT_EQ(found, c.found ? std::static_pointer_cast<IRuzObject>(document) : nullptr);
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CHXDwgAppFactoryTest, AReferenceThatIsNotTextIsRefused) {
    for (const Variant& reference : {Variant::Null(), Variant(12), Variant(ObjectPtr(application))}) {
        EXPECT_EQ(ErrorNumberOf([&] { application->Find(reference); }), AutomationErrors::TypeMismatch);
        EXPECT_EQ(ErrorNumberOf([&] { application->OpenDrawing(reference); }), AutomationErrors::TypeMismatch);
    }
    try {
        application->Find(Variant());
        ADD_FAILURE() << "an empty reference was taken";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Source(), "CHXDwgApp.cls");
        EXPECT_EQ(error.Description(), "invalid argument type");
    }
}
