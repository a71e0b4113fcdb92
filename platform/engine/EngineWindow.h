#pragma once
// A window of the in-memory engine showing a document: its size in pixels and its view, the drawing
// point at its bottom left corner and the pixels per drawing unit. A new window is 800 x 600 pixels
// and shows the drawing from (0, 0) at one pixel per unit.

#include <cstdint>

#include "UserServiceInclude/IRuzViews.h"
#include "platform/engine/EngineCalls.h"
#include "platform/engine/geometry/Transform2d.h"

class EngineWindow : public IRuzWindow, public EngineElement {
public:
    using EngineElement::EngineElement;

    int32_t Width() override;
    int32_t Height() override;
    void PointToPixel(double x, double y, int32_t& column, int32_t& row) override;
    void ZoomArea(double xmin, double ymin, double xmax, double ymax, int16_t mode) override;
    void Repaint() override { Write("Repaint", repaints_, repaints_ + 1); }

    /// Resizes the window, keeping its bottom left corner (not counted).
    void SetSize(int32_t width, int32_t height);
    /// The view (not counted).
    Point2 Corner() const { return corner_; }
    double Scale() const { return scale_; }
    /// How often the window was repainted (not counted).
    int32_t Repaints() const { return repaints_; }

private:
    int32_t width_ = 800;
    int32_t height_ = 600;
    Point2 corner_;
    double scale_ = 1;
    int32_t repaints_ = 0;
};
