#pragma once
// The kinds of drawing object the engine makes, by `Type`: which class stands behind each, the name
// new objects of the kind are numbered from ("Line1", "Line2", ...), and for the primitives the
// word a symbol definition names them by and the numbers that give their curve (the arguments of
// the sheet's add member for the kind, in its order).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineCalls.h"
#include "platform/engine/geometry/Curve2d.h"

class EngineApplication;
class EngineObject;

bool IsDrawingObjectType(int32_t type);
/// The base of fresh names for the kind; fails (5) for a kind that is not a drawing object.
const char* DrawingObjectBaseName(int32_t type);
/// A new drawing object of the kind, not yet in the tree; fails (5) for a kind that is not one.
std::shared_ptr<EngineObject> MakeDrawingObject(int32_t type, std::shared_ptr<EngineCalls> calls,
                                                std::weak_ptr<EngineApplication> application);

/// The primitive kind a symbol definition names by that word ("line", "ellipticalarc", ...); 0 for
/// a word that names none.
int32_t PrimitiveTypeOfWord(const std::string& word);
/// The curve of a primitive of the kind made from its numbers; fails (5) for a kind that is no
/// primitive and for the wrong count of numbers.
Curve2d CurveFromNumbers(int32_t type, const std::vector<double>& numbers);
