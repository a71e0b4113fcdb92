#pragma once
// The drawing engine's object tree as the library sees it: the application with its open
// documents, documents with their sheets, sheets with their drawing objects, and symbols and smart
// labels with their members. Each kind is an interface of its own deriving from IRuzObject; callers
// holding an IRuzObject reach a kind's members through RuzAs (IRuzObject.h). The engine owns every
// object; the library only holds references and never learns which engine stands behind them.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/IRuzApplicationEvents.h"
#include "UserServiceInclude/IRuzObject.h"
#include "UserServiceInclude/RuzTypes.h"

class IRuzDocument;
class IRuzSheet;

/// An object that holds drawing objects: a sheet, a symbol (its members), a smart label.
class IRuzContainer : public virtual IRuzObject {
public:
    /// The drawing objects held, in the engine's order, by position or by name.
    virtual std::shared_ptr<IRuzObjects> DrawingObjects() = 0;
};

class IRuzApplication : public virtual IRuzObject {
public:
    /// The open documents, in the order they were opened.
    virtual std::shared_ptr<IRuzObjects> Documents() = 0;
    /// The active document; nothing when no document is open.
    virtual std::shared_ptr<IRuzDocument> ActiveDocument() = 0;
    /// The handle of the editor's main window, for dialogs owned by it.
    virtual int32_t hwnd() = 0;
    /// True when the object is the document or lies inside it, at any depth.
    virtual bool IsObjectInDocument(const std::shared_ptr<IRuzObject>& object,
                                    const std::shared_ptr<IRuzObject>& document) = 0;
    /// The text of the status bar.
    virtual std::string StatusBar() = 0;
    virtual void SetStatusBar(const std::string& text) = 0;
    /// Runs an editor command by its number.
    virtual void RunCommand(int32_t command) = 0;
    /// The library's application object that the host published here; nothing until it did. The
    /// engine does not keep it alive: the host owns it.
    virtual ObjectPtr dbserver() = 0;
    virtual void SetDbserver(const ObjectPtr& server) = 0;

    /// Subscribes to the application events. The engine does not keep the subscriber alive.
    virtual void Advise(const std::shared_ptr<IRuzApplicationEvents>& events) = 0;
    /// Ends a subscription; nothing happens for one that is not subscribed.
    virtual void Unadvise(const std::shared_ptr<IRuzApplicationEvents>& events) = 0;
};

class IRuzDocument : public virtual IRuzObject {
public:
    /// The document's status text (the library keeps markers such as "Imported" in it).
    virtual std::string StatusText() = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    /// Closes the document, first saving it to its file when `save` is set. Fails, leaving the
    /// document open, when it must be saved and cannot be.
    virtual void Close(bool save) = 0;
    /// Whether the engine saves the document when it closes it on its own account.
    virtual bool SaveOnClose() = 0;
    virtual void SetSaveOnClose(bool save) = 0;
    /// The active sheet; nothing when the document has no sheet.
    virtual std::shared_ptr<IRuzSheet> ActiveSheet() = 0;
    /// The sheets, by position or by name.
    virtual std::shared_ptr<IRuzObjects> Sheets() = 0;
    /// Whether the engine recalculates the document's constraints after each change; on for a new
    /// document. The library switches it off around batches of its own changes.
    virtual bool ConstraintCalculation() = 0;
    virtual void SetConstraintCalculation(bool on) = 0;
};

class IRuzSheet : public virtual IRuzContainer {
public:
    /// Adds a new drawing object of the class whose identifier is given as text ("{XXXXXXXX-...}";
    /// its first 32 bits are the new object's `Type`), under a fresh name, and gives it back. Fails
    /// for an identifier that names no kind of drawing object.
    virtual std::shared_ptr<IRuzObject> AddObjectByClassId(const std::string& classId) = 0;
};

class IRuzSymbol : public virtual IRuzContainer {};

class IRuzSmartLabel : public virtual IRuzContainer {};
