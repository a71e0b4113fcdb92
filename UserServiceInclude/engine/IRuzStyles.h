#pragma once
// How drawing objects look, as the library sees it: the document's linear styles and line
// patterns (kept by name, in the document's collections), the layers and layer groups of a sheet
// and its display override table. Colours are 32-bit integers with red in the low byte (255 is
// red). Numbers in the comments are the engine's dispatch numbers.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzCollection.h"

class IRuzLineString;
class IRuzObject;

class IRuzLinePattern : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;  ///< (3)
    /// The name the editor infers for the pattern from its dashes; empty for a pattern it does not
    /// recognise.
    virtual std::string InferredName() = 0;
};

/// The gaps cut into one line string where other lines cross it, each kept as its two end points
/// on the line, by 1-based position in the order they were added. (line string 608)
class IRuzGappingStyle : public virtual AutomationObject {
public:
    virtual int32_t GapCount() = 0;
    /// Makes this the gapping style of the line string, in place of any it had.
    virtual void AttachTo(const std::shared_ptr<IRuzLineString>& lineString) = 0;
    /// Adds the gap from (x1, y1) to (x2, y2).
    virtual void AddGap(double x1, double y1, double x2, double y2) = 0;
    virtual void RemoveAllGaps() = 0;
    /// The gap at a 1-based position: its two end points, and an object of the engine's own
    /// (nothing here). Fails (9) outside 1..GapCount.
    virtual void GetGap(int32_t position, double& x1, double& y1, double& x2, double& y2,
                        std::shared_ptr<IRuzObject>& object) = 0;
};

/// A style the editor manages on a sheet's behalf, made by the sheet from its class text. (sheet 57)
class IRuzManagedStyle : public virtual AutomationObject {
public:
    /// The style's gapping interface. (5)
    virtual std::shared_ptr<IRuzGappingStyle> GappingStyle() = 0;
};

/// An entry of a document's style item collection: one integer setting, on the entry and on its
/// sub-object, which the library sets when a drawing opens. What it means is the engine's own.
class IRuzStyleItem : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;
    virtual int32_t Setting() = 0;
    virtual void SetSetting(int32_t value) = 0;
    virtual std::shared_ptr<IRuzStyleItem> SubObject() = 0;
};

/// The style resource files of a document, in the order they were added. (document StyleResources)
class IRuzStyleResources : public virtual AutomationObject {
public:
    /// Adds the file at the path; fails when there is no such file.
    virtual void Add(const std::string& path) = 0;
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

/// A layer of a sheet. What a layer shows and lets the user pick applies to every drawing object
/// that names it.
class IRuzLayer : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;  ///< (the default member)
    virtual int32_t Color() = 0;  ///< (10)
    virtual void SetColor(int32_t color) = 0;
    /// Whether the layer's objects are drawn; True for a new layer.
    virtual bool Displayed() = 0;
    virtual void SetDisplayed(bool displayed) = 0;
    /// Whether the layer's objects can be picked; True for a new layer.
    virtual bool Locatable() = 0;
    virtual void SetLocatable(bool locatable) = 0;
    /// The line width the layer draws with; 0 for a new layer.
    virtual double Width() = 0;
    virtual void SetWidth(double width) = 0;
    /// Removes the layer from its sheet (and from every layer group); later calls on it fail.
    virtual void Delete() = 0;
    /// Makes the layer the sheet's active layer.
    virtual void Activate() = 0;
};

/// The layers of a sheet: a new sheet has the layer "Default", which is its active layer. (sheet 22)
/// A name that no layer has gives nothing from Item, not an error.
class IRuzLayers : public virtual IRuzCollection<IRuzLayer> {
public:
    /// Adds a layer of that name, colour 0, and gives it back; fails (457) when the sheet has a
    /// layer of that name (letter case aside). (5)
    virtual std::shared_ptr<IRuzLayer> Add(const std::string& name) = 0;
    /// The layer new objects go on; nothing once it was deleted. (4)
    virtual std::shared_ptr<IRuzLayer> ActiveLayer() = 0;
};

/// A named group of layers of a sheet, shown and picked as one.
class IRuzLayerGroup : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;
    virtual bool Displayed() = 0;
    virtual void SetDisplayed(bool displayed) = 0;
    virtual bool Locatable() = 0;
    virtual void SetLocatable(bool locatable) = 0;
    /// The member layers, in the order they joined; a deleted layer drops out.
    virtual int32_t Count() = 0;
    /// The member at a 1-based position; fails (9) outside 1..Count.
    virtual std::shared_ptr<IRuzLayer> Item(int32_t position) = 0;
    /// Adds a layer at the end unless it is a member already; fails (5) for nothing.
    virtual void Add(const std::shared_ptr<IRuzLayer>& layer) = 0;
    /// Removes the member at a 1-based position; fails (9) outside 1..Count.
    virtual void Remove(int32_t position) = 0;
};

/// The layer groups of a sheet; a new sheet has none. A name that no group has gives nothing from
/// Item, not an error.
class IRuzLayerGroups : public virtual IRuzCollection<IRuzLayerGroup> {
public:
    /// Adds an empty group, displayed and locatable; fails (457) when the name is taken.
    virtual std::shared_ptr<IRuzLayerGroup> Add(const std::string& name) = 0;
};

/// The linear styles of a document. (document 10)
class IRuzLinearStyles : public virtual IRuzCollection<IRuzLinearStyle> {
public:
    /// Adds a style of that name, based on `base` when one is given (nothing: no base); fails (457)
    /// when the name is taken and (5) for a base of another engine.
    virtual std::shared_ptr<IRuzLinearStyle> Add(const std::string& name,
                                                 const std::shared_ptr<IRuzLinearStyle>& base) = 0;
};

/// Target kinds of display override entries.
namespace RuzOverrideKind {
constexpr int32_t Layer = 3;
constexpr int32_t LayerGroup = 5;
}  // namespace RuzOverrideKind

/// A sheet's display override table: entries that change how the objects of a layer or a layer
/// group are drawn and picked, whatever their own style says. An entry names its target and kind;
/// the mask tells which of the other values apply. One entry per target name and kind: adding
/// another replaces it.
class IRuzDisplayOverrides : public virtual AutomationObject {
public:
    virtual void Add(const std::string& target, int32_t kind, int32_t color, double width,
                     const std::string& linearStyle, bool displayed, bool locatable, int32_t mask) = 0;
    /// Removes every entry of that kind.
    virtual void Clear(int32_t kind) = 0;
};
