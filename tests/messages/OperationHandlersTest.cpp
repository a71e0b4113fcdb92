/*
 * Checks the handlers that apply a server message to a drawing: constructing, modifying and
 * deleting items and whole drawings. A handler finds its object through the id map by server
 * reference or, in a reply, by client id, and a construct or modify then lets the object's proxy
 * read the element. The proxies here write each read to a log shared with the fixture, so a test
 * can see which object read what. Failures come back as null or false with an entry in the
 * platform trace, and most table tests clear trace and log before each case. Whether a message is
 * a reply is held by the context, so a test that needs the other kind makes a new one.
 */
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/ProxyUtilities.h"
#include "documents/HXDocument.h"
#include "messages/XmlOperationHandlers.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TestItemProxy.h"
#include "tests/support/WatchedApplication.h"
#include "xml/XML_IO.h"
#include "xml/XmlDom.h"

namespace {

using ProxyUtilities::RUZPath;

// The top bit is set, so the literal is written unsigned and cast; the signed number compared with
// the trace is negative.
constexpr int32_t kObjectNotFound = static_cast<int32_t>(0x800400D2u);

// What the proxies were asked to read, in order; with `Fail` set every read fails after it is kept.
struct ReadLog {
    struct Read {
        std::shared_ptr<IRuzObject> Object;
        // Stays empty when the state handed to the proxy was not an XML node.
        std::string Element;
        ObjectPtr Context;
    };
    std::vector<Read> Reads;
    bool Fail = false;

    void Keep(const std::shared_ptr<IRuzObject>& object, const Variant& state, const Variant& context) {
        const auto node = std::dynamic_pointer_cast<XmlNodeObject>(state.ToObject());
        Reads.push_back({object, node ? node->Node.name() : "", context.ToObject()});
        if (Fail) throw AutomationError(AutomationErrors::LibraryError, "TestProxy", "The element cannot be read");
    }
};

// Replaces only the reading of state, so a document or item proxy otherwise behaves like its base
// class. Proxies made by one application share one log, which keeps their reads in a single order.
template <class Proxy>
class Reading : public Proxy {
public:
    explicit Reading(std::shared_ptr<ReadLog> log) : log_(std::move(log)) {}
    bool ReadState(const Variant& state, const Variant& context) override {
        // The base class depends on the template parameter, so without `this->` the compiler would
        // not look for `RUZobject` there.
        log_->Keep(this->RUZobject(), state, context);
        return true;
    }

private:
    std::shared_ptr<ReadLog> log_;
};

// The application whose factory makes proxies that read by keeping what they were given in `log`.
std::shared_ptr<CHXDwgApp> MakeReadingApp(const std::shared_ptr<ApplicationWatch>& watch,
                                          const std::shared_ptr<ReadLog>& log) {
    auto application = MakeWatchedApplication(watch);
    application->SetProxyMaker([log](int32_t type) -> ObjectPtr {
        if (type == ProxyTypes::Document) return std::make_shared<Reading<HXDocument>>(log);
        if (type == ProxyTypes::AnnotationItem || type == ProxyTypes::EquipmentItem || type == ProxyTypes::Connector)
            return std::make_shared<Reading<TestItemProxy>>(log);
        // Kinds other than the four above, such as labels, get no proxy from this application.
        return nullptr;
    });
    return application;
}

// Document1 is drawing "D1" (client id "DOC1"); its id map knows the pump as equipment "S1", Line1
// as annotation item "S2" and the connector as "S3". The context works on Document1 and its sheet
// for a message that is not a reply.
class OperationHandlersTest : public EngineFixture {
protected:
    OperationHandlersTest() {
        application->SetRUZApplication(engine);
        application->Pump().SetInServerMessage(true);  // the handlers apply a server message
        engine->SetDbserver(application);
        XML_IO::Initialise(application);
        TestItemProxy::Tag(document, ProxyTypes::Document);
        const auto drawing = HXCnst::CreateDocumentAttributeSet(document);
        drawing->Item("ClientId")->SetValue("DOC1");
        drawing->Item("DiagramId")->SetValue("D1");
        // The map's path is "!" plus the ClientId set above. The object paths used in the tests
        // start the same way, as in "!DOC1!Sheet1!Gone", so the two texts have to be changed
        // together.
        map = application->DocumentMaps()->Add(HXAnnotationMaps::Key("D1", ""), "!DOC1");
        // `Item` writes into `map`, so the map must have been made by now.
        Item(pump, ProxyTypes::EquipmentItem, "S1");
        Item(line, ProxyTypes::AnnotationItem, "S2");
        Item(connector, ProxyTypes::Connector, "S3");
        context = NewContext(false);
    }
    // The log keeps the contexts the proxies were given, and a context holds the application that
    // holds the log: let go of the reads so the test leaves nothing behind.
    ~OperationHandlersTest() override { Reads().clear(); }

