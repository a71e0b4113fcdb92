#pragma once
// The drawing engine's object tree as the library sees it: the application with its open
// documents, documents with their sheets, sheets with their drawing objects, and symbols and smart
// labels with their members. Each kind is an interface of its own deriving from IRuzObject; callers
// holding an IRuzObject reach a kind's members through RuzAs (IRuzObject.h). The engine owns every
// object; the library only holds references and never learns which engine stands behind them.
// Numbers in the comments are the engine's dispatch numbers, for following a caller that names them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/engine/IRuzApplicationEvents.h"
#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/engine/IRuzObject.h"
#include "UserServiceInclude/engine/IRuzStyles.h"
#include "UserServiceInclude/engine/IRuzTextBox.h"
#include "UserServiceInclude/engine/IRuzViews.h"
#include "UserServiceInclude/engine/RuzTypes.h"

class IRuzDocument;
class IRuzSheet;
class IRuzSymbol;

/// An object that holds drawing objects: a sheet, a symbol (its members), a smart label.
class IRuzContainer : public virtual IRuzObject {
public:
    /// The drawing objects held, in the engine's order, by position or by name.
    virtual std::shared_ptr<IRuzObjects> DrawingObjects() = 0;
};

/// The open documents. (application 43)
class IRuzDocuments : public virtual IRuzObjects {
public:
    /// Opens a new document with one sheet and one window and makes it the active one. (4)
    virtual std::shared_ptr<IRuzDocument> Add() = 0;
    /// Opens the drawing file at `path` and makes it the active document. (5)
    virtual std::shared_ptr<IRuzDocument> Open(const std::string& path, bool readOnly) = 0;
    /// Opens a new document with one sheet, hidden: it does not become the active one. (4, the
    /// third argument False)
    virtual std::shared_ptr<IRuzDocument> AddHidden() = 0;
};

/// The editor's symbol library service ("Symbol Library").
class IRuzSymbolLibraryService : public virtual AutomationObject {
public:
    /// Whether the folder of symbols belongs to the template of the diagram type.
    virtual bool IsFolderInTemplate(const std::string& folder, const std::string& diagramType) = 0;
};

