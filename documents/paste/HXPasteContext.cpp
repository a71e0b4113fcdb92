/*
 * Carries a paste into a drawing by way of a hidden temporary drawing. InitialisePaste pastes into
 * that source drawing, drops what may not travel and collects the chosen objects in pasted_.
 * Transform, Range and GetCentroid work on pasted_, and DoPaste copies it into the target, readies
 * the copies and queues them in one transaction. InitialisePaste must come first, as it sets the
 * drawings, the factory and the event manager the rest use. These entry points trap failures, and
 * canPaste_ and failureReason_ carry the outcome of the preparation.
 */
#include "documents/paste/HXPasteContext.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/library/IHXLabel.h"
#include "connectors/GappingRoutines.h"
#include "core/CHXRUZDocConstraints.h"
#include "core/DocumentUtilities.h"
#include "core/EventHandlerSuspension.h"
#include "core/HXAnnotationAssembly.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "documents/paste/PastedItemCopies.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/trace/TraceLog.h"

namespace {

constexpr int32_t kPasteFailure = 999;
constexpr char kPostProcessContext[] = "HXPasteContext::PostProcessPastedObjects";
constexpr char kOtherWorkgroup[] = "Cannot Paste objects are from another workgroup.";
constexpr char kNothingToPaste[] = "No objects to be pasted";

// Runs a step on one object; a failure passes that object over, reported under the step's context:
// the copy would otherwise reach the server unfinished, or not at all, without a word.
template <class Body>
void ForEachObject(std::string_view context, const std::vector<std::shared_ptr<IRuzObject>>& objects, Body&& body) {
    // The list holds its own references, so a step may delete its object without upsetting the
    // loop.
    for (const auto& object : objects)
        Trap(context, false, [&] {
            body(object);
            return true;
        });
}

// Widens the first rectangle in place. It must already hold real bounds, since starting from zeros
// would pull the origin into the result.
void ExpandRectToInclude(double& xMinimum, double& yMinimum, double& xMaximum, double& yMaximum, double left,
                         double bottom, double right, double top) {
    xMinimum = std::min(xMinimum, left);
    yMinimum = std::min(yMinimum, bottom);
    xMaximum = std::max(xMaximum, right);
    yMaximum = std::max(yMaximum, top);
}

}  // namespace

// The sheet reference is let go before its drawing is closed. A failure to close is swallowed,
// because an exception leaving a destructor would end the program.
HXPasteContext::~HXPasteContext() {
    CleanupPastedObjects();
    if (sourceDocument_) {
        sourceSheet_.reset();
        TryOr(false, [&] {
            sourceDocument_->Close(false);
            return true;
        });
    }
}

// Asks the factory anew at each call. Callers here take a null result as an object that has no
// proxy, not as a failure.
std::shared_ptr<IHXObject> HXPasteContext::ProxyOf(const std::shared_ptr<IRuzObject>& object) {
    return RequireObject(factory_, "HXPasteContext").NewProxyFromObject(object);
}

std::shared_ptr<IHXDocument> HXPasteContext::TargetProxy() {
    return QueryInterface<IHXDocument>(ProxyOf(targetDocument_));
}

// The engine's collection counts from 1. Copying the references out first lets the checks delete
// objects without shifting the positions still to be read.
std::vector<std::shared_ptr<IRuzObject>> HXPasteContext::SourceObjects() {
    std::vector<std::shared_ptr<IRuzObject>> objects;
    const auto held = RuzRequire(sourceSheet_).DrawingObjects();
    for (int32_t position = 1; position <= held->Count(); ++position) objects.push_back(held->Item(position));
    return objects;
}

