#pragma once
// One descriptor per proxy type: which class serves it, which engine objects may become items of it,
// the sets a new item of it gets besides "HXAnnotationItem" and "HXPresentedObject", and every rule
// elsewhere that depends on the type (how the server's construct draws it, what a paste does with
// it, what it publishes). Code that depends on a type asks its row here rather than compare types;
// the type an engine object is tagged with is read here too. The table names the serving class;
// the factory (`documents/ProxyClasses`) makes it, since the classes stand on the floors above.
//
//   const ProxyKind& kind = KindOf(type);           // an untagged or unknown type has a row too
//   if (kind.Class != ServedBy::Nothing && kind.TakesEngineKind(object->Type())) kind.CreateKindSets(object);

#include <cstdint>
#include <memory>
#include <vector>

#include "UserServiceInclude/engine/IRuzObject.h"

/// The proxy class that serves a type.
enum class ServedBy {
    Nothing,  ///< an untagged object, or a type no class serves
    Document,
    AnnotationItem,  ///< plain symbols and arrows
    EquipmentItem,   ///< equipment, hold clouds, sheet connectors and equipment annotations
    Connector,
    ConnectPoint,
    ConnectPointDefinition,
    Label,
    PresentedObject,
};

/// The engine object the server's construct makes for a new item of the type.
enum class DrawnAs {
    Primitive,   ///< whatever its `Primitive` element draws
    Drawing,     ///< a new engine document
    Connector,   ///< an engine connector
    SmartLabel,  ///< an engine smart label, filled by the label proxy
};

struct ProxyKind {
    int32_t Type;
    ServedBy Class;
    /// Whether an engine object of that `Type` may become an item of this type.
    bool (*TakesEngineKind)(int32_t engineType);
    /// Gives a new item of this type the sets of its own (after the two every item has).
    void (*CreateKindSets)(const std::shared_ptr<IRuzObject>& object);
    DrawnAs Drawn = DrawnAs::Primitive;
    /// A symbol with no kind of its own (an untagged object too): it may be given another type, and
    /// a paste sends it as a primitive.
    bool Plain = false;
    /// Whether a pasted symbol of this type is sent as an item (equipment, hold clouds) rather than
    /// by its identity alone.
    bool PastesAsItem = false;
    /// Leads to another sheet: a paste deletes its copy and takes the connectors off it, and its
    /// connect points take one connector between them.
    bool StaysOnItsSheet = false;
    /// A pipe may end on it: a paste keeps its copy only while one does, and its read of the
    /// server's state answers False however it went (its own record names the element).
    bool ConnectPoint = false;
    /// Carries connect points: a paste deletes those of its copy that no pipe ends on, those the
    /// server has not drawn go among its parts, and moving it in a multi-selection moves its pipes'
    /// ends.
    bool CarriesConnectPoints = false;
    /// A part of another item (label, arrow, connect point): it represents its owner's object, so a
    /// copy or clone of it sends no copy of an object of its own.
    bool PartOfAnother = false;
    /// Cannot stand without what it hangs on or is carried by (a connect point, a flow arrow): the
    /// user's delete of that item deletes it too, where other hung items are sent loose.
    bool GoesWithOwner = false;
    /// Hangs only on a pipe, laid on its line (a flow arrow): one that cannot be laid on its drawn
    /// pipe is withdrawn, and it is written at the point of the line where it lies.
    bool LiesOnAPipe = false;
    /// A definition inside its symbol: it goes with the symbol, and no drawing's map holds it.
    bool InItsSymbol = false;
    /// The user may clone or link a pasted item of this type.
    bool Linkable = false;
    /// Its element carries the type and aux texts (`Type`, "Pipe", "SheetConnector", a bubble's code).
    bool HasKindTexts = false;
    /// The drawing publishes it with the server reference of the object it represents.
    bool Published = false;
};

/// The descriptor of a proxy type: its row, or for an untagged object (no proxy) or a type no
/// class serves a row without a class.
const ProxyKind& KindOf(int32_t type);

/// The proxy type an engine object is tagged with; Untagged (-1) without the item set.
int32_t ProxyTypeOfObject(const std::shared_ptr<IRuzObject>& object);

/// The connect points a symbol holds among its own members (a new or pasted copy's, which no
/// annotation walk reaches), in member order. Engine failures pass to the caller.
std::vector<std::shared_ptr<IRuzObject>> MemberConnectPoints(const std::shared_ptr<IRuzObject>& symbol);
