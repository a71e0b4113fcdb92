/*
 * Exercises the application object as a maker of proxies for engine objects, as a finder of open
 * drawings and as the keeper of the event switch. The ProxyType tag, stored in an attribute set on
 * the engine object itself, decides the proxy class: InitialiseObjectAsType writes the tag and the
 * sets, NewProxyFromObject reads the tag back, and NewProxyByType makes the proxy. One fixture
 * works with the real proxy classes; the other puts test proxies in their place through an
 * ApplicationWatch, so the sets can be checked on their own.
 */
#include <gtest/gtest.h>

#include "annotations/HXAnnotationItem.h"
#include "annotations/HXEquipmentItemProxy.h"
#include "annotations/HXLabelProxy.h"
#include "app/CHXDwgApp.h"
#include "connectors/HXConnectorFeatDefProxy.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "connectors/HXConnectorProxy.h"
#include "core/HXCnst.h"
#include "documents/HXDocument.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerDrawings.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/WatchedApplication.h"
#include "workspace/CHXDwgWorkspace.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"

namespace {

// The application starts without the engine. Tests that need events or open drawings hand it in
// themselves with SetRUZApplication.
class CHXDwgAppFactoryTest : public EngineFixture {
protected:
    // Writes the tag directly, without the check of InitialiseObjectAsType on what the object may
    // carry, so a test can set up states that call would refuse. The set has to be created before
    // its item can be fetched.
    void Tag(const std::shared_ptr<IRuzObject>& object, int32_t type) {
        HXCnst::CreateAnnotationItemAttributeSet(object);
        HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet)->Item("ProxyType")->SetValue(type);
    }

    std::shared_ptr<CHXDwgApp> application = std::make_shared<CHXDwgApp>();
};