bool HXPasteContext::InitialisePaste(const std::shared_ptr<IRuzApplication>& engine,
                                     const std::shared_ptr<IHXDwgApp>& application) {
    // Both lambdas share this text by reference, so the error report names the last step begun.
    std::string step;
    return TrapWith(
        false,
        [&] {
            if (!engine)
                throw AutomationError(kPasteFailure, "", "HXPasteContext called with missing RUZapplication object ");
            // One context serves one attempt: the flag is set before any other work, so a second
            // call fails even when the first did not finish.
            if (initialised_) throw AutomationError(kPasteFailure, "", "internal problem ");
            initialised_ = true;
            CleanupPastedObjects();
            sameWorkGroup_ = canClone_ = canLink_ = notEditable_ = canPaste_ = false;
            application_ = application;
            factory_ = RequireObject(application, "HXPasteContext").ProxyFactory();
            events_ = application->EventManager();
            engine_ = engine;
            targetDocument_ = engine->ActiveDocument();
            if (!targetDocument_) {
                // Having no target is an answer, not an error: the call gives true and canPaste_
                // says no. A read-only or unknown target below is answered the same way.
                canPaste_ = false;
                failureReason_ = "There is no target document for Paste opertation.";
                return true;
            }
            step = "creating temporary source document";
            sourceDocument_ = RuzRequire(engine->Documents()).AddHidden();
            sourceSheet_ = RuzRequire(sourceDocument_).ActiveSheet();
            step = "m_objSourceSheet.Paste";
            RuzRequire(sourceSheet_).Paste();
            step = "m_objSourceSheet.Paste - completed";
            const auto target = TargetProxy();
            targetKnown_ = target && target->Exists();
            if (targetKnown_ && !target->ReadOnly()) {
                step = "..preprocess objects";
                PreProcessPastedObjects();
            } else {
                canPaste_ = false;
                failureReason_ = targetKnown_ ? "The target document is readonly "
                                              : "The target document is not a Quobrin document";
            }
            return true;
        },
        [&](const AutomationError& error) {
            canPaste_ = false;
            failureReason_ = "Unexpected error attempting to paste objects";
            ReportTrappedError(error, "HXPasteContext::InitialisePaste(" + step + ")");
        });
}

// CheckWorkgroup must run first: it deletes objects from the source sheet, and CheckSymbolLibrary
// reads the sheet again to fill pasted_ from what is left.
void HXPasteContext::PreProcessPastedObjects() {
    CleanupPastedObjects();
    sameWorkGroup_ = canPaste_ = canClone_ = canLink_ = notEditable_ = false;
    CheckWorkgroup();
    CheckSymbolLibrary();
    // With two objects refused by the template and none chosen, the reason carries the count 2,
    // which tells that case from a paste with nothing in it.
    if (pasted_.empty())
        failureReason_ = outsideTemplate_ == 0 ? kNothingToPaste
                                               : std::string(kNothingToPaste) + ": " + std::to_string(outsideTemplate_) +
                                                     " object(s) are not in the template of this drawing's type, or hang on one";
    else
        canPaste_ = sameWorkGroup_;  // DoPaste refuses a paste of another workgroup
}

void HXPasteContext::CheckWorkgroup() {
    // Connectors are freed in a pass of their own, before the next pass deletes the sheet
    // connectors they may be joined to.
    ForEachObject("HXPasteContext::CheckWorkgroup", SourceObjects(), [&](const std::shared_ptr<IRuzObject>& object) {
        if (object->Type() != ruzConnector2d) return;
        DetachSheetConnector(object, 0);
        DetachSheetConnector(object, 1);
        GappingRoutines::RemoveAllGaps(object);
    });

    // The first object with a proxy, other than a label or an item that stays on its sheet,
    // decides for the whole paste. The flag is set before the lookups, so if they fail the answer
    // stays no and no other object is asked.
    bool tested = false;
    // Nothing that says its workspace (plain graphics, labels and notes alone) counts as another's.
    failureReason_ = kOtherWorkgroup;
    ForEachObject("HXPasteContext::CheckWorkgroup", SourceObjects(), [&](const std::shared_ptr<IRuzObject>& object) {
        if (object->Type() == ruzSmartLabel2d) return PreProcessSmartLabel(object);
        const auto proxy = ProxyOf(object);
        if (!proxy) return;
        if (KindOf(proxy->ProxyType()).StaysOnItsSheet) return object->Delete();
        if (tested) return;
        tested = true;
        // A substring test, letters case and all: the workspace text names the locations it spans.
        const std::string workspace = RequireObject(application_->WorkSpace(), "HXPasteContext").Workspace();
        const auto represented = RequireObject(QueryInterface<IHXAnnotationItem>(proxy), "HXPasteContext").Represents();
        const std::string location = RequireObject(represented, "HXPasteContext").ServerLocation();
        sameWorkGroup_ = workspace.find(location) != std::string::npos;
        if (sameWorkGroup_) failureReason_.clear();
    });
}

