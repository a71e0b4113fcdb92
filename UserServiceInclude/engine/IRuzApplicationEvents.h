#pragma once
// The drawing engine's application events, as an observer the library subscribes to
// (IRuzApplication::Advise). The engine raises them synchronously on the one host thread, in the
// middle of the operation that causes them. Every handler does nothing unless overridden, so a
// subscriber overrides only the events it handles. Arguments the engine passes but no handler uses
// are kept as Variant or plain objects.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IRuzObject;
class IRuzDocument;
class IRuzSheet;

/// One element of a modification notification: the object and whether it was newly created.
struct RuzModifiedElement {
    std::shared_ptr<IRuzObject> Object;
    bool IsNew = false;
};

class IRuzApplicationEvents : public virtual AutomationObject {
public:
    virtual void AfterDocumentPrinted(const std::shared_ptr<IRuzDocument>&) {}
    virtual void ApplicationExit() {}
    virtual void BeforeActiveWindowChanged(const ObjectPtr& /*window*/) {}
    /// `cancel` starts False; a handler that sets it True keeps the document open.
    virtual void BeforeDocumentClose(const std::shared_ptr<IRuzDocument>&, bool /*saving*/, bool& /*cancel*/) {}
    virtual void BeforeDocumentPrinted(const std::shared_ptr<IRuzDocument>&, const Variant&) {}
    virtual void BeforeWindowClose(const ObjectPtr& /*window*/, const Variant&) {}
    virtual void CommandAborted(const Variant&) {}
    virtual void DocumentActivated(const std::shared_ptr<IRuzDocument>&) {}
    virtual void DocumentOpened(const std::shared_ptr<IRuzDocument>&, int32_t /*kind*/, const Variant&) {}
    virtual void InIdle(const ObjectPtr&) {}
    virtual void NotifyDelete(const std::vector<std::shared_ptr<IRuzObject>>& /*items*/) {}
    virtual void NotifyModify(const std::vector<RuzModifiedElement>& /*elements*/) {}
    virtual void SelectToolModifiedElements(const Variant&) {}
    virtual void SheetCreated(const std::shared_ptr<IRuzSheet>&) {}
    virtual void ValidateLocatedObject(int32_t /*kind*/, const std::shared_ptr<IRuzObject>&, bool& /*reject*/) {}
};