TEST_F(CHXDwgAppFactoryTest, ATaggedDocumentGetsItsAttachedDocumentProxy) {
    Tag(document, ProxyTypes::Document);
    HXCnst::CreateDocumentAttributeSet(document);
    // The proxy is expected to return this id, which shows that it was attached to the document
    // and not merely created.
    HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("DiagramId")->SetValue("D7");

    const auto proxy =
        std::dynamic_pointer_cast<HXDocument>(application->AsProxyFactory()->NewProxyFromObject(document));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->DiagramId(), "D7");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CHXDwgAppFactoryTest, AnUntaggedObjectHasNoProxyAndAnUnknownTagIsReported) {
    // An object without a tag is an ordinary case: null comes back and nothing is reported.
    EXPECT_EQ(application->NewProxyFromObject(line), nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // 12 is one above the highest known type, EquipmentAnnotation with 11. NewProxyByType reports
    // it and returns null; NewProxyFromObject then fails on that null and adds a second error
    // naming the object, so the inner report comes first.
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
    // The key joins reference and status with an exclamation mark, so "D1" and "2" become "D1!2".
    // The lookup ignores case, and leaving the status empty matches nothing instead of every
    // status.
    const auto map = application->DocumentMaps()->Add("D1!2", "!DOC1");
    EXPECT_EQ(application->GetDocumentAnnotationMap("d1", "2"), map);
    EXPECT_EQ(application->GetDocumentAnnotationMap("D1", ""), nullptr);
}

// Items made by the factory, while the item proxy classes are test proxies.
class CHXDwgAppInitialiseTest : public EngineFixture {
protected:
    CHXDwgAppInitialiseTest() {
        // Document is not in this list, so the real HXDocument is still made for it; the document
        // test further down depends on that cast.
        watch->itemProxyTypes = {ProxyTypes::AnnotationItem, ProxyTypes::EquipmentItem,  ProxyTypes::Connector,
                                 ProxyTypes::ConnectorFeature, ProxyTypes::Label, ProxyTypes::ConnectorFeatureDefinition,
                                 ProxyTypes::HoldCloud,      ProxyTypes::Arrow,          ProxyTypes::SheetConnector,
                                 ProxyTypes::EquipmentAnnotation};
    }

    // The object's sets, and its tag when it has one: "HXAnnotationItem HXPresentedObject HXLabel =5".
    static std::string Sets(EngineObject& object) {
        // Names come in the order the object returns them, each followed by a space, so the
        // expected texts fix the order of the sets as well. An object without sets gives an empty
        // text.
        std::string out;
        for (const auto& name : object.AttributeSetNames()) out += name + " ";
        if (object.IsAttributeSetPresent(HXCnst::kAnnotationItemSet))
            out += "=" + object.AttributeSets()->Item(HXCnst::kAnnotationItemSet)->Item("ProxyType")->Value().ToText();
        return out;
    }

    // Must stay declared before application, whose initialiser uses it. The constructor body fills
    // in the types only after the application has been made, so they have to be read from the
    // shared watch when a proxy is requested.
    std::shared_ptr<ApplicationWatch> watch = std::make_shared<ApplicationWatch>();
    std::shared_ptr<CHXDwgApp> application = MakeWatchedApplication(watch);
};

TEST_F(CHXDwgAppInitialiseTest, AnObjectBecomesAnItemOfATypeItsKindMayCarryWithTheSetsOfThatType) {
    // The rows reuse the same few objects. A connector and the pump symbol may become a Connector
    // but a plain line may not, a label object is needed for Label, and PresentedObject and
    // Untagged are refused as targets.
    const struct {
        std::shared_ptr<EngineObject> object;
        int32_t type;
        const char* sets;  // "" when the object may not carry the type
    } cases[] = {
        {connector, ProxyTypes::Connector, "HXAnnotationItem HXPresentedObject =3"},
        {pump, ProxyTypes::Connector, "HXAnnotationItem HXPresentedObject =3"},
        {line, ProxyTypes::Connector, ""},
        {line, ProxyTypes::AnnotationItem, "HXAnnotationItem HXPresentedObject =1"},
        {line, ProxyTypes::ConnectorFeature, "HXAnnotationItem HXPresentedObject HXConnFeature =4"},
        {line, ProxyTypes::ConnectorFeatureDefinition, "HXAnnotationItem HXPresentedObject HXConnFeatureDef =7"},
        {label, ProxyTypes::Label, "HXAnnotationItem HXPresentedObject HXLabel =5"},
        {line, ProxyTypes::Label, ""},
        {pump, ProxyTypes::Arrow, "HXAnnotationItem HXPresentedObject HXArrow =9"},
        {pump, ProxyTypes::EquipmentItem, "HXAnnotationItem HXPresentedObject =2"},
        {pump, ProxyTypes::EquipmentAnnotation, "HXAnnotationItem HXPresentedObject =11"},
        {label, ProxyTypes::SheetConnector, ""},
        {pump, ProxyTypes::PresentedObject, ""},
        {pump, ProxyTypes::Untagged, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.object->NameText() + " as " + std::to_string(test.type));
        // The sets of an earlier row must go, because a tagged object keeps its type: the pump is
        // tagged 3 in the second row and would otherwise refuse to become an Arrow in the ninth.
        for (const auto& name : test.object->AttributeSetNames()) test.object->AttributeSets()->Remove(name);
        const auto proxy = application->InitialiseObjectAsType(test.object, test.type);
        // Compared before the branch on refusal, so a refused object is also shown to have been
        // left without any set.
        EXPECT_EQ(Sets(*test.object), test.sets);
        if (!*test.sets) {
            EXPECT_EQ(proxy, nullptr);
            continue;
        }
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->RUZobject(), test.object);
        EXPECT_EQ(proxy->ProxyType(), test.type);
    }
    // A null object is answered with null, and the check below shows that this is not reported as
    // an error.
    EXPECT_EQ(application->InitialiseObjectAsType(nullptr, ProxyTypes::AnnotationItem), nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CHXDwgAppInitialiseTest, ATaggedObjectKeepsItsTypeUnlessItIsAPlainAnnotationItem) {
    // Once tagged 2, the pump refuses another type but accepts 2 again; the repeat yields a proxy
    // and adds no further sets.
    application->InitialiseObjectAsType(pump, ProxyTypes::EquipmentItem);
    EXPECT_EQ(application->InitialiseObjectAsType(pump, ProxyTypes::HoldCloud), nullptr);
    EXPECT_NE(application->InitialiseObjectAsType(pump, ProxyTypes::EquipmentItem), nullptr);
    EXPECT_EQ(Sets(*pump), "HXAnnotationItem HXPresentedObject =2");

    // Tag 1 is the exception: a plain annotation item may still be turned into something more
    // specific. The tag goes from 1 to 4 and HXConnFeature is added to the two sets already there.
    application->InitialiseObjectAsType(line, ProxyTypes::AnnotationItem);
    EXPECT_NE(application->InitialiseObjectAsType(line, ProxyTypes::ConnectorFeature), nullptr);
    EXPECT_EQ(Sets(*line), "HXAnnotationItem HXPresentedObject HXConnFeature =4");
}

TEST_F(CHXDwgAppInitialiseTest, ANewLabelAsksTheServerForItsDefinitionAndANewDocumentHasItsOwnClientId) {
    application->InitialiseObjectAsType(label, ProxyTypes::Label);
    EXPECT_TRUE(label->AttributeSets()->Item(HXCnst::kLabelSet)->Item("ServerRequiresDefinition")->Value().ToBoolean());

    // The next identifier is fixed so that the text can be checked: 0xABCD becomes 0000ABCD, 1 and
    // 2 become 0001 and 0002, and the bytes 3 to 10 become 030405060708090A. That makes 32
    // upper-case hex digits without separators.
    platform.Guids().Push(Guid{0xABCD, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}});
    // The 0 is the Document type, so a tag of 0 is a real type and must not be taken for "no tag".
    const auto proxy = std::dynamic_pointer_cast<HXDocument>(application->InitialiseObjectAsType(document, 0));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->RUZobject(), document);
    EXPECT_EQ(Sets(*document), "HXAnnotationItem HXPresentedObject HXDocument =0");
    const auto set = document->AttributeSets()->Item(HXCnst::kDocumentSet);
    EXPECT_EQ(set->Item("ClientId")->Value().ToText(), "0000ABCD00010002030405060708090A");
    EXPECT_EQ(set->Item("DocumentCase")->Value(), Variant(0));
    EXPECT_EQ(set->Item("ReadOnly")->Value(), Variant(false));
    EXPECT_EQ(set->Item("Privileges")->Value(), Variant(0));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CHXDwgAppFactoryTest, EachProxyTypeHasItsClassAndOthersAreReported) {
    // The pointer argument carries a type only: callers pass a null pointer that is never
    // dereferenced, and decltype recovers the class from it. The dynamic cast also accepts derived
    // classes, so this shows that a proxy is of a kind, not its exact class.
    const auto is = [&](int32_t type, auto* kind) {
        return std::dynamic_pointer_cast<std::remove_pointer_t<decltype(kind)>>(application->NewProxyByType(type)) !=
               nullptr;
    };
    using namespace ProxyTypes;
    EXPECT_TRUE(is(Document, (HXDocument*)nullptr));
    for (int32_t type : {AnnotationItem, Arrow}) EXPECT_TRUE(is(type, (HXAnnotationItem*)nullptr)) << type;
    for (int32_t type : {EquipmentItem, HoldCloud, SheetConnector, EquipmentAnnotation})
        EXPECT_TRUE(is(type, (HXEquipmentItemProxy*)nullptr)) << type;
    EXPECT_TRUE(is(Connector, (HXConnectorProxy*)nullptr));
    EXPECT_TRUE(is(ConnectorFeature, (HXConnectorFeatureProxy*)nullptr));
    EXPECT_TRUE(is(Label, (HXLabelProxy*)nullptr));
    EXPECT_TRUE(is(PresentedObject, (HXPresentedObjectProxy*)nullptr));
    EXPECT_TRUE(is(ConnectorFeatureDefinition, (HXConnectorFeatDefProxy*)nullptr));
    // Each call makes a proxy of its own.
    EXPECT_NE(application->NewProxyByType(Connector), application->NewProxyByType(Connector));
    // Checked before the two bad requests, so that the two errors counted afterwards belong to
    // them.
    EXPECT_TRUE(platform.Trace().Errors().empty());
    // Called directly, the factory reports one error for each bad type; the second error seen with
    // a tagged object comes from NewProxyFromObject.
    EXPECT_EQ(application->NewProxyByType(EquipmentAnnotation + 1), nullptr);
    EXPECT_EQ(application->NewProxyByType(Untagged), nullptr);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Message, "Unknown type requested");
    EXPECT_EQ(errors[0].Context, "IHXDwgProxyFactory_NewProxyByType");
}

