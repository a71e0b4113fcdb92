// The main roads under failing calls. Each scenario runs once on a fresh drawing to count its calls to
// the engine and to the server; then, for every k, once more on a fresh drawing with call k failing,
// and once with every call from k on failing. After each run nothing may be left switched off, every
// attribute set must be whole, every map entry must name a drawn object and every drawn item with a
// server reference must be in its drawing's map; the user's edit must be queued, sent (a request the
// server refused does not count), reported (an error or warning line) or told to the caller or the
// user; a refused transaction must have shown the abort dialog once and the drawing must be open
// again, re-loaded from the server, unless the re-load was refused and the user told so; and the next
// edit must reach the server.
//
// Each scenario names how many fault points may still lose the edit quietly (none today), and the
// loop fails when there are more.

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/IHXPasteContext.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "core/RegistryTools.h"
#include "platform/automation/ErrorTrap.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/EngineSymbol.h"
#include "platform/engine/EngineSymbolFile.h"
#include "tests/support/ServerDrawing.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"

namespace {

constexpr char kNoLangIDValidateKey[] =
    "Software\\Veradeviru\\Applications\\VelmorQuobrin380ZUD.Application\\draft\\Settings\\NoLangIDValidate";

constexpr char kAbortDialog[] = "Server Transaction Aborted";
constexpr char kTransaction[] = "DwgAppDiagram::Modify";

struct Scenario {
    const char* Name;
    std::function<void(ServerDrawing&)> Prepare;  // not counted
    // Counted; gives what the road told its caller of a failure ("" for nothing), and a failure it
    // lets out reaches the caller too.
    std::function<std::string(ServerDrawing&)> Run;
    const char* Edit;       // the client id or server reference the user's edit goes to the server by
    int KnownQuietDrops;    // fault points at which the edit is still dropped without a report
    bool MayRaise = false;  // the road has no trap of its own: a failure is passed to the caller
    std::vector<std::string> Served = {};  // the items the server sends, each drawn or reported by name
};

void EndEdit(ServerDrawing& drawing) {
    drawing.engine->Raise([](IRuzApplicationEvents& events) { events.SelectToolModifiedElements(Variant()); });
}

// The user's edit ends; the pass sends it and the reply is applied.
std::string SendTheEdit(ServerDrawing& drawing) {
    EndEdit(drawing);
    drawing.server.Pump();
    drawing.engine->RaiseIdle();
    return "";
}

// The user draws a line; the pass sends it; the server's reply names it as a construct.
std::string EditCommitAndApplyTheReply(ServerDrawing& drawing) {
    drawing.sheet->Add(ruzLine2d, "New1");
    return SendTheEdit(drawing);
}

// The server's answer to a change it took: a reply that changes nothing more.
void Acknowledge(ServerDrawing& drawing) {
    drawing.server.Answer("DwgAppDiagram::Modify",
                          ServerAnswer{.ResponseText = R"(<ModifyDoc DocumentId="71" Status="2" RequestorClientId=")" +
                                                       drawing.app->Workspace()->SessionID() + R"("/>)"});
}

// Drawing 71 as the server has it, for a re-load: the two lines.
constexpr char kServedDrawing[] =
    R"(<Document ServerReference="71" Status="2" Name="Unit 71" Privileges="1"><AnnotationElement ServerReference="A1">)"
    R"(<SubClass><Symbol/></SubClass><Primitive><Line2d x1="0" y1="0" x2="1" y2="1"/></Primitive></AnnotationElement>)"
    R"(<AnnotationElement ServerReference="A2"><SubClass><Symbol/></SubClass><Primitive><Line2d x1="0" y1="2" x2="1" )"
    R"(y2="3"/></Primitive></AnnotationElement></Document>)";

std::string ReplyToTheEdit(ServerDrawing& drawing) {
    return R"(<ModifyDoc DocumentId="71" Status="2" RequestorClientId=")" + drawing.app->Workspace()->SessionID() +
           R"("><Construct><AnnotationElement ServerReference="A50" ClientId="!DOC-71!Sheet1!New1"><SubClass><Symbol/>)"
           R"(</SubClass><Primitive><Line2d x1="0" y1="0" x2="2" y2="2"/></Primitive></AnnotationElement></Construct>)"
           R"(</ModifyDoc>)";
}