// Frees one end, 0 or 1, when it is joined to an item that stays on its sheet. TryOr keeps a
// failure here from stopping the work on the other end or the gap removal.
void HXPasteContext::DetachSheetConnector(const std::shared_ptr<IRuzObject>& connector, int32_t end) {
    TryOr(false, [&] {
        const auto ends = RuzAs<IRuzConnector>(connector);
        std::shared_ptr<IRuzObject> connectPoint;
        std::shared_ptr<IRuzObject> carrier;
        int32_t number = 0;
        ends->GetEnd(end, connectPoint, number, carrier);
        const auto proxy = carrier ? ProxyOf(carrier) : nullptr;
        if (!proxy || !KindOf(proxy->ProxyType()).StaysOnItsSheet) return false;
        // The end is released before anything is deleted, so that the connector no longer refers
        // to the point.
        ends->SetEnd(end, nullptr, 0, nullptr);
        // The parent is fetched while the point still exists, and its deletion has a trap of its
        // own so that the point's deletion is tried even if that fails.
        const auto parent = RuzRequire(connectPoint).Parent();
        TryOr(false, [&] {
            RuzRequire(parent).Delete();
            return true;
        });
        connectPoint->Delete();
        return true;
    });
}

// A label with no proxy of its own is kept only while every connect point in it has a connector.
void HXPasteContext::PreProcessSmartLabel(const std::shared_ptr<IRuzObject>& label) {
    if (ProxyOf(label)) return;
    const auto members = RuzAs<IRuzContainer>(label)->DrawingObjects();
    if (!members || members->Count() == 0) {
        TraceLog::Instance().Trace("No drawing objects ");
        return;
    }
    bool connected = false;
    for (int32_t position = 1; position <= members->Count(); ++position) {
        const auto member = members->Item(position);
        if (member->Type() != ruzPoint2d) continue;
        const auto proxy = ProxyOf(member);
        if (!proxy || !KindOf(proxy->ProxyType()).ConnectPoint) continue;
        for (const auto& dependent : RuzAs<IRuzGraphic>(member)->Dependents())
            if (dependent->Type() == ruzConnector2d) connected = true;
        if (!connected) {
            label->Delete();
            return;
        }
    }
}

void HXPasteContext::CheckSymbolLibrary() {
    outsideTemplate_ = 0;
    const auto library = engine_->SymbolLibrary();
    const std::string diagramType = RequireObject(TargetProxy(), "HXPasteContext").DiagramType();
    ForEachObject("HXPasteContext::CheckSymbolLibrary", SourceObjects(), [&](const std::shared_ptr<IRuzObject>& object) {
        const int32_t type = object->Type();
        // Plain graphics and points are always chosen.
        bool chosen = PastedItemCopies::KindOfPasted(type, ProxyTypes::Untagged) == PastedItemCopies::PastedKind::Primitive;
        // For these three types the template test replaces the first answer. A type that is
        // neither primitive nor one of these is not chosen and not counted.
        if (type == ruzSymbol2d || type == ruzSmartLabel2d || type == ruzConnector2d) {
            chosen = IsInTemplate(object, RuzRequire(library), diagramType);
            if (!chosen) ++outsideTemplate_;
        }
        if (!chosen) return;
        // Added before the proxy is asked for, so plain graphics are kept, and a failure in the
        // lines below does not take the object out again.
        pasted_.push_back(object);
        const auto proxy = ProxyOf(object);
        if (!proxy) return;
        if (KindOf(proxy->ProxyType()).Linkable) {
            canClone_ = canLink_ = true;
            notEditable_ = !RequireObject(QueryInterface<IHXAnnotationItem>(proxy), "HXPasteContext").IsRepresentedObjEditable();
        }
    });
}

