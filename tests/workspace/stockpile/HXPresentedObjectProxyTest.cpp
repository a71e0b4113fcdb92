/*
 * Checks a proxy that keeps the values of a presented object in its own fields while detached and
 * in an attribute set of the drawn object once attached. Attach and Detach switch between the two,
 * ReadState fills the values from XML and WriteState writes them out again. One table pairs each
 * value with its position, attribute name, setter and getter, and the tests that go over all
 * values run on it. With an application set as the engine's dbserver, taking in a server reference
 * while attached also stores the workspace's name. The last test makes the engine fail to tell
 * accessors that report from those that throw.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/WatchedApplication.h"

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "core/HXCnst.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/XmlText.h"
#include "workspace/CHXDwgWorkspace.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"
#include "xml/XmlDom.h"

namespace {

using Proxy = HXPresentedObjectProxy;

// The application object as the engine's dbserver hands it out: only its workspace matters here.
// Every value with its position and name in the attribute set, and the members that reach it.
struct Value {
    Proxy::Position position;
    const char* attribute;
    // Function objects, so that plain member pointers and the lambda used for the server id fit
    // the same column.
    std::function<void(Proxy&, const std::string&)> let;
    std::function<std::string(Proxy&)> get;
};

const std::vector<Value>& Values() {
    // The server id is set through SetServerIdOnly because SetServerId would also rewrite the
    // server location, another value in this table. Render prints in the order of these rows, so
    // the expected texts depend on it.
    static const std::vector<Value> values = {
        {Proxy::kClientId, "ClientId", &Proxy::SetClientId, &Proxy::ClientId},
        {Proxy::kData, "Data", &Proxy::SetObjectData, &Proxy::ObjectData},
        {Proxy::kName, "Name", &Proxy::SetObjectName, &Proxy::ObjectName},
        {Proxy::kServerId, "ServerId", &Proxy::SetServerIdOnly, [](Proxy& p) { return p.ServerId(); }},
        {Proxy::kType, "Type", &Proxy::SetObjectType, &Proxy::ObjectType},
        {Proxy::kDefaultSymbol, "DefaultSymbol", &Proxy::SetDefaultSymbol, &Proxy::DefaultSymbol},
        {Proxy::kServerLocation, "ServerLocation", &Proxy::SetServerLocation, &Proxy::ServerLocation},
        {Proxy::kDisplayName, "DisplayName", &Proxy::SetObjectDisplayName, &Proxy::ObjectDisplayName},
        {Proxy::kStartLink, "StartLink", &Proxy::SetObjectStartLink, &Proxy::ObjectStartLink},
        {Proxy::kEndLink, "EndLink", &Proxy::SetObjectEndLink, &Proxy::ObjectEndLink},
        {Proxy::kStartAngle, "StartAngle", &Proxy::SetObjectStartAngle, &Proxy::ObjectStartAngle},
        {Proxy::kEndAngle, "EndAngle", &Proxy::SetObjectEndAngle, &Proxy::ObjectEndAngle},
        {Proxy::kConnections, "Connections", &Proxy::SetObjectConnections, &Proxy::ObjectConnections},
        {Proxy::kPreceded, "Preceded", &Proxy::SetObjectPreceded, &Proxy::ObjectPreceded},
        {Proxy::kSucceeded, "Succeeded", &Proxy::SetObjectSucceeded, &Proxy::ObjectSucceeded},
        {Proxy::kMapReference, "MapReference", &Proxy::SetObjectMapReference, &Proxy::ObjectMapReference},
        {Proxy::kMapSymbol, "MapSymbol", &Proxy::SetObjectMapSymbol, &Proxy::ObjectMapSymbol},
        {Proxy::kStartPosition, "StartPosition", &Proxy::SetObjectStartPosition, &Proxy::ObjectStartPosition},
        {Proxy::kEndPosition, "EndPosition", &Proxy::SetObjectEndPosition, &Proxy::ObjectEndPosition},
    };
    return values;
}

// Each value set to its attribute name in lower case, so that any mix-up shows.
void SetEveryValue(Proxy& proxy) {
    // Gives "v-ServerId" for ServerId, for instance; a setter that wrote to the wrong place would
    // show another value's name.
    for (const Value& value : Values()) value.let(proxy, std::string("v-") + value.attribute);
}

// Each value as "Attribute=value", in position order.
std::string Render(Proxy& proxy) {
    std::string text;
    // An empty value still prints its name and the equals sign, and each entry ends in a blank, so
    // the expected texts do too.
    for (const Value& value : Values()) text += std::string(value.attribute) + "=" + value.get(proxy) + " ";
    return text;
}

class HXPresentedObjectProxyTest : public EngineFixture {
protected:
    std::string Written(Proxy& target) {
        // Has to hold a text, even an empty one, because WriteState appends to what it is given.
        Variant text(std::string{});
        EXPECT_TRUE(target.WriteState(text, false));
        return CanonicalXml(text.ToText());
    }
    std::shared_ptr<IRuzAttributeSet> SetOf(const std::shared_ptr<IRuzObject>& object) {
        return HXCnst::GetAttributeSet(object, HXCnst::kPresentedObjectSet);
    }
    std::vector<std::string> ErrorContexts() {
        std::vector<std::string> contexts;
        for (const auto& error : platform.Trace().Errors()) contexts.push_back(error.Context);
        return contexts;
    }

    TestServer server;
    std::shared_ptr<Proxy> proxy = std::make_shared<Proxy>();
};

TEST_F(HXPresentedObjectProxyTest, WriteStateWritesOnlyTheNonEmptyValuesInTheirOrder) {
    // The fresh and cleared cases differ only in the angles: a new proxy has "0" in both, and
    // Clear empties them. With every value set, the client id is absent because the server
    // reference takes its place.
    const struct {
        const char* name;
        std::function<void(Proxy&)> change;
        const char* xml;
    } cases[] = {
        {"fresh, the angles start at 0", [](Proxy&) {}, R"(<PresentedObjectReference StartAngle="0" EndAngle="0"/>)"},
        {"cleared, the angles go too", [](Proxy& p) { p.Clear(); }, "<PresentedObjectReference/>"},
        {"every value: the display name, data and server location are never written", SetEveryValue,
         R"(<PresentedObjectReference Name="v-Name" Type="v-Type" ServerReference="v-ServerId"
              DefaultSymbol="v-DefaultSymbol" MapReference="v-MapReference" MapSymbol="v-MapSymbol"
              StartLink="v-StartLink" EndLink="v-EndLink" StartAngle="v-StartAngle" EndAngle="v-EndAngle"
              StartPosition="v-StartPosition" EndPosition="v-EndPosition" Connections="v-Connections"
              Preceded="v-Preceded" Succeeded="v-Succeeded"/>)"},
        {"without a server reference the client id is the reference",
         [](Proxy& p) {
             p.Clear();
             p.SetClientId("C1");
         },
         R"(<PresentedObjectReference ClientId="C1"/>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new proxy, since the first one depends on the values a proxy is
        // created with.
        auto target = std::make_shared<Proxy>();
        c.change(*target);
        EXPECT_EQ(Written(*target), CanonicalXml(c.xml));
    }
}

TEST_F(HXPresentedObjectProxyTest, TypeLosesOneLeadingParenthesisThenOneTrailingOne) {
    // For "((Pump))" the leading step leaves "(Pump))" and the trailing one "(Pump)". A type of
    // "(" is empty after the first step, and the second must cope with that. Parentheses inside
    // the text are kept.
    const struct {
        const char* type;
        const char* written;  // nullptr: no Type attribute
    } cases[] = {
        {"(Pump)", "Pump"}, {"((Pump))", "(Pump)"}, {"Pump)", "Pump"}, {"(Pump", "Pump"},
        {"(", nullptr},     {"()", nullptr},        {")", nullptr},    {"Pu(m)p", "Pu(m)p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Also empties the angles, so that Type is the only attribute that can be written.
        proxy->Clear();
        proxy->SetObjectType(c.type);
        const std::string expected = c.written ? std::string(R"(<PresentedObjectReference Type=")") + c.written + "\"/>"
                                               : "<PresentedObjectReference/>";
        EXPECT_EQ(Written(*proxy), CanonicalXml(expected));
    }
}

TEST_F(HXPresentedObjectProxyTest, WriteStateAppendsToAParentNodeOrToAText) {
    proxy->SetObjectName("P-101");
    auto document = NewXmlDocument();
    pugi::xml_node item = document->append_child("Item");
    // A pugi node is a bare handle that does not keep its document alive, so the document is
    // passed along with it.
    Variant parent(std::make_shared<XmlNodeObject>(document, item));
    EXPECT_TRUE(proxy->WriteState(parent, false));
    // The angles are written because this proxy was never cleared.
    EXPECT_EQ(XmlText(*document),
              R"(<Item><PresentedObjectReference Name="P-101" StartAngle="0" EndAngle="0"/></Item>)");

    Variant text("<Before/>");
    EXPECT_TRUE(proxy->WriteState(text, false));
    EXPECT_EQ(text.ToText(), R"(<Before/><PresentedObjectReference Name="P-101" StartAngle="0" EndAngle="0"/>)");
}

TEST_F(HXPresentedObjectProxyTest, AttachDefinesTheSetAndEveryValueLivesAtItsPosition) {
    EXPECT_TRUE(proxy->Attach(line));
    auto set = SetOf(line);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(proxy->RUZobject(), line);
    EXPECT_TRUE(proxy->IsValid());
    for (const Value& value : Values()) {
        SCOPED_TRACE(value.attribute);
        // The position is what counts for a value in an existing drawing, so a change in the order
        // of the set would make stored values be read under other names.
        EXPECT_EQ(set->Item(value.position)->Name(), value.attribute);  // the stored drawing's order
        value.let(*proxy, "let");
        EXPECT_EQ(set->Item(value.position)->Value().ToText(), "let");
        // Changed behind the proxy's back: the getter must give the set's value and not one
        // remembered from the setter.
        set->Item(value.position)->SetValue(std::string("engine"));
        EXPECT_EQ(value.get(*proxy), "engine");
    }
}

TEST_F(HXPresentedObjectProxyTest, AttachKeepsAnExistingSetAndStartsFromClearedValues) {
    HXCnst::CreatePresentedObjectAttributeSet(pump);
    SetOf(pump)->Item(Proxy::kName)->SetValue(std::string("Pump 1"));
    // Two leftovers from the detached time. Neither may survive Attach: the name is then read from
    // the set, and the display name is empty there.
    proxy->SetObjectDisplayName("shown");
    proxy->SetObjectName("stale");

    EXPECT_TRUE(proxy->Attach(pump));
    // The initial "0" angles are gone as well, because Attach starts from cleared values.
    EXPECT_EQ(Written(*proxy), CanonicalXml(R"(<PresentedObjectReference Name="Pump 1"/>)"));
    EXPECT_EQ(SetOf(pump)->Item(Proxy::kDisplayName)->Value().ToText(), "");  // the own copy stays its own

    // Attaching to nothing gives false and leaves the proxy detached with empty values, which
    // counts as a valid state.
    EXPECT_FALSE(proxy->Attach(nullptr));
    EXPECT_EQ(proxy->RUZobject(), nullptr);
    EXPECT_EQ(proxy->ObjectName(), "");
    EXPECT_TRUE(proxy->IsValid());
}

TEST_F(HXPresentedObjectProxyTest, IsValidIsFalseOnlyWhenAttachedWithoutItsSet) {
    EXPECT_TRUE(proxy->IsValid());
    // All engine calls fail from here on, so the set cannot be defined. Attach still gives true,
    // and IsValid is the way to find out.
    engine->Calls().FailCall(1, EngineCalls::Mode::FromThenOn);
    EXPECT_TRUE(proxy->Attach(line));
    // Disarmed before IsValid is asked, so that its answer comes from the absent set and not from
    // a failing call.
    engine->Calls().Disarm();
    EXPECT_FALSE(proxy->IsValid());
    EXPECT_TRUE(proxy->Detach());
    EXPECT_TRUE(proxy->IsValid());
}

TEST_F(HXPresentedObjectProxyTest, AssignmentCopiesExactlyTheIdentity) {
    auto source = std::make_shared<Proxy>();
    SetEveryValue(*source);
    proxy->Attach(line);
    // The target's own location, set to show that the assignment leaves it alone.
    proxy->SetServerLocation("here");

    EXPECT_EQ(proxy->AssignmentOperator(source), proxy);
    // Six values are taken over: client id, data, name, server id, type and default symbol. The
    // rest keep what the target had, which after Attach is nothing except the location.
    EXPECT_EQ(Render(*proxy),
              "ClientId=v-ClientId Data=v-Data Name=v-Name ServerId=v-ServerId Type=v-Type "
              "DefaultSymbol=v-DefaultSymbol ServerLocation=here DisplayName= StartLink= EndLink= StartAngle= "
              "EndAngle= Connections= Preceded= Succeeded= MapReference= MapSymbol= StartPosition= EndPosition= ");

    // A null source empties those values instead of being ignored, in the object's set as well.
    proxy->AssignmentOperator(nullptr);
    EXPECT_EQ(SetOf(line)->Item(Proxy::kServerId)->Value().ToText(), "");
    EXPECT_EQ(Written(*proxy), CanonicalXml("<PresentedObjectReference/>"));
}

TEST_F(HXPresentedObjectProxyTest, OnPasteForgetsOnlyTheIdentity) {
    proxy->Attach(line);
    SetEveryValue(*proxy);
    proxy->OnPaste();
    // Client id, name, server id and server location go. Data, type and default symbol stay, so
    // this is not the same group of values that an assignment copies.
    EXPECT_EQ(Render(*proxy),
              "ClientId= Data=v-Data Name= ServerId= Type=v-Type DefaultSymbol=v-DefaultSymbol ServerLocation= "
              "DisplayName=v-DisplayName StartLink=v-StartLink EndLink=v-EndLink StartAngle=v-StartAngle "
              "EndAngle=v-EndAngle Connections=v-Connections Preceded=v-Preceded Succeeded=v-Succeeded "
              "MapReference=v-MapReference MapSymbol=v-MapSymbol StartPosition=v-StartPosition "
              "EndPosition=v-EndPosition ");
    EXPECT_EQ(SetOf(line)->Item(Proxy::kServerId)->Value().ToText(), "");
}

TEST_F(HXPresentedObjectProxyTest, OnDeleteGivesADetachedCopyOfTheIdentity) {
    proxy->Attach(line);
    SetEveryValue(*proxy);
    auto copy = proxy->OnDelete();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, proxy);
    // The copy belongs to no drawn object, so it does not depend on the one being deleted.
    EXPECT_EQ(std::dynamic_pointer_cast<IHXObject>(copy)->RUZobject(), nullptr);
    EXPECT_EQ(copy->ServerId(), "v-ServerId");
    EXPECT_EQ(copy->DefaultSymbol(), "v-DefaultSymbol");
    EXPECT_EQ(copy->ObjectDisplayName(), "");
    // A later change to the original must not reach the copy.
    proxy->SetObjectName("renamed");
    EXPECT_EQ(copy->ObjectName(), "v-Name");
}

TEST_F(HXPresentedObjectProxyTest, ReadStateTakesTheFirstReferenceOfATextAndWritesItBack) {
    const std::string reference =
        R"x(<PresentedObjectReference ServerReference="S1" ClientId="ignored" Name="P-101" Type="(Pump)"
              DisplayName="Pump 101" DefaultSymbol="pump.sym" MapReference="M1" MapSymbol="m.sym" StartLink="L1"
              EndLink="L2" StartAngle="90" EndAngle="180" StartPosition="SP" EndPosition="EP" Connections="2"
              Preceded="A" Succeeded="B" Unknown="u" name="wrong case"/>)x";
    // The reference is found below the root and after another element. The second one is not read,
    // so the name stays P-101.
    EXPECT_TRUE(
        proxy->ReadState(Variant("<Item><Other/>" + reference + "<PresentedObjectReference Name=\"second\"/></Item>")));
    // The client id is dropped because a server reference is present, and the unknown attribute
    // and the lower-case "name" have no effect. The type keeps its parentheses here.
    EXPECT_EQ(Render(*proxy),
              "ClientId= Data= Name=P-101 ServerId=S1 Type=(Pump) DefaultSymbol=pump.sym ServerLocation= "
              "DisplayName=Pump 101 StartLink=L1 EndLink=L2 StartAngle=90 EndAngle=180 Connections=2 Preceded=A "
              "Succeeded=B MapReference=M1 MapSymbol=m.sym StartPosition=SP EndPosition=EP ");
    // Writing is not an exact mirror of reading: the type loses its parentheses and the display
    // name is left out.
    EXPECT_EQ(Written(*proxy), CanonicalXml(R"(<PresentedObjectReference Name="P-101" Type="Pump" ServerReference="S1"
                  DefaultSymbol="pump.sym" MapReference="M1" MapSymbol="m.sym" StartLink="L1" EndLink="L2"
                  StartAngle="90" EndAngle="180" StartPosition="SP" EndPosition="EP" Connections="2"
                  Preceded="A" Succeeded="B"/>)"));

    // An element without attributes reads and changes nothing.
    auto document = ParseXml("<Comment/>");
    EXPECT_TRUE(
        proxy->ReadState(Variant(std::make_shared<XmlNodeObject>(document, document->first_child())), Variant()));
    EXPECT_EQ(proxy->ObjectName(), "P-101");
}

TEST_F(HXPresentedObjectProxyTest, ReadStateIntoAnAttachedProxyLeavesTheOwnCopyOnlyValuesOutOfTheSet) {
    proxy->Attach(line);
    // The proxy is attached, so this goes to the object's set.
    proxy->SetObjectMapReference("earlier");
    proxy->ReadState(Variant(R"(<PresentedObjectReference Name="N" Preceded="P" MapReference="read"/>)"));
    EXPECT_EQ(SetOf(line)->Item(Proxy::kName)->Value().ToText(), "N");
    EXPECT_EQ(SetOf(line)->Item(Proxy::kPreceded)->Value().ToText(), "P");
    // The map reference is written from the proxy's own copy, which ReadState has filled, while
    // the name comes from the set.
    EXPECT_EQ(Written(*proxy),
              CanonicalXml(R"(<PresentedObjectReference Name="N" MapReference="read" Preceded="P"/>)"));
    // The getter reads the set, which ReadState did not change for this value. So the getter and
    // WriteState give different map references at this point.
    EXPECT_EQ(proxy->ObjectMapReference(), "earlier");
}

TEST_F(HXPresentedObjectProxyTest, ReadStateFailsToTheCallerOnAStateWithoutAReference) {
    // A text that does not parse, one without a reference element, a number and an empty value.
    // All four must throw to the caller rather than leave the proxy quietly unread.
    const Variant states[] = {Variant("<Unclosed>"), Variant("<Item Name=\"x\"/>"), Variant(int32_t{5}), Variant()};
    for (const Variant& state : states) {
        SCOPED_TRACE(state.IsEmpty() ? "empty" : "case");
        EXPECT_THROW(proxy->ReadState(state), AutomationError);
    }
}

TEST_F(HXPresentedObjectProxyTest, AServerReferenceCarriesTheCurrentWorkspaceNameWhileAttached) {
    auto workspace = CHXDwgWorkspace::Create();
    workspace->SetWorkspace("Plant A");
    const auto watch = std::make_shared<ApplicationWatch>();
    auto application = MakeWatchedApplication(watch);
    watch->workspace = workspace->AsIHXWorkspace();
    // The proxy is given no workspace directly; it gets to the name through the engine's dbserver,
    // so the application must be registered there.
    engine->SetDbserver(application);
    const Variant reference(R"(<PresentedObjectReference ServerReference="S1"/>)");

    proxy->SetServerLocation("stale");
    proxy->ReadState(reference);
    // The old location is emptied and not kept, since it belonged to an earlier reference.
    EXPECT_EQ(proxy->ServerLocation(), "");  // detached: no workspace to name

    proxy->Attach(line);
    proxy->ReadState(reference);
    EXPECT_EQ(SetOf(line)->Item(Proxy::kServerLocation)->Value().ToText(), "Plant A");

    workspace->SetWorkspace("Plant B");
    // Changes the reference alone, so the location still names Plant A although the workspace is
    // already called Plant B.
    proxy->SetServerIdOnly("S2");
    EXPECT_EQ(proxy->ServerLocation(), "Plant A");
    // Called through the interface, this setter also fetches the workspace's present name.
    // Renaming the workspace does not update a stored location by itself.
    static_cast<IHXPresentedObject&>(*proxy).SetServerId("S3");
    EXPECT_EQ(proxy->ServerLocation(), "Plant B");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXPresentedObjectProxyTest, ExistsFollowsTheServerReferenceAlone) {
    SetEveryValue(*proxy);
    EXPECT_TRUE(proxy->Exists());
    // All other values, the client id among them, are still set and do not make up for the server
    // reference.
    proxy->SetServerIdOnly("");
    EXPECT_FALSE(proxy->Exists());
}

TEST_F(HXPresentedObjectProxyTest, EngineFailuresAreReportedByTrappedAccessorsAndPassOthers) {
    // Attached first, because only then do the accessors go to the engine. Failures start after
    // that and last to the end of the test.
    proxy->Attach(line);
    engine->Calls().FailCall(1, EngineCalls::Mode::FromThenOn);

    proxy->SetClientId("c");
    proxy->SetObjectName("n");
    proxy->SetObjectType("T");
    proxy->SetServerIdOnly("s");
    // After a failure the trapped getters give an empty text, which a caller cannot tell from an
    // empty value except by the report.
    EXPECT_EQ(proxy->ServerId(), "");
    EXPECT_EQ(proxy->ServerLocation(), "");
    // One report for each of the six calls above, in call order. The texts are compared exactly,
    // including "Let" and "let".
    EXPECT_EQ(ErrorContexts(), (std::vector<std::string>{
                                   "Let HXPresentedObjectProxy::IHXPresentedObject_ClientId",
                                   "let HXPresentedObjectProxy::IHXPresentedObject_ObjectName",
                                   "let HXPresentedObjectProxy::IHXPresentedObject_ObjectType",
                                   "let HXPresentedObjectProxy::ServerId",
                                   "get HXPresentedObjectProxy::IHXPresentedObject_ServerId",
                                   "get HXPresentedObjectProxy::ServerLocation",
                               }));
    // Index 2 is the report of SetObjectType, whose message ends with the value that could not be
    // stored.
    EXPECT_TRUE(platform.Trace().Errors()[2].Message.ends_with(" RHS = T"));

    // These accessors and WriteState do not trap, so a caller has to be ready for the exception.
    EXPECT_THROW(proxy->ObjectType(), AutomationError);
    EXPECT_THROW(proxy->DefaultSymbol(), AutomationError);
    EXPECT_THROW(proxy->SetDefaultSymbol("x"), AutomationError);
    Variant text(std::string{});
    EXPECT_THROW(proxy->WriteState(text, false), AutomationError);
}

}  // namespace
