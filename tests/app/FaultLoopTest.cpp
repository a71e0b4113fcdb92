// The roads of FaultScenarios under failing calls. Each scenario runs once on a fresh drawing to count
// its calls to the engine and to the server; then, for every k, once more on a fresh drawing with
// call k failing, and once with every call from k on failing (a road of many engine calls fails
// every call of its first steps and a spread of the rest). After each run nothing may be left switched
// off, every attribute set must be whole, every map entry must name a drawn object and every drawn
// item with a server reference must be in its drawing's map; pipe ends, connect points, labels and
// arrows may name nothing that is gone; the user's edit must be queued, sent (a request the server
// refused does not count), reported (an error or warning line) or told to the caller or the user; a
// refused transaction must have shown the abort dialog once and the drawing must be open again,
// re-loaded from the server, unless the re-load was refused and the user told so; and the next edit
// must reach the server.
//
// Each scenario names how many fault points may still lose the edit quietly (none today) and how many
// still leave the drawing inconsistent, and the loop fails when there are more.
//
// A second loop lets the heap run out (std::bad_alloc from this program's operator new) at a sample
// of each road's allocations: what the library switched off must be back on and the next edit must
// reach the server; an edit dropped quietly or a drawing left inconsistent fails it as it fails the
// call loop, past the points the scenario names as known; a failure the road let out is listed. The
// allocations the test and the server double make themselves (building and queuing a message) are
// spared (AllocationFaults::Spared), so only the library's, and the engine's it calls, fail.

#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "core/RegistryTools.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/app/AllocationFaults.h"
#include "tests/app/FaultScenarios.h"

namespace {

constexpr char kNoLangIDValidateKey[] =
    "Software\\Veradeviru\\Applications\\VelmorQuobrin380ZUD.Application\\draft\\Settings\\NoLangIDValidate";

constexpr char kAbortDialog[] = "Server Transaction Aborted";
constexpr char kTransaction[] = "DwgAppDiagram::Modify";

// The attribute names of every set, by set name, as the untouched drawing has them: a set the
// library makes has one layout, and a symbol file may give a set of that name a layout of its own.
using SetLayouts = std::map<std::string, std::set<std::vector<std::string>>>;

// An item a fault left loose gains the reference it could not follow: that attribute is no part
// of the set's layout.
std::vector<std::string> AttributeNames(EngineObject& object, const std::string& set) {
    std::vector<std::string> names;
    const auto attributes = object.AttributeSets()->Item(set);
    for (int32_t position = 1; position <= attributes->Count(); ++position) {
        const std::string name = attributes->Item(position)->Name();
        if (name != HXCnst::kLooseOwner && name != HXCnst::kLooseStart && name != HXCnst::kLooseEnd) names.push_back(name);
    }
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
            for (const auto& set : object.AttributeSetNames()) layouts[set].insert(AttributeNames(object, set));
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
    for (const auto& entry : drawing.app->ChangeQueue().Events())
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

// The item's server reference; none when its set lacks it (the engine may leave it so).
std::string ServerReferenceOf(EngineObject& object) {
    return TryOr(std::string(), [&] {
        return object.AttributeSets()->Item(HXCnst::kAnnotationItemSet)->Item("ServerId")->Value().ToText();
    });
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
            const std::string reference = ServerReferenceOf(object);
            if (reference.empty()) return;
            const auto entry = map->Item(reference);
            if (!entry || entry->ClientId() != ProxyUtilities::RUZPath(self))
                mismatch(reference, object.name() + " has server reference " + reference +
                                        " but is not in the map under its path");
        });
    }
    return mismatches;
}

// Whether the object is still drawn: not deleted, and held, through its holders, by an open document.
bool InDrawing(const std::shared_ptr<IRuzObject>& object) {
    const auto drawn = std::dynamic_pointer_cast<EngineObject>(object);
    if (!drawn || drawn->IsDetached()) return false;
    const auto document = drawn->OwningDocument();
    return document && !document->IsDetached();
}

bool IsOfProxyType(EngineObject& object, int32_t type) {
    if (!object.IsAttributeSetPresent(HXCnst::kAnnotationItemSet)) return false;
    return TryOr(false, [&] {
        const auto set = object.AttributeSets()->Item(HXCnst::kAnnotationItemSet);
        return set->Item("ProxyType")->Value().ToInt32() == type;
    });
}

