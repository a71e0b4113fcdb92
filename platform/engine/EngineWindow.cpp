/*
 * Maps drawing coordinates to window pixels through a corner point and a scale, which zooming
 * recomputes and resizing leaves alone.
 */
#include "platform/engine/EngineWindow.h"

#include "platform/engine/EngineDocument.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Atomic, so windows created on different threads still draw different handles.
std::atomic<int32_t> nextWindowHandle{0x00020000};

// Clamps before the cast, as converting a double outside the int32_t range is undefined.
int32_t ToPixel(double value) {
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::round(value), low, high));
}

}  // namespace

EngineWindow::EngineWindow(std::shared_ptr<EngineCalls> calls)
    : EngineElement(std::move(calls)), handle_(nextWindowHandle.fetch_add(4)) {}

int32_t EngineWindow::Width() { return Read("Window.Width", width_); }

int32_t EngineWindow::Height() { return Read("Window.Height", height_); }

// Rows count down from the top while y grows upwards: in a new window (10, 20) lands on column 10,
// row 580.
void EngineWindow::PointToPixel(double x, double y, int32_t& column, int32_t& row) {
    Enter("Window.PointToPixel");
    column = ToPixel((x - corner_.X) * scale_);
    row = ToPixel(height_ - (y - corner_.Y) * scale_);
}

void EngineWindow::ZoomArea(double xmin, double ymin, double xmax, double ymax, int16_t) {
    Enter("Window.ZoomArea");
    const double width = std::abs(xmax - xmin);
    const double height = std::abs(ymax - ymin);
    // The smaller scale wins so the whole area fits: 100 x 100 in 800 x 600 gives min(8, 6) = 6. A
    // flat side imposes no limit, and a single point keeps the scale and only recentres.
    if (width > 0 || height > 0) {
        const double across = width > 0 ? width_ / width : std::numeric_limits<double>::infinity();
        const double up = height > 0 ? height_ / height : std::numeric_limits<double>::infinity();
        scale_ = std::min(across, up);
    }
    const Point2 centre{(xmin + xmax) / 2, (ymin + ymax) / 2};
    corner_ = {centre.X - width_ / (2 * scale_), centre.Y - height_ / (2 * scale_)};
}

void EngineWindow::SetSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
}

std::shared_ptr<IRuzSheet> EngineWindow::Sheet() {
    Enter("Window.Sheet");
    const auto document = document_.lock();
    return document ? document->ActiveSheet() : nullptr;
}
