#pragma once
// A document event handler that leaves the engine's drawing events alone (opened, activated,
// closing, sheet created) unless its switch is on: tests about something else set up their drawings
// themselves, untagged unless they tag them, with no command states or server close from the
// editor's side. A test puts it in place of the application's (CHXDwgApp::SetDocumentHandler).

#include <memory>

#include "app/CHXDwgApp.h"

/// The application's document event handler, passing the drawing events on only while `open` is.
class GatedDocumentEvents : public DocumentEventHandler {
public:
    GatedDocumentEvents(CHXDwgApp& application, const bool& open)
        : DocumentEventHandler(application, application, application), open_(open) {}
    /// Shut for good.
    explicit GatedDocumentEvents(CHXDwgApp& application) : GatedDocumentEvents(application, kShut) {}
    void OnDocumentOpened(const std::shared_ptr<IRuzDocument>& document, int32_t kind) override {
        if (open_) DocumentEventHandler::OnDocumentOpened(document, kind);
    }
    void OnBeforeDocumentClose(const std::shared_ptr<IRuzDocument>& document, bool saving, bool& cancel) override {
        if (open_) DocumentEventHandler::OnBeforeDocumentClose(document, saving, cancel);
    }
    void OnSheetCreated(const std::shared_ptr<IRuzSheet>& sheet) override {
        if (open_) DocumentEventHandler::OnSheetCreated(sheet);
    }
    void DocumentActivated(const std::shared_ptr<IRuzDocument>& document) override {
        if (open_) DocumentEventHandler::DocumentActivated(document);
    }

private:
    static constexpr bool kShut = false;
    const bool& open_;
};
