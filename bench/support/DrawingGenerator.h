#pragma once
// Drawings as the benchmarks have the host's embedded server serve them: the generated process-flow
// mix of host/PlantMix.h, or one of its kinds alone. Everything is made once per size and kept, so
// that no benchmark times its making, and the parse baseline parses the very texts the server hands
// out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/PlantMix.h"
#include "host/ServedDrawing.h"

class GeneratedDrawing {
public:
    static constexpr int32_t kBatchSize = 50;

    /// The drawing of that many items (whole cells: a multiple of 20), made on first use.
    static const GeneratedDrawing& OfSize(int32_t items, DrawingKind kind = DrawingKind::Mix);

    int32_t Items() const { return items_; }
    /// The drawing's server reference and status (the embedded server's own), and the reference the
    /// editor opens it by in batches.
    static std::string Reference() { return "100"; }
    static std::string Status() { return "1"; }
    static std::string BatchedOpenReference();

    /// The drawing as the embedded server keeps it.
    std::shared_ptr<ServedDrawing> Served() const { return served_; }
    /// The server's answers to the batched open's "LoadDiagram" requests, in order.
    const std::vector<std::string>& Batches() const { return batches_; }
    /// A "ModifyDoc" moving every item: the first moves them off where the drawing put them, the
    /// second back, so that applying them in turn always changes the geometry.
    const std::string& ModifyDoc(int32_t which) const { return modifies_[which % 2]; }

private:
    GeneratedDrawing(int32_t items, DrawingKind kind);

    int32_t items_;
    std::shared_ptr<ServedDrawing> served_;
    std::vector<std::string> batches_;
    std::string modifies_[2];
};
