#pragma once
// The engine's kind numbers that the library passes when it places symbols and glues smart labels.
// The engine stores them with the objects they make, so a drawing saved with one value is read back
// expecting it: they are part of the stored drawing and must never change. The proxies, the XML
// readers and the test drawings take them from here.

#include <cstdint>

namespace StoredKinds {

/// How a symbol is placed on a sheet (AddSymbol's first argument): from its file, at a point.
inline constexpr int32_t kPlaceSymbol = 4;

/// How a smart label is glued (SetGlueKind).
inline constexpr int32_t kGlueToLineString = 4;  ///< to a connector's line string: arrows, labels on connectors
inline constexpr int32_t kGlueToPrimitive = 2;   ///< to a point or any primitive that is not a line string
inline constexpr int32_t kGlueFromSymbol = 3;    ///< a label made from a label symbol, read or new

/// How a glued label is attached to its target (the target kind of SetAttachPoint).
inline constexpr int32_t kAttachAtPoint = 2;  ///< at a point of the target, as first placed
inline constexpr int32_t kAttachMoved = 3;    ///< at a point that follows the target as it is moved or changed

}  // namespace StoredKinds