class IRuzApplication : public virtual IRuzObject {
public:
    /// The open documents, in the order they were opened. (43)
    virtual std::shared_ptr<IRuzDocuments> Documents() = 0;
    /// The active document; nothing when no document is open. (38)
    virtual std::shared_ptr<IRuzDocument> ActiveDocument() = 0;
    /// The select set of the active document; nothing when no document is open. (39)
    virtual std::shared_ptr<IRuzSelectSet> SelectSet() = 0;
    /// The handle of the editor's main window, for dialogs owned by it. (35)
    virtual int32_t hwnd() = 0;
    /// The main window's state: 1 minimised, 3 maximised, other values the engine's own. (36)
    virtual int32_t WindowState() = 0;
    virtual void SetWindowState(int32_t state) = 0;
    /// True when the object is the document or lies inside it, at any depth.
    virtual bool IsObjectInDocument(const std::shared_ptr<IRuzObject>& object,
                                    const std::shared_ptr<IRuzObject>& document) = 0;
    /// Whether the editor takes the user's input; the library gives it back after its dialogs.
    virtual bool Interactive() = 0;
    virtual void SetInteractive(bool interactive) = 0;
    /// The text of the status bar.
    virtual std::string StatusBar() = 0;
    virtual void SetStatusBar(const std::string& text) = 0;
    /// The ids of the status bar's panes, in order (pane 0 first).
    virtual void SetStatusBarIndicators(const std::vector<int32_t>& ids) = 0;
    /// The id, style and width of one pane (counted from 0).
    virtual void SetStatusBarPaneInfo(int32_t pane, int32_t id, int32_t style, int32_t width) = 0;
    /// The text of one pane; `update` redraws it at once.
    virtual void SetStatusBarPaneText(int32_t pane, const std::string& text, bool update) = 0;
    /// Whether the editor's main window is shown.
    virtual bool Visible() = 0;
    virtual void SetVisible(bool visible) = 0;
    /// The engine's own text member that the library clears when it takes the engine over. (117)
    virtual std::string Text117() = 0;
    virtual void SetText117(const std::string& text) = 0;
    /// Ends the editor: raises ApplicationExit to the subscribers.
    virtual void Quit() = 0;
    /// Runs an editor command by its number. (90)
    virtual void RunCommand(int32_t command) = 0;
    /// Runs an editor macro: the text names the macro and what it is given.
    virtual void RunMacro(const std::string& text) = 0;
    /// Sets whether an editor command can be chosen; the last call for a command wins.
    virtual void SetCommandEnabled(int32_t command, bool enabled) = 0;
    /// Sets whether an editor command shows its check mark; the last call for a command wins.
    virtual void SetCommandChecked(int32_t command, bool checked) = 0;
    /// The text of the main window's title bar. (Caption)
    virtual std::string Caption() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    /// Whether the editor redraws its windows as drawings change; on at start. (ScreenUpdating)
    virtual bool ScreenUpdating() = 0;
    virtual void SetScreenUpdating(bool on) = 0;
    /// The symbol library service. ("Symbol Library")
    virtual std::shared_ptr<IRuzSymbolLibraryService> SymbolLibrary() = 0;
    /// Makes transforms and geometries. (80)
    virtual std::shared_ptr<IRuzGeometryServices> GeometryServices() = 0;
    /// A new filter for Locate, letting every kind through until kinds are added. (81)
    virtual std::shared_ptr<IRuzLocateFilter> CreateLocateFilter() = 0;
    /// The colour the editor highlights with. (21)
    virtual int32_t HighlightColor() = 0;
    /// A new dynamics display, bound to no window yet.
    virtual std::shared_ptr<IRuzDynamicsDisplay> AddDynamicsDisplay2d() = 0;
    /// The library's application object that the host published here; nothing until it did. The
    /// engine does not keep it alive: the host owns it.
    virtual ObjectPtr dbserver() = 0;
    /// The engine application behind this application object ("RUZApplication"); the host's
    /// application answers with the engine it wraps.
    virtual std::shared_ptr<IRuzApplication> RUZApplication() = 0;
    /// The window the user works in: one of the active document's; nothing when no document is
    /// open or it has no window. (40)
    virtual std::shared_ptr<IRuzWindow> ActiveWindow() = 0;
    virtual void SetDbserver(const ObjectPtr& server) = 0;
    /// The docked panes of the main window, by name.
    virtual std::shared_ptr<IRuzCollection<IRuzPane>> Panes() = 0;
    /// The application's item collection, by name (names exact in letter case for the library).
    virtual std::shared_ptr<IRuzCollection<IRuzApplicationItem>> Items() = 0;

    /// Subscribes to the application events. The engine does not keep the subscriber alive.
    virtual void Advise(const std::shared_ptr<IRuzApplicationEvents>& events) = 0;
    /// Ends a subscription; nothing happens for one that is not subscribed.
    virtual void Unadvise(const std::shared_ptr<IRuzApplicationEvents>& events) = 0;
};

