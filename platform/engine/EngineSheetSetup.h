#pragma once
// A sheet's paper layout in the in-memory engine: the size code and the height and width of a size
// of its own, kept as given. A new sheet is "IsoA3Wide" (code 31), 0.297 high and 0.42 wide.

#include <cstdint>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "platform/engine/EngineCalls.h"

class EngineSheetSetup : public IRuzSheetSetup, public EngineElement {
public:
    using EngineElement::EngineElement;

    int32_t SheetSizeOption() override { return Read("SheetSetup.SheetSizeOption", sizeOption_); }
    void SetSheetSizeOption(int32_t option) override { Write("SheetSetup.SheetSizeOption", sizeOption_, option); }
    double SheetHeight() override { return Read("SheetSetup.SheetHeight", height_); }
    void SetSheetHeight(double height) override { Write("SheetSetup.SheetHeight", height_, height); }
    double SheetWidth() override { return Read("SheetSetup.SheetWidth", width_); }
    void SetSheetWidth(double width) override { Write("SheetSetup.SheetWidth", width_, width); }

private:
    int32_t sizeOption_ = 31;
    double height_ = 0.297;
    double width_ = 0.42;
};
