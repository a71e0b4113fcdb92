#pragma once
// How a pipe of the pipe browser shows itself on the drawings. Its pipe (HXPipe) owns one and calls
// it from Highlight, HighlightItem and Clear, handing in the application object the host passed.
//
// A pipe highlight asks the server which drawn objects make up the pipe and on which drawings they
// lie ("DwgAppPipeBrowser::HighlightPipe", waited for), opens the drawings not open yet, and on each
// drawing moves those objects to coloured highlight layers, selects them, fits the window to them
// and records the pipe's connections with the application object. In the server's pipe-making mode
// it also writes item names as temporary texts, through one engine dynamics display per drawing
// highlighted; the displays stay until Clear, at most ten of them. An item highlight
// ("DwgAppPipeBrowser::HighlightPipeItem") moves the drawn objects of one item on the active
// drawing to the green layer.
//
// Engine event handling (pipe highlight only), the drawing's constraint calculation and the held
// call are set back on every exit, the failing ones included, so that a failed highlight never keeps
// later edits from reaching the server. The highlighter owns the displays and the call while it
// runs; it holds the application object and the engine only for the length of a highlight.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "UserServiceInclude/library/IHXDwgApp.h"

class CHXDwgWorkspace;

class PipeHighlighter {
public:
    /// The most dynamics displays a pipe keeps between two Clears.
    static constexpr int32_t kMaxDisplays = 10;

    /// Highlights the pipe with that server reference. Nothing while the workspace's session is not
    /// open; failures are reported with the context "HXPipe::HighlightPipe", among them a
    /// pipe-making highlight that would need an eleventh display (9), which adds none.
    void HighlightPipe(const std::shared_ptr<IHXDwgApp>& app, const std::weak_ptr<CHXDwgWorkspace>& workspace,
                       const std::string& reference);
    /// Highlights the item with that server reference on the active drawing; nothing without one.
    /// Nothing while the session is not open; failures are reported ("HXPipe::HighlightPipeItem").
    void HighlightPipeItem(const std::shared_ptr<IHXDwgApp>& app, const std::weak_ptr<CHXDwgWorkspace>& workspace,
                           int32_t id);
    /// Takes the texts of every display away and lets the displays go. An engine failure passes to
    /// the caller and keeps the displays, so that Clear can be tried again.
    void Clear();

    /// The layer of the editor's highlight colour ("_Highlight" and its number) on the
    /// document's active sheet, made with that colour when missing. Failures are silent: nothing.
    static std::shared_ptr<IRuzLayer> EditorHighlightLayer(IRuzApplication& engine, IRuzDocument& document);

    /// How many displays are kept.
    int32_t DisplayCount() const { return displayCount_; }

private:
    struct Pass;

    void HighlightDocument(const Pass& pass, const std::shared_ptr<IRuzDocument>& document, const std::string& oid);
    /// A new display bound to the document's first window, kept at the next position.
    std::shared_ptr<IRuzDynamicsDisplay> AddDisplay(IRuzApplication& engine, IRuzDocument& document);

    int32_t displayCount_ = 0;
    std::array<std::shared_ptr<IRuzDynamicsDisplay>, kMaxDisplays + 1> displays_;  // positions 1 to 10
    std::shared_ptr<IHXDataServiceCall> highlightRequest_;
};
