#include "bench/support/DrawingGenerator.h"

#include <map>

namespace {

constexpr double kModifyShift = 2.5;

}  // namespace

const GeneratedDrawing& GeneratedDrawing::OfSize(int32_t items, DrawingKind kind) {
    static std::map<std::pair<int32_t, DrawingKind>, std::unique_ptr<GeneratedDrawing>> made;
    auto& drawing = made[{items, kind}];
    if (!drawing) drawing.reset(new GeneratedDrawing(items, kind));
    return *drawing;
}

std::string GeneratedDrawing::BatchedOpenReference() { return Reference() + "\x04" + Status() + "\x04" + "1"; }

GeneratedDrawing::GeneratedDrawing(int32_t items, DrawingKind kind)
    : items_(items),
      served_(std::make_shared<ServedDrawing>(ServedDrawing::GeneratedPlant(static_cast<size_t>(items), kind))) {
    for (int32_t start = 0; start < items; start += kBatchSize)
        batches_.push_back(served_->Batch(static_cast<size_t>(start), kBatchSize));
    for (int32_t which = 0; which < 2; ++which) {
        std::string& text = modifies_[which];
        text = R"(<ModifyDoc DocumentId=")" + Reference() + R"(" Status=")" + Status() + R"(">)";
        for (const auto& [reference, element] : PlantMixElements(items, kind, which == 0 ? kModifyShift : 0))
            text += "<Modify>" + element + "</Modify>";
        text += "</ModifyDoc>";
    }
}