    // Tags the object as an item on the server under the reference and enters it in the map.
    void Item(const std::shared_ptr<IRuzObject>& object, int32_t type, const std::string& serverId) {
        TestItemProxy::Tag(object, type, serverId);
        // A lookup needs both halves: the tag puts the reference on the object, and the map leads
        // from the reference to the object's path.
        map->Add(serverId, RUZPath(object));
    }

    // A new context starts on the fixture's document and sheet, so one that a handler has pointed
    // at another drawing does not carry over into the next case.
    std::shared_ptr<HXContext> NewContext(bool isReply) {
        auto made = std::make_shared<HXContext>();
        made->SetRUZApplication(engine);
        made->SetIHXApplication(application);
        made->SetDocument(document);
        made->SetSheet(sheet);
        made->SetIsReply(isReply);
        return made;
    }

    static std::shared_ptr<XmlNodeObject> Element(const std::string& text) {
        const auto parsed = ParseXml(text);
        // A pugi node is a handle into its document and is valid only while that document lives,
        // so the parsed document is handed over with it. Text that does not parse gives an empty
        // node.
        return std::make_shared<XmlNodeObject>(parsed, parsed ? parsed->first_child() : pugi::xml_node());
    }

    std::vector<ReadLog::Read>& Reads() { return log->Reads; }
    int32_t SheetCount() { return sheet->HeldObjects().Count(); }
    std::string ItemText(const std::shared_ptr<IRuzObject>& object, const char* attribute) {
        return object->AttributeSets()->Item(HXCnst::kAnnotationItemSet)->Item(attribute)->Value().ToText();
    }
    /// The contexts of the errors reported, but for the reports of an unresolved client id, which
    /// belong to the path lookup.
    std::vector<std::string> Reported() {
        std::vector<std::string> contexts = ErrorContexts(platform.Trace());
        std::erase(contexts, "ResolveObject");
        return contexts;
    }

    TestServer server;
    // Log and watch are passed to `MakeReadingApp` when `application` is initialised. Members are
    // initialised in the order they are declared, so both must stay above it.
    std::shared_ptr<ReadLog> log = std::make_shared<ReadLog>();
    std::shared_ptr<ApplicationWatch> watch = std::make_shared<ApplicationWatch>();
    std::shared_ptr<CHXDwgApp> application = MakeReadingApp(watch, log);
    std::shared_ptr<HXAnnotationMap> map;
    std::shared_ptr<HXContext> context;
};

// Gives an element something to draw. A Symbol element without it builds no object.
constexpr const char* kNewLine = R"(<Primitive><Line2d x1="0" y1="0" x2="1" y2="1"/></Primitive>)";

// The SubClass makes each of these an annotation item. References and body go into the XML
// unescaped, so a reference must not hold a quote, an ampersand or a "<". An empty reference is
// still written, as an attribute with an empty value.
std::string AnnotationElement(const std::string& serverId, const std::string& clientId, const std::string& body = "") {
    return R"(<AnnotationElement ServerReference=")" + serverId + R"(" ClientId=")" + clientId +
           R"("><SubClass><Symbol/></SubClass>)" + body + "</AnnotationElement>";
}