// A note the server hangs on Pump1's nozzle with a leader; its symbol file is in the library.
void WriteNoteSymbol(ServerDrawing& drawing) {
    std::ofstream(drawing.platform.Scratch() / "drives" / "C" / "Symbols" / "Note.sym")
        << "RUZ symbol 1\nname \"Note\"\nrange -4 -2 4 2\nmember rectangle \"Frame\" -4 -2 8 4 0 1\n";
}

constexpr char kHungNote[] =
    R"(<ModifyDoc DocumentId="71" Status="2"><Construct><AnnotationElement ServerReference="A60" Category="Notes">)"
    R"(<AssemblyReference ServerReference="E1"><Attach PrimitiveIndex="1" x="0" y="0"/><Leader><Point2d x="0" y="0"/>)"
    R"(<Point2d x="5" y="5"/></Leader></AssemblyReference><Primitive><SymbolInstance SymbolReference="Note.sym">)"
    R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="10" ShiftY="10"/></SymbolInstance>)"
    R"(</Primitive><SubClass><Symbol/></SubClass></AnnotationElement></Construct></ModifyDoc>)";

std::shared_ptr<IRuzObject> DrawnItem(ServerDrawing& drawing, const std::string& reference) {
    const auto entry = drawing.map->Item(reference);
    return entry ? ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()) : nullptr;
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
     nullptr, 0, true, {"A51"}},
    {"edit, commit and apply the reply",
     [](ServerDrawing& drawing) {
         drawing.server.Answer("DwgAppDiagram::Modify", ServerAnswer{.ResponseText = ReplyToTheEdit(drawing)});
     },
     EditCommitAndApplyTheReply, "!DOC-71!Sheet1!New1", 0},
    // The user's move itself is the editor's, before the library counts: the edit ends in the run.
    {"move",
     [](ServerDrawing& drawing) {
         Acknowledge(drawing);
         const auto shift = RequireObject(drawing.engine->GeometryServices()).CreateTransform();
         shift->SetTranslation(5, 5);
         RuzAs<IRuzGraphic>(drawing.Item("Line1"))->Transform(shift);
     },
     SendTheEdit,
     "A1", 0},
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
             std::static_pointer_cast<EngineSymbol>(pump)->Load(SymbolDefinition{}, R"(C:\Symbols\Lib\Pumps\Pump.sym)", {0, 0});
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
         drawing.server.Pump();
         drawing.engine->RaiseIdle();
         return pasted && reason == "It should have worked ..." ? std::string() : reason;
     },
     "!DOC-71!Sheet1!Pump9", 0},
    {"apply a note hung on equipment",
     WriteNoteSymbol,
     [](ServerDrawing& drawing) {
         drawing.Apply(kHungNote);
         return std::string();
     },
     nullptr, 0},
    {"move a hung note",
     [](ServerDrawing& drawing) {
         WriteNoteSymbol(drawing);
         drawing.Apply(kHungNote);
         Acknowledge(drawing);
         const auto shift = RequireObject(drawing.engine->GeometryServices()).CreateTransform();
         shift->SetTranslation(0, 5);
         RuzAs<IRuzGraphic>(DrawnItem(drawing, "A60"))->Transform(shift);
     },
     SendTheEdit,
     "A60", 0},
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

// Sent and taken: a request the server refused did not reach it.
bool Sent(ServerDrawing& drawing, int32_t firstCall, const std::string& edit) {
    const auto& requests = drawing.server.Server().Requests();
    for (size_t i = static_cast<size_t>(firstCall); i < requests.size(); ++i)
        if (!requests[i].Refused && requests[i].RequestText.find('"' + edit + '"') != std::string::npos) return true;
    return false;
}

