#pragma once
// RapidCheck generators of item elements in the form the writers give them, for the drawing of
// PropertyDrawing.h: attributes in the writers' order and every default a writer adds, so that a
// generated element built and written again is the same text. Numbers lie on a quarter grid (exact
// in binary, so the shortest text the writers use is the value itself), names come from a small
// alphabet that includes the characters XML must escape, and counts stay in what a drawing holds.

#include <string>
#include <vector>

#include <rapidcheck.h>

#include "core/StringUtilities.h"
#include "foundation/automation/Variant.h"

namespace property_gen {

/// The value as an attribute text, escaped.
inline std::string Attribute(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + StringUtilities::XmlEscape(value) + "\"";
}

inline std::string Number(const std::string& name, double value) { return Attribute(name, FormatDouble(value)); }

/// A value on the quarter grid from `low` to `high` quarters.
inline rc::Gen<double> Quarters(int low, int high) {
    return rc::gen::map(rc::gen::inRange(low, high + 1), [](int quarters) { return quarters / 4.0; });
}

/// A coordinate within a sheet of 1000 by 1000.
inline rc::Gen<double> Coordinate() { return Quarters(-2000, 2000); }

/// A length of at least a quarter, at most 200.
inline rc::Gen<double> Length() { return Quarters(1, 800); }

/// An angle in radians, eighths from -3 to 3.
inline rc::Gen<double> Angle() {
    return rc::gen::map(rc::gen::inRange(-24, 25), [](int eighths) { return eighths / 8.0; });
}

/// A name of one to eight characters of a small alphabet with blanks and what XML escapes.
inline rc::Gen<std::string> Name() {
    return rc::gen::resize(
        8, rc::gen::nonEmpty(rc::gen::container<std::string>(rc::gen::elementOf(std::string("AbZ09-_ .&<>\"'")))));
}

/// A category: one the drawings use, or a made-up one. None names a system layer (a leading "_"),
/// which the library refuses.
inline rc::Gen<std::string> Category() {
    return rc::gen::oneOf(rc::gen::elementOf(std::vector<std::string>{"Process", "Utility", "Notes", "Tags"}),
                          rc::gen::suchThat(Name(), [](const std::string& name) { return name.front() != '_'; }));
}

inline rc::Gen<std::string> Boolean() { return rc::gen::elementOf(std::vector<std::string>{"False", "True"}); }

inline rc::Gen<std::string> Orientation() {
    return rc::gen::elementOf(std::vector<std::string>{"clockwise", "anticlockwise"});
}

/// A line style of the drawing as the writers write it: "Normal" or "Steam" (based on "Utility")
/// with its colour, width and pattern.
inline rc::Gen<std::string> Style() {
    return rc::gen::apply(
        [](bool steam, int colour, double width, bool dashed) {
            const std::string names = steam ? Attribute("BaseStyle", "Utility") + Attribute("StyleName", "Steam")
                                            : Attribute("StyleName", "Normal");
            return "<Style" + names + "><Colour" + Attribute("Value", std::to_string(colour)) + "/><Width" +
                   Number("Value", width) + "/><LineStyle" + Attribute("Name", dashed ? "Dashed" : "Continuous") +
                   "/></Style>";
        },
        rc::gen::arbitrary<bool>(), rc::gen::inRange(0, 0x1000000), Quarters(0, 20), rc::gen::arbitrary<bool>());
}

/// A symbol's placement: reflected or not, turned, scaled and shifted.
inline rc::Gen<std::string> Transform() {
    return rc::gen::apply(
        [](const std::string& reflected, double rotation, double scale, double x, double y) {
            return "<Transform" + Attribute("IsReflected", reflected) + Number("RotationAngle", rotation) +
                   Number("ScaleFactor", scale) + Number("ShiftX", x) + Number("ShiftY", y) + "/>";
        },
        Boolean(), Angle(), Quarters(1, 16), Coordinate(), Coordinate());
}

}  // namespace property_gen