TEST_F(OperationHandlersTest, ConstructBuildsTheObjectAndLetsItsProxyReadTheElement) {
    const struct {
        const char* name;
        bool withDocument;
        bool readFails;
        std::vector<std::string> reports;
        std::vector<std::string> debugLines;
    } cases[] = {
        {"a drawing to name", true, false, {}, {"OnConstruct context.document - Document1\r\n"}},
        // The debugger line cannot name the drawing: the object still gets its state.
        {"no drawing to name", false, false, {"OnConstruct"}, {}},
        {"a proxy that cannot read", true, true, {"OnConstruct"}, {"OnConstruct context.document - Document1\r\n"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        platform.Trace().Clear();
        // The debugger lines are not cleared between cases, unlike the trace, so only those after
        // this position belong to the case.
        const auto linesBefore = static_cast<std::ptrdiff_t>(platform.DebugOutput().Lines().size());
        Reads().clear();
        log->Fail = test.readFails;
        context->SetDocument(test.withDocument ? document : nullptr);

        const auto element = Element(AnnotationElement("", "", kNewLine));
        const auto drawn = SheetCount();
        const auto proxy = XML_IO::OnConstruct(context, element);

        EXPECT_EQ(Reported(), test.reports);
        const auto& lines = platform.DebugOutput().Lines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + linesBefore, lines.end()), test.debugLines);
        if (test.readFails) {
            // Not applied, the construct leaves nothing behind.
            EXPECT_EQ(proxy, nullptr);
            EXPECT_EQ(SheetCount(), drawn);
            // The proxy was made and asked once, so the object was on the sheet and has been taken
            // off again after the read failed.
            EXPECT_EQ(Reads().size(), 1u);
            continue;
        }
        ASSERT_NE(proxy, nullptr);
        const auto made = sheet->HeldObjects().Item(SheetCount());
        EXPECT_EQ(made->Type(), ruzLine2d);
        EXPECT_EQ(proxy->RUZobject(), made);
        ASSERT_EQ(Reads().size(), 1u);
        EXPECT_EQ(Reads()[0].Object, made);
        EXPECT_EQ(Reads()[0].Element, "AnnotationElement");
        // The proxy gets the very context the handler was called with, not a copy.
        EXPECT_EQ(Reads()[0].Context, context);
    }
}

// The order tried is server reference, then client id, then building the object, and the last two
// only in a reply. For "S9" with the line's path as client id, a reply modifies the line while any
// other message reports an error and touches nothing.
TEST_F(OperationHandlersTest, ModifyFindsByServerReferenceAndOnlyARepliesByClientIdOrByBuildingIt) {
    const std::string linePath = RUZPath(line);
    const struct {
        const char* name;
        bool reply;
        // `status` is the drawing's status text. Exactly "Imported" keeps a reply from building
        // the object; "imported" does not.
        std::string serverId, clientId, status;
        std::shared_ptr<IRuzObject> read;  // the object whose proxy reads; nothing for none
        bool built;
        std::vector<std::string> reports;
    } cases[] = {
        {"known reference", false, "S1", "", "", pump, false, {}},
        {"unknown reference, not a reply: never by client id",
         false,
         "S9",
         linePath,
         "",
         nullptr,
         false,
         {"XML_IO::OnModify()"}},
        {"unknown reference, not a reply: never built", false, "S9", "", "", nullptr, false, {"XML_IO::OnModify()"}},
        {"reply: by client id", true, "S9", linePath, "", line, false, {}},
        {"reply: client id unresolved, built", true, "S9", "!DOC1!Sheet1!Gone", "", nullptr, true, {}},
        {"reply: empty client id, built", true, "", "", "", nullptr, true, {}},
        {"reply to an imported drawing: not built", true, "S9", "!DOC1!Sheet1!Gone", "Imported", nullptr, false, {}},
        {"the imported status is exact", true, "S9", "", "imported", nullptr, true, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        platform.Trace().Clear();
        Reads().clear();
        document->SetStatusText(test.status);
        context = NewContext(test.reply);
        const int32_t before = SheetCount();

        // The element always carries a line to draw, so a case that builds nothing does so by the
        // handler's rule and not for want of a graphic.
        const auto proxy =
            XML_IO::OnModify(context, Element(AnnotationElement(test.serverId, test.clientId, kNewLine)));

        EXPECT_EQ(SheetCount(), before + (test.built ? 1 : 0));
        // A built object is the newest on the sheet, while a found one is named by the case. Null
        // means that no proxy may come back and nothing may have been read.
        const auto expected = test.built ? sheet->HeldObjects().Item(SheetCount()) : test.read;
        if (!expected) {
            EXPECT_EQ(proxy, nullptr);
            EXPECT_TRUE(Reads().empty());
        } else {
            ASSERT_NE(proxy, nullptr);
            EXPECT_EQ(proxy->RUZobject(), expected);
            ASSERT_EQ(Reads().size(), 1u);
            EXPECT_EQ(Reads()[0].Object, expected);
        }
        // The two ways of finding nothing differ here: outside a reply the miss is reported, but
        // in a reply to an imported drawing it passes in silence.
        EXPECT_EQ(Reported(), test.reports);
    }
}

TEST_F(OperationHandlersTest, AnObjectMissingOutsideAReplyIsXmlErrorEleven) {
    EXPECT_EQ(XML_IO::OnModify(context, Element(AnnotationElement("S9", "C9"))), nullptr);
    // This counts all errors in the trace, including those for unresolved client ids that
    // `Reported` leaves out, so a failed client id lookup would show up here as well.
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Number, kObjectNotFound);
    EXPECT_EQ(platform.Trace().Errors()[0].Message, "1: Cannot find object referenced ServerId = S9, ClientId = C9");
}

