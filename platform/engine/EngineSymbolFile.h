#pragma once
// The engine's symbol definition file, a text format of its own: one record per line, fields as in
// EngineText.h. The first line is the header; then the symbol's name, optionally its origin and
// range (in the definition's coordinates), its parameters in order with their values, and its
// members, each a primitive with its name and the numbers that the sheet's add member for that
// kind takes, in the same order:
//
//   RUZ symbol 1
//   name "Pump"
//   origin 5 0
//   range 0 -2 10 2
//   parameter "Diameter" 2.5
//   member line "Body" 0 0 10 0                 x1 y1 x2 y2
//   member circle "Nozzle" 10 0 1               centre, radius
//   member arc "Inlet" 0 0 1 0 0 1              centre, start, end (anticlockwise)
//   member ellipse "Casing" 5 0 3 0 0.5 1       centre, major semi-axis, ratio, orientation
//   member ellipticalarc "Lip" 5 0 3 0 0.5 1 0 1.5   as the ellipse, then start and end angle
//   member linestring "Frame" 0 0 10 0 10 2     x and y of each vertex
//   member rectangle "Plate" 0 0 4 2 0 1        anchor, width, height, angle, orientation
//   member point "Tip" 12 0
//   member textbox "Tag" 2 3 "P-101"            reference point, text
//   set "_ConnectPoint"                         an attribute set of the member above
//   attribute "A1" 5 1.5707963                  name, type code, value, as in drawings
//
// The name is required; origin and range may each appear once; names of parameters and of members
// are unique (letter case aside), and so are the names of one member's sets.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/automation/Variant.h"
#include "platform/engine/geometry/Curve2d.h"

struct SymbolDefinition {
    struct Attribute {
        std::string Name;
        VariantType Type = VariantType::Empty;
        Variant Value;
    };
    struct AttributeSet {
        std::string Name;
        std::vector<Attribute> Attributes;
    };
    struct Member {
        int32_t Type = 0;
        std::string Name;
        Curve2d Curve;  ///< a text box's reference point as a point
        std::string Text;  ///< a text box's text
        std::vector<AttributeSet> Sets;
    };

    std::string Name;
    Point2 Origin;
    Box2 Range;  ///< empty when the file declares none
    std::vector<std::pair<std::string, double>> Parameters;
    std::vector<Member> Members;
};

/// The largest symbol file read, in bytes. No symbol comes near it: the demo library's largest is
/// under 1 KiB, and ten thousand members, far more than any symbol draws, take under 1 MiB. A larger
/// file is some other file named as a symbol, and is refused on its size alone.
constexpr int64_t kLargestSymbolFile = 16 * 1024 * 1024;
/// How many definitions are kept read, the least recently placed giving way: a drawing places a few
/// dozen different symbols, thousands of times over.
constexpr size_t kKeptSymbolDefinitions = 64;

/// The definition in the text; fails (5, naming the file and the line, or saying that it is empty or
/// names no symbol) when it is not one.
SymbolDefinition ParseSymbolDefinition(const std::string& text, const std::string& fileName);
/// The definition in the file (a path in the library's form, looked at through the file-system
/// port); fails when the file cannot be read, as ParseSymbolDefinition when it is not a definition,
/// and (5, naming the file and its size) when it is larger than kLargestSymbolFile, then unread. What
/// a read gave, the definition or the failure, is given again while the file's stamp (FileStamp:
/// size, times and identity) stays as it was when it was read.
std::shared_ptr<const SymbolDefinition> ReadSymbolDefinition(const std::string& path);
