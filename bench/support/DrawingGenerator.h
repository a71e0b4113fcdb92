#pragma once
// Drawings as the benchmarks have the host's embedded server serve them: the generated process-flow
// mix of host/PlantMix.h, or one of its kinds alone. A benchmark makes its drawing before it starts
// timing and drops it when it ends, so that what the process holds is that benchmark's size and
// no other. The drawing is held once, as the server serves it: the batch texts the parse baseline
// parses are the server's own answers, made when asked for, and so is the "ModifyDoc".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/PlantMix.h"
#include "host/ServedDrawing.h"

class GeneratedDrawing {
public:
    /// The drawing of that many items (whole cells: a multiple of 20).
    explicit GeneratedDrawing(int32_t items, DrawingKind kind = DrawingKind::Mix);
    /// A drawing made elsewhere, counted as `items` (the elements a benchmark gives its cost per).
    GeneratedDrawing(std::shared_ptr<ServedDrawing> served, int32_t items);

    /// What the benchmark counts its cost per: the generated items, or the count it was given.
    int32_t Items() const { return items_; }
    /// The drawing's server reference and status (the embedded server's own), and the reference the
    /// editor opens it by in batches.
    static std::string Reference() { return "100"; }
    static std::string Status() { return "1"; }
    static std::string BatchedOpenReference();

    /// The drawing as the embedded server keeps it.
    std::shared_ptr<ServedDrawing> Served() const { return served_; }
    /// The server's answers to the batched open's "LoadDiagram" requests, in order, made on each call.
    std::vector<std::string> Batches() const;
    /// A "ModifyDoc" moving every item: the first (0) moves them off where the drawing put them, the
    /// second (1) back, so that applying them in turn always changes the geometry.
    std::string ModifyDoc(int32_t which) const;

private:
    int32_t items_;
    DrawingKind kind_;
    std::shared_ptr<ServedDrawing> served_;
};