TEST_F(OperationHandlersTest, ModifyGivesOnlyConnectorsAndEquipmentTheirKindTexts) {
    // A value set beforehand shows whether the text is left alone. The row expecting "kept" must
    // come before the sheet connector row, which overwrites it on the same pump with "D7".
    pump->AttributeSets()->Item(HXCnst::kAnnotationItemSet)->Item("AuxData")->SetValue("kept");
    const struct {
        const char* name;
        std::string xml;
        std::shared_ptr<IRuzObject> object;
        const char* type;
        const char* auxData;
    } cases[] = {
        {"a pipe connector", R"(<AnnotationElement ServerReference="S3" Type="Pipe" Pipe="P7"><SubClass><Connector/>
           </SubClass></AnnotationElement>)",
         connector, "Pipe", "P7"},
        {"equipment whose kind is no pipe", R"(<AnnotationElement ServerReference="S1" Type="pipe" Pipe="P7"><SubClass>
           <EquipmentAnnotation/></SubClass></AnnotationElement>)",
         pump, "pipe", "kept"},
        {"a sheet connector", R"(<AnnotationElement ServerReference="S1" SheetConnector="D7"><SubClass>
           <EquipmentAnnotation/></SubClass></AnnotationElement>)",
         pump, "Subflowsheet", "D7"},
        {"an annotation item", R"(<AnnotationElement ServerReference="S2" Type="Pipe"><SubClass><Symbol/></SubClass>
           </AnnotationElement>)",
         line, "", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Type "pipe" is stored on the equipment as it stands, but its Pipe value "P7" is not
        // taken over. The annotation item ignores its Type altogether, so both its texts stay
        // empty.
        EXPECT_NE(XML_IO::OnModify(context, Element(test.xml)), nullptr);
        EXPECT_EQ(ItemText(test.object, "Type"), test.type);
        EXPECT_EQ(ItemText(test.object, "AuxData"), test.auxData);
    }
    EXPECT_TRUE(Reported().empty());
}

TEST_F(OperationHandlersTest, WhileTheDrawingExpandsAModifiedObjectGoesToThePendingLayer) {
    document->SetStatusText("Expanding 42");
    XML_IO::OnModify(context, Element(AnnotationElement("S1", "")));
    XML_IO::OnModify(context, Element(AnnotationElement("S2", "")));
    // The status is looked at on each modify, so the same context now leaves the connector on its
    // layer. "Expanded" is not taken for "Expanding", though both begin alike.
    document->SetStatusText("Expanded");
    XML_IO::OnModify(context, Element(AnnotationElement("S3", "")));
    EXPECT_EQ(pump->Layer(), "_Pending");
    EXPECT_EQ(line->Layer(), "_Pending");
    EXPECT_EQ(connector->Layer(), "Default");
}

