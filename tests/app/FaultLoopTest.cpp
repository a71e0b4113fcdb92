// The main roads under failing calls. Each scenario runs once on a fresh drawing to count its calls to
// the engine and to the server; then, for every k, once more on a fresh drawing with call k failing.
// After each run nothing may be left switched off, every attribute set must be whole, the user's
// edit must be queued, sent, reported (an error or warning line) or told to the caller, and the next
// edit must reach the server.
//
// Each scenario names how many fault points may still lose the edit quietly (none today), and the
// loop fails when there are more.

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/IHXPasteContext.h"
#include "core/HXCnst.h"
#include "core/RegistryTools.h"
#include "platform/engine/EngineObject.h"
#include "tests/support/ServerDrawing.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"

namespace {

constexpr char kNoLangIDValidateKey[] =
    "Software\\Veradeviru\\Applications\\VelmorQuobrin380ZUD.Application\\draft\\Settings\\NoLangIDValidate";

struct Scenario {
    const char* Name;
    std::function<void(ServerDrawing&)> Prepare;  // not counted
    // Counted; gives what the road told its caller of a failure ("" for nothing), and a failure it
    // lets out reaches the caller too.
    std::function<std::string(ServerDrawing&)> Run;
    const char* Edit;       // the client id or server reference the user's edit goes to the server by
    int KnownQuietDrops;    // fault points at which the edit is still dropped without a report
    bool MayRaise = false;  // the road has no trap of its own: a failure is passed to the caller
};

void EndEdit(ServerDrawing& drawing) {
    drawing.engine->Raise([](IRuzApplicationEvents& events) { events.SelectToolModifiedElements(Variant()); });
}

// The user draws a line; the pass sends it; the server's reply names it as a construct.
std::string EditCommitAndApplyTheReply(ServerDrawing& drawing) {
    drawing.sheet->Add(ruzLine2d, "New1");
    EndEdit(drawing);
    drawing.server.Pump();
    drawing.engine->RaiseIdle();
    return "";
}

// The server's answer to a change it took: a reply that changes nothing more.
void Acknowledge(ServerDrawing& drawing) {
    drawing.server.Answer("DwgAppDiagram::Modify",
                          ServerAnswer{.ResponseText = R"(<ModifyDoc DocumentId="71" Status="2" RequestorClientId=")" +
                                                       drawing.app->Workspace()->SessionID() + R"("/>)"});
}

std::string ReplyToTheEdit(ServerDrawing& drawing) {
    return R"(<ModifyDoc DocumentId="71" Status="2" RequestorClientId=")" + drawing.app->Workspace()->SessionID() +
           R"("><Construct><AnnotationElement ServerReference="A50" ClientId="!DOC-71!Sheet1!New1"><SubClass><Symbol/>)"
           R"(</SubClass><Primitive><Line2d x1="0" y1="0" x2="2" y2="2"/></Primitive></AnnotationElement></Construct>)"
           R"(</ModifyDoc>)";
}

const Scenario kScenarios[] = {
    {"open a drawing",
     [](ServerDrawing& drawing) {
         drawing.server.Answer("DwgAppDiagram::Open",
                               ServerAnswer{.ResponseText = R"(<Document ServerReference="D5" Status="1" Name="Unit 5" )"
                                                            R"(Privileges="1"><AnnotationElement ServerReference="A51">)"
                                                            R"(<SubClass><Symbol/></SubClass><Primitive><Line2d x1="0" )"
                                                            R"(y1="0" x2="1" y2="1"/></Primitive></AnnotationElement>)"
                                                            R"(</Document>)"});
     },
     [](ServerDrawing& drawing) {
         drawing.app->OpenDrawing(Variant(std::string("D5 1")));
         return std::string();
     },
     nullptr, 0, true},
    {"edit, commit and apply the reply",
     [](ServerDrawing& drawing) {
         drawing.server.Answer("DwgAppDiagram::Modify", ServerAnswer{.ResponseText = ReplyToTheEdit(drawing)});
     },
     EditCommitAndApplyTheReply, "!DOC-71!Sheet1!New1", 0},
    {"delete",
     Acknowledge,
     [](ServerDrawing& drawing) {
         drawing.Item("Line2")->DeleteByUser();
         EndEdit(drawing);
         drawing.Apply(R"(<ModifyDoc DocumentId="71" Status="2"><Delete><AnnotationElement ServerReference="C2"/>)"
                       R"(</Delete></ModifyDoc>)");
         return std::string();
     },
     "A2", 0},
    {"paste",
     [](ServerDrawing& drawing) {
         Acknowledge(drawing);
         const auto type = QueryInterface<IHXDocument>(drawing.app->NewProxyFromObject(drawing.document))->DiagramType();
         drawing.engine->AddTemplateFolder("Lib\\Pumps", type);
         const std::string workspace = drawing.app->Workspace()->Workspace();
         drawing.engine->SetClipboard([&drawing, workspace](EngineSheet& clip) {
             const auto pump = clip.Add(ruzSymbol2d, "Pump9");
             drawing.app->InitialiseObjectAsType(pump, ProxyTypes::EquipmentItem);
             HXPresentedObjectProxy represented;
             represented.Attach(pump);
             represented.SetServerIdOnly("R-Pump9");
             represented.SetServerLocation(workspace);
             represented.SetDefaultSymbol("\\\\Lib\\\\Pumps\\\\Pump.sym");
         });
     },
     [](ServerDrawing& drawing) {
         const auto paste = drawing.app->InitialisePaste();
         int32_t type = PasteTypes::Copy;
         if (!paste) return std::string("no paste context");
         const bool pasted = paste->DoPaste(type);
         const std::string reason = paste->FailureReason();
         return pasted && reason == "It should have worked ..." ? std::string() : reason;
     },
     "!DOC-71!Sheet1!Pump9", 0},
};