// The symbol path and folder are the object's own: an object that represents nothing is not
// tested and stays chosen. A label has no symbol of its own to test: it goes with the item it
// reports on; a glue (a note's, an arrow's) with the item it is glued to, so that nothing hung on an
// item left out is pasted without it.
bool HXPasteContext::IsInTemplate(const std::shared_ptr<IRuzObject>& object, IRuzSymbolLibraryService& library,
                                  const std::string& diagramType) {
    const auto proxy = ProxyOf(object);
    // The method calls itself for the item a label reports on, or the one a glue is attached to,
    // until it comes to an object judged by its own symbol.
    if (const auto label = QueryInterface<IHXLabel>(proxy))
        if (const auto reported = label->ReportedObject()) return IsInTemplate(reported->RUZobject(), library, diagramType);
    if (!proxy && object->Type() == ruzSmartLabel2d)
        if (const auto owner = GluedTo(object)) return IsInTemplate(owner, library, diagramType);
    const auto item = QueryInterface<IHXAnnotationItem>(proxy);
    const auto represented = item ? item->Represents() : nullptr;
    if (!represented) return true;
    std::string path = represented->DefaultSymbol();
    // Each pair of backslashes loses one, and the search goes on after the one kept, so a run of
    // four becomes two, not one.
    for (size_t at = path.find("\\\\"); at != std::string::npos; at = path.find("\\\\", at + 1)) path.erase(at, 1);
    if (path.starts_with('\\')) path.erase(0, 1);
    const size_t last = path.rfind('\\');
    // \Piping\\Valves\Gate.sym has become Piping\Valves\Gate.sym by now, and its folder is
    // Piping\Valves. A bare file name has an empty folder.
    const std::string folder = last == std::string::npos ? "" : path.substr(0, last);
    return library.IsFolderInTemplate(folder, diagramType) || path.find("BranchPoint.sym") != std::string::npos;
}

std::shared_ptr<IRuzObject> HXPasteContext::GluedTo(const std::shared_ptr<IRuzObject>& glue) {
    const auto label = RuzAs<IRuzSmartLabel>(glue);
    // Targets count from 1 and only the first is followed. With none, IsInTemplate finds nothing
    // represented and lets the glue through.
    const auto target = label->TargetCount() >= 1 ? label->Target(1) : nullptr;
    return target ? HXAnnotationAssembly::ItemOwning(target) : nullptr;
}

// The paste type is only passed on, never changed, and the result is true for a refused or failed
// paste as well.
bool HXPasteContext::DoPaste(int32_t& pasteType) {
    // TellUser must report the notes and arrows of this paste alone, so the counts start afresh.
    lone_ = {};
    TrapStep("HXPasteContext::DoPaste", [&] {
        IHXDwgEventMgmt& events = RequireObject(events_, "HXPasteContext");
        if (!targetDocument_) {
            failureReason_ = "No Target Document for paste operation";
            return;
        }
        const auto target = TargetProxy();
        targetKnown_ = target && target->Exists();
        // The paste switches event handling and the target's calculation off; whatever happens,
        // they are back as they were when it ends, or later user edits would not be queued.
        const ScopeGuard repaint([&] { DocumentUtilities::RepaintDocument(targetDocument_); });
        if (targetKnown_) {
            // Ends with this block, before the repaint guard declared outside it, so the repaint
            // runs with event handling back as it was.
            const EventHandlerSuspension quiet(events);
            if (target->ReadOnly()) return;
            if (!sameWorkGroup_) {
                failureReason_ = "Cannot paste objects from another workgroup.";
                return;
            }
            CopyIntoTarget(target, pasteType, true);
            return;
        }
        // For a drawing that is not known, CopyIntoTarget stops after the plain copy and nothing
        // is queued.
        const EventHandlerSuspension handled(events, true);
        CopyIntoTarget(target, pasteType, false);
    });
    // A modal box lets the host go idle and apply a server message: by then the paste is sent and
    // event handling is back.
    TrapStep("HXPasteContext::DoPaste", [&] { PastedItemCopies::TellUser(lone_, HXNames::ApplicationName); });
    return true;
}