TEST_F(OperationHandlersTest, ModifyingTheDocumentOpensItOrInAReplyFindsItByClientId) {
    std::vector<std::string> references;
    const auto documentProxy = QueryInterface<IHXDocument>(application->NewProxyFromObject(document));
    // Captured by reference below, so each case can switch the opening on or off without a new
    // callback.
    bool opens = true;
    watch->openDrawing = [&](const Variant& reference) {
        references.push_back(reference.ToText());
        return opens ? documentProxy : nullptr;
    };
    const auto element =
        Element(R"(<Document ServerReference="D1" Status="Current" Incremental="1" ClientId="!DOC1"/>)");
    const struct {
        const char* name;
        bool opens, reply;
        bool found;
    } cases[] = {
        {"opened", true, false, true},
        // A batched open gives no drawing yet: the reply still names it.
        {"not opened, a reply", false, true, true},
        {"not opened, not a reply", false, false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        platform.Trace().Clear();
        Reads().clear();
        references.clear();
        opens = test.opens;
        context = NewContext(test.reply);
        // Starting without a document shows that the handler itself puts the drawing into the
        // context.
        context->SetDocument(nullptr);

        const auto proxy = XML_IO::OnModify(context, element);

        // Opening is asked for exactly once in each case, reply or not, before the client id is
        // tried. The request joins ServerReference, Status and Incremental with spaces: "D1",
        // "Current" and "1" give "D1 Current 1".
        EXPECT_EQ(references, std::vector<std::string>{"D1 Current 1"});
        if (!test.found) {
            EXPECT_EQ(proxy, nullptr);
            EXPECT_EQ(Reported(), std::vector<std::string>{"XML_IO::OnModifyDocument()"});
            EXPECT_EQ(platform.Trace().Errors()[0].Number, kObjectNotFound);
            continue;
        }
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->RUZobject(), document);
        // Both ways of finding the drawing, opening it and resolving "!DOC1", must end in the same
        // document and leave it in the context.
        EXPECT_EQ(context->Document(), document);
        ASSERT_EQ(Reads().size(), 1u);
        EXPECT_EQ(Reads()[0].Element, "Document");
        EXPECT_TRUE(Reported().empty());
    }
}

TEST_F(OperationHandlersTest, DeletingAnItemTakesItOffTheMapAndThenOffTheDrawing) {
    // The empty client id does no harm, because the map already leads from "S3" to the connector.
    EXPECT_TRUE(XML_IO::OnDelete(context, Element(AnnotationElement("S3", ""))));
    EXPECT_EQ(map->Item("S3"), nullptr);
    EXPECT_TRUE(connector->IsDetached());
    EXPECT_EQ(SheetCount(), 3);
    EXPECT_TRUE(Reported().empty());
}

TEST_F(OperationHandlersTest, DeletingADrawingClosesItWithoutSavingAndLeavesItsItemsMapped) {
    // The element names the drawing by client id alone, and that is followed only in a reply.
    context = NewContext(true);
    // The drawing has no file: closing it with saving would fail.
    EXPECT_TRUE(XML_IO::OnDelete(context, Element(R"(<Document ClientId="!DOC1"/>)")));
    EXPECT_EQ(engine->Documents()->Count(), 0);
    // The three entries made by the fixture, S1 to S3, stay although their drawing is closed.
    EXPECT_EQ(map->Count(), 3);
    EXPECT_TRUE(Reported().empty());
}

TEST_F(OperationHandlersTest, DeletingWhatCannotBeFoundIsOnlyAWarning) {
    // The client id is the line's real path, but this context is not a reply, so the line must not
    // be found through it. The caller gets false, and the trace a warning but no error.
    EXPECT_FALSE(XML_IO::OnDelete(context, Element(AnnotationElement("S9", RUZPath(line)))));
    EXPECT_FALSE(line->IsDetached());
    EXPECT_TRUE(Reported().empty());
    ASSERT_FALSE(platform.Trace().Warnings().empty());
    EXPECT_EQ(platform.Trace().Warnings().back().Text,
              "XML_IO::OnDelete(unable to find object ServerId = S9, ClientId = " + RUZPath(line) + ")");
}

