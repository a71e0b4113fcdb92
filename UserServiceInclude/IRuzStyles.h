#pragma once
// How drawing objects look, as the library sees it: the document's linear styles and line
// patterns (kept by name, in the document's collections) and the layers of a sheet. Colours are
// 32-bit integers with red in the low byte (255 is red). Numbers in the comments are the engine's
// dispatch numbers.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/IRuzCollection.h"

class IRuzLinePattern : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;  ///< (3)
};

/// A style of the document, or a drawing object's own style based on one (IRuzGraphic::LinearStyle).
class IRuzLinearStyle : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;  ///< (3)
    /// The style this one is based on; nothing when none.
    virtual std::shared_ptr<IRuzLinearStyle> BaseStyle() = 0;
    /// The line pattern; nothing for a solid line.
    virtual std::shared_ptr<IRuzLinePattern> Pattern() = 0;
    /// Takes a pattern of the document; nothing makes the line solid. Fails (5) for a pattern of
    /// another engine.
    virtual void SetPattern(const std::shared_ptr<IRuzLinePattern>& pattern) = 0;
    virtual double Width() = 0;
    virtual void SetWidth(double width) = 0;
    virtual int32_t Color() = 0;
    virtual void SetColor(int32_t color) = 0;
};

class IRuzLayer : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;  ///< (the default member)
    virtual int32_t Color() = 0;  ///< (10)
    virtual void SetColor(int32_t color) = 0;
};

/// The layers of a sheet: a new sheet has the layer "Default". (sheet 22)
class IRuzLayers : public virtual IRuzCollection<IRuzLayer> {
public:
    /// Adds a layer of that name, colour 0, and gives it back; fails (457) when the sheet has a
    /// layer of that name (letter case aside). (5)
    virtual std::shared_ptr<IRuzLayer> Add(const std::string& name) = 0;
};
