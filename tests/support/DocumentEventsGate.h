#pragma once
// An application object class that leaves the engine's drawing events alone (opened, activated,
// closing, sheet created) unless a test sets `documentEvents`: tests about something else set up
// their drawings themselves, untagged unless they tag them, with no command states or server close
// from the editor's side.

#include <memory>

#include "app/CHXDwgApp.h"

template <class Base = CHXDwgApp>
class DocumentEventsGate : public Base {
public:
    void OnDocumentOpened(const std::shared_ptr<IRuzDocument>& document, int32_t kind) override {
        if (documentEvents) Base::OnDocumentOpened(document, kind);
    }
    void OnBeforeDocumentClose(const std::shared_ptr<IRuzDocument>& document, bool saving, bool& cancel) override {
        if (documentEvents) Base::OnBeforeDocumentClose(document, saving, cancel);
    }
    void OnSheetCreated(const std::shared_ptr<IRuzSheet>& sheet) override {
        if (documentEvents) Base::OnSheetCreated(sheet);
    }
    void DocumentActivated(const std::shared_ptr<IRuzDocument>& document) override {
        if (documentEvents) Base::DocumentActivated(document);
    }

    bool documentEvents = false;
};