class IRuzDocument : public virtual IRuzObject {
public:
    /// The document's status text (the library keeps markers such as "Imported" in it). (75)
    virtual std::string StatusText() = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    /// Closes the document, first saving it to its file when `save` is set. Fails, leaving the
    /// document open, when it must be saved and cannot be.
    virtual void Close(bool save) = 0;
    /// Whether the engine saves the document when it closes it on its own account.
    virtual bool SaveOnClose() = 0;
    virtual void SetSaveOnClose(bool save) = 0;
    /// The active sheet; nothing when the document has no sheet. (4)
    virtual std::shared_ptr<IRuzSheet> ActiveSheet() = 0;
    /// The file the document was opened from or saved to ("Path"); fails while it has none.
    virtual std::string Path() = 0;
    /// The sheets, by position or by name.
    virtual std::shared_ptr<IRuzObjects> Sheets() = 0;
    /// Whether the engine recalculates the document's constraints after each change; on for a new
    /// document. The library switches it off around batches of its own changes.
    virtual bool ConstraintCalculation() = 0;
    virtual void SetConstraintCalculation(bool on) = 0;
    /// The windows showing the document; a document has one from the start. (1)
    virtual std::shared_ptr<IRuzCollection<IRuzWindow>> Windows() = 0;
    /// The objects selected in the document. (16)
    virtual std::shared_ptr<IRuzSelectSet> SelectSet() = 0;
    /// An argument-less member the library calls when an open drawing receives more of its contents
    /// from the server. (44)
    virtual void Member44() = 0;
    /// The document's linear styles, by position or by name; a new document has "Normal". (10)
    virtual std::shared_ptr<IRuzLinearStyles> LinearStyles() = 0;
    /// The document's line patterns, by position or by name; a new document has none. (55)
    virtual std::shared_ptr<IRuzCollection<IRuzLinePattern>> LinePatterns() = 0;
    /// Switch the document's constraint calculation on (42) and off (43), each on its own: the
    /// engine members behind SetConstraintCalculation, called by name where the library's calls
    /// around a query or a change come in a fixed order.
    virtual void CalculateOn() = 0;
    virtual void CalculateOff() = 0;
    /// Copies drawing objects of another document onto this document's active sheet, with all
    /// they hold; gives the copies in the same order.
    virtual std::vector<std::shared_ptr<IRuzObject>> CopyObjects(const std::shared_ptr<IRuzDocument>& source,
                                                                 const std::vector<std::shared_ptr<IRuzObject>>& objects) = 0;
    /// One more argument-less member, called before a new drawing is shown. (39)
    virtual void Member39() = 0;
    /// Writes the document to the file at `path` (taken as given, no extension added), which then
    /// becomes its Path; fails when the file cannot be written.
    virtual void SaveAs(const std::string& path) = 0;
    /// The style resource files the document draws its styles from.
    virtual std::shared_ptr<IRuzStyleResources> StyleResources() = 0;
    /// Prints the document: with no values on the editor's default printer and settings, or with
    /// the six values of the print dialog's arguments, handed on as given. (47)
    virtual void PrintOut(const std::vector<Variant>& arguments) = 0;
    /// One switch of the document, off for a new document: while it is off the library sets up
    /// the windows' grid, the setting and the style items when the drawing opens.
    virtual bool Switch() = 0;
    virtual void SetSwitch(bool on) = 0;
    /// One integer setting of the document; what it means is the engine's own.
    virtual int32_t Setting() = 0;
    virtual void SetSetting(int32_t value) = 0;
    /// The document's style items, by position or by name.
    virtual std::shared_ptr<IRuzCollection<IRuzStyleItem>> StyleItems() = 0;
};

/// How a sheet is laid out on paper: its size by the engine's size code (-2 for a size of its own,
/// given by height and width). (sheet 30)
class IRuzSheetSetup : public virtual AutomationObject {
public:
    virtual int32_t SheetSizeOption() = 0;  ///< (9)
    virtual void SetSheetSizeOption(int32_t option) = 0;
    virtual double SheetHeight() = 0;  ///< (8)
    virtual void SetSheetHeight(double height) = 0;
    virtual double SheetWidth() = 0;  ///< (10)
    virtual void SetSheetWidth(double width) = 0;
};

/// The drawing objects of one class on a sheet that depend on others, such as smart labels.
/// (sheet TagDependencyObjects)
class IRuzTagDependencyObjects : public virtual AutomationObject {
public:
    /// Adds a new object of the class to the sheet, as AddObjectByClassId does, and gives it back.
    virtual std::shared_ptr<IRuzObject> Add() = 0;
};