void HXPasteContext::CopyIntoTarget(const std::shared_ptr<IHXDocument>& document, int32_t pasteType, bool serverDrawing) {
    const auto copies = RuzRequire(targetDocument_).CopyObjects(sourceDocument_, pasted_);
    if (!serverDrawing) return;
    if (copies.empty()) {
        failureReason_ = "NoObjects could be pasted ...";
        return;
    }
    CHXRUZDocConstraints constraints;  // lifts its suspension however this ends
    constraints.Initialise(targetDocument_);
    constraints.Disable();
    PostProcessPastedObjects(document, copies, pasteType);
    constraints.Enable();
    // failureReason_ also holds a text after a completed paste, so a filled text alone does not
    // mean failure.
    failureReason_ = "It should have worked ...";
}

// Goes over the same copies three times: first whatever lies directly on a sheet, then connectors,
// then labels. As the work on each copy traps its own failure, CommitUpdate is reached even if
// some copies could not be processed.
void HXPasteContext::PostProcessPastedObjects(const std::shared_ptr<IHXDocument>& document,
                                              const std::vector<std::shared_ptr<IRuzObject>>& copies, int32_t pasteType) {
    IHXDwgTransaction& transaction = RequireObject(QueryInterface<IHXDwgTransaction>(document), "HXPasteContext");
    transaction.BeginUpdate();
    // The pointers serve only as keys: copies holds the objects throughout, so no address is
    // reused, and testing the set first spares a deleted glue any further call.
    std::unordered_set<const IRuzObject*> leftOut;  // glues the first pass took out of the paste
    ForEachObject(kPostProcessContext, copies, [&](const std::shared_ptr<IRuzObject>& object) {
        const int32_t type = object->Type();
        // Only objects lying directly on a sheet are handled in this pass; nested ones belong to
        // their holder.
        if (RuzRequire(object->Parent()).Type() != ruzSheet) return;
        const auto proxy = ProxyOf(object);
        switch (PastedItemCopies::KindOfPasted(type, proxy ? proxy->ProxyType() : ProxyTypes::Untagged)) {
        case PastedItemCopies::PastedKind::Primitive:
            PostProcessPastedPrimitive(transaction, object);
            break;
        case PastedItemCopies::PastedKind::Item:
            PostProcessPastedHXObject(transaction, proxy, pasteType);
            break;
        case PastedItemCopies::PastedKind::IdentityOnly:
            RequireObject(QueryInterface<IHXAnnotationItem>(proxy), "HXPasteContext").OnPaste();
            break;
        case PastedItemCopies::PastedKind::SmartLabel:
            if (!proxy && !PostProcessPastedGlue(transaction, object, pasteType)) {
                // The glue is already deleted here, so the return also keeps SetLayer from
                // touching it.
                leftOut.insert(object.get());
                return;
            }
            break;
        case PastedItemCopies::PastedKind::Other:
            TraceLog::Instance().Trace("what is this 2....");
            break;
        default:
            break;
        }
        object->SetLayer(HXNames::PendingLayer);
    });
    ForEachObject(kPostProcessContext, copies, [&](const std::shared_ptr<IRuzObject>& object) {
        if (leftOut.contains(object.get()) || object->Type() != ruzConnector2d) return;
        const auto proxy = ProxyOf(object);
        if (proxy && KindOf(proxy->ProxyType()).Drawn == DrawnAs::Connector)
            PostProcessPastedHXObject(transaction, proxy, pasteType);
        else
            object->Delete();
    });
    ForEachObject(kPostProcessContext, copies, [&](const std::shared_ptr<IRuzObject>& object) {
        if (leftOut.contains(object.get()) || object->Type() != ruzSmartLabel2d) return;
        const auto proxy = ProxyOf(object);
        if (!proxy) return;
        if (KindOf(proxy->ProxyType()).Drawn != DrawnAs::SmartLabel) return object->Delete();
        // A label that has a target is not queued here; only one standing alone is sent by itself.
        if (RuzAs<IRuzSmartLabel>(object)->TargetCount() == 0) PostProcessPastedHXObject(transaction, proxy, pasteType);
    });
    transaction.CommitUpdate();
}

