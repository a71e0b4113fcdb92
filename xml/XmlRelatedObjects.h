#pragma once
// Finding engine objects related to the one being read: the parent named by a server reference,
// the symbol or connector that owns an object, whether one object holds another, and the object
// inside a container at a point. Called by the readers of engine objects, the attach-target
// lookups and the operation handlers. Nothing here keeps what it finds.

#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzApplication.h"

class HXContext;

namespace XML_IO {

/// The engine object with that server reference: the context's current proxy's object when the
/// proxy has that reference, else the one the document map records. Nothing for "" and when none
/// is known; failures (no context included) are reported and give nothing.
std::shared_ptr<IRuzObject> FindParentByServerId(const std::shared_ptr<HXContext>& context,
                                                 const std::string& serverReference);
/// The symbol that owns the object (the object itself when it is a symbol), else the connector that
/// does; nothing for nothing and when there is neither. Failures are reported and give nothing.
std::shared_ptr<IRuzObject> ParentObject(const std::shared_ptr<IRuzObject>& object);
/// True when the container is the object's parent at any depth (the same engine object, not an
/// equal one). False, without a report, on any failure.
bool IsContainerOf(const std::shared_ptr<IRuzObject>& container, const std::shared_ptr<IRuzObject>& object);
/// The first graphic that the active sheet of the container's document locates within 0.01 of
/// (x, y) and that lies inside the container; nothing when none does. A failure before the located
/// objects are walked is reported and gives nothing; one object that cannot be read is reported
/// and skipped.
std::shared_ptr<IRuzObject> HitSearch(const std::shared_ptr<IRuzApplication>& application,
                                      const std::shared_ptr<IRuzObject>& container, double x, double y);

}  // namespace XML_IO
