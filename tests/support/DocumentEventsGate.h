#pragma once
// An application object class that leaves the engine's drawing events alone (opened, activated,
// closing, sheet created) unless a test sets `documentEvents`: tests about something else set up
// their drawings themselves, untagged unless they tag them, with no command states or server close
// from the editor's side. The gate is a document event handler put in place of the application's.

#include <memory>

#include "app/CHXDwgApp.h"

/// The application's document event handler, passing the drawing events on only while `open` is.
class GatedDocumentEvents : public DocumentEventHandler {
public:
    GatedDocumentEvents(CHXDwgApp& application, const bool& open) : DocumentEventHandler(application), open_(open) {}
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
    const bool& open_;
};

template <class Base = CHXDwgApp>
class DocumentEventsGate : public Base {
public:
    DocumentEventsGate() { this->SetDocumentHandler(std::make_unique<GatedDocumentEvents>(*this, documentEvents)); }

    bool documentEvents = false;
};