// The reference after "Expanding " in the status is compared with the one deleted. Deleting "42"
// under "Expanding 42" empties the status and takes objects off _Pending, even if 42 itself is not
// found; deleting "7" leaves both as they are.
TEST_F(OperationHandlersTest, DeletingTheObjectAnExpansionAwaitsEndsIt) {
    const struct {
        const char* name;
        std::string status;
        std::string deleted;  // the reference deleted, drawn only where `drawn` says
        bool drawn;
        bool result;
        std::string statusAfter;
        bool pendingCleared;
        size_t reports;
    } cases[] = {
        {"the awaited object", "Expanding 42", "42", true, true, "", true, 0},
        {"the awaited object, not found", "Expanding 42", "42", false, false, "", true, 0},
        {"another object", "Expanding 42", "7", true, true, "Expanding 42", false, 0},
        // The deletion stands; only ending the expansion fails.
        {"no reference in the status", "Expanding", "7", true, true, "Expanding", false, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        platform.Trace().Clear();
        const auto pending = sheet->Add(ruzLine2d);
        // Only tagged and not entered in the map, this object stands for content waiting on the
        // pending layer, whatever the case deletes.
        TestItemProxy::Tag(pending, ProxyTypes::AnnotationItem, "900");
        pending->SetLayer("_Pending");
        // Each case deletes an item of its own, known under the reference.
        const auto item = sheet->Add(ruzLine2d);
        // References recur between cases, so an old entry must not lead the delete to an earlier
        // case's item.
        map->Remove(test.deleted);
        // In the case that is not drawn the line is on the sheet but has neither tag nor map
        // entry. The delete cannot find it, and it must still be attached afterwards.
        if (test.drawn) Item(item, ProxyTypes::AnnotationItem, test.deleted);
        document->SetStatusText(test.status);
        context = NewContext(false);

        EXPECT_EQ(XML_IO::OnDelete(context, Element(AnnotationElement(test.deleted, ""))), test.result);

        EXPECT_EQ(item->IsDetached(), test.drawn);
        EXPECT_EQ(document->StatusText(), test.statusAfter);
        EXPECT_EQ(pending->Layer() != "_Pending", test.pendingCleared);  // back on its own layer
        EXPECT_EQ(platform.Trace().Errors().size(), test.reports);
        // Events and constraint calculation must both be on after each case, also when ending the
        // expansion fails.
        EXPECT_TRUE(application->EventsEnabled());
        EXPECT_TRUE(document->ConstraintCalculation());
    }
}

// Whichever engine call fails, an item is either gone with its map entry or still drawn and found.
TEST_F(OperationHandlersTest, AFailingDeleteLeavesTheItemDrawnAndMapped) {
    // A first delete without a failure measures how many engine calls the work takes; the loop
    // then repeats it on new items and fails each of those calls in turn.
    Item(sheet->Add(ruzLine2d), ProxyTypes::AnnotationItem, "S50");
    // Made before the count is taken, so that calls from setting up the context are not mistaken
    // for calls of the delete.
    const auto probing = NewContext(false);
    const int64_t start = engine->Calls().Count();
    XML_IO::OnDelete(probing, Element(AnnotationElement("S50", "")));
    const int64_t calls = engine->Calls().Count() - start;
    // With a count of zero the loop below would not run and the test would pass without checking
    // anything.
    ASSERT_GT(calls, 0);

    for (int64_t k = 1; k <= calls; ++k) {
        SCOPED_TRACE("failing call " + std::to_string(k));
        // Each round has its own reference, "S101" for k = 1, which cannot meet S1 to S3 or S50 or
        // an item left by an earlier round.
        const std::string reference = "S" + std::to_string(100 + k);
        const auto item = sheet->Add(ruzLine2d);
        Item(item, ProxyTypes::AnnotationItem, reference);
        const auto fresh = NewContext(false);
        // Armed only after item and context are ready, so k counts from the first call of the
        // delete.
        engine->Calls().FailCall(k);
        XML_IO::OnDelete(fresh, Element(AnnotationElement(reference, "")));
        // Disarmed before the checks, since they use the engine too and must not run into a
        // failure still waiting.
        engine->Calls().Disarm();

        const auto entry = map->Item(reference);
        EXPECT_EQ(entry != nullptr, !item->IsDetached());
        if (entry) {
            // A map entry alone is not enough: a new context must still get from the reference to
            // this very item.
            EXPECT_EQ(NewContext(false)->FindObjectByServerId(Variant(reference)), item);
        }
    }
}

}  // namespace
