// The application object's paste: a paste context over the engine, made with notifications off so
// that pasting the clipboard into the hidden source drawing queues nothing for the server.

#include "app/CHXDwgApp.h"
#include "core/EventHandlerSuspension.h"
#include "documents/paste/HXPasteContext.h"

std::shared_ptr<IHXPasteContext> CHXDwgApp::InitialisePaste() {
    const EventHandlerSuspension quiet(*this);
    auto context = std::make_shared<HXPasteContext>();
    context->InitialisePaste(engine_, shared_from_this());
    return context;
}
