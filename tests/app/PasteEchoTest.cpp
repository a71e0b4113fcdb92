// Pastes the server answers: the copies, what goes with them and what the user does to them before
// the echo, on a drawing whose server echoes each transaction as the embedded server does.

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ConnectorGaps.h"
#include "tests/support/XmlText.h"

#include "tests/app/ChangeQueueFixture.h"
#include "tests/app/FaultScenarios.h"
#include "tests/support/ServerDrawing.h"
#include "core/StoredKinds.h"
#include "host/EmbeddedServer.h"
#include "platform/engine/EngineSymbol.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "xml/XmlGlue.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXConnectorFeature.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "UserServiceInclude/library/IHXPasteContext.h"
#include "foundation/automation/TextCase.h"

namespace {

// A paste within drawing 71 as the editor makes it: the copies come with their proxies and are
// reported new at the end of the edit; the server answers each transaction with `reply`.
struct PastingDrawing {
    PastingDrawing() {
        drawing.server.Server().Answer(TestServer::Component, "DwgAppDiagram::Modify", [this](const ReceivedRequest&) {
            return ServerAnswer{.ResponseText = reply};
        });
    }

    /// Copies the named items of the sheet and reports the copies new, as a paste does; the pass
    /// sends them.
    std::vector<std::shared_ptr<IRuzObject>> Paste(const std::vector<std::string>& names) {
        std::vector<std::shared_ptr<IRuzObject>> originals;
        for (const auto& name : names) originals.push_back(drawing.Item(name));
        const auto copies = drawing.document->CopyObjects(drawing.document, originals);
        drawing.app->ChangeQueue().Events().Clear();
        std::vector<RuzModifiedElement> pasted;
        for (const auto& copy : copies) pasted.push_back({copy, true});
        drawing.engine->Raise([&](IRuzApplicationEvents& events) { events.NotifyModify(pasted); });
        EndEdit(drawing);
        return copies;
    }
    /// The requests sent from the `first` on, as canonical XML.
    std::vector<std::string> SentSince(size_t first) {
        std::vector<std::string> sent;
        const auto& requests = drawing.server.Server().Requests();
        for (size_t index = first; index < requests.size(); ++index) sent.push_back(CanonicalXml(requests[index].RequestText));
        return sent;
    }
    void ApplyTheReply() {
        drawing.server.Pump();
        drawing.engine->RaiseIdle();
    }
    std::string Reply(const std::string& operations) {
        return R"(<ModifyDoc DocumentId="71" Status="2" RequestorClientId=")" + drawing.app->Workspace()->SessionID() +
               R"(">)" + operations + "</ModifyDoc>";
    }

    ServerDrawing drawing;
    std::string reply;
};

