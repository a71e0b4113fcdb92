#pragma once
// A window of the in-memory engine showing a document: its size in pixels and its view, the drawing
// point at its bottom left corner and the pixels per drawing unit, and its state (normal, minimised,
// maximised). A new window is 800 x 600 pixels, normal, and shows the drawing from (0, 0) at one
// pixel per unit; it has a handle no other window of the process has; its display switch is on and
// its grid off, 0.001 apart with an index line every 5. It shows the active sheet of the document it
// belongs to.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzViews.h"
#include "platform/engine/EngineCalls.h"
#include "platform/engine/geometry/Transform2d.h"

class EngineDocument;

class EngineWindow : public IRuzWindow, public EngineElement {
public:
    explicit EngineWindow(std::shared_ptr<EngineCalls> calls);

    int32_t Width() override;
    void SetWidth(int32_t width) override { Write("Window.Width", width_, width); }
    int32_t Height() override;
    void SetHeight(int32_t height) override { Write("Window.Height", height_, height); }
    int32_t WindowState() override { return Read("Window.WindowState", state_); }
    void SetWindowState(int32_t state) override { Write("Window.WindowState", state_, state); }
    std::string Caption() override { return Read("Window.Caption", caption_); }
    void SetCaption(const std::string& caption) override { Write("Window.Caption", caption_, caption); }
    /// Only counted: this engine does not know the drawing's extent.
    void Fit() override { Write("Window.Fit", fits_, fits_ + 1); }
    /// Only counted: this engine has nothing to do for it.
    void Member48() override { Write("Window.Member48", member48Calls_, member48Calls_ + 1); }
    int32_t hwnd() override { return Read("Window.hwnd", handle_); }
    void PointToPixel(double x, double y, int32_t& column, int32_t& row) override;
    void ZoomArea(double xmin, double ymin, double xmax, double ymax, int16_t mode) override;
    void Repaint() override { Write("Repaint", repaints_, repaints_ + 1); }
    std::shared_ptr<IRuzSheet> Sheet() override;
    bool DisplaySwitch() override { return Read("Window.DisplaySwitch", displaySwitch_); }
    void SetDisplaySwitch(bool on) override { Write("Window.DisplaySwitch", displaySwitch_, on); }
    bool GridOn() override { return Read("Window.GridOn", gridOn_); }
    void SetGridOn(bool on) override { Write("Window.GridOn", gridOn_, on); }
    double GridSpacing() override { return Read("Window.GridSpacing", gridSpacing_); }
    void SetGridSpacing(double spacing) override { Write("Window.GridSpacing", gridSpacing_, spacing); }
    int32_t GridIndexCount() override { return Read("Window.GridIndexCount", gridIndexCount_); }
    void SetGridIndexCount(int32_t count) override { Write("Window.GridIndexCount", gridIndexCount_, count); }

    /// The document the window belongs to (set by the document once it is held by a pointer).
    void BindDocument(std::weak_ptr<EngineDocument> document) { document_ = std::move(document); }

    /// Resizes the window, keeping its bottom left corner (not counted).
    void SetSize(int32_t width, int32_t height);
    /// The view (not counted).
    void SetView(Point2 corner, double scale) {
        corner_ = corner;
        scale_ = scale;
    }
    Point2 Corner() const { return corner_; }
    double Scale() const { return scale_; }
    /// How often the window was repainted, fitted, and given member 48 (not counted).
    int32_t Repaints() const { return repaints_; }
    int32_t Fits() const { return fits_; }
    int32_t Member48Calls() const { return member48Calls_; }

private:
    int32_t handle_;
    int32_t width_ = 800;
    int32_t height_ = 600;
    Point2 corner_;
    double scale_ = 1;
    int32_t repaints_ = 0;
    int32_t state_ = 0;
    std::string caption_;
    int32_t fits_ = 0;
    int32_t member48Calls_ = 0;
    bool displaySwitch_ = true;
    bool gridOn_ = false;
    double gridSpacing_ = 0.001;
    int32_t gridIndexCount_ = 5;
    std::weak_ptr<EngineDocument> document_;
};