TEST_F(CHXDwgAppFactoryTest, InitialisingAnObjectTagsItOnlyAsItsKindAllows) {
    EXPECT_EQ(application->InitialiseObjectAsType(line, ProxyTypes::Connector), nullptr);
    // The refusal comes before anything is written, so the line is not left half tagged.
    EXPECT_TRUE(line->AttributeSetNames().empty());
    const auto valve = sheet->Add(ruzSymbol2d, "Valve");
    // A two-dimensional symbol and a true connector object both take the Connector type and end up
    // with the same sets and tag 3.
    for (const auto& object : {valve, connector}) {
        ASSERT_TRUE(application->InitialiseObjectAsType(object, ProxyTypes::Connector));
        EXPECT_TRUE(object->IsAttributeSetPresent(HXCnst::kAnnotationItemSet));
        EXPECT_TRUE(object->IsAttributeSetPresent(HXCnst::kPresentedObjectSet));
        EXPECT_EQ(HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet)->Item("ProxyType")->Value().ToInt32(), 3);
    }
    ASSERT_TRUE(application->InitialiseObjectAsType(label, ProxyTypes::Label));
    EXPECT_TRUE(HXCnst::GetAttributeSet(label, HXCnst::kLabelSet)->Item("ServerRequiresDefinition")->Value().ToBoolean());
    ASSERT_TRUE(application->InitialiseObjectAsType(pump, ProxyTypes::EquipmentItem));
    EXPECT_FALSE(application->InitialiseObjectAsType(pump, ProxyTypes::Label));  // tagged 2 takes only 2
    EXPECT_TRUE(application->InitialiseObjectAsType(pump, ProxyTypes::EquipmentItem));
}