// Each end of a connector is free or on a drawn connect point carried by a drawn object.
void CheckConnectorEnds(EngineObject& object, std::vector<std::string>& problems) {
    const auto connector = std::dynamic_pointer_cast<EngineConnector>(object.shared_from_this());
    if (!connector) return;
    for (int32_t end = 0; end < 2; ++end) {
        std::shared_ptr<IRuzObject> point, carrier;
        int32_t angle = 0;
        connector->GetEnd(end, point, angle, carrier);
        if (point && (!InDrawing(point) || !InDrawing(carrier)))
            problems.push_back(object.name() + ": end " + std::to_string(end) + " is on a connect point that is gone");
    }
}

// The connectors that end on a connect point are drawn.
void CheckConnectPoint(EngineObject& object, std::vector<std::string>& problems) {
    if (!IsOfProxyType(object, ProxyTypes::ConnectorFeature)) return;
    for (const auto& dependent : RuzAs<IRuzGraphic>(object.shared_from_this())->Dependents())
        if (dependent->Type() == ruzConnector2d && !InDrawing(dependent))
            problems.push_back(object.name() + ": a connector that is gone still ends on it");
}

// A smart label watches only drawn objects, and one that was glued still watches something.
void CheckLabel(EngineObject& object, std::vector<std::string>& problems) {
    auto* label = dynamic_cast<EngineSmartLabel*>(&object);
    if (!label) return;
    bool watching = false;
    for (int32_t position = 1; position <= label->TargetCount(); ++position) {
        const auto target = label->Target(position);
        watching = watching || target;
        if (target && !InDrawing(target)) problems.push_back(object.name() + " is glued to an object that is gone");
    }
    if (label->Glue().Glued && !watching) problems.push_back(object.name() + " is glued to nothing");
}

// An arrow lies in a label glued to the line string of a drawn connector, or the trace names it.
void CheckArrow(ServerDrawing& drawing, EngineObject& object, std::vector<std::string>& problems) {
    if (!IsOfProxyType(object, ProxyTypes::Arrow)) return;
    const auto glue = TryOr(std::shared_ptr<IRuzSmartLabel>(),
                            [&] { return SymbolUtilities::ParentSmartLabel(object.shared_from_this()); });
    const auto line = glue && glue->TargetCount() > 0 ? glue->Target(1) : nullptr;
    const auto pipe = line && line->Type() == ruzLineString2d ? line->Parent() : nullptr;
    const std::string reference = ServerReferenceOf(object);
    const bool named = !reference.empty() && Names(drawing, reference);
    if ((!pipe || pipe->Type() != ruzConnector2d || !InDrawing(pipe)) && !named)
        problems.push_back(object.name() + ": an arrow without its pipe");
}

// What the pipes, connect points, labels and arrows of the open drawings name that is gone.
std::vector<std::string> DanglingReferences(ServerDrawing& drawing) {
    std::vector<std::string> problems;
    for (const auto& document : OpenDocuments(*drawing.engine))
        VisitObjects(*document, [&](EngineObject& object) {
            CheckConnectorEnds(object, problems);
            CheckConnectPoint(object, problems);
            CheckLabel(object, problems);
            CheckArrow(drawing, object, problems);
        });
    return problems;
}

// How a fault is injected: the k-th call from the start of the run fails, once or from then on; or
// the k-th allocation of the run throws std::bad_alloc, once.
struct Fault {
    bool Engine = true;
    FailMode Mode = FailMode::Once;
    bool Allocation = false;
};

