/*
 * Builds a benchmark's drawing once and derives its request and answer texts on demand. The
 * batches come from the served drawing, while the modify text is generated anew from the item
 * count and kind.
 */
#include "bench/support/DrawingGenerator.h"

namespace {

// The library asks for the items 50 at a time.
constexpr int32_t kBatchSize = 50;
constexpr double kModifyShift = 2.5;

}  // namespace

GeneratedDrawing::GeneratedDrawing(int32_t items, DrawingKind kind)
    : items_(items),
      kind_(kind),
      served_(std::make_shared<ServedDrawing>(ServedDrawing::GeneratedPlant(static_cast<size_t>(items), kind))) {}

GeneratedDrawing::GeneratedDrawing(std::shared_ptr<ServedDrawing> served, int32_t items)
    : items_(items), kind_(DrawingKind::Mix), served_(std::move(served)) {}

// The last "1" stays a literal of its own: written as "\x041" it would be read into the hex
// escape.
std::string GeneratedDrawing::BatchedOpenReference() { return Reference() + "\x04" + Status() + "\x04" + "1"; }

std::vector<std::string> GeneratedDrawing::Batches() const {
    std::vector<std::string> batches;
    // Counts what is served, not items_, which a caller may set differently; 120 served items give
    // starts 0, 50 and 100.
    const auto served = static_cast<int32_t>(served_->ItemCount());
    for (int32_t start = 0; start < served; start += kBatchSize)
        batches.push_back(served_->Batch(static_cast<size_t>(start), kBatchSize));
    return batches;
}

std::string GeneratedDrawing::ModifyDoc(int32_t which) const {
    std::string text = R"(<ModifyDoc DocumentId=")" + Reference() + R"(" Status=")" + Status() + R"(">)";
    for (const auto& [reference, element] : PlantMixElements(items_, kind_, which % 2 == 0 ? kModifyShift : 0))
        text += "<Modify>" + element + "</Modify>";
    return text + "</ModifyDoc>";
}