// What a glue holds travels in the parts of the item it is glued to. A glue whose item was not
// pasted hangs on nothing: as in a paste the change queue sends, an arrow in it leaves the paste,
// pasted only with its pipe, and a note (or an item) in it is sent as one of its own.
bool HXPasteContext::PostProcessPastedGlue(IHXDwgTransaction& transaction, const std::shared_ptr<IRuzObject>& glue,
                                           int32_t pasteType) {
    // Decided once for all members: no target means that the item the glue hung on was left
    // behind.
    const bool onItsItem = RuzAs<IRuzSmartLabel>(glue)->TargetCount() > 0;
    const auto members = RuzAs<IRuzContainer>(glue)->DrawingObjects();
    for (int32_t position = 1; position <= members->Count(); ++position) {
        const auto member = members->Item(position);
        const auto proxy = ProxyOf(member);
        const auto item = QueryInterface<IHXAnnotationItem>(proxy);
        if (!item) continue;
        const ProxyKind& kind = KindOf(proxy->ProxyType());
        // Members of an attached glue, and connect points in any glue, only get their paste
        // handling and are not queued here.
        if (onItsItem || kind.ConnectPoint) {
            item->OnPaste();
        } else if (kind.PartOfAnother) {
            // Deletes the whole glue and stops; the false result tells the caller to leave it out
            // of the later passes.
            glue->Delete();
            ++lone_.LeftOut;
            return false;
        } else if (PastedItemCopies::KindOfPasted(member->Type(), proxy->ProxyType()) == PastedItemCopies::PastedKind::Item) {
            PostProcessPastedHXObject(transaction, proxy, pasteType);
        } else {
            item->OnPaste();
            transaction.NewObject(proxy);
            if (kind.Plain) ++lone_.NotesAlone;
        }
    }
    return true;
}

void HXPasteContext::PostProcessPastedPrimitive(IHXDwgTransaction& transaction, const std::shared_ptr<IRuzObject>& object) {
    const auto parent = object->Parent();
    const auto holder = RuzRequire(parent).Parent();
    // A graphic inside a symbol can have a sheet as its parent too, one whose own parent is the
    // symbol, so the holder must be looked at before the graphic counts as free-standing.
    const bool inSymbol = parent->Type() == ruzSheet && holder && holder->Type() == ruzSymbol2d;
    if (inSymbol || parent->Type() == ruzSmartLabel2d) return;
    const auto proxy = RequireObject(factory_, "HXPasteContext").InitialiseObjectAsType(object, ProxyTypes::AnnotationItem);
    RequireObject(QueryInterface<IHXAnnotationItem>(proxy), "HXPasteContext").OnPaste();
    transaction.NewObject(proxy);
}

