#include "bench/support/DrawingGenerator.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr double kModifyShift = 2.5;

std::string DocumentHeader() {
    return R"(<Document ServerReference=")" + GeneratedDrawing::Reference() + R"(" Status=")" +
           GeneratedDrawing::Status() + R"(" Name="Generated plant" Privileges="1" SheetSizeOption="IsoA0Wide")";
}

}  // namespace

const GeneratedDrawing& GeneratedDrawing::OfSize(int32_t items, DrawingKind kind) {
    static std::map<std::pair<int32_t, DrawingKind>, std::unique_ptr<GeneratedDrawing>> made;
    auto& drawing = made[{items, kind}];
    if (!drawing) drawing.reset(new GeneratedDrawing(items, kind));
    return *drawing;
}

std::string GeneratedDrawing::BatchedOpenReference() { return Reference() + "\x04" + Status() + "\x04" + "1"; }

// The server reads its drawings from files: the drawing goes through one on its way there.
GeneratedDrawing::GeneratedDrawing(int32_t items, DrawingKind kind) : items_(items) {
    std::string whole = DocumentHeader() + ">";
    for (const std::string& element : PlantMixElements(items, kind)) whole += element;
    whole += "</Document>";
    const fs::path file = fs::temp_directory_path() / ("hxbench-drawing-" + std::to_string(::getpid()) + ".xml");
    std::ofstream(file, std::ios::binary) << whole;
    served_ = std::make_shared<ServedDrawing>(ServedDrawing::FromFile(file.string()));
    fs::remove(file);
    for (int32_t start = 0; start < items; start += kBatchSize)
        batches_.push_back(served_->Batch(static_cast<size_t>(start), kBatchSize));

    for (int32_t which = 0; which < 2; ++which) {
        std::string& text = modifies_[which];
        text = R"(<ModifyDoc DocumentId=")" + Reference() + R"(" Status=")" + Status() + R"(">)";
        for (const std::string& element : PlantMixElements(items, kind, which == 0 ? kModifyShift : 0))
            text += "<Modify>" + element + "</Modify>";
        text += "</ModifyDoc>";
    }
}
