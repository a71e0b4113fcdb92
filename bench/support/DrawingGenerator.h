#pragma once
// Drawings as the benchmarks have the host's embedded server serve them: N items of every kind the
// library draws, in cells of 20 laid out on a grid: two pumps whose connect points (in their parts)
// two pipes end on, a sheet connector and a hold cloud, flow arrows on the pipes (one along the
// first, a pair on the second, which flows both ways), tag labels with fields on the pumps and a
// pipe, a note hung on a pump with a leader, and plain lines, line strings, arcs and text boxes, each
// with its category (categories become layers) and its server reference. Everything is made once
// per size and kept, so that no benchmark times its making, and the parse baseline parses the very
// texts the server hands out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/ServedDrawing.h"

class GeneratedDrawing {
public:
    static constexpr int32_t kBatchSize = 50;

    /// The drawing of that many items (whole cells: a multiple of 20), made on first use.
    static const GeneratedDrawing& OfSize(int32_t items);

    int32_t Items() const { return items_; }
    /// The drawing's server reference and status, and the reference the editor opens it by in batches.
    static std::string Reference() { return "500"; }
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
    explicit GeneratedDrawing(int32_t items);

    int32_t items_;
    std::shared_ptr<ServedDrawing> served_;
    std::vector<std::string> batches_;
    std::string modifies_[2];
};