TEST_F(CHXDwgAppFactoryTest, ADocumentGetsANewClientIdAndItsFields) {
    ASSERT_TRUE(application->InitialiseObjectAsType(document, ProxyTypes::Document));
    const auto set = HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet);
    ASSERT_TRUE(set);
    // The identifier is not scripted here, so only its length can be checked: 32 digits.
    EXPECT_EQ(set->Item("ClientId")->Value().ToText().size(), 32u);
    EXPECT_EQ(set->Item("DocumentCase")->Value().ToInt32(), 0);
    EXPECT_FALSE(set->Item("ReadOnly")->Value().ToBoolean());
    EXPECT_EQ(set->Item("Privileges")->Value().ToInt32(), 0);
}

using CHXDwgAppWorkspaceTest = ServerTest;

TEST_F(CHXDwgAppWorkspaceTest, TheSymbolLibraryIsTheWorkspaceAndNothingWithoutOne) {
    const auto watch = std::make_shared<ApplicationWatch>();
    auto application = MakeWatchedApplication(watch);
    EXPECT_EQ(application->SymbolLibrary(), nullptr);
    const auto workspace = CHXDwgWorkspace::Create();
    // Set after the application was made and after a first call that gave null, so the workspace
    // is asked for on every call and not remembered.
    watch->workspace = workspace->AsIHXWorkspace();
    // The library is the same workspace object seen through its other interface, so the pointers
    // must be equal.
    EXPECT_EQ(application->SymbolLibrary(), workspace->AsIHXSymbolLibrary());
}

TEST_F(CHXDwgAppFactoryTest, NestedDisablingOfEventHandlingIsCountedAndTraced) {
    EXPECT_FALSE(application->EventsEnabled());  // nothing to handle before the engine is handed in
    application->SetRUZApplication(engine);
    EXPECT_TRUE(application->EventsEnabled());

    // Despite the name, these are not the earlier states: the last call returns true although
    // handling was off before it. True marks the calls that move between level 0 and level 1.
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

}  // namespace

TEST_F(CHXDwgAppFactoryTest, AnOpenDrawingIsFoundByTheFirstTwoFieldsOfItsReference) {
    application->SetRUZApplication(engine);
    HXCnst::CreateDocumentAttributeSet(document);
    // Finding runs through three links: the reference "D1 2" becomes the key "D1!2", the map there
    // holds "!DOC1", and this client id ties that entry to the open document.
    HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("ClientId")->SetValue("DOC1");
    application->DocumentMaps()->Add("D1!2", "!DOC1");
    // Spaces, tabs and the character 4 separate fields, leading spaces are skipped, and fields
    // after the second are ignored. The literal with \x04 is split because a hex escape takes
    // every hex digit that follows: \x042 in one piece would be the single character 0x42.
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
    // Not finding a drawing is a normal answer, so the three failing references leave no error
    // behind.
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CHXDwgAppFactoryTest, AReferenceThatIsNotTextIsRefused) {
    // The number 12 is refused as well; it is not converted to the text "12".
    for (const Variant& reference : {Variant::Null(), Variant(12), Variant(ObjectPtr(application))}) {
        // The two entry points differ: OpenDrawing raises the type mismatch to its caller, while
        // Find catches it, records it and returns null.
        EXPECT_EQ(ErrorNumberOf([&] { application->OpenDrawing(reference); }), AutomationErrors::TypeMismatch);
        // Removes anything OpenDrawing recorded, so the single error counted below is the one from
        // Find.
        platform.Trace().Clear();
        EXPECT_EQ(application->Find(reference), nullptr);
        const auto errors = platform.Trace().Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Number, AutomationErrors::TypeMismatch);
        EXPECT_EQ(errors[0].Source, "CHXDwgApp.cls");
        EXPECT_EQ(errors[0].Message, "invalid argument type");
        EXPECT_EQ(errors[0].Context, "CHXDwgApp::IHXDwgDrawings_Find");
    }
}
