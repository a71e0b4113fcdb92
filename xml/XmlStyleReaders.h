#pragma once
// Reading a `Style` element and applying it to an engine primitive: the base style by name, then,
// unless the base is "As Drawn", the colour, width and line pattern. Called by the readers of
// engine objects and the proxies. Each step that fails is reported with its own step text and the
// next step still runs, so one bad value costs only that value.

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzApplication.h"

namespace XML_IO {

/// The base style name that applies the named style alone: no colour, width or pattern. Part of
/// the stored drawings' format (compared exactly): do not change it.
inline constexpr const char* kAsDrawnStyle = "As Drawn";

/// The style a `Primitive` element gives its graphic. The defaults are a primitive's without a
/// `Style`: no base style, colour 0, and width -1, which keeps the graphic's own width.
struct PrimitiveStyle {
    std::string BaseStyle;
    /// The graphic's own style as the writers name it beside its base; "" when not given.
    std::string StyleName;
    int32_t Colour = 0;
    double Width = -1;
    std::string Pattern;
};

/// Reads the `Style` child of a `Primitive` element, when it has one, into `style` (ReadStyleEx),
/// and gives the geometry element: the element after `Style`, else the first child element.
/// Fails with 91 for no element.
pugi::xml_node ReadPrimitiveStyle(pugi::xml_node primitive, PrimitiveStyle& style);
/// The object's own linear style; nothing for a text box, for an object without one and on any
/// failure, without a report.
std::shared_ptr<IRuzLinearStyle> LinearStyleOf(const std::shared_ptr<IRuzObject>& object);
/// Gives the primitive the style with ChangeStyleEx: the style `StyleName` names when the drawing has
/// it and the base is not "As Drawn", else the base, as a connector's style is found.
void ChangeStyleEx(const std::shared_ptr<IRuzObject>& primitive, const PrimitiveStyle& style);

/// Reads the base style name ("BaseStyle", else "StyleName"), the colour, the width and the
/// pattern name into the outputs; an output keeps the caller's value when the element does not give
/// it or its value cannot be read (reported). Nothing happens for no element.
void ReadStyleEx(pugi::xml_node style, std::string& baseStyle, int32_t& colour, double& width, std::string& pattern);
/// Gives the primitive the document's style named `baseStyle` when there is one; then, unless the
/// base is "As Drawn", sets its colour, its width when not negative, and the document's pattern of
/// that name when there is one. Does nothing, silently, for a primitive without a linear style.
void ChangeStyleEx(const std::shared_ptr<IRuzObject>& primitive, const std::string& baseStyle, int32_t colour,
                   double width, const std::string& pattern);
/// The first of the document's linear styles (in its order) of exactly that name; nothing when
/// none. Failures pass to the caller.
std::shared_ptr<IRuzLinearStyle> LinearStyleNamed(IRuzDocument& document, const std::string& name);
/// The same among the document's line patterns.
std::shared_ptr<IRuzLinePattern> LinePatternNamed(IRuzDocument& document, const std::string& name);
/// The document's linear style of exactly that name; nothing for "" and when none. Failures are
/// reported and give nothing.
std::shared_ptr<IRuzLinearStyle> FindLinearStyleByName(const std::shared_ptr<IRuzDocument>& document,
                                                       const std::string& name);
/// The document's line pattern of exactly that name ("" looked up like any other); nothing when
/// none. Failures are reported and give nothing.
std::shared_ptr<IRuzLinePattern> FindLinearPatternByName(const std::shared_ptr<IRuzDocument>& document,
                                                         const std::string& name);

}  // namespace XML_IO