// Drawing 71 whose server echoes each transaction as the embedded server does, giving references
// from 900001 on; items pasted from another drawing come from the template folder "Lib\Pumps".
struct EchoingDrawing : PastingDrawing {
    EchoingDrawing() {
        WriteSymbol(drawing, "Pump.sym", PumpSymbol("Pump"));
        const auto type = QueryInterface<IHXDocument>(drawing.app->NewProxyFromObject(drawing.document))->DiagramType();
        drawing.engine->AddTemplateFolder("Lib\\Pumps", type);
        drawing.server.Server().Answer(TestServer::Component, "DwgAppDiagram::Modify", [this](const ReceivedRequest& request) {
            echoes.push_back(EmbeddedServer::EchoTransaction(request.RequestText, nextReference));
            return ServerAnswer{.ResponseText = echoes.back()};
        });
    }
    /// An item of the user's workspace on the clipboard, known to the drawing it was copied from as
    /// `reference` and representing "R-" + that reference.
    void ClipItem(const std::shared_ptr<IRuzObject>& object, int32_t type, const std::string& reference) {
        drawing.app->InitialiseObjectAsType(object, type);
        HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet)->Item("ServerId")->SetValue(reference);
        HXPresentedObjectProxy represented;
        represented.Attach(object);
        represented.SetServerIdOnly("R-" + reference);
        represented.SetServerLocation(drawing.app->Workspace()->Workspace());
        represented.SetDefaultSymbol("\\\\Lib\\\\Pumps\\\\Pump.sym");
    }
    /// A pump placed from the library at (x, y), with its connect-point definitions Inlet and Outlet.
    std::shared_ptr<EngineGraphic> ClipPump(EngineSheet& clip, const std::string& reference, double x, double y) {
        const auto pump = std::dynamic_pointer_cast<EngineGraphic>(clip.AddSymbol(StoredKinds::kPlaceSymbol, R"(C:\Symbols\Pump.sym)", x, y));
        ClipItem(pump, ProxyTypes::EquipmentItem, reference);
        return pump;
    }
    /// A label of the tag symbol hung on the item.
    void ClipTag(EngineSheet& clip, const std::shared_ptr<IRuzObject>& item, const std::string& reference) {
        const auto tag = std::static_pointer_cast<EngineSmartLabel>(clip.Add(ruzSmartLabel2d, reference));
        ClipItem(tag, ProxyTypes::Label, reference);
        HXCnst::GetAttributeSet(tag, HXCnst::kLabelSet)->Item("Name")->SetValue(std::string(R"(C:\Symbols\Labels\Flow.sym)"));
        tag->SetSymbol(clip.AddSymbol(StoredKinds::kPlaceSymbol, R"(C:\Symbols\Labels\Flow.sym)", 0, 0));
        tag->AddTarget(item);
    }
    /// A symbol of the kind placed from `file`, in a glue at (x, y) on the target.
    void ClipGlued(EngineSheet& clip, const std::shared_ptr<IRuzObject>& target, int32_t glueKind, double x, double y,
                   const char* file, int32_t type, const std::string& reference) {
        const auto glue = clip.Add(ruzSmartLabel2d, reference + "Glue");
        XML_IO::InitialiseGlue(glue, target, Variant(x), Variant(y), glueKind, StoredKinds::kAttachAtPoint, x, y, 0, false);
        const auto symbol = clip.AddSymbol(StoredKinds::kPlaceSymbol, std::string(R"(C:\Symbols\)") + file, x, y);
        ClipItem(symbol, type, reference);
        RuzAs<IRuzSmartLabel>(glue)->AddDrawingObject(symbol);
    }
    /// A connect point in a glue on the pump's definition, as the library places one.
    std::shared_ptr<EngineGraphic> ClipConnectPoint(EngineSheet& clip, const std::shared_ptr<EngineGraphic>& pump,
                                                 const char* definition, double x, double y, const std::string& reference) {
        const auto glue = RuzAs<IRuzSmartLabel>(clip.Add(ruzSmartLabel2d, reference + "Glue"));
        XML_IO::InitialiseGlue(glue, pump->HeldObjects().Item(definition), Variant(x), Variant(y), StoredKinds::kGlueToPrimitive,
                               StoredKinds::kAttachAtPoint, x, y, 0, false);
        const auto point = std::static_pointer_cast<EngineGraphic>(clip.Add(ruzPoint2d, reference));
        ClipItem(point, ProxyTypes::ConnectorFeature, reference);
        HXCnst::GetAttributeSet(point, HXCnst::kConnFeatureSet)->Item("DefinitionName")->SetValue(std::string(definition));
        glue->AddDrawingObject(point);
        HXConnectorFeatureProxy::FixupConnectPointPosition(point, glue);
        return point;
    }
    /// A pipe running through the points given.
    std::shared_ptr<EngineConnector> ClipPipe(EngineSheet& clip, const std::string& reference, std::vector<double> points) {
        const auto pipe = std::static_pointer_cast<EngineConnector>(clip.Add(ruzConnector2d, reference));
        ClipItem(pipe, ProxyTypes::Connector, reference);
        const auto count = static_cast<int32_t>(points.size() / 2);
        pipe->SetVertices(count, std::move(points), std::vector<int32_t>(static_cast<size_t>(count), 1));
        return pipe;
    }
    /// The paste context's paste of the clipboard, as the editor pastes from another drawing.
    void PasteTheClipboard() {
        const auto paste = drawing.app->InitialisePaste();
        ASSERT_TRUE(paste->CanPasteObjects()) << paste->FailureReason();
        int32_t type = PasteTypes::Copy;
        paste->DoPaste(type);
    }
    /// The server reference of the object; empty when it has none.
    static std::string ServerIdOf(const std::shared_ptr<IRuzObject>& object) {
        return HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet)->Item("ServerId")->Value().ToText();
    }

    long long nextReference = 900001;
    std::vector<std::string> echoes;  // each reply, as sent
};

// The clipboard holds pump Pump9 of the user's workspace with the label Tag9 hung on it, as another
// drawing had them.
class PasteEchoedTest : public ::testing::Test, public EchoingDrawing {
protected:
    PasteEchoedTest() {
        drawing.engine->SetClipboard([this](EngineSheet& clip) {
            const auto pump = clip.Add(ruzSymbol2d, "Pump9");
            std::static_pointer_cast<EngineSymbol>(pump)->Load(SymbolDefinition{}, R"(C:\Symbols\Pump.sym)", {0, 0});
            ClipItem(pump, ProxyTypes::EquipmentItem, "Pump9");
            ClipTag(clip, pump, "Tag9");
        });
    }
};