class FaultLoopTest : public ::testing::TestWithParam<size_t> {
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
        const Counts counts{drawing->engine->Calls().Count() - engineStart,
                            drawing->server.Server().CallCount() - serverStart, drawing->engine->Calls().MemberLog()};
        // What the road makes whole is whole too: a set it writes may carry more than the drawing had.
        for (const auto& [set, shapes] : LayoutsOf(*drawing->engine)) layouts[set].insert(shapes.begin(), shapes.end());
        for (const auto& error : drawing->platform.Trace().Errors())
            ADD_FAILURE() << scenario.Name << " reports " << error.Context << ": " << error.Message;
        // Untroubled, the road leaves nothing behind that the faulted runs may not.
        for (const auto& problem : DanglingReferences(*drawing))
            ADD_FAILURE() << scenario.Name << " leaves " << problem;
        for (const auto& problem : MapMismatches(*drawing)) ADD_FAILURE() << scenario.Name << " leaves " << problem;
        return counts;
    }

    static void Arm(ServerDrawing& drawing, const Fault& fault, int64_t k) {
        if (fault.Allocation) {
            AllocationFaults::FailAllocation(k);
            return;
        }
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

    // The scenario's run with the fault armed; an allocation fault is disarmed as the run ends,
    // before anything else allocates.
    static std::string RunArmed(const Scenario& scenario, ServerDrawing& drawing, const Fault& fault, int64_t k) {
        ScopeGuard stop([] { AllocationFaults::Stop(); });
        Arm(drawing, fault, k);
        return scenario.Run(drawing);
    }

    // The allocations the scenario's run makes, counted on a fresh drawing.
    static int64_t Allocations(const Scenario& scenario) {
        const auto drawing = Fresh(scenario);
        AllocationFaults::StartCounting();
        ScopeGuard stop([] { AllocationFaults::Stop(); });
        scenario.Run(*drawing);
        return AllocationFaults::Stop();
    }

    // What a faulted run left that it should not have.
    struct Outcome {
        bool DroppedQuietly = false;  // the user's edit went without a trace
        std::string Inconsistency;    // the first thing left inconsistent
    };

    // Runs the scenario with call k failing as `fault` says, then checks what every run must leave.
    static Outcome RunFaulted(const Scenario& scenario, const SetLayouts& layouts, const Fault& fault, int64_t k) {
        Outcome outcome;
        const auto drawing = Fresh(scenario);
        const int32_t firstCall = drawing->server.Server().CallCount();
        std::string toldCaller;
        try {
            toldCaller = RunArmed(scenario, *drawing, fault, k);
        } catch (const AutomationError& error) {
            EXPECT_TRUE(scenario.MayRaise) << "a failure escaped: " << error.Description();
        } catch (const std::bad_alloc&) {
            // A failure the road let out to the editor, which tells the user: listed, and no quiet drop.
            std::cout << "[ escaped ] " << scenario.Name << ", allocation " << k << "\n";
            toldCaller = "out of memory";
        }
        drawing->engine->Calls().Disarm();
        drawing->server.Server().FailCall(0, ServerAnswer{});

        // What the library keeps itself is always put back.
        EXPECT_TRUE(drawing->app->EventsEnabled());
        EXPECT_FALSE(drawing->app->Pump().InServerMessage());
        std::string languageCheck;
        RegistryTools::GetStringValue(RegistryRoot::CurrentUser, kNoLangIDValidateKey, languageCheck, "");
        EXPECT_NE(languageCheck, "1") << "the language check was left off";
        // What lives in the engine is put back too, unless the engine refuses every call from the
        // fault on: then the library cannot undo and must have reported the failure.
        std::vector<std::string> problems = MapMismatches(*drawing);
        for (auto& problem : DanglingReferences(*drawing)) problems.push_back(std::move(problem));
        if (!drawing->engine->ScreenUpdating()) problems.push_back("screen updating was left off");
        for (const auto& document : OpenDocuments(*drawing->engine)) {
            if (!document->ConstraintCalculation()) problems.push_back(document->name() + ": constraint calculation left off");
            VisitObjects(*document, [&](EngineObject& object) {
                for (const auto& set : object.AttributeSetNames()) {
                    const auto layout = layouts.find(set);
                    if (layout != layouts.end() && !layout->second.contains(AttributeNames(object, set)))
                        problems.push_back(object.name() + ": attribute set " + set + " is not whole");
                }
            });
        }
        const bool reported = !drawing->platform.Trace().Errors().empty();
        for (const auto& problem : problems) {
            if (fault.Mode != FailMode::Once && reported) continue;
            // An allocation point is failed once, with all it left, by the allocation loop's summary.
            if (!fault.Allocation) ADD_FAILURE() << problem;
            if (outcome.Inconsistency.empty()) outcome.Inconsistency = problem;
        }
        ExpectServedItemsDrawnOrNamed(scenario, *drawing, firstCall, fault.Allocation);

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

        outcome.DroppedQuietly = scenario.Edit && toldCaller.empty() && refused == 0 &&
                                    !Sent(*drawing, firstCall, scenario.Edit) && !Queued(*drawing, scenario.Edit) &&
                                    drawing->platform.Trace().Errors().empty() &&
                                    drawing->platform.Trace().Warnings().empty();

        // The next edit on the drawing as it is now open reaches the server.
        if (!document) return outcome;
        const int32_t beforeNext = drawing->server.Server().CallCount();
        const auto sheet = std::static_pointer_cast<EngineSheet>(document->HeldObjects().Item("Sheet1"));
        const auto next = sheet->Add(ruzLine2d, "Next");
        EndEdit(*drawing);
        EXPECT_TRUE(Sent(*drawing, beforeNext, ProxyUtilities::RUZPath(next))) << "the next edit was not sent";
        return outcome;
    }

    // Each item the server sent for the drawing is drawn and mapped, or reported by name; only listed
    // when asked.
    static void ExpectServedItemsDrawnOrNamed(const Scenario& scenario, ServerDrawing& drawing, int32_t firstCall,
                                              bool listOnly) {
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
            const bool seen = (entry && ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId())) ||
                              Names(drawing, item) || drawingReported;
            if (listOnly && !seen) std::cout << "[ not drawn ] " << scenario.Name << ": " << item << "\n";
            if (!listOnly) {
                EXPECT_TRUE(seen) << item << " was served but is neither drawn nor reported by name";
            }
        }
    }
};

