/*
 * Stands in for the application wherever a library class expects one of its two interfaces. Three
 * members work: Application returns the object itself, and DocumentMaps and
 * GetDocumentAnnotationMap both use the one set of maps the object owns. The others end in
 * Missing, which throws, so a call the test did not plan for stops the code under test instead of
 * passing with a made-up value. A test derives from the class and overrides the members it wants
 * answered.
 */
#pragma once
// The application as the library's own classes see it (IHXDwgApp and LibraryServices), with no
// application object behind it: for tests of the classes below the application. It keeps id maps of
// its own; every other member fails as a member the object lacks (438) unless the test's class
// overrides it, so a test shows exactly what the class under test asks of the application.

#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "core/HXAnnotationMaps.h"
#include "core/LibraryServices.h"
#include "foundation/automation/AutomationError.h"
#include "workspace/CLinearStyleDef.h"

// Must be owned by a shared pointer, for instance from make_shared, before Application is called:
// shared_from_this throws std::bad_weak_ptr otherwise. That also rules out calling it from a
// derived class's constructor.
class ApplicationDouble : public IHXDwgApp,
                          public LibraryServices,
                          public std::enable_shared_from_this<ApplicationDouble> {
public:
    // IHXDwgApp
    std::shared_ptr<IHXDwgDrawings> Drawings() override { Missing(); }
    // Bodies like this need no return statement, because Missing is declared noreturn.
    std::shared_ptr<IHXDwgProxyFactory> ProxyFactory() override { Missing(); }
    std::shared_ptr<IHXWorkspace> WorkSpace() override { Missing(); }
    bool Visible() override { Missing(); }
    void SetVisible(bool) override { Missing(); }
    void ClearHighlight(const Variant&) override { Missing(); }
    Variant Options(const std::string&) override { Missing(); }
    void SetOptions(const std::string&, const Variant&) override { Missing(); }
    void Quit() override { Missing(); }
    void ShowLoginDialog() override { Missing(); }
    std::shared_ptr<IHXDwgEventMgmt> EventManager() override { Missing(); }
    std::shared_ptr<IHXStockPile> Stockpile() override { Missing(); }
    std::shared_ptr<IHXEventSource> WorkspaceEvents() override { Missing(); }
    std::shared_ptr<IRuzApplication> RUZApplication() override { Missing(); }
    std::string Title() override { Missing(); }
    std::shared_ptr<IHXSymbolLibrary> SymbolLibrary() override { Missing(); }
    std::shared_ptr<IHXFieldFormatter> FieldFormatter() override { Missing(); }
    std::shared_ptr<IHXPipeBrowser> PipeBrowser() override { Missing(); }
    // Members that return nothing throw as well. A class under test that merely notifies the
    // application therefore needs an override here, even an empty one.
    void AddHighlightedItem(int32_t, int32_t) override { Missing(); }
    void UnhighlightItem(int32_t, int32_t) override { Missing(); }
    void ClearPendingObjects() override { Missing(); }
    bool IsDeletedObject(int32_t) override { Missing(); }
    void BringSelectedObjectsToFront() override { Missing(); }
    void BringToFront() override { Missing(); }
    void AddSelectedObjectToFront(const std::shared_ptr<IHXObject>&) override { Missing(); }
    void CompactPipe(int32_t) override { Missing(); }
    void HighlightObject(int32_t) override { Missing(); }
    void HighlightPipe(int32_t) override { Missing(); }
    void HighlightPipeItem(int32_t, int32_t) override { Missing(); }
    void HighlightComparedObject(bool) override { Missing(); }
    void ImportXMpLantFile() override { Missing(); }
    void ClearSelectedObjectsToFront(int32_t) override { Missing(); }
    std::shared_ptr<IHXPasteContext> InitialisePaste() override { Missing(); }

    // LibraryServices
    std::shared_ptr<IHXDwgApp> Application() override { return shared_from_this(); }
    std::shared_ptr<IHXDwgProxyFactory> AsProxyFactory() override { Missing(); }
    // Returns a reference to the member, valid as long as this object lives; a caller that may
    // outlive it should copy the pointer.
    const std::shared_ptr<HXAnnotationMaps>& DocumentMaps() const override { return maps_; }
    std::shared_ptr<HXAnnotationMap> GetDocumentAnnotationMap(const std::string& serverReference,
                                                              const std::string& status) override {
        // Looks in the same maps that DocumentMaps hands out, so a test can fill them there and
        // have the class under test find them here. The key is made from the reference and the
        // status together.
        return maps_->Item(HXAnnotationMaps::Key(serverReference, status));
    }
    std::shared_ptr<CLayerSvcs> LayerServicesOf(const std::shared_ptr<IRuzObject>&) override { Missing(); }
    CLinearStyleDef NonEditableStyle() override { Missing(); }
    void SetAllowOwnDrawingFiles(bool) override { Missing(); }
    void DocumentActivated(const std::shared_ptr<IRuzDocument>&) override { Missing(); }
    int32_t ReadDocWindowState() override { Missing(); }
    bool ReadDocWindowSize(int32_t&, int32_t&) override { Missing(); }
    void GetLastTransactionAbort(Variant&, std::string&) const override { Missing(); }
    void OnObjectModified(const std::shared_ptr<IRuzObject>&, int32_t, bool) override { Missing(); }
    void ProcessEvents() override { Missing(); }

private:
    // Static, so that const members such as GetLastTransactionAbort can call it too. The error
    // does not name the member that was called; a breakpoint here shows which one it was.
    [[noreturn]] static void Missing() {
        throw AutomationError(AutomationErrors::MemberNotFound, "ApplicationDouble",
                              "Object doesn't support this property or method");
    }

    // Made anew for each object, so tests share no annotations, and ready before a derived class's
    // constructor runs.
    std::shared_ptr<HXAnnotationMaps> maps_ = std::make_shared<HXAnnotationMaps>();
};
