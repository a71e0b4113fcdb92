/*
 * Checks how XML code finds objects related to one another: the parent named by a server
 * reference, the owner of a part, whether one object lies inside another, and the graphic nearest
 * to a point. The tests use the drawing from the base fixture and compare object names, with
 * "nothing" standing for a null result. Later tests make one chosen engine call fail, to show
 * which failures are reported and whether the search carries on after them.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/ProxyUtilities.h"
#include "tests/xml/XmlEngineTest.h"
#include "xml/XmlRelatedObjects.h"

namespace {

// A proxy that knows only its server reference and its engine object.
class ReferenceProxy : public IHXObject {
public:
    ReferenceProxy(std::string serverId, std::shared_ptr<IRuzObject> object)
        : serverId_(std::move(serverId)), object_(std::move(object)) {}
    std::string ServerId() override { return serverId_; }
    int32_t ProxyType() override { return 0; }
    std::shared_ptr<IRuzObject> RUZobject() override { return object_; }
    bool Attach(const std::shared_ptr<IRuzObject>&) override { return false; }
    bool Detach() override { return false; }
    bool ReadState(const Variant&, const Variant&) override { return false; }
    bool WriteState(Variant&, bool) override { return false; }
    bool IsValid() override { return true; }
    bool Exists() override { return true; }

private:
    std::string serverId_;
    std::shared_ptr<IRuzObject> object_;
};

class XmlRelatedObjectsTest : public XmlEngineTest {
protected:
    static std::shared_ptr<IRuzObject> Object(const std::shared_ptr<EngineObject>& object) { return object; }
    // Gives null a name, so that the tables can list expected misses beside expected hits.
    static std::string NameOf(const std::shared_ptr<IRuzObject>& object) { return object ? object->name() : "nothing"; }
};

TEST_F(XmlRelatedObjectsTest, FindParentByServerIdPrefersTheCurrentProxyThenTheDocumentMap) {
    // Document1 is drawing "D1" at status "2", whose map knows the pump as "S100".
    HXCnst::CreateAnnotationItemAttributeSet(document);
    HXCnst::GetAttributeSet(document, HXCnst::kAnnotationItemSet)->Item("ProxyType")->SetValue(ProxyTypes::Document);
    HXCnst::CreateDocumentAttributeSet(document);
    // The drawing id and status set here must match the key "D1", "2" used for the map below, or
    // the lookup of "S100" would find no map for this document.
    auto set = HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet);
    set->Item("ClientId")->SetValue(Variant("DOC1"));
    set->Item("DiagramId")->SetValue(Variant("D1"));
    set->Item("DocumentStatus")->SetValue(Variant("2"));
    // The map stores the pump's path and not a pointer, so finding "S100" also depends on turning
    // that path back into an object.
    application->DocumentMaps()
        ->Add(HXAnnotationMaps::Key("D1", "2"), "!DOC1")
        ->Add("S100", ProxyUtilities::RUZPath(pump));
    auto context = std::make_shared<HXContext>();
    context->SetRUZApplication(engine);
    context->SetIHXApplication(application);
    context->SetDocument(document);
    // "P1" is absent from the map, so a hit on it can come only from this current proxy, which
    // stands for the line.
    context->SetIHXObject(std::make_shared<ReferenceProxy>("P1", line));

    const struct {
        const char* Reference;
        const char* Expected;
    } cases[] = {{"", "nothing"}, {"P1", "Line1"}, {"S100", "Pump1"}, {"S999", "nothing"}};
    for (const auto& c : cases)
        EXPECT_EQ(NameOf(XML_IO::FindParentByServerId(context, c.Reference)), c.Expected) << c.Reference;
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // An unknown reference is an ordinary miss, but a null context is reported as an error.
    EXPECT_FALSE(XML_IO::FindParentByServerId(nullptr, "S100"));
    EXPECT_EQ(ReportedContexts(), std::vector<std::string>{"XML_IO::FindParentByServerId"});
}

TEST_F(XmlRelatedObjectsTest, ParentObjectIsTheOwningSymbolElseTheOwningConnector) {
    // The connector's own line string serves as a part whose owner is a connector and not a
    // symbol.
    auto path = RuzAs<IRuzConnector>(Object(connector))->LineString();
    const struct {
        std::shared_ptr<IRuzObject> Object;
        const char* Expected;
    } cases[] = {
        {nullptr, "nothing"}, {pump, "Pump1"},   {body, "Pump1"},
        {path, "Connector1"}, {line, "nothing"}, {text, "nothing"},
    };
    // The pump counts as its own parent, while a line or text outside any symbol has none.
    for (const auto& c : cases) EXPECT_EQ(NameOf(XML_IO::ParentObject(c.Object)), c.Expected) << NameOf(c.Object);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(XmlRelatedObjectsTest, IsContainerOfWalksParentsByIdentityAndFailsSilently) {
    // Containment may span several levels, as with the sheet and the nozzle inside the pump. An
    // object does not contain itself, and a null object gives false with no trace record.
    const struct {
        std::shared_ptr<IRuzObject> Container, Object;
        bool Expected;
    } cases[] = {
        {pump, body, true},  {sheet, nozzle, true}, {document, text, true}, {pump, pump, false},
        {body, pump, false}, {label, body, false},  {pump, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XML_IO::IsContainerOf(c.Container, c.Object), c.Expected)
            << NameOf(c.Container) << " / " << NameOf(c.Object);
    EXPECT_TRUE(platform.Trace().Records().empty());
}

// Around (5, 0): Line1 on the sheet and a text box in the pump lie on the point, the pump's nozzle
// 0.003 above it and its body 0.006 above it.
class HitSearchTest : public XmlRelatedObjectsTest {
protected:
    HitSearchTest() {
        RuzAs<IRuzLine>(Object(line))->SetStartPoint(0, 0);
        RuzAs<IRuzLine>(Object(line))->SetEndPoint(10, 0);
        std::static_pointer_cast<EngineTextBox>(pump->Add(ruzTextBox, "Tag"))->PlaceAt({5, 0});
        // With radius 1 and its centre at height 1.003, the circle's lowest point is at 0.003,
        // right above the search point.
        RuzAs<IRuzConic>(Object(nozzle))->SetCenterPoint(5, 1.003);
        RuzAs<IRuzConic>(Object(nozzle))->SetRadius(1);
        RuzAs<IRuzLine>(Object(body))->SetStartPoint(0, 0.006);
        RuzAs<IRuzLine>(Object(body))->SetEndPoint(10, 0.006);
    }

    std::string Hit(double x, double y) { return NameOf(XML_IO::HitSearch(engine, pump, x, y)); }
};

TEST_F(HitSearchTest, GivesTheNearestGraphicInsideTheContainerWithinTheTolerance) {
    // The tolerance lies between 0.0085 and 0.0115. At height 0.0175 the body is 0.0115 away and
    // the nozzle 0.0145, and both are missed.
    const struct {
        double Y;
        const char* Expected;
    } cases[] = {
        {0, "Nozzle"},        // Line1 is outside, the text box no kind searched for
        {0.0145, "Body"},     // the body 0.0085 away, the nozzle 0.0115
        {0.0175, "nothing"},  // only the pump itself, which is not inside itself
    };
    for (const auto& c : cases) EXPECT_EQ(Hit(5, c.Y), c.Expected) << c.Y;
    // Seen from the sheet, the pump as a whole may be the hit, and it is chosen although Line1
    // also passes through the point.
    EXPECT_EQ(NameOf(XML_IO::HitSearch(engine, sheet, 5, 0)), "Pump1");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HitSearchTest, ReportsAFailedLocatedObjectAndGoesOn) {
    // A trial run records the calls, so that the fetch of the first located object can be found by
    // position and made to fail in a second, identical run.
    engine->Calls().StartMemberLog();
    Hit(5, 0);
    const auto& log = engine->Calls().MemberLog();
    const auto firstItem = std::find(log.begin(), log.end(), "Collection.Item");
    ASSERT_NE(firstItem, log.end());
    // The log index starts at 0 but FailCall counts from 1: an entry at index 6 is call 7.
    engine->Calls().FailCall(firstItem - log.begin() + 1);

    // The remaining located objects are still examined, so the nozzle is found despite the one
    // reported failure.
    EXPECT_EQ(Hit(5, 0), "Nozzle");
    EXPECT_EQ(ReportedContexts(), std::vector<std::string>{"XML_IO::HitSearch"});
}

TEST_F(HitSearchTest, ReportsAFailureBeforeTheWalkAndGivesNothing) {
    // Without a container or an engine the search cannot start, so each call leaves one report and
    // gives a null result.
    EXPECT_EQ(NameOf(XML_IO::HitSearch(engine, nullptr, 5, 0)), "nothing");
    EXPECT_EQ(NameOf(XML_IO::HitSearch(nullptr, pump, 5, 0)), "nothing");
    EXPECT_EQ(ReportedContexts(), (std::vector<std::string>{"XML_IO::HitSearch", "XML_IO::HitSearch"}));
}

}  // namespace
