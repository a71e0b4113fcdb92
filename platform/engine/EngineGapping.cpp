/*
 * Keeps the gaps of a line as pairs of end points in one vector and ties the style holding them to
 * a line string. Callers count positions from 1; Index turns a position into a vector offset or
 * fails, so reading and erasing share one range check.
 */
#include "platform/engine/EngineGapping.h"

#include "platform/engine/EngineLinearPrimitives.h"

int32_t EngineGappingStyle::GapCount() {
    Enter("Gapping.GapCount");
    return static_cast<int32_t>(gaps_.size());
}

void EngineGappingStyle::AttachTo(const std::shared_ptr<IRuzLineString>& lineString) {
    Enter("Gapping.AttachTo");
    auto own = InterfaceCast<EngineLineString>(lineString);
    if (!own || own->IsDetached()) ThrowEngineArgumentError("The gapping style needs a line string of this engine");
    // shared_from_this works only while a shared_ptr holds this style; otherwise it throws.
    own->SetGapping(shared_from_this());
}

void EngineGappingStyle::AddGap(double x1, double y1, double x2, double y2) {
    Enter("Gapping.AddGap");
    PutGap({x1, y1}, {x2, y2});
}

void EngineGappingStyle::RemoveAllGaps() {
    Enter("Gapping.RemoveAllGaps");
    gaps_.clear();
}

void EngineGappingStyle::GetGap(int32_t position, double& x1, double& y1, double& x2, double& y2,
                                std::shared_ptr<IRuzObject>& object) {
    Enter("Gapping.GetGap");
    const auto& [start, end] = gaps_[Index(position)];
    x1 = start.X;
    y1 = start.Y;
    x2 = end.X;
    y2 = end.Y;
    object = nullptr;
}

void EngineGappingStyle::EraseGap(int32_t position) {
    // Later gaps move down one position: with three gaps, erasing 1 makes the former gap 2 the new
    // gap 1, so erase several from the highest position down.
    gaps_.erase(gaps_.begin() + static_cast<std::ptrdiff_t>(Index(position)));
}

void EngineGappingStyle::MoveBy(const Transform2d& change) {
    for (auto& [start, end] : gaps_) {
        start = change.Apply(start);
        end = change.Apply(end);
    }
}

size_t EngineGappingStyle::Index(int32_t position) const {
    if (position < 1 || position > static_cast<int32_t>(gaps_.size())) ThrowEngineIndexError();
    return static_cast<size_t>(position - 1);
}
