#pragma once
// The attach record on the host's road: the editor glues a note to a connect-point definition of an
// equipment symbol, in a smart label with one leader, and the record of where it hangs is carried
// through XML as the proxies carry it (captured from the engine, written, read into a fresh record
// and completed against the drawing), and must come back naming the same owner, primitive and point.
// The note is taken away again afterwards, and the change queue never sees it.

#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "app/CHXDwgApp.h"

/// Glues the symbol file `notePath` to the equipment's definition named `definition` and carries
/// the record; the line the host prints, "annotation glued to <server reference> at <definition>: ...",
/// with `kept` telling whether the record came back whole. Equipment without that definition (its
/// symbol could not be read) keeps nothing: the line says so.
std::string GlueAndCarryRecord(const std::shared_ptr<CHXDwgApp>& application, const std::shared_ptr<IRuzObject>& equipment,
                               const std::string& definition, const std::string& notePath, bool& kept);
