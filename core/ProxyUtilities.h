#pragma once
// Client ids: the path of an engine object from the engine application down, "!" before each step,
// the document step being the document's `ClientId` and every other step the object's `name`
// ("!" + document client id + "!Sheet1!Pump1"). Server replies, the document maps and the queue of
// engine changes all name items by it. This module builds the path of an object, resolves a path
// back to the object one step at a time by the `Type` of each step's parent, and offers small
// lookups on the engine's object tree.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "UserServiceInclude/library/IHXDwgApp.h"

namespace ProxyUtilities {

/// The client id of the object; "" for nothing and for the engine application. An object whose
/// parent chain ends without reaching the application gets a path without the leading "!". A failing
/// read of a step is passed to the caller, whose trap reports it. Any depth of tree is walked.
std::string RUZPath(const std::shared_ptr<IRuzObject>& object);

/// The object a path names, from the root (the engine application). "!" and "\" both separate
/// steps; blanks inside a step separate words, joined again with one blank. "" and "!" give the
/// root. A path that does not resolve, or has more levels than the nesting limit, gives nothing and
/// writes the warning "FindRUZObject Failed: resolving " + the rest of the path once per level entered,
/// the innermost first. Never fails.
std::shared_ptr<IRuzObject> FindRUZObject(const std::shared_ptr<IRuzObject>& root, const std::string& path);

/// The child of `parent` named by one step, looked up by the parent's `Type`: the open document of
/// that client id under the application, a sheet of a document, a drawing object of a sheet, a
/// member of a symbol or smart label (a symbol step containing "Sheet" gives the symbol itself).
/// Nothing when there is none, with two reports under the context "ResolveObject". Never fails.
std::shared_ptr<IRuzObject> ResolveObject(const std::shared_ptr<IRuzObject>& parent, const std::string& step);

/// `ClientId` of the document's "HXDocument" set as text; "" when the set is absent. Engine
/// failures pass to the caller.
std::string DocumentClientId(const std::shared_ptr<IRuzObject>& document);

/// The first open document, in the engine's order, whose client id equals `clientId` exactly;
/// nothing when none does. Engine failures pass to the caller.
std::shared_ptr<IRuzObject> FindDocumentByClientId(const std::shared_ptr<IRuzObject>& application,
                                                   const std::string& clientId);

/// The object's `Type`, asked of the engine once per operation. Engine failures pass to the caller.
int32_t TypeOf(const std::shared_ptr<IRuzObject>& object);

/// The nearest ancestor (the object itself excluded) of that `Type`; nothing when there is none or
/// on any failure, without a report.
std::shared_ptr<IRuzObject> FindParentOfType(const std::shared_ptr<IRuzObject>& object, int32_t type);

/// The library's application object, as the object's engine application publishes it
/// ("dbserver"); nothing when it publishes none. A missing object or application fails as a call
/// on nothing does.
std::shared_ptr<IHXDwgApp> DwgAppOf(const std::shared_ptr<IRuzObject>& object);

/// The object's `Layer`; "" for nothing or on any failure, without a report.
std::string LayerOf(const std::shared_ptr<IRuzObject>& object);

}  // namespace ProxyUtilities
