#pragma once
// What the engine offers around the drawing rather than in it, as the library sees it: a
// document's windows and select set, the filter that Locate takes, and dynamics displays that draw
// temporary texts on a window. Numbers in the comments are the engine's dispatch numbers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/engine/IRuzCollection.h"

class IRuzObject;
class IRuzSheet;

/// A window showing a document: pixels count from the top left corner, y downwards.
class IRuzWindow : public virtual AutomationObject {
public:
    virtual int32_t Width() = 0;   ///< in pixels (2)
    virtual void SetWidth(int32_t width) = 0;
    virtual int32_t Height() = 0;  ///< in pixels (5)
    virtual void SetHeight(int32_t height) = 0;
    /// 0 normal, 1 minimised, 2 maximised. (11)
    virtual int32_t WindowState() = 0;
    virtual void SetWindowState(int32_t state) = 0;
    /// The text of the window's title bar.
    virtual std::string Caption() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    /// Shows the whole drawing. (32)
    virtual void Fit() = 0;
    /// An argument-less member called once a new drawing is laid out. (48)
    virtual void Member48() = 0;
    /// The window's handle in the window system.
    virtual int32_t hwnd() = 0;
    /// The pixel at which the drawing point (x, y) shows, rounded; it may lie outside the window. (33)
    virtual void PointToPixel(double x, double y, int32_t& column, int32_t& row) = 0;
    /// Shows the whole area as large as fits, centred. The mode is the editor's option for the
    /// zoom; this engine always fits the whole area. An area of no size keeps the scale and only
    /// centres it. (54)
    virtual void ZoomArea(double xmin, double ymin, double xmax, double ymax, int16_t mode) = 0;
    /// Draws the window's contents again, with the layers' and overrides' current settings.
    virtual void Repaint() = 0;
    /// The sheet the window shows; nothing once its document has none.
    virtual std::shared_ptr<IRuzSheet> Sheet() = 0;
    /// One display switch of the window, on for a new window; the library turns it off on a
    /// drawing's first window. What it shows is the engine's own business.
    virtual bool DisplaySwitch() = 0;
    virtual void SetDisplaySwitch(bool on) = 0;
    /// The window's grid: shown or not, the spacing of its lines in drawing units, and how many
    /// lines make one index (emphasised) line.
    virtual bool GridOn() = 0;
    virtual void SetGridOn(bool on) = 0;
    virtual double GridSpacing() = 0;
    virtual void SetGridSpacing(double spacing) = 0;
    virtual int32_t GridIndexCount() = 0;
    virtual void SetGridIndexCount(int32_t count) = 0;
};

/// A docked pane of the editor's main window, found by name in the application's panes; the host
/// puts its own controls in them ("Stockpile", "Symbol Library", "Gapping").
class IRuzPane : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;
    virtual bool Visible() = 0;
    virtual void SetVisible(bool visible) = 0;
    /// The control the pane hosts, reached late-bound (RuzAs); nothing when it hosts none.
    virtual ObjectPtr Control() = 0;
};

/// The control of the "Symbol Library" pane.
class ISymbolLibraryPaneControl : public virtual AutomationObject {
public:
    /// The name of the template the diagram type is based on ("" when none).
    virtual std::string TemplateBasedOn(const std::string& diagramType) = 0;
    /// Shows the symbols of the diagram type's template.
    virtual void ResetTree(const std::string& diagramType) = 0;
};

/// The control of the "Stockpile" pane.
class IStockpilePaneControl : public virtual AutomationObject {
public:
    /// Follows the drawing the user now works in.
    virtual void DocumentActivated(const std::string& diagramType, const std::string& diagramId) = 0;
    /// Tells the stockpile that the item it holds under the map reference is now the server's
    /// item of that id.
    virtual void SetObjectMapReference(const std::string& mapReference, const std::string& serverId) = 0;
};

/// An entry of the application's item collection, by name, with one switch the library turns on
/// for the entry named "draw" when the first drawing opens.
class IRuzApplicationItem : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;
    virtual bool Switch() = 0;
    virtual void SetSwitch(bool on) = 0;
};

/// The objects selected in a document, in the order they were added; each at most once. (document 16)
class IRuzSelectSet : public virtual AutomationObject {
public:
    virtual int32_t Count() = 0;
    /// The object at a 1-based position; fails (9) outside 1..Count.
    virtual std::shared_ptr<IRuzObject> Item(int32_t position) = 0;
    /// Selects a drawing object of the document; adding it again changes nothing. Fails (5) for
    /// nothing and for an object that is not a drawing object of this document. (9)
    virtual void Add(const std::shared_ptr<IRuzObject>& object) = 0;
    /// Unselects the object at a 1-based position; fails (9) outside 1..Count. (7)
    virtual void Remove(int32_t position) = 0;
    /// Selects nothing. (8)
    virtual void RemoveAll() = 0;
    /// Hands the engine a collection of objects the library has just created; what the engine does
    /// with them is its own business. (14)
    virtual void Member14(const std::vector<std::shared_ptr<IRuzObject>>& objects) = 0;
};

/// The kinds of object a Locate may find. (application 81)
class IRuzLocateFilter : public virtual AutomationObject {
public:
    /// Lets objects of that `Type` through; a filter without kinds lets everything through. (3)
    virtual void AddType(int32_t type) = 0;
};

/// Temporary texts drawn over a window, until cleared. (application AddDynamicsDisplay2d)
class IRuzDynamicsDisplay : public virtual AutomationObject {
public:
    /// Draws on that window from now on. Fails (5) for a window of another engine. (1)
    virtual void BindWindow(const std::shared_ptr<IRuzWindow>& window) = 0;
    /// Adds a text at (x, y, z); `color` has red in the low byte; the last two are the engine's
    /// placement codes. Shown with the next Show. (6)
    virtual void AddText(double x, double y, double z, const std::string& text, const std::string& font,
                         double size, bool bold, bool italic, bool underline, int32_t color, int32_t alignment,
                         int32_t placement) = 0;
    /// Draws the texts added so far. (3)
    virtual void Show() = 0;
    /// Takes every text away. (2)
    virtual void Clear() = 0;
};