void HXPasteContext::PostProcessPastedHXObject(IHXDwgTransaction& transaction, const std::shared_ptr<IHXObject>& proxy,
                                               int32_t pasteType) {
    // The represented objects are renewed before the proxy is queued, so the transaction is given
    // the item in its renewed state.
    PastedItemCopies::RenewRepresentedObjects(transaction, proxy, pasteType);
    transaction.NewObject(proxy);
}

// Moves the objects in the source drawing, so it must come before DoPaste copies them to have an
// effect on the paste.
void HXPasteContext::Transform(const std::shared_ptr<IRuzTransform>& transform) {
    TrapStep("HXPasteContext::IHXPasteContext_Transform", [&] {
        CHXRUZDocConstraints constraints;  // the source's calculation comes back however this ends
        constraints.Initialise(sourceDocument_);
        constraints.Disable();
        for (const auto& object : pasted_) {
            const int32_t type = object->Type();
            // Connectors go vertex by vertex, while labels and the graphics inside them are passed
            // over.
            if (type == ruzConnector2d)
                TransformObject(object, transform);
            else if (type != ruzSmartLabel2d && !ProxyUtilities::FindParentOfType(object, ruzSmartLabel2d))
                RuzAs<IRuzGraphic>(object)->Transform(transform);
        }
        constraints.Enable();
    });
}

// Only the vertices of status 3 follow the transform; the others stay where the connector's ends
// hold them.
void HXPasteContext::TransformObject(const std::shared_ptr<IRuzObject>& connector,
                                     const std::shared_ptr<IRuzTransform>& transform) {
    constexpr int32_t kMovableVertex = 3;
    const auto path = RuzAs<IRuzConnector>(connector);
    std::vector<double> coordinates;
    std::vector<int32_t> statuses;
    path->GetVertices(coordinates, statuses);
    // Used as a four by four matrix stored column by column, with the shift in elements 12 and 13;
    // the third dimension plays no part.
    const auto matrix = RuzRequire(transform).GetMatrix();
    for (size_t vertex = 0; vertex < statuses.size(); ++vertex) {
        if (statuses[vertex] != kMovableVertex) continue;
        // Both are saved first, because the new y needs the old x. With a shift of 10 and 5 and no
        // turn or scaling, (2, 3) becomes (12, 8).
        const double x = coordinates[2 * vertex];
        const double y = coordinates[2 * vertex + 1];
        coordinates[2 * vertex] = matrix[0] * x + matrix[4] * y + matrix[12];
        coordinates[2 * vertex + 1] = matrix[1] * x + matrix[5] * y + matrix[13];
    }
    path->SetVertices(static_cast<int32_t>(statuses.size()), coordinates, statuses);
}

// With nothing in pasted_ the four outputs keep the caller's values; a failure midway leaves the
// bounds gathered so far.
void HXPasteContext::Range(double& xMinimum, double& yMinimum, double& xMaximum, double& yMaximum) {
    TrapStep("HXPasteContext::IHXPasteContext_Range", [&] {
        for (size_t position = 0; position < pasted_.size(); ++position) {
            double left = 0, bottom = 0, right = 0, top = 0;
            RuzAs<IRuzGraphic>(pasted_[position])->Range(left, bottom, right, top);
            if (position == 0) {
                xMinimum = left, yMinimum = bottom, xMaximum = right, yMaximum = top;
                continue;
            }
            ExpandRectToInclude(xMinimum, yMinimum, xMaximum, yMaximum, left, bottom, right, top);
        }
    });
}

void HXPasteContext::GetCentroid(double& x, double& y) {
    // The zeros matter when pasted_ is empty: Range leaves them and the centroid is (0, 0). Bounds
    // of 10 to 30 and 0 to 8 give (20, 4).
    double xMinimum = 0, yMinimum = 0, xMaximum = 0, yMaximum = 0;
    Range(xMinimum, yMinimum, xMaximum, yMaximum);
    x = xMinimum + (xMaximum - xMinimum) / 2;
    y = yMinimum + (yMaximum - yMinimum) / 2;
}