std::vector<int64_t> EveryCall(int64_t calls) {
    std::vector<int64_t> points;
    for (int64_t k = 1; k <= calls; ++k) points.push_back(k);
    return points;
}

// The fault points of a sampled road that makes `calls` calls: every call up to kEveryCallUpTo, past
// it kSampledBeyond more at a fixed stride counted back from the last call, so that the road still
// fails its first steps, its last and a spread of the rest in the time a test may take.
constexpr int64_t kEveryCallUpTo = 60;
constexpr int64_t kSampledBeyond = 140;

std::vector<int64_t> SampledFaultPoints(int64_t calls) {
    std::vector<int64_t> points = EveryCall(std::min(calls, kEveryCallUpTo));
    const int64_t beyond = calls - kEveryCallUpTo;
    if (beyond <= 0) return points;
    const int64_t stride = (beyond + kSampledBeyond - 1) / kSampledBeyond;
    std::vector<int64_t> sampled;
    for (int64_t k = calls; k > kEveryCallUpTo; k -= stride) sampled.push_back(k);
    points.insert(points.end(), sampled.rbegin(), sampled.rend());
    return points;
}

// The scenario's name as a test name: its words run together, each capitalised.
std::string TestName(const std::string& name) {
    std::string test;
    bool capital = true;
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            capital = true;
            continue;
        }
        test += capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        capital = false;
    }
    return test;
}

TEST_P(FaultLoopTest, EveryFailingEngineOrServerCallOfTheMainRoadsLeavesEverythingWhole) {
    const Scenario& scenario = FaultScenarios()[GetParam()];
    SetLayouts layouts;
    const Counts counts = Count(scenario, layouts);
    EXPECT_GT(counts.EngineCalls, 0) << scenario.Name;
    const std::vector<int64_t> points =
        scenario.Sampled ? SampledFaultPoints(counts.EngineCalls) : EveryCall(counts.EngineCalls);
    std::vector<std::string> quietDrops;
    std::vector<std::string> inconsistencies;
    const auto tally = [&](const Outcome& outcome, const std::string& point) {
        if (outcome.DroppedQuietly) quietDrops.push_back(point);
        if (!outcome.Inconsistency.empty()) inconsistencies.push_back(point + ": " + outcome.Inconsistency);
    };
    for (const FailMode mode : {FailMode::Once, FailMode::FromThenOn}) {
        const std::string modeName = mode == FailMode::Once ? "" : " and on";
        std::cout << "[ fault points ] " << scenario.Name << ", failed "
                  << (mode == FailMode::Once ? "once" : "from then on") << ": " << counts.EngineCalls
                  << " engine calls (" << points.size() << " run), " << counts.ServerCalls << " server calls ("
                  << counts.ServerCalls << " run)\n";
        for (const int64_t k : points) {
            const std::string point = "engine call " + std::to_string(k) + modeName + " (" +
                                      counts.EngineMembers[static_cast<size_t>(k - 1)] + ")";
            SCOPED_TRACE(std::string(scenario.Name) + ", failing " + point);
            tally(RunFaulted(scenario, layouts, Fault{true, mode}, k), point);
        }
        for (int32_t k = 1; k <= counts.ServerCalls; ++k) {
            const std::string point = "server call " + std::to_string(k) + modeName;
            SCOPED_TRACE(std::string(scenario.Name) + ", failing " + point);
            tally(RunFaulted(scenario, layouts, Fault{false, mode}, k), point);
        }
    }
    std::string dropped;
    for (const auto& point : quietDrops) dropped += " " + point;
    std::cout << "[ quiet drops ] " << scenario.Name << ":" << (dropped.empty() ? " none" : dropped) << "\n";
    EXPECT_LE(static_cast<int>(quietDrops.size()), scenario.KnownQuietDrops)
        << scenario.Name << ": the edit is dropped without a report at" << dropped;
    for (const auto& point : inconsistencies)
        std::cout << "[ inconsistent ] " << scenario.Name << ", " << point << "\n";
    EXPECT_TRUE(inconsistencies.empty()) << scenario.Name << ": fault points leave the drawing inconsistent";
}