/// A sheet: its drawing objects, its layers, and the members that add drawing objects to it. Every
/// add member gives the new object a fresh name, the layer "Default" and a style of its own based on
/// the document's first linear style ("Normal" in a new document), and gives it back.
class IRuzSheet : public virtual IRuzContainer {
public:
    /// Adds a new drawing object of the class whose identifier is given as text ("{XXXXXXXX-...}";
    /// its first 32 bits are the new object's `Type`), under a fresh name, and gives it back. Fails
    /// for an identifier that names no kind of drawing object. (44)
    virtual std::shared_ptr<IRuzObject> AddObjectByClassId(const std::string& classId) = 0;
    /// The document the sheet belongs to. (14)
    virtual std::shared_ptr<IRuzDocument> Document() = 0;
    /// The sheet's layers. (22)
    virtual std::shared_ptr<IRuzLayers> Layers() = 0;
    /// The sheet's layer groups.
    virtual std::shared_ptr<IRuzLayerGroups> LayerGroups() = 0;
    /// The sheet's second object collection, kept apart from its drawing objects; the library only
    /// reads its members' names and layers.
    virtual std::shared_ptr<IRuzObjects> SecondObjects() = 0;
    /// Makes the sheet's display override table when it has none; true when it made one.
    virtual bool CreateDisplayOverrides() = 0;
    /// The display override table; fails (91) while the sheet has none.
    virtual std::shared_ptr<IRuzDisplayOverrides> DisplayOverrides() = 0;
    /// The sheet's paper layout. (30)
    virtual std::shared_ptr<IRuzSheetSetup> SheetSetup() = 0;
    /// The drawing objects at any depth (members of symbols and labels, a connector's line string)
    /// that lie within `tolerance` of (x, y) and pass the filter (nothing lets every kind through):
    /// nearest first, objects as near as each other in the order of the sheet's tree, a holder
    /// before what it holds. Symbols and labels count as near anywhere inside their range.
    virtual std::shared_ptr<IRuzObjects> Locate(double x, double y, double tolerance,
                                                const std::shared_ptr<IRuzLocateFilter>& filter) = 0;

    /// Places the symbol defined in the file (a path in the library's form) with its origin at
    /// (x, y). Gives nothing when the file is missing or is no symbol definition. `kind` is the
    /// editor's placement kind (the library passes 4); every kind places the same way here.
    /// (32, then 0x60010009)
    virtual std::shared_ptr<IRuzSymbol> AddSymbol(int32_t kind, const std::string& path, double x, double y) = 0;
    /// A text box, empty, with its reference point at (x, y). (33, then 101)
    virtual std::shared_ptr<IRuzTextBox> AddTextBox(double x, double y) = 0;
    virtual std::shared_ptr<IRuzPoint> AddPoint(double x, double y) = 0;  ///< (27, then 100)
    virtual std::shared_ptr<IRuzLine> AddLine(double x1, double y1, double x2, double y2) = 0;  ///< (24, then 100)
    /// The anticlockwise arc round the centre from the start point to the end point; the radius is
    /// the start point's distance from the centre. (6, then 101)
    virtual std::shared_ptr<IRuzArc> AddArcByCenterStartEnd(double xc, double yc, double xs, double ys, double xe,
                                                            double ye) = 0;
    virtual std::shared_ptr<IRuzCircle> AddCircle(double xc, double yc, double radius) = 0;  ///< (10, then 100)
    /// The major semi-axis (xm, ym) is a vector from the centre. (16, then 100)
    virtual std::shared_ptr<IRuzEllipse> AddEllipse(double xc, double yc, double xm, double ym, double ratio,
                                                    int32_t orientation) = 0;
    /// As AddEllipse, from the start angle to the end angle. (17, then 100)
    virtual std::shared_ptr<IRuzEllipticalArc> AddEllipticalArc(double xc, double yc, double xm, double ym,
                                                                double ratio, int32_t orientation, double startAngle,
                                                                double endAngle) = 0;
    /// The line string through the points whose x and y alternate in the array from its first
    /// element; `coordinateCount` counts numbers, not points, and must be even and no more than the
    /// array holds, else it fails (5). (25, then 100)
    virtual std::shared_ptr<IRuzLineString> AddLineString(int32_t coordinateCount,
                                                          const VariantArray<double>& coordinates) = 0;
    /// A line string through the vertices of a line-string or line geometry of this engine; fails
    /// (5) for any other. (25, then 102)
    virtual std::shared_ptr<IRuzLineString> AddLineStringByGeometry(const std::shared_ptr<IRuzGeometry>& geometry) = 0;
    /// A rectangle with the geometry's shape; fails (5) for a geometry that is no rectangle of this
    /// engine. (36, then 102)
    virtual std::shared_ptr<IRuzRectangle> AddRectangle(const std::shared_ptr<IRuzGeometry>& geometry) = 0;
    /// Pastes what the clipboard holds onto the sheet.
    virtual void Paste() = 0;
    /// The sheet's dependency objects of the class whose identifier is given as text; fails (5)
    /// for an identifier that names no kind of drawing object.
    virtual std::shared_ptr<IRuzTagDependencyObjects> TagDependencyObjects(const std::string& classId) = 0;
    /// A new managed style of the class whose identifier is given as text; fails (5) for a class
    /// the engine does not manage. (57)
    virtual std::shared_ptr<IRuzManagedStyle> AddManagedStyle(const std::string& classId) = 0;
    /// Redraws the sheet.
    virtual void Repaint() = 0;
};

