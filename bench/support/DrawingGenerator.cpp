#include "bench/support/DrawingGenerator.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kFirstServerReference = 100001;
constexpr int32_t kGridColumns = 200;
constexpr double kGridSpacing = 12.0;
constexpr double kModifyShift = 2.5;
constexpr std::string_view kCategories[] = {"Process", "Utility", "Instrument", "Electrical", "Notes", "Civil"};
constexpr std::string_view kColours[] = {"0", "255", "65280", "16711680"};

std::string Number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string Point(const char* x, const char* y, double px, double py) {
    return std::string(" ") + x + "=\"" + Number(px) + "\" " + y + "=\"" + Number(py) + "\"";
}

// The geometry element of item `index` with its corner at (x, y); the kinds come in a fixed mix.
std::string Geometry(int32_t index, double x, double y) {
    switch (index % 8) {
    case 0:
    case 1:
    case 2: return "<Line2d" + Point("x1", "y1", x, y) + Point("x2", "y2", x + 8, y + 4) + "/>";
    case 3:
    case 4:
        return "<LineString2d><Point2d" + Point("x", "y", x, y) + "/><Point2d" + Point("x", "y", x + 6, y) +
               "/><Point2d" + Point("x", "y", x + 6, y + 5) + "/><Point2d" + Point("x", "y", x + 9, y + 5) +
               "/></LineString2d>";
    case 5:
    case 6: return "<Arc2d" + Point("cx", "cy", x + 4, y + 4) + Point("sx", "sy", x + 8, y + 4) + Point("ex", "ey", x + 4, y + 8) + "/>";
    default:
        return "<TextBox" + Point("x", "y", x, y) + "><TextContent>T-" + std::to_string(kFirstServerReference + index) +
               "</TextContent></TextBox>";
    }
}

std::string Style(int32_t index) {
    return R"(<Style StyleName="Normal"><Colour Value=")" +
           std::string(kColours[static_cast<size_t>(index) % std::size(kColours)]) +
           R"("/><Width Value="0.00035"/><LineStyle Name="Continuous"/></Style>)";
}

// A pipe with free ends, bent twice, its style in its `Connector` element.
std::string Connector(int32_t index, double x, double y) {
    return R"(<SubClass><Connector FlowDirection="Normal">)" + Style(index) + "<ConnectorStart><Point2d" +
           Point("x", "y", x, y) + "/></ConnectorStart><ConnectorEnd><Point2d" + Point("x", "y", x + 9, y + 5) +
           R"(/></ConnectorEnd><IntermediatePoints><ConnectorPoint Status="2")" + Point("x", "y", x + 6, y) +
           R"(/><ConnectorPoint Status="2")" + Point("x", "y", x + 6, y + 5) +
           "/></IntermediatePoints></Connector></SubClass>";
}

// Every ninth item is a pipe; the others are graphics of the mix above.
std::string ItemElement(int32_t index, double shift) {
    const double x = (index % kGridColumns) * kGridSpacing + shift;
    const double y = (index / kGridColumns) * kGridSpacing + shift;
    constexpr int32_t kMix = 9;
    const std::string content = index % kMix == kMix - 1
                                    ? Connector(index, x, y)
                                    : "<Primitive>" + Style(index) + Geometry(index, x, y) + "</Primitive><SubClass/>";
    return R"(<AnnotationElement ServerReference=")" + std::to_string(kFirstServerReference + index) +
           R"(" Category=")" + std::string(kCategories[static_cast<size_t>(index) % std::size(kCategories)]) + R"(">)" +
           content + "</AnnotationElement>";
}

std::string DocumentHeader() {
    return R"(<Document ServerReference=")" + GeneratedDrawing::Reference() + R"(" Status=")" +
           GeneratedDrawing::Status() + R"(" Name="Generated plant" Privileges="1" SheetSizeOption="IsoA0Wide")";
}

}  // namespace

const GeneratedDrawing& GeneratedDrawing::OfSize(int32_t items) {
    static std::map<int32_t, std::unique_ptr<GeneratedDrawing>> made;
    auto& drawing = made[items];
    if (!drawing) drawing.reset(new GeneratedDrawing(items));
    return *drawing;
}

std::string GeneratedDrawing::BatchedOpenReference() { return Reference() + "\x04" + Status() + "\x04" + "1"; }

// The server reads its drawings from files: the drawing goes through one on its way there.
GeneratedDrawing::GeneratedDrawing(int32_t items) : items_(items) {
    std::string whole = DocumentHeader() + ">";
    for (int32_t index = 0; index < items; ++index) whole += ItemElement(index, 0);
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
        for (int32_t index = 0; index < items; ++index)
            text += "<Modify>" + ItemElement(index, which == 0 ? kModifyShift : 0) + "</Modify>";
        text += "</ModifyDoc>";
    }
}
