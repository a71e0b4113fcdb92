#pragma once
// Outside components the library makes and hands on: the field formatter (given the session after
// logon, handed out to label proxies), the configuration load-status object, the engineering-
// framework client services and the diagram hook (runs named operations on a drawing, such as a
// pipe's "Compact") and the geometry origin service (where an engine object lies). What they do
// with the session is their business; the library only makes them through IHXOutsideComponents,
// stores them or runs them, and passes them on.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXWorkspace.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IRuzObject;
class IHXLabelValueField;
class IHXLabelUnitsField;

class IHXFieldFormatter : public virtual AutomationObject {
public:
    /// Gives the formatter the logged-on session.
    virtual void Initialise(const std::shared_ptr<IHXWorkspace>& session) = 0;
};

/// The generic services label fields render their values through ("HXCGenericSvcs").
class IHXCGenericSvcs : public virtual AutomationObject {
public:
    /// Gives the services the logged-on session.
    virtual void Initialise(const std::shared_ptr<IHXWorkspace>& session) = 0;
};

class IHXConfigurationLoadStatus : public virtual AutomationObject {
public:
    /// The load status of the session's configuration; values above 1 ask for the framework services.
    virtual int32_t GetStatus(const std::shared_ptr<IHXWorkspace>& session) = 0;
};

class IHXEFClientServices : public virtual AutomationObject {
public:
    /// Gives the services the logged-on session; fails when they cannot start.
    virtual void Initialise(const std::shared_ptr<IHXWorkspace>& session) = 0;
    /// Whether the framework takes over the named operation (such as "Revise") for the client.
    virtual bool OffersOperation(const std::string& operation) = 0;
    /// Revises the drawing the document reference names, in the framework's own way.
    virtual void Revise(const std::string& documentReference) = 0;
};

/// Runs a named operation (a pipe's "Compact") on one drawing; made new for each use.
class IHXDiagramHookHost : public virtual AutomationObject {
public:
    /// The drawing the next operation is about: its diagram id and process case.
    virtual void SetDiagramId(int32_t diagramId) = 0;
    virtual void SetCase(int32_t caseNumber) = 0;
    /// The session the configured hooks read their names from and run in.
    virtual void SetWorkspace(const std::shared_ptr<IHXWorkspace>& session) = 0;
    /// The configured hook names: how many, and the one at a 1-based position.
    virtual int32_t HookCount() = 0;
    virtual std::string HookName(int32_t position) = 0;
    /// Runs the operation for the object id in the session, dialogs owned by the window; what the
    /// flag and the result mean is the hook's own business.
    virtual void RunHook(const std::string& operation, int32_t id, const std::shared_ptr<IHXWorkspace>& session,
                         int32_t ownerWindow, bool flag, Variant& result) = 0;
};

/// Tells where engine objects lie; made once, on first use, and asked about any object after that.
class IHXGeometryOrigin : public virtual AutomationObject {
public:
    /// The point the object is placed by. Fails for an object the service cannot place.
    virtual void GetOrigin(const std::shared_ptr<IRuzObject>& object, double& x, double& y) = 0;
    /// A point on the primitive (or next to it) to look for a parameter from. Fails as GetOrigin.
    virtual void GetReferencePoint(const std::shared_ptr<IRuzObject>& object, double& x, double& y) = 0;
};

/// The maker of the outside components; each Create fails when the component is not installed.
/// The editor's pop-up menu component ("VA380PopUpMenu.PopUp"), made afresh for each menu.
class IHXPopUpMenu : public virtual AutomationObject {
public:
    /// Puts the menu of that kind into `menu`; leaves it nothing when it has none. ("GetPopUpMenu")
    virtual void GetPopUpMenu(ObjectPtr& menu, int32_t kind) = 0;
};

/// The behaviour the editor keeps with a symbol or smart label ("SymbolBehaviour"): whether the
/// symbol is a label, how many leader lines it may have, its check number and a few answers of its
/// own. Made afresh for each use, loaded from one engine object and stored into another, as a
/// label takes over the behaviour of the symbol it shows.
class IHXSymbolBehaviour : public virtual AutomationObject {
public:
    /// Stores the behaviour into the engine object.
    virtual void StoreInto(const std::shared_ptr<IRuzObject>& object) = 0;
    /// Loads the behaviour kept with the engine object. (4)
    virtual void LoadFrom(const std::shared_ptr<IRuzObject>& object) = 0;
    virtual bool IsLabel() = 0;
    virtual int32_t MaxLeaderLines() = 0;
    virtual int32_t CheckNumber() = 0;
    virtual void SetCheckNumber(int32_t checkNumber) = 0;
    /// Two answers about the symbol; what they mean is the component's own. (7, 17)
    virtual bool Member7() = 0;
    virtual bool Member17() = 0;
    /// The yes/no property: False brings a control valve to the front when the server draws it.
    virtual bool YesNo() = 0;
};

class IHXOutsideComponents : public virtual AutomationObject {
public:
    virtual std::shared_ptr<IHXFieldFormatter> CreateFieldFormatter() = 0;
    virtual std::shared_ptr<IHXConfigurationLoadStatus> CreateConfigurationLoadStatus() = 0;
    virtual std::shared_ptr<IHXEFClientServices> CreateEFClientServices() = 0;
    virtual std::shared_ptr<IHXDiagramHookHost> CreateDiagramHookHost() = 0;
    virtual std::shared_ptr<IHXGeometryOrigin> CreateGeometryOrigin() = 0;
    virtual std::shared_ptr<IHXPopUpMenu> CreatePopUpMenu() = 0;
    virtual std::shared_ptr<IHXSymbolBehaviour> CreateSymbolBehaviour() = 0;
    /// The smart-label field objects ("LabelValueField", "LabelUnitsField"), made unattached.
    virtual std::shared_ptr<IHXLabelValueField> CreateLabelValueField() = 0;
    virtual std::shared_ptr<IHXLabelUnitsField> CreateLabelUnitsField() = 0;
    virtual std::shared_ptr<IHXCGenericSvcs> CreateGenericServices() = 0;
};