/// One parameter of a symbol: its name and value.
class IRuzSymbolParameter : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;  ///< (the default member)
    virtual double Value() = 0;
    virtual void SetValue(double value) = 0;
};

/// A symbol's parameters in the order its definition declares them.
class IRuzSymbolParameters : public virtual IRuzCollection<IRuzSymbolParameter> {
public:
    /// Brings the symbol up to date with values set since the last update.
    virtual void Update() = 0;
};

/// A placed symbol: its members are drawing objects in sheet coordinates; its transform places the
/// definition, whose origin is the symbol's point (0, 0). Its DrawingObjects are also its graphics
/// collection and its connect points. (118)
class IRuzSymbol : public virtual IRuzContainer, public virtual IRuzGraphic {
public:
    /// The definition file the symbol was placed from, as it was given; "" for a symbol made
    /// without one.
    virtual std::string SourceDoc() = 0;
    virtual std::shared_ptr<IRuzSymbolParameters> Parameters() = 0;
    /// Where the symbol's origin lies on the sheet. (1610678378)
    virtual void GetOrigin(double& x, double& y) = 0;
    /// Shifts the symbol so that its origin lies at (x, y). (0x6001000B)
    virtual void SetOrigin(double x, double y) = 0;
    /// The direction the symbol's x axis points in, in radians, in (-pi, pi]. (101)
    virtual double Angle() = 0;
    /// Turns the symbol about its origin so that its x axis points in the direction `angle`.
    virtual void SetAngle(double angle) = 0;
    /// A copy of the symbol, with everything it holds and its attribute sets, beside it in its
    /// holder under a fresh name.
    virtual std::shared_ptr<IRuzSymbol> Duplicate() = 0;
    /// The style the symbol draws its members with: the document style of that name with the
    /// colour, width and pattern below, or, for "As Drawn" (a new symbol's), each member by its
    /// own. The engine keeps the four as given. (710)
    virtual std::string LinearStyleName() = 0;
    virtual void SetLinearStyleName(const std::string& name) = 0;
    virtual int32_t LinearColor() = 0;  ///< (701)
    virtual void SetLinearColor(int32_t color) = 0;
    virtual double LinearWidth() = 0;  ///< (702)
    virtual void SetLinearWidth(double width) = 0;
    /// The name of the line pattern; empty for a solid line. (712)
    virtual std::string LinearPattern() = 0;
    virtual void SetLinearPattern(const std::string& pattern) = 0;
};