// Allocation points tried per road: spread evenly over all its allocations, first and last among them.
constexpr int64_t kAllocationPoints = 24;

std::vector<int64_t> AllocationPoints(int64_t allocations) {
    std::vector<int64_t> points;
    const int64_t count = std::min(allocations, kAllocationPoints);
    for (int64_t i = 0; i < count; ++i) points.push_back(1 + (count == 1 ? 0 : i * (allocations - 1) / (count - 1)));
    return points;
}

// The heap runs out at a sample of the road's allocations in turn: what the library switched off is
// back on and the next edit still reaches the server; what is left inconsistent, an edit dropped
// quietly and a failure the road let out are listed.
TEST_P(FaultLoopTest, AFailingAllocationOfTheRoadsLeavesEverythingWhole) {
    const Scenario& scenario = FaultScenarios()[GetParam()];
    SetLayouts layouts;
    Count(scenario, layouts);
    const int64_t allocations = Allocations(scenario);
    const std::vector<int64_t> points = AllocationPoints(allocations);
    std::string tried;
    for (const int64_t k : points) tried += " " + std::to_string(k);
    std::cout << "[ allocation points ] " << scenario.Name << ": " << allocations << " allocations, " << points.size()
              << " run:" << tried << "\n";
    std::vector<std::string> quietDrops;
    std::vector<std::string> faulty;  // the points that dropped the edit or left the drawing inconsistent
    for (const int64_t k : points) {
        SCOPED_TRACE(std::string(scenario.Name) + ", failing allocation " + std::to_string(k));
        const Outcome outcome = RunFaulted(scenario, layouts, Fault{.Allocation = true}, k);
        if (outcome.DroppedQuietly) quietDrops.push_back(std::to_string(k));
        if (!outcome.Inconsistency.empty())
            std::cout << "[ inconsistent ] " << scenario.Name << ", allocation " << k << ": " << outcome.Inconsistency
                      << "\n";
        if (outcome.DroppedQuietly || !outcome.Inconsistency.empty())
            faulty.push_back(std::to_string(k) + (outcome.DroppedQuietly ? " (edit dropped quietly)" : "") +
                             (outcome.Inconsistency.empty() ? "" : " (" + outcome.Inconsistency + ")"));
    }
    std::string dropped;
    for (const auto& point : quietDrops) dropped += " " + point;
    std::cout << "[ quiet drops ] " << scenario.Name << ", allocations:" << (dropped.empty() ? " none" : dropped)
              << "\n";
    std::string listed;
    for (const auto& point : faulty) listed += "\n  allocation " + point;
    EXPECT_TRUE(faulty.empty()) << scenario.Name
                                << ": allocation points drop the edit quietly or leave the drawing inconsistent:" << listed;
}

// Each road is a test of its own, so that a parallel run spreads them over the cores.
INSTANTIATE_TEST_SUITE_P(Roads, FaultLoopTest, ::testing::Range<size_t>(0, FaultScenarios().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return TestName(FaultScenarios()[info.param].Name);
                         });

}  // namespace