bool Queued(ServerDrawing& drawing, const std::string& edit) {
    for (const auto& entry : drawing.app->EventQueue())
        if (entry.Key && entry.Key->find(edit) != std::string::npos) return true;
    return false;
}

size_t RefusedTransactions(ServerDrawing& drawing, int32_t firstCall) {
    const auto& requests = drawing.server.Server().Requests();
    return static_cast<size_t>(std::count_if(requests.begin() + firstCall, requests.end(), [](const ReceivedRequest& request) {
        return request.Refused && request.Method == kTransaction;
    }));
}

size_t AbortDialogs(ServerDrawing& drawing) {
    const auto& forms = drawing.platform.UserInterface().Forms();
    return static_cast<size_t>(
        std::count_if(forms.begin(), forms.end(), [](const ShownForm& form) { return form.Caption == kAbortDialog; }));
}

// Whether any report to the user or line of the trace names `text`.
bool Names(ServerDrawing& drawing, const std::string& text) {
    for (const auto& report : drawing.platform.UserInterface().Reports())
        if ((report.Text + report.SecondText).find(text) != std::string::npos) return true;
    for (const auto& record : drawing.platform.Trace().Records())
        if ((record.Context + record.Message + record.Text).find(text) != std::string::npos) return true;
    return false;
}

// The open drawing of that reference and status, through its map; nothing when it is not open.
std::shared_ptr<EngineDocument> OpenDrawing(ServerDrawing& drawing, const std::string& reference,
                                            const std::string& status) {
    const auto map = drawing.app->GetDocumentAnnotationMap(reference, status);
    return map ? std::dynamic_pointer_cast<EngineDocument>(ProxyUtilities::FindRUZObject(drawing.engine, map->ClientId()))
               : nullptr;
}

// Every map entry names a drawn object, and every drawn item with a server reference is in its
// drawing's map under its own client id; what does not hold, one line each, unless the trace names
// the item's reference (the user can tell which item the server can no longer reach).
std::vector<std::string> MapMismatches(ServerDrawing& drawing) {
    std::vector<std::string> mismatches;
    const auto mismatch = [&](const std::string& reference, const std::string& what) {
        if (!Names(drawing, reference)) mismatches.push_back(what);
    };
    for (const auto& document : OpenDocuments(*drawing.engine)) {
        // A drawing whose own set the engine left half made has no map to compare.
        const auto map = TryOr(std::shared_ptr<HXAnnotationMap>(), [&] {
            const auto proxy = QueryInterface<IHXDocument>(drawing.app->NewProxyFromObject(document));
            return proxy ? drawing.app->GetDocumentAnnotationMap(proxy->DiagramId(), proxy->Status()) : nullptr;
        });
        if (!map) continue;
        for (const auto& entry : map->NewEnum())
            if (!ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()))
                mismatch(entry->ServerReference(),
                         "the map names " + entry->ServerReference() + " at " + entry->ClientId() + ", which is not drawn");
        VisitObjects(*document, [&](EngineObject& object) {
            const auto self = object.shared_from_this();
            if (!object.IsAttributeSetPresent(HXCnst::kAnnotationItemSet)) return;
            // A set the engine left without the attribute has no reference to check.
            const std::string reference = TryOr(std::string(), [&] {
                return object.AttributeSets()->Item(HXCnst::kAnnotationItemSet)->Item("ServerId")->Value().ToText();
            });
            if (reference.empty()) return;
            const auto entry = map->Item(reference);
            if (!entry || entry->ClientId() != ProxyUtilities::RUZPath(self))
                mismatch(reference, object.name() + " has server reference " + reference +
                                        " but is not in the map under its path");
        });
    }
    return mismatches;
}

// How a fault is injected: the k-th call from the start of the run fails, once or from then on.
struct Fault {
    bool Engine = true;
    FailMode Mode = FailMode::Once;
};

class FaultLoopTest : public ::testing::Test {
protected:
    struct Counts {
        int64_t EngineCalls = 0;
        int32_t ServerCalls = 0;
        std::vector<std::string> EngineMembers;  // the member of each engine call, in order
    };