/// A smart label: members (its text and graphics, and the symbol or point it hosts), the objects
/// it watches (its targets) and its leader lines. The glue setters are kept as given; what they
/// mean for the label's placement is the editor's. Deleting a label deletes its members and its
/// leader lines with it.
class IRuzSmartLabel : public virtual IRuzContainer, public virtual IRuzGraphic {
public:
    /// The sheet the label lies on. (2)
    virtual std::shared_ptr<IRuzSheet> Sheet() = 0;
    virtual int32_t TargetCount() = 0;  ///< (17)
    /// The target at a 1-based position; fails (9) outside 1..TargetCount. (51)
    virtual std::shared_ptr<IRuzObject> Target(int32_t position) = 0;
    /// Watches one more object, at the end: the label becomes one of its Dependents. Adding one
    /// again changes nothing; nothing adds nothing. (52)
    virtual void AddTarget(const std::shared_ptr<IRuzObject>& target) = 0;
    /// Puts the object in place of the target at the position, or with nothing stops watching that
    /// target; either way the label leaves the old target's Dependents. Fails (9) outside
    /// 1..TargetCount. (50)
    virtual void SetTarget(int32_t position, const std::shared_ptr<IRuzObject>& target) = 0;

    virtual void SetFloating(bool floating) = 0;           ///< (9)
    virtual double Rotation() = 0;                         ///< (11)
    virtual void SetRotation(double angle) = 0;
    virtual bool Reflected() = 0;                          ///< (12)
    virtual void SetReflected(bool reflected) = 0;
    virtual int32_t GlueKind() = 0;                        ///< (13)
    virtual void SetGlueKind(int32_t kind) = 0;
    /// A switch of the label's that the library sets before the label takes its symbol; what it
    /// does is the editor's own. (15)
    virtual bool Member15() = 0;
    virtual void SetMember15(bool on) = 0;
    virtual void SetGlued(bool glued) = 0;                 ///< (20)
    virtual void SetFrozen(bool frozen) = 0;               ///< (21)
    /// The label's reference point, as SetOrigin left it. (39)
    virtual void GetOrigin(double& x, double& y) = 0;
    virtual void SetOrigin(double x, double y) = 0;        ///< (40)
    /// Where on its target the label is attached, and how; Empty and Null count as 0. (44)
    virtual void SetAttachPoint(int32_t kind, const Variant& first, const Variant& second) = 0;
    /// The attach point as SetAttachPoint left it, whatever point number is asked for (the
    /// library asks for 0); (0, 0) before the first. (45)
    virtual void GetAttachPoint(int32_t point, double& x, double& y) = 0;
    /// Makes the symbol the one the label shows: it leaves its holder and becomes one of the
    /// label's members, and the symbol the label showed before is deleted. Fails (5) for nothing
    /// and for a symbol of another engine. (48)
    virtual void SetSymbol(const std::shared_ptr<IRuzSymbol>& symbol) = 0;
    /// Makes a drawing object one of the label's members, its Parent the label; nothing else the
    /// label holds changes. Fails (5) for nothing and for an object of another engine. (53)
    virtual void AddDrawingObject(const std::shared_ptr<IRuzObject>& object) = 0;
    /// The label's content collection: the text and graphics it is made of. (18)
    virtual std::shared_ptr<IRuzObjects> Contents() = 0;
    /// Brings the label up to date with its targets and members. (26)
    virtual void Update() = 0;
    /// The leader lines drawn from the label to what it annotates. (10)
    virtual int32_t LeaderCount() = 0;
    /// The leader line at a 1-based position; fails (9) outside 1..LeaderCount. (38)
    virtual std::shared_ptr<IRuzObject> Leader(int32_t position) = 0;
    /// Makes a drawing object the label's last leader line; adding one again changes nothing.
    /// Fails (5) for nothing. (37)
    virtual void AddLeader(const std::shared_ptr<IRuzObject>& line) = 0;
    /// Deletes the leader line at a 1-based position; the later ones move up. Fails (9) outside
    /// 1..LeaderCount. (59)
    virtual void RemoveLeader(int32_t position) = 0;
};
