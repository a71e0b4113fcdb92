/*
 * Sorts pasted drawing objects by how they are to be sent, and gives a pasted item and what hangs
 * on it new identities. The renewal recurses from the item through its annotations, handing the
 * same transaction and paste type down, so an owner's copy request is recorded before those of its
 * parts. No state is kept between calls: the caller counts what was separated from its item, and
 * the counts are only turned into a message here.
 */
#include "documents/paste/PastedItemCopies.h"

#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/library/IHXPasteContext.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/HXAnnotationAssembly.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"

namespace PastedItemCopies {

PastedKind KindOfPasted(int32_t type, int32_t proxyType) {
    const ProxyKind& kind = KindOf(proxyType);
    // Engine type alone settles these, so a line or text box is a primitive whatever proxy it has.
    // The proxy type matters only for points, symbols and connectors below.
    if (type == ruzLine2d || type == ruzArc2d || type == ruzCircle2d || type == ruzEllipse2d ||
        type == ruzEllipticalArc2d || type == ruzRectangle2d || type == ruzTextBox)
        return PastedKind::Primitive;
    if (type == ruzPoint2d) return kind.Plain ? PastedKind::Primitive : PastedKind::Ignored;
    if (type == ruzSymbol2d) {
        if (kind.Plain) return PastedKind::Primitive;
        return kind.PastesAsItem ? PastedKind::Item : PastedKind::IdentityOnly;
    }
    if (type == ruzConnector2d)
        return kind.Drawn == DrawnAs::Connector ? PastedKind::Connector : PastedKind::UntaggedConnector;
    if (type == ruzSmartLabel2d) return PastedKind::SmartLabel;
    return PastedKind::Other;
}

namespace {

constexpr char kLeftOut[] = " pasted label(s) or arrow(s) left out: each is pasted only with the item it hangs on. ";
constexpr char kNotesAlone[] = "A note pasted without its item is sent as a note of its own.";

// The connect points a symbol carries are no annotations, so the walk below never reaches them: a
// copy's points would otherwise keep the original's identity, and a pipe pasted with the copy would
// be sent ending on the original.
void RenewConnectPoints(const std::shared_ptr<IRuzObject>& symbol) {
    IHXDwgProxyFactory& factory =
        RequireObject(RequireObject(ProxyUtilities::DwgAppOf(symbol), "PastedItemCopies").ProxyFactory(), "PastedItemCopies");
    for (const auto& member : MemberConnectPoints(symbol))
        RequireObject(QueryInterface<IHXAnnotationItem>(factory.NewProxyFromObject(member)), "PastedItemCopies").OnPaste();
}

}  // namespace

void RenewRepresentedObjects(IHXDwgTransaction& transaction, const std::shared_ptr<IHXObject>& proxy, int32_t pasteType) {
    // This also ends the recursion's work at the top: with another paste type no part is visited
    // either.
    if (pasteType != PasteTypes::Copy && pasteType != PasteTypes::Clone && pasteType != PasteTypes::Link) return;
    IHXAnnotationItem& item = RequireObject(QueryInterface<IHXAnnotationItem>(proxy), "PastedItemCopies");
    const auto represented = item.Represents();
    RequireObject(represented, "PastedItemCopies");
    const std::string clientId = HXPresentedObjectProxy::NewClientIdFor(item.RUZobject());
    // For a link only the drawing item drops its identity. The represented object gets no OnPaste,
    // just the new client id, so it still stands for the same server object.
    if (pasteType == PasteTypes::Link) {
        item.OnPaste();
        represented->SetClientId(clientId);
    } else {
        // The snapshot keeps the server identity of the object that was copied.
        const auto snapshot = std::make_shared<HXPresentedObjectProxy>();
        // Must come before represented->OnPaste(), which drops the identity that tells the
        // transaction which object to copy.
        snapshot->AssignmentOperator(represented);
        represented->OnPaste();
        represented->SetClientId(clientId);
        item.OnPaste();
        // A part of another object is renewed like the rest but asks for no copy of its own.
        if (!KindOf(proxy->ProxyType()).PartOfAnother) {
            const auto renewed = QueryInterface<IHXObject>(represented);
            if (pasteType == PasteTypes::Copy)
                transaction.NewObjectCopy(snapshot, renewed);
            else
                transaction.NewObjectClone(snapshot, renewed);
        }
    }

    if (KindOf(proxy->ProxyType()).CarriesConnectPoints) RenewConnectPoints(item.RUZobject());

    // The walk starts only after the owner is finished. Each part runs through this whole
    // function, so annotations on annotations are reached too.
    HXAnnotationAssembly assembly;
    assembly.Initialise(item.RUZobject());
    while (const auto part = assembly.NextItem())
        RenewRepresentedObjects(transaction, QueryInterface<IHXObject>(part), pasteType);
}

void TellUser(const LonePasted& lone, const std::string& title) {
    if (lone.LeftOut == 0 && lone.NotesAlone == 0) return;
    const std::string leftOut = lone.LeftOut == 0 ? "" : std::to_string(lone.LeftOut) + kLeftOut;
    UserInterfacePort().MsgBox(leftOut + kNotesAlone, MessageBox::Exclamation, title);
}

}  // namespace PastedItemCopies
