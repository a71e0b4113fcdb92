#pragma once
// The outside components in their least form: a field formatter and framework services that
// remember the session they were given (the framework services also offer operations as scripted
// and record each revision), a load-status object that answers a set value, diagram hooks that list
// the configured hook names and record what they were asked to run, the geometry origin service of
// GeometryOrigin.h, pop-up menus that answer a scripted menu, the symbol behaviours of
// SymbolBehaviour.h and the label fields of LabelFields.h. Tests make the framework services fail
// to appear or to start.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UserServiceInclude/components/IHXGenericServices.h"
#include "platform/components/LabelFields.h"

class FieldFormatter : public IHXFieldFormatter {
public:
    void Initialise(const std::shared_ptr<IHXWorkspace>& session) override { session_ = session; }
    std::shared_ptr<IHXWorkspace> Session() const { return session_.lock(); }

private:
    std::weak_ptr<IHXWorkspace> session_;
};

/// What the framework services offer, and the document references they were asked to revise.
struct EFClientScript {
    std::vector<std::string> Offered;
    std::vector<std::string> Revised;
};

class EFClientServices : public IHXEFClientServices {
public:
    EFClientServices(bool failing, std::shared_ptr<EFClientScript> script)
        : failing_(failing), script_(std::move(script)) {}
    void Initialise(const std::shared_ptr<IHXWorkspace>& session) override;
    std::shared_ptr<IHXWorkspace> Session() const { return session_.lock(); }
    bool OffersOperation(const std::string& operation) override;
    void Revise(const std::string& documentReference) override { script_->Revised.push_back(documentReference); }

private:
    bool failing_;
    std::shared_ptr<EFClientScript> script_;
    std::weak_ptr<IHXWorkspace> session_;
};

/// One operation a diagram hook was asked to run, with what it had been told before.
struct DiagramHookRun {
    std::optional<int32_t> DiagramId;
    std::optional<int32_t> Case;
    std::string Operation;
    int32_t Id = 0;
    std::shared_ptr<IHXWorkspace> Session;
    std::shared_ptr<IHXWorkspace> HandedWorkspace;  ///< what SetWorkspace gave before the run
    int32_t OwnerWindow = 0;
    bool Flag = false;
};

/// Lists the hook names the components were configured with and records each RunHook in the list
/// it shares with the components that made it; runs nothing.
class DiagramHookHost : public IHXDiagramHookHost {
public:
    DiagramHookHost(std::shared_ptr<std::vector<DiagramHookRun>> runs, std::vector<std::string> hookNames)
        : runs_(std::move(runs)), hookNames_(std::move(hookNames)) {}
    void SetDiagramId(int32_t diagramId) override { next_.DiagramId = diagramId; }
    void SetCase(int32_t caseNumber) override { next_.Case = caseNumber; }
    void SetWorkspace(const std::shared_ptr<IHXWorkspace>& session) override { next_.HandedWorkspace = session; }
    int32_t HookCount() override { return static_cast<int32_t>(hookNames_.size()); }
    /// Fails with 9 outside 1 to HookCount.
    std::string HookName(int32_t position) override;
    void RunHook(const std::string& operation, int32_t id, const std::shared_ptr<IHXWorkspace>& session,
                 int32_t ownerWindow, bool flag, Variant& result) override;

private:
    std::shared_ptr<std::vector<DiagramHookRun>> runs_;
    std::vector<std::string> hookNames_;
    DiagramHookRun next_;
};

/// What the pop-up menus made here answer, and the kinds they were asked for.
struct PopUpScript {
    ObjectPtr Menu;  ///< nothing: no menu
    bool Unavailable = false;  ///< the component cannot be made
    std::vector<int32_t> Kinds;
};

/// Records the kind of menu it is asked for and answers the scripted menu.
class PopUpMenu : public IHXPopUpMenu {
public:
    explicit PopUpMenu(std::shared_ptr<PopUpScript> script) : script_(std::move(script)) {}
    void GetPopUpMenu(ObjectPtr& menu, int32_t kind) override {
        script_->Kinds.push_back(kind);
        menu = script_->Menu;
    }

private:
    std::shared_ptr<PopUpScript> script_;
};

class OutsideComponents : public IHXOutsideComponents {
public:
    /// What the load-status object answers (0 unless set).
    void SetLoadStatus(int32_t status) { loadStatus_ = status; }
    /// Whether the framework services can be made, and whether they start.
    void SetEFClientServicesMissing(bool missing) { efMissing_ = missing; }
    void SetEFClientServicesFailing(bool failing) { efFailing_ = failing; }
    /// The operations the framework services offer, and every document reference they revised.
    EFClientScript& EFClient() { return *efScript_; }
    /// The hook names the diagram hooks made from now on list.
    void SetHookNames(std::vector<std::string> names) { hookNames_ = std::move(names); }

    std::shared_ptr<IHXFieldFormatter> CreateFieldFormatter() override;
    std::shared_ptr<IHXConfigurationLoadStatus> CreateConfigurationLoadStatus() override;
    std::shared_ptr<IHXEFClientServices> CreateEFClientServices() override;
    std::shared_ptr<IHXDiagramHookHost> CreateDiagramHookHost() override;
    std::shared_ptr<IHXGeometryOrigin> CreateGeometryOrigin() override;
    std::shared_ptr<IHXPopUpMenu> CreatePopUpMenu() override {
        return popUp_->Unavailable ? nullptr : std::make_shared<PopUpMenu>(popUp_);
    }
    /// The menu the pop-up menus answer, and every kind they were asked for.
    PopUpScript& PopUp() { return *popUp_; }
    std::shared_ptr<IHXSymbolBehaviour> CreateSymbolBehaviour() override;
    std::shared_ptr<IHXLabelValueField> CreateLabelValueField() override;
    std::shared_ptr<IHXLabelUnitsField> CreateLabelUnitsField() override;
    std::shared_ptr<IHXCGenericSvcs> CreateGenericServices() override;
    /// Every attach, detach, render and apply of the label fields made here, with each start of the
    /// generic services, in order; a test clears it.
    FieldLog& FieldCalls();
    /// Whether fields made from now on log their calls (the default). The log holds every text box a
    /// field was attached to, so a long run turns it off.
    void KeepFieldCalls(bool keep) { fieldCalls_ = keep ? std::make_shared<FieldLog>() : nullptr; }

    /// Every operation the diagram hooks made here were asked to run, in order.
    const std::vector<DiagramHookRun>& HookRuns() const { return *hookRuns_; }

private:
    int32_t loadStatus_ = 0;
    bool efMissing_ = false;
    bool efFailing_ = false;
    std::shared_ptr<EFClientScript> efScript_ = std::make_shared<EFClientScript>();
    std::vector<std::string> hookNames_;
    std::shared_ptr<std::vector<DiagramHookRun>> hookRuns_ = std::make_shared<std::vector<DiagramHookRun>>();
    std::shared_ptr<PopUpScript> popUp_ = std::make_shared<PopUpScript>();
    std::shared_ptr<FieldLog> fieldCalls_ = std::make_shared<FieldLog>();
    std::shared_ptr<FieldStore> fields_ = std::make_shared<FieldStore>();
};