    // A fresh drawing with the scenario prepared; the server takes transactions, re-loads drawing 71
    // as it has it and closes drawings. The user answers the abort dialog with a re-load.
    static std::unique_ptr<ServerDrawing> Fresh(const Scenario& scenario) {
        auto drawing = std::make_unique<ServerDrawing>();
        Acknowledge(*drawing);
        drawing->server.Answer("DwgAppDiagram::Open", ServerAnswer{.ResponseText = kServedDrawing});
        drawing->server.Answer("DwgAppDiagram::Close", ServerAnswer{});
        drawing->platform.UserInterface().SetStandingFormAction(
            [](IForm& form) { ClickControlWithText(form, "Re-Load Drawing"); });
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

    static void Arm(ServerDrawing& drawing, const Fault& fault, int64_t k) {
        if (fault.Engine) {
            drawing.engine->Calls().FailCall(k, fault.Mode == FailMode::Once ? EngineCalls::Mode::Once
                                                                              : EngineCalls::Mode::FromThenOn);
            return;
        }
        drawing.server.Server().FailCall(drawing.server.Server().CallCount() + static_cast<int32_t>(k),
                                         ServerAnswer{.Status = DataServiceCallStatus::Error, .ErrorNumber = 1,
                                                      .ErrorText = "down"},
                                         fault.Mode);
    }

    // Runs the scenario with call k failing as `fault` says, then checks what every run must leave;
    // true when the user's edit went without a trace.
    static bool RunFaulted(const Scenario& scenario, const SetLayouts& layouts, const Fault& fault, int64_t k) {
        const auto drawing = Fresh(scenario);
        const int32_t firstCall = drawing->server.Server().CallCount();
        Arm(*drawing, fault, k);
        std::string toldCaller;
        try {
            toldCaller = scenario.Run(*drawing);
        } catch (const AutomationError& error) {
            EXPECT_TRUE(scenario.MayRaise) << "a failure escaped: " << error.Description();
        }
        drawing->engine->Calls().Disarm();
        drawing->server.Server().FailCall(0, ServerAnswer{});

        // What the library keeps itself is always put back.
        EXPECT_TRUE(drawing->app->EventsEnabled());
        EXPECT_FALSE(drawing->app->InServerMessage());
        std::string languageCheck;
        RegistryTools::GetStringValue(RegistryRoot::CurrentUser, kNoLangIDValidateKey, languageCheck, "");
        EXPECT_NE(languageCheck, "1") << "the language check was left off";
        // What lives in the engine is put back too, unless the engine refuses every call from the
        // fault on: then the library cannot undo and must have reported the failure.
        std::vector<std::string> problems = MapMismatches(*drawing);
        if (!drawing->engine->ScreenUpdating()) problems.push_back("screen updating was left off");
        for (const auto& document : OpenDocuments(*drawing->engine)) {
            if (!document->ConstraintCalculation()) problems.push_back(document->name() + ": constraint calculation left off");
            VisitObjects(*document, [&](EngineObject& object) {
                for (const auto& set : object.AttributeSetNames()) {
                    const auto layout = layouts.find(set);
                    if (layout != layouts.end() && AttributeNames(object, set) != layout->second)
                        problems.push_back(object.name() + ": attribute set " + set + " is not whole");
                }
            });
        }
        const bool reported = !drawing->platform.Trace().Errors().empty();
        for (const auto& problem : problems)
            if (fault.Mode == FailMode::Once || !reported) ADD_FAILURE() << problem;
        ExpectServedItemsDrawnOrNamed(scenario, *drawing, firstCall);

        // A refused transaction is shown once, and the drawing is re-loaded or the user told why not.
        const size_t refused = RefusedTransactions(*drawing, firstCall);
        EXPECT_EQ(AbortDialogs(*drawing), refused);
        const auto document = OpenDrawing(*drawing, "71", "2");
        // A re-load the server refuses too is an abort of its own, reported to the user with the
        // server's text.
        if (refused > 0 && !document) {
            EXPECT_FALSE(drawing->platform.UserInterface().Reports().empty())
                << "drawing 71 is neither re-loaded nor its re-load reported";
        }

        const bool droppedQuietly = scenario.Edit && toldCaller.empty() && refused == 0 &&
                                    !Sent(*drawing, firstCall, scenario.Edit) && !Queued(*drawing, scenario.Edit) &&
                                    drawing->platform.Trace().Errors().empty() &&
                                    drawing->platform.Trace().Warnings().empty();

        // The next edit on the drawing as it is now open reaches the server.
        if (!document) return droppedQuietly;
        const int32_t beforeNext = drawing->server.Server().CallCount();
        const auto sheet = std::static_pointer_cast<EngineSheet>(document->HeldObjects().Item("Sheet1"));
        const auto next = sheet->Add(ruzLine2d, "Next");
        EndEdit(*drawing);
        EXPECT_TRUE(Sent(*drawing, beforeNext, ProxyUtilities::RUZPath(next))) << "the next edit was not sent";
        return droppedQuietly;
    }

    // Each item the server sent for the drawing is drawn and mapped, or reported by name.
    static void ExpectServedItemsDrawnOrNamed(const Scenario& scenario, ServerDrawing& drawing, int32_t firstCall) {
        const auto& requests = drawing.server.Server().Requests();
        const bool served = std::any_of(requests.begin() + firstCall, requests.end(), [](const ReceivedRequest& request) {
            return request.Method == "DwgAppDiagram::Open" && !request.Refused;
        });
        if (!served) return;
        // A drawing that could not be read is reported by its own name instead of its items'.
        const auto map = drawing.app->GetDocumentAnnotationMap("D5", "1");
        const bool drawingReported = Names(drawing, "ServerId = D5");
        for (const std::string& item : scenario.Served) {
            const auto entry = map ? map->Item(item) : nullptr;
            EXPECT_TRUE((entry && ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId())) ||
                        Names(drawing, item) || drawingReported)
                << item << " was served but is neither drawn nor reported by name";
        }
    }
};