// The attribute names of every set, by set name, as the untouched drawing has them.
using SetLayouts = std::map<std::string, std::vector<std::string>>;

std::vector<std::string> AttributeNames(EngineObject& object, const std::string& set) {
    std::vector<std::string> names;
    const auto attributes = object.AttributeSets()->Item(set);
    for (int32_t position = 1; position <= attributes->Count(); ++position) names.push_back(attributes->Item(position)->Name());
    return names;
}

void VisitObjects(EngineObject& object, const std::function<void(EngineObject&)>& visit) {
    visit(object);
    for (const auto& child : object.HeldObjects()) VisitObjects(*child.Value, visit);
}

std::vector<std::shared_ptr<EngineDocument>> OpenDocuments(EngineApplication& engine) {
    std::vector<std::shared_ptr<EngineDocument>> documents;
    const auto all = engine.Documents();
    for (int32_t position = 1; position <= all->Count(); ++position)
        documents.push_back(std::dynamic_pointer_cast<EngineDocument>(all->Item(position)));
    return documents;
}

SetLayouts LayoutsOf(EngineApplication& engine) {
    SetLayouts layouts;
    for (const auto& document : OpenDocuments(engine))
        VisitObjects(*document, [&](EngineObject& object) {
            for (const auto& set : object.AttributeSetNames()) layouts.emplace(set, AttributeNames(object, set));
        });
    return layouts;
}

bool Sent(ServerDrawing& drawing, int32_t firstCall, const std::string& edit) {
    const auto& requests = drawing.server.Server().Requests();
    for (size_t i = static_cast<size_t>(firstCall); i < requests.size(); ++i)
        if (requests[i].RequestText.find('"' + edit + '"') != std::string::npos) return true;
    return false;
}

bool Queued(ServerDrawing& drawing, const std::string& edit) {
    for (const auto& entry : drawing.app->EventQueue())
        if (entry.Key && entry.Key->find(edit) != std::string::npos) return true;
    return false;
}

class FaultLoopTest : public ::testing::Test {
protected:
    struct Counts {
        int64_t EngineCalls = 0;
        int32_t ServerCalls = 0;
        std::vector<std::string> EngineMembers;  // the member of each engine call, in order
    };

    // A fresh drawing with the scenario prepared.
    static std::unique_ptr<ServerDrawing> Fresh(const Scenario& scenario) {
        auto drawing = std::make_unique<ServerDrawing>();
        scenario.Prepare(*drawing);
        return drawing;
    }

    static Counts Count(const Scenario& scenario, SetLayouts& layouts) {
        const auto drawing = Fresh(scenario);
        layouts = LayoutsOf(*drawing->engine);
        const int64_t engineStart = drawing->engine->Calls().Count();
        const int32_t serverStart = drawing->server.Server().CallCount();
        drawing->engine->Calls().StartMemberLog();
        scenario.Run(*drawing);
        for (const auto& error : drawing->platform.Trace().Errors())
            ADD_FAILURE() << scenario.Name << " reports " << error.Context << ": " << error.Message;
        return {drawing->engine->Calls().Count() - engineStart, drawing->server.Server().CallCount() - serverStart,
                drawing->engine->Calls().MemberLog()};
    }