// Pasted from another drawing, then copied within this one, then pasted again: after each echo
// every copy is drawn once under the reference the server gave, off the pending layer, the label
// hung on its own pump's copy; nothing sent names an earlier pump, and what was there stays as it was.
TEST_F(PasteEchoedTest, AfterTheEchoEachCopyIsDrawnOnceOffThePendingLayerAndHungOnItsOwnPump) {
    struct Step {
        const char* name;
        std::function<void()> paste;
    };
    std::vector<std::shared_ptr<IRuzObject>> pumps;
    const std::vector<Step> steps{
        {"between drawings", [&] { PasteTheClipboard(); }},
        {"within the drawing",
         [&] { Paste({pumps.front()->name(), drawing.Item("Tag9")->name()}); }},
        {"the same clipboard again", [&] { PasteTheClipboard(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string before = RenderTree(*drawing.sheet);
        const int32_t objects = drawing.sheet->HeldObjects().Count();
        const size_t sent = drawing.server.Server().Requests().size();

        step.paste();
        ApplyTheReply();

        ASSERT_EQ(drawing.sheet->HeldObjects().Count(), objects + 2);
        const auto pump = drawing.sheet->HeldObjects().Item(objects + 1);
        const auto tag = RuzAs<IRuzSmartLabel>(drawing.sheet->HeldObjects().Item(objects + 2));
        EXPECT_EQ(ServerIdOf(pump), std::to_string(nextReference - 2));
        EXPECT_EQ(ServerIdOf(tag), std::to_string(nextReference - 1));
        ASSERT_EQ(tag->TargetCount(), 1);
        EXPECT_EQ(tag->Target(1), pump);
        EXPECT_EQ(RenderTree(*drawing.sheet).find("_Pending"), std::string::npos);
        // What was drawn before the paste is unchanged: its text opens the sheet's text now.
        const std::string after = RenderTree(*drawing.sheet);
        EXPECT_EQ(after.substr(0, before.size()), before);
        for (const auto& earlier : pumps) {
            for (const auto& request : SentSince(sent))
                EXPECT_EQ(request.find("\"" + ServerIdOf(earlier) + "\""), std::string::npos) << request;
        }
        pumps.push_back(pump);
    }
    for (const auto& error : drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
    for (const auto& warning : drawing.platform.Trace().Warnings()) ADD_FAILURE() << warning.Text;
}


// The server answers the copy of each pasted item's represented object in the item's construct:
// three pastes show the user nothing, and each pump pasted represents a copy of its own.
TEST_F(PasteEchoedTest, EachPastedItemRepresentsTheCopyTheServerMadeAndNoBoxIsShown) {
    std::set<std::string> represented;
    for (int paste = 1; paste <= 3; ++paste) {
        SCOPED_TRACE(paste);
        const int32_t objects = drawing.sheet->HeldObjects().Count();

        PasteTheClipboard();
        ApplyTheReply();

        HXPresentedObjectProxy copy;
        copy.Attach(drawing.sheet->HeldObjects().Item(objects + 1));
        EXPECT_FALSE(copy.ServerId().empty());
        represented.insert(copy.ServerId());
    }
    EXPECT_EQ(represented.size(), 3u);
    for (const auto& message : drawing.platform.UserInterface().Messages()) ADD_FAILURE() << message.Prompt;
    for (const auto& error : drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
}

// Every item drawn under `object` (itself included), depth first.
void Walk(const std::shared_ptr<EngineObject>& object, std::vector<std::shared_ptr<EngineObject>>& into) {
    into.push_back(object);
    for (int32_t position = 1; position <= object->HeldObjects().Count(); ++position) Walk(object->HeldObjects().Item(position), into);
}

// The object of the sheet that holds this one (itself when it lies on the sheet).
std::shared_ptr<IRuzObject> OnTheSheet(std::shared_ptr<IRuzObject> object) {
    while (object && object->Parent() && ProxyUtilities::TypeOf(object->Parent()) != ruzSheet) object = object->Parent();
    return object;
}

bool IsItem(const std::shared_ptr<EngineObject>& object) {
    const int32_t type = ProxyTypeOfObject(object);
    return type != ProxyTypes::Untagged && type != ProxyTypes::ConnectorFeatureDefinition;
}


// Whatever is pasted, within the drawing or from another, every copy and each of its parts goes to
// the server as new and is drawn after the echo under a reference of its own, mapped to it, hung
// on and connected to copies only, off the pending layer; nothing sent names an original, and what
// was drawn before stays as it was. What was pasted without the item it hangs on is left out or
// sent on its own, as the one box the user is shown says.
TEST(PasteEchoedTableTest, EveryCopyIsOnItsOwnAfterTheEcho) {
    struct Case {
        const char* name;
        std::function<void(EchoingDrawing&)> paste;
        int32_t copies;  // objects the paste adds to the sheet
        int32_t hung;    // labels and glues among them hung on a copy
        int32_t ends;    // pipe ends among them on a copy's connect point
        std::string served = "";  // what the server drew first
        std::string told = "";    // the box the user is shown
    };
    const std::string noteAlone = "A note pasted without its item is sent as a note of its own.";
    const std::string arrowLeftOut = "1 pasted label(s) or arrow(s) left out: each is pasted only with the item it hangs on. " + noteAlone;
    // On the drawing copied from, the glue hung on an item not copied: on the clipboard it hangs on nothing.
    const auto clipGlueOnNothing = [](EchoingDrawing& at, EngineSheet& clip, int32_t type, const char* file) {
        const auto item = clip.Add(ruzLine2d, "Behind");
        at.ClipGlued(clip, item, StoredKinds::kGlueToPrimitive, 5, 5, file, type, "S-Hung");
        item->Delete();
    };
    const std::string plant = "<Construct>" + PlantPump("Pump.sym") + "</Construct><Construct>" + kPlantPipe + "</Construct>";
    // Note N7 on Pump2, drawn in a glue of its own, the last object of the sheet.
    const std::string note =
        R"(<Construct><AnnotationElement ServerReference="N7"><AssemblyReference ServerReference="E2"><Attach x="0" y="0"/>)"
        R"(</AssemblyReference><Primitive><SymbolInstance SymbolReference="Valve.sym"><Transform IsReflected="False" )"
        R"(RotationAngle="0" ScaleFactor="1" ShiftX="0" ShiftY="0"/></SymbolInstance></Primitive></AnnotationElement></Construct>)";
    const auto noteGlue = [](EchoingDrawing& at) {
        return at.drawing.sheet->HeldObjects().Item(at.drawing.sheet->HeldObjects().Count())->name();
    };
    const auto within = [](std::vector<std::string> names) {
        return [names](EchoingDrawing& at) { at.Paste(names); };
    };
    const auto between = [](std::function<void(EchoingDrawing&, EngineSheet&)> fill) {
        return [fill](EchoingDrawing& at) {
            at.drawing.engine->SetClipboard([&at, fill](EngineSheet& clip) { fill(at, clip); });
            at.PasteTheClipboard();
        };
    };
    const std::vector<Case> cases{
        {"within: two pumps and the pipe between their connect points", within({"Pump1", "Pump2", "Connector1"}), 3, 0, 2},
        {"within: a served pump, the glue holding its connect point, and its pipe",
         within({"Pump3", "SmartLabel1", "Connector3"}), 3, 1, 1, plant},
        {"within: a pump and its note", [&](EchoingDrawing& at) { at.Paste({"Pump2", noteGlue(at)}); }, 2, 1, 0, note},
        {"within: a note alone", [&](EchoingDrawing& at) { at.Paste({noteGlue(at)}); }, 1, 0, 0, note, noteAlone},
        {"within: a pump and its label", within({"Pump2", "Label3"}), 2, 1, 0},
        {"within: a pipe and its arrow", within({"Connector2", "ArrowGlue1"}), 2, 1, 0},
        {"between: two pumps and the pipe between their connect points",
         between([](EchoingDrawing& at, EngineSheet& clip) {
             const auto pump = at.ClipPump(clip, "S-Pump", 0, 0);
             const auto tank = at.ClipPump(clip, "S-Tank", 40, 0);
             const auto outlet = at.ClipConnectPoint(clip, pump, "Outlet", 0, 10, "S-Out");
             const auto inlet = at.ClipConnectPoint(clip, tank, "Inlet", 30, 0, "S-In");
             const auto pipe = at.ClipPipe(clip, "S-Pipe", {0, 10, 0, 20, 30, 20, 30, 0});
             pipe->ConnectEnd(0, outlet, pump);
             pipe->ConnectEnd(1, inlet, tank);
         }),
         5, 2, 2},
        {"between: a pipe and its arrow",
         between([](EchoingDrawing& at, EngineSheet& clip) {
             const auto pipe = at.ClipPipe(clip, "S-Pipe", {0, 0, 20, 0});
             at.ClipGlued(clip, pipe->LineString(), StoredKinds::kGlueToLineString, 5, 0, "FlowArrow.sym", ProxyTypes::Arrow,
                          "S-Arrow");
         }),
         2, 1, 0},
        {"between: a pump with its label and a note",
         between([](EchoingDrawing& at, EngineSheet& clip) {
             const auto pump = at.ClipPump(clip, "S-Pump", 0, 0);
             at.ClipTag(clip, pump, "S-Tag");
             at.ClipGlued(clip, pump, StoredKinds::kGlueToPrimitive, 0, 0, "Valve.sym", ProxyTypes::AnnotationItem, "S-Note");
         }),
         3, 2, 0},
        // The label's symbol is placed by the echo; the pump and the label have no category.
        {"between: a pump with a label that shows no symbol yet",
         between([](EchoingDrawing& at, EngineSheet& clip) {
             const auto pump = at.ClipPump(clip, "S-Pump", 0, 0);
             const auto tag = std::static_pointer_cast<EngineSmartLabel>(clip.Add(ruzSmartLabel2d, "S-Tag"));
             at.ClipItem(tag, ProxyTypes::Label, "S-Tag");
             HXCnst::GetAttributeSet(tag, HXCnst::kLabelSet)->Item("Name")->SetValue(std::string(R"(Labels\Flow.sym)"));
             tag->AddTarget(pump);
         }),
         2, 1, 0},
        {"between: a pump, and a note whose item stayed behind",
         between([&](EchoingDrawing& at, EngineSheet& clip) {
             at.ClipPump(clip, "S-Pump", 0, 0);
             clipGlueOnNothing(at, clip, ProxyTypes::AnnotationItem, "Valve.sym");
         }),
         2, 0, 0, "", noteAlone},
        {"between: a pump, and an arrow whose pipe stayed behind",
         between([&](EchoingDrawing& at, EngineSheet& clip) {
             at.ClipPump(clip, "S-Pump", 0, 0);
             clipGlueOnNothing(at, clip, ProxyTypes::Arrow, "FlowArrow.sym");
         }),
         1, 0, 0, "", arrowLeftOut},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EchoingDrawing at;
        if (!test.served.empty()) at.drawing.Apply(ServerDrawing::Modify(test.served));
        const auto& sheet = at.drawing.sheet;
        const int32_t objects = sheet->HeldObjects().Count();
        std::vector<std::shared_ptr<EngineObject>> drawn;
        for (int32_t position = 1; position <= objects; ++position) Walk(sheet->HeldObjects().Item(position), drawn);
        std::vector<std::string> originals;
        for (const auto& object : drawn)
            if (IsItem(object)) originals.push_back(EchoingDrawing::ServerIdOf(object));
        const std::string before = RenderTree(*sheet);

        test.paste(at);
        at.ApplyTheReply();

        for (const auto& request : at.SentSince(0)) {
            EXPECT_EQ(request.find("\"S-"), std::string::npos) << request;
            for (const auto& original : originals) EXPECT_EQ(request.find("\"" + original + "\""), std::string::npos) << request;
        }
        ASSERT_EQ(sheet->HeldObjects().Count(), objects + test.copies);
        std::set<std::shared_ptr<IRuzObject>> copies;
        std::vector<std::shared_ptr<EngineObject>> made;
        for (int32_t position = objects + 1; position <= sheet->HeldObjects().Count(); ++position) {
            copies.insert(sheet->HeldObjects().Item(position));
            Walk(sheet->HeldObjects().Item(position), made);
        }
        int32_t hung = 0, ends = 0;
        for (const auto& copy : made) {
            if (IsItem(copy)) {
                const std::string reference = EchoingDrawing::ServerIdOf(copy);
                EXPECT_EQ(reference.substr(0, 2), "90") << copy->name() << " goes by " << reference;
                const auto mapped = at.drawing.map->Item(reference);
                EXPECT_TRUE(mapped && mapped->ClientId() == ProxyUtilities::RUZPath(copy)) << copy->name();
                // A symbol swap moves the pipe a point names onto the point's symbol.
                if (const auto point = QueryInterface<IHXConnectorFeature>(at.drawing.app->NewProxyFromObject(copy))) {
                    EXPECT_EQ(std::count(originals.begin(), originals.end(), std::to_string(point->ConnectorReference())), 0)
                        << copy->name() << " names pipe " << point->ConnectorReference();
                }
            }
            if (copy->Type() == ruzSmartLabel2d) {
                const auto label = RuzAs<IRuzSmartLabel>(copy);
                if (label->TargetCount() == 0) continue;
                ++hung;
                EXPECT_EQ(copies.count(OnTheSheet(label->Target(1))), 1u) << copy->name() << " hangs on an original";
            }
            if (copy->Type() == ruzConnector2d) {
                for (int32_t end = 0; end <= 1; ++end) {
                    std::shared_ptr<IRuzObject> point, carrier;
                    int32_t number = 0;
                    RuzAs<IRuzConnector>(copy)->GetEnd(end, point, number, carrier);
                    if (!carrier) continue;
                    ++ends;
                    EXPECT_EQ(copies.count(OnTheSheet(point)), 1u) << copy->name() << " ends on an original's point";
                    EXPECT_EQ(copies.count(carrier), 1u) << copy->name() << " ends on an original";
                }
            }
        }
        EXPECT_EQ(hung, test.hung);
        EXPECT_EQ(ends, test.ends);
        const std::string after = RenderTree(*sheet);
        EXPECT_EQ(after.find("_Pending"), std::string::npos);
        EXPECT_EQ(after.substr(0, before.size()), before);
        std::vector<std::string> shown;
        for (const auto& message : at.drawing.platform.UserInterface().Messages()) shown.push_back(message.Prompt);
        EXPECT_EQ(shown, test.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{test.told});
        for (const auto& error : at.drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
        for (const auto& warning : at.drawing.platform.Trace().Warnings()) ADD_FAILURE() << warning.Text;
    }
}

// The user pasted an item with what hangs on it and deleted both before the server answered: the
// reply draws nothing, and what the server made for them (the item, its parts) is deleted on the
// server, under the rule a user's delete before any reply follows.
TEST(PasteRepliedTest, ACopyDeletedBeforeTheReplyStaysDeletedAndWhatTheServerMadeIsDeleted) {
    struct Case {
        const char* name;
        std::vector<std::string> clip;
        std::vector<std::string> paths;  // the copies' paths, the owner's first
        std::string parts;               // the parts the server made, given 900002 on
        size_t made;                     // the references the server gave
        size_t deleted;                  // how many copies the user deletes; the rest go with them
        std::string left;                // what stays of the copies: the stand-in keeps an emptied glue
    };
    const std::string pump = "!DOC-71!Sheet1!Symbol1";
    const std::string pipe = "!DOC-71!Sheet1!Connector3";
    const std::vector<Case> cases{
        {"a pump with its label", {"Pump2", "Label3"}, {pump, "!DOC-71!Sheet1!SmartLabel1"},
         R"(<AnnotationElement ServerReference="900002" ClientId="!DOC-71!Sheet1!SmartLabel1"/>)"
         R"(<AnnotationElement ServerReference="900003" ClientId=")" + pump + R"(!Nozzle1">)"
         R"(<SubClass><ConnectorFeature/></SubClass></AnnotationElement>)",
         3, 2, ""},
        {"a pipe with its arrow", {"Connector2", "ArrowGlue1"}, {pipe, "!DOC-71!Sheet1!SmartLabel1"},
         R"(<AnnotationElement ServerReference="900002" ClientId="!DOC-71!Sheet1!SmartLabel1!Arrow1">)"
         R"(<SubClass><Arrow/></SubClass></AnnotationElement>)",
         2, 1, "  SmartLabel1 [D69F42DF] layer=_Pending\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PastingDrawing fresh;
        const std::string before = RenderTree(*fresh.drawing.sheet);
        fresh.reply = fresh.Reply(R"(<Construct><AnnotationElement ServerReference="900001" ClientId=")" + test.paths[0] +
                                  R"("><Parts>)" + test.parts + "</Parts></AnnotationElement></Construct>");
        const auto copies = fresh.Paste(test.clip);
        ASSERT_EQ(copies.size(), test.paths.size());
        for (size_t index = 0; index < copies.size(); ++index)
            ASSERT_EQ(ProxyUtilities::RUZPath(copies[index]), test.paths[index]);
        for (size_t index = 0; index < test.deleted; ++index) copies[index]->Delete();
        // The delete command ends; what went with the copies leaves the drawing then.
        fresh.drawing.engine->Raise([](IRuzApplicationEvents& events) { events.CommandAborted(Variant()); });
        const size_t sent = fresh.drawing.server.Server().Requests().size();

        fresh.ApplyTheReply();

        EXPECT_EQ(RenderTree(*fresh.drawing.sheet), before + test.left);
        std::string deletions;
        for (const auto& request : fresh.SentSince(sent)) deletions += request;
        for (size_t given = 0; given < test.made; ++given) {
            const std::string reference = std::to_string(900001 + given);
            EXPECT_EQ(fresh.drawing.map->Item(reference), nullptr) << reference;
            EXPECT_NE(deletions.find(R"(<Delete><AnnotationElement ServerReference=")" + reference + "\"/>"),
                      std::string::npos)
                << reference << " in " << deletions;
        }
        for (const auto& error : fresh.drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
        for (const auto& warning : fresh.drawing.platform.Trace().Warnings()) ADD_FAILURE() << warning.Text;
    }
}


// The references the replies gave to drawn items (`AnnotationElement`) and those they gave to
// copies of represented objects (`PresentedObjectReference`), named in the items' constructs.
struct GivenReferences {
    std::set<std::string> Items;
    std::set<std::string> Copies;
};
GivenReferences ReferencesGivenIn(const std::vector<std::string>& replies) {
    GivenReferences given;
    for (const auto& reply : replies) {
        pugi::xml_document document;
        document.load_string(reply.c_str());
        for (const pugi::xpath_node found : document.select_nodes("//*[@ClientId and @ServerReference]")) {
            const std::string_view name = found.node().name();
            const std::string reference = found.node().attribute("ServerReference").value();
            if (name == "AnnotationElement") given.Items.insert(reference);
            if (name == "PresentedObjectReference") given.Copies.insert(reference);
        }
    }
    return given;
}

// The same against the server's echo, within the drawing and from another: the user deletes every
// copy before the echo comes back; the echo draws nothing again, and each reference it gave to the
// items and to their parts is deleted on the server. The copy of a represented object the echo
// names is no drawn item: as after the delete of any item, what becomes of it is the server's
// choice, and no Delete names it.
TEST(PasteRepliedTest, ACopyDeletedBeforeTheEchoStaysDeletedAndEveryReferenceItGaveIsDeleted) {
    struct Case {
        const char* name;
        std::function<void(EchoingDrawing&)> paste;
    };
    const std::vector<Case> cases{
        {"within: a pump with its label", [](EchoingDrawing& at) { at.Paste({"Pump2", "Label3"}); }},
        {"within: a pipe with its arrow", [](EchoingDrawing& at) { at.Paste({"Connector2", "ArrowGlue1"}); }},
        {"between: a pump with its label and a note",
         [](EchoingDrawing& at) {
             at.drawing.engine->SetClipboard([&at](EngineSheet& clip) {
                 const auto pump = at.ClipPump(clip, "S-Pump", 0, 0);
                 at.ClipTag(clip, pump, "S-Tag");
                 at.ClipGlued(clip, pump, StoredKinds::kGlueToPrimitive, 0, 0, "Valve.sym", ProxyTypes::AnnotationItem, "S-Note");
             });
             at.PasteTheClipboard();
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EchoingDrawing at;
        const auto& sheet = at.drawing.sheet;
        const std::string before = RenderTree(*sheet);
        const int32_t objects = sheet->HeldObjects().Count();
        test.paste(at);
        ASSERT_GT(sheet->HeldObjects().Count(), objects);
        while (sheet->HeldObjects().Count() > objects) sheet->HeldObjects().Item(sheet->HeldObjects().Count())->Delete();
        at.drawing.engine->Raise([](IRuzApplicationEvents& events) { events.CommandAborted(Variant()); });
        const size_t sent = at.drawing.server.Server().Requests().size();

        at.ApplyTheReply();

        EXPECT_EQ(RenderTree(*sheet), before);
        const GivenReferences given = ReferencesGivenIn(at.echoes);
        ASSERT_GT(given.Items.size(), 1u) << "the echo gave the parts no reference";
        EXPECT_EQ(given.Copies.size(), 1u) << "the echo names the copy the pasted item represents";
        std::set<std::string> deleted;
        for (const auto& request : at.SentSince(sent)) {
            pugi::xml_document document;
            document.load_string(request.c_str());
            for (const pugi::xpath_node found : document.select_nodes("/ModifyDoc/Delete/AnnotationElement"))
                deleted.insert(found.node().attribute("ServerReference").value());
        }
        EXPECT_EQ(deleted, given.Items);
        for (const auto& reference : given.Items) EXPECT_EQ(at.drawing.map->Item(reference), nullptr) << reference;
        for (const auto& error : at.drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
        for (const auto& warning : at.drawing.platform.Trace().Warnings()) ADD_FAILURE() << warning.Text;
    }
}

// The user moves a pasted pump before the echo: once the echo gives the pump and its label's copy
// their references, the user's state is sent again naming both by them, so that nothing sent is
// one a server would take for a new label.
TEST(PasteRepliedTest, ACopyMovedBeforeTheEchoIsSentWithTheReferencesTheEchoGaveItsParts) {
    EchoingDrawing at;
    const auto copies = at.Paste({"Pump2", "Label3"});
    const auto pump = std::find_if(copies.begin(), copies.end(), [](const auto& copy) { return copy->Type() == ruzSymbol2d; });
    ASSERT_NE(pump, copies.end());
    const auto shift = at.drawing.engine->GeometryServices()->CreateTransform();
    shift->SetTranslation(5, 5);
    RuzAs<IRuzGraphic>(*pump)->Transform(shift);
    EndEdit(at.drawing);
    const size_t sent = at.drawing.server.Server().Requests().size();

    at.ApplyTheReply();

    const auto requests = at.SentSince(sent);
    ASSERT_FALSE(requests.empty());
    for (const auto& request : requests) {
        pugi::xml_document document;
        document.load_string(request.c_str());
        for (const pugi::xpath_node found : document.select_nodes("//AnnotationElement"))
            EXPECT_FALSE(std::string(found.node().attribute("ServerReference").value()).empty()) << request;
    }
}

}  // namespace

namespace {

// The demo drawing's pump 1006 with its note 1009 (glued to its inlet) and label 1018, copied and
// pasted through the paste context. The pump's represented object names no symbol of the template,
// so the pump is left out, and with it what hangs on it: the paste is refused before anything
// changes, saying why, where the note's glue alone was once pasted into an empty request.
TEST(PasteDemoPumpTest, APumpOutsideTheTemplateIsRefusedWithWhatHangsOnItBeforeAnythingChanges) {
    EchoingDrawing at;
    WriteSymbol(at.drawing, "Note.sym", "RUZ symbol 1\nname \"Note\"\nrange -4 -2 4 2\nmember rectangle \"Frame\" -4 -2 8 4 0 1\n");
    const std::string note =
        R"(<AnnotationElement ServerReference="1009" Category="Notes"><AssemblyReference ServerReference="1006"><Attach )"
        R"(PrimitiveIndex="3" PartName="Inlet" x="60" y="12"/><Leader><Point2d x="0" y="0"/><Point2d x="15" y="-10"/>)"
        R"(</Leader></AssemblyReference><Primitive><SymbolInstance SymbolReference="Note.sym"><Transform IsReflected="False" )"
        R"(RotationAngle="0" ScaleFactor="1" ShiftX="45" ShiftY="22"/></SymbolInstance></Primitive><SubClass><Symbol/>)"
        R"(</SubClass></AnnotationElement>)";
    const std::string label =
        R"(<AnnotationElement ServerReference="1018" Category="Tags"><AssemblyReference ServerReference="1006"/><Primitive>)"
        R"(<SmartLabel SymbolReference="Labels\Flow.sym"><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" )"
        R"(ShiftX="-10" ShiftY="15"/></SmartLabel></Primitive><SubClass><Label><Field Id="Flow" DataType="Real" Value="2"/>)"
        R"(</Label></SubClass></AnnotationElement>)";
    at.drawing.Apply(ServerDrawing::Modify("<Construct>" + PlantPump("Pump.sym") + "</Construct><Construct>" + note +
                                           "</Construct><Construct>" + label + "</Construct>"));
    const auto drawn = [&](const char* reference) {
        const auto entry = at.drawing.map->Item(reference);
        return entry ? ProxyUtilities::FindRUZObject(at.drawing.engine, entry->ClientId()) : nullptr;
    };
    const auto noteGlue = SymbolUtilities::ParentSmartLabel(drawn("1009"));
    ASSERT_TRUE(noteGlue);
    const std::vector<std::shared_ptr<IRuzObject>> originals{drawn("1006"), noteGlue, drawn("1018")};
    at.drawing.engine->SetClipboard([&](EngineSheet& clip) {
        RuzAs<IRuzDocument>(clip.OwningDocument())->CopyObjects(at.drawing.document, originals);
    });
    const std::string before = RenderTree(*at.drawing.sheet);
    const size_t sent = at.drawing.server.Server().Requests().size();

    const auto paste = at.drawing.app->InitialisePaste();

    EXPECT_FALSE(paste->CanPasteObjects());
    EXPECT_EQ(paste->FailureReason(),
              "No objects to be pasted: 3 object(s) are not in the template of this drawing's type, or hang on one");
    EXPECT_EQ(RenderTree(*at.drawing.sheet), before);
    EXPECT_EQ(at.drawing.server.Server().Requests().size(), sent);
    for (const auto& error : at.drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
}

}  // namespace
