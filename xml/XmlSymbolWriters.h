#pragma once
// Symbols, transforms and assembly references in the XML state format. A placed symbol travels as
// a `SymbolInstance`: its definition file (relative to the user's symbol library), its parameter
// values and its transform broken down into reflection, rotation, scale and shift. An item that
// hangs on another item names its owner in an `AssemblyReference`, with an `Attach` child saying
// which of the owner's primitives it sits on and where. The primitive writer and the item proxies
// write through these; building a symbol from XML and the equipment proxy read parameters back
// with ReadSymbolParameters.
//
// WriteSymbol, WriteSymbolInstance and WriteTransform let failures pass to the caller; the rest
// report them (context "XML_IO::<procedure>()") and end with their default.

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzApplication.h"

namespace XML_IO {

/// Writes the symbol as a `SymbolInstance` child of `parent`, with the symbol's transform taken
/// relative to the assembly transform when one is given (the symbol's transform times its inverse).
void WriteSymbol(pugi::xml_node parent, const std::shared_ptr<IRuzSymbol>& symbol,
                 const std::shared_ptr<IRuzTransform>& assemblyTransform);

/// The path relative to the symbol library folder (with or without its closing "\"), letter case
/// aside; the path itself when there is no folder or the file lies outside it.
std::string SymbolReference(const std::string& libraryFolder, const std::string& path);

/// Appends `SymbolInstance` to `parent` and leaves `parent` on it; then writes `SymbolReference`
/// (the definition file below the application's symbol library folder, letter case aside, else the
/// full path), the parameters and, last, the transform. A symbol without a definition file raises
/// XML error 5 and leaves the element without attributes; with no application or symbol library
/// the call fails (91). A transform that cannot be broken down is reported and written as zeros.
void WriteSymbolInstance(pugi::xml_node& parent, const std::shared_ptr<IRuzSymbol>& symbol,
                         const std::shared_ptr<IRuzTransform>& transform);

/// Appends `Transform` with `IsReflected`, `RotationAngle`, `ScaleFactor`, `ShiftX`, `ShiftY`.
void WriteTransform(pugi::xml_node parent, bool isReflected, double rotationAngle, double scaleFactor, double shiftX,
                    double shiftY);

/// Appends one `SymbolParameter` (`Name`, `Value`) per parameter of the symbol, in its order.
void WriteSymbolParameters(pugi::xml_node parent, const std::shared_ptr<IRuzSymbol>& symbol);

/// Applies the element's `SymbolParameter` children to the symbol and brings it up to date once,
/// after the last child, when any value changed. A parameter the symbol lacks is reported and
/// passed over; any other failure (a child that is no element, a missing or unreadable attribute)
/// is reported and ends the reading without the update. True when a value was changed.
bool ReadSymbolParameters(pugi::xml_node element, const std::shared_ptr<IRuzSymbol>& symbol);

/// Sets the named parameter when the value differs from its current one by more than the
/// tolerance; True when set. A failure (no such parameter) is reported and gives False.
bool SetParameter(const std::shared_ptr<IRuzSymbol>& symbol, const std::string& name, double value);

/// Writes `AssemblyReference` naming the item's owner (server reference, else client id) and,
/// when the item sits on one of the owner's primitives, its `Attach` child (`PrimitiveIndex`, the
/// item's `x`, `y` and, unless the primitive is a point, its `Parameter` along it). Hands back the
/// owner's transform. An item without an owner writes nothing; True then too. False after a
/// reported failure, with what was appended before it left in place.
bool WriteAssemblyReference(pugi::xml_node parent, const std::shared_ptr<IRuzObject>& item,
                            std::shared_ptr<IRuzTransform>& ownerTransform);

}  // namespace XML_IO