    // Runs the scenario with the fault armed by `arm`, then checks what every run must leave; true
    // when the user's edit went without a trace.
    static bool RunFaulted(const Scenario& scenario, const SetLayouts& layouts,
                           const std::function<void(ServerDrawing&)>& arm) {
        const auto drawing = Fresh(scenario);
        const int32_t firstCall = drawing->server.Server().CallCount();
        arm(*drawing);
        std::string toldCaller;
        try {
            toldCaller = scenario.Run(*drawing);
        } catch (const AutomationError& error) {
            EXPECT_TRUE(scenario.MayRaise) << "a failure escaped: " << error.Description();
        }
        drawing->engine->Calls().Disarm();
        drawing->server.Server().FailCall(0, ServerAnswer{});

        EXPECT_TRUE(drawing->app->EventsEnabled());
        EXPECT_FALSE(drawing->app->InServerMessage());
        EXPECT_TRUE(drawing->engine->ScreenUpdating());
        std::string languageCheck;
        RegistryTools::GetStringValue(RegistryRoot::CurrentUser, kNoLangIDValidateKey, languageCheck, "");
        EXPECT_NE(languageCheck, "1") << "the language check was left off";
        for (const auto& document : OpenDocuments(*drawing->engine)) {
            EXPECT_TRUE(document->ConstraintCalculation()) << document->name();
            VisitObjects(*document, [&](EngineObject& object) {
                for (const auto& set : object.AttributeSetNames()) {
                    const auto layout = layouts.find(set);
                    if (layout == layouts.end()) continue;
                    EXPECT_EQ(AttributeNames(object, set), layout->second) << object.name() << " " << set;
                }
            });
        }
        const bool droppedQuietly = scenario.Edit && toldCaller.empty() && !Sent(*drawing, firstCall, scenario.Edit) &&
                                    !Queued(*drawing, scenario.Edit) && drawing->platform.Trace().Errors().empty() &&
                                    drawing->platform.Trace().Warnings().empty();

        // The next edit on the same application reaches the server.
        const int32_t beforeNext = drawing->server.Server().CallCount();
        drawing->sheet->Add(ruzLine2d, "Next");
        EndEdit(*drawing);
        EXPECT_TRUE(Sent(*drawing, beforeNext, "!DOC-71!Sheet1!Next")) << "the next edit was not sent";
        return droppedQuietly;
    }
};

TEST_F(FaultLoopTest, EveryFailingEngineOrServerCallOfTheMainRoadsLeavesEverythingWhole) {
    for (const Scenario& scenario : kScenarios) {
        SetLayouts layouts;
        const Counts counts = Count(scenario, layouts);
        std::cout << "[ fault points ] " << scenario.Name << ": " << counts.EngineCalls << " engine calls, "
                  << counts.ServerCalls << " server calls\n";
        EXPECT_GT(counts.EngineCalls, 0) << scenario.Name;
        std::vector<std::string> quietDrops;
        for (int64_t k = 1; k <= counts.EngineCalls; ++k) {
            const std::string point = "engine call " + std::to_string(k) + " (" +
                                      counts.EngineMembers[static_cast<size_t>(k - 1)] + ")";
            SCOPED_TRACE(std::string(scenario.Name) + ", failing " + point);
            if (RunFaulted(scenario, layouts, [k](ServerDrawing& drawing) { drawing.engine->Calls().FailCall(k); }))
                quietDrops.push_back(point);
        }
        for (int32_t k = 1; k <= counts.ServerCalls; ++k) {
            SCOPED_TRACE(std::string(scenario.Name) + ", failing server call " + std::to_string(k));
            const bool quiet = RunFaulted(scenario, layouts, [k](ServerDrawing& drawing) {
                drawing.server.Server().FailCall(drawing.server.Server().CallCount() + k,
                                                 ServerAnswer{.Status = DataServiceCallStatus::Error,
                                                              .ErrorNumber = 1, .ErrorText = "down"});
            });
            if (quiet) quietDrops.push_back("server call " + std::to_string(k));
        }
        std::string points;
        for (const auto& point : quietDrops) points += " " + point;
        std::cout << "[ quiet drops ] " << scenario.Name << ":" << (points.empty() ? " none" : points) << "\n";
        EXPECT_LE(static_cast<int>(quietDrops.size()), scenario.KnownQuietDrops)
            << scenario.Name << ": the edit is dropped without a report at" << points;
    }
}

}  // namespace