TEST_F(FaultLoopTest, EveryFailingEngineOrServerCallOfTheMainRoadsLeavesEverythingWhole) {
    for (const Scenario& scenario : kScenarios) {
        SetLayouts layouts;
        const Counts counts = Count(scenario, layouts);
        std::cout << "[ fault points ] " << scenario.Name << ": " << counts.EngineCalls << " engine calls, "
                  << counts.ServerCalls << " server calls, each failed once and from then on\n";
        EXPECT_GT(counts.EngineCalls, 0) << scenario.Name;
        std::vector<std::string> quietDrops;
        for (const FailMode mode : {FailMode::Once, FailMode::FromThenOn}) {
            const std::string modeName = mode == FailMode::Once ? "" : " and on";
            for (int64_t k = 1; k <= counts.EngineCalls; ++k) {
                const std::string point = "engine call " + std::to_string(k) + modeName + " (" +
                                          counts.EngineMembers[static_cast<size_t>(k - 1)] + ")";
                SCOPED_TRACE(std::string(scenario.Name) + ", failing " + point);
                if (RunFaulted(scenario, layouts, Fault{true, mode}, k)) quietDrops.push_back(point);
            }
            for (int32_t k = 1; k <= counts.ServerCalls; ++k) {
                const std::string point = "server call " + std::to_string(k) + modeName;
                SCOPED_TRACE(std::string(scenario.Name) + ", failing " + point);
                if (RunFaulted(scenario, layouts, Fault{false, mode}, k)) quietDrops.push_back(point);
            }
        }
        std::string points;
        for (const auto& point : quietDrops) points += " " + point;
        std::cout << "[ quiet drops ] " << scenario.Name << ":" << (points.empty() ? " none" : points) << "\n";
        EXPECT_LE(static_cast<int>(quietDrops.size()), scenario.KnownQuietDrops)
            << scenario.Name << ": the edit is dropped without a report at" << points;
    }
}

}  // namespace
