#include "bench/support/DrawingGenerator.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

#include "host/PlantItemXml.h"

namespace fs = std::filesystem;

namespace {

using namespace PlantItemXml;

constexpr int32_t kFirstServerReference = 100001;
// The connect points the equipment brings in its parts are numbered apart from the items.
constexpr int32_t kFirstPartReference = 50000001;
constexpr int32_t kCellColumns = 10;
constexpr double kCellWidth = 110.0;
constexpr double kCellHeight = 80.0;
constexpr double kModifyShift = 2.5;
constexpr std::string_view kCategories[] = {"Process", "Utility", "Instrument", "Electrical", "Notes", "Civil"};
constexpr std::string_view kColours[] = {"0", "255", "65280", "16711680"};

// The items of one cell of the plant, in serving order: what an item hangs on or ends on comes
// before it.
enum Slot {
    kPumpA, kPumpB, kSheetConnector, kHoldCloud,
    kPipeAB, kPipeBSocket,                   // A's outlet round to B's inlet; B's outlet to the socket
    kArrowAB, kArrowAlongB, kArrowAgainstB,  // the second pipe flows both ways
    kLabelA, kLabelPipe, kLabelB,
    kNote,                                   // hung on A's inlet with a leader
    kFirstGraphic,                           // lines, line strings, arcs and text boxes to the end
};
constexpr int32_t kCellItems = 20;
enum Part { kInletA, kOutletA, kInletB, kOutletB, kSocket, kPartsPerCell };

// One cell of the drawing: its items' numbers and its corner.
struct Cell {
    int32_t Index;
    double X, Y;

    int32_t Item(int32_t slot) const { return Index * kCellItems + slot; }
    std::string Reference(int32_t slot) const { return std::to_string(kFirstServerReference + Item(slot)); }
    std::string PartReference(int32_t part) const {
        return std::to_string(kFirstPartReference + Index * kPartsPerCell + part);
    }
};

std::string Style(int32_t index) {
    return R"(<Style StyleName="Normal"><Colour Value=")" +
           std::string(kColours[static_cast<size_t>(index) % std::size(kColours)]) +
           R"("/><Width Value="0.00035"/><LineStyle Name="Continuous"/></Style>)";
}

std::string Category(int32_t index) { return std::string(kCategories[static_cast<size_t>(index) % std::size(kCategories)]); }

std::string Coordinates(const char* x, const char* y, double px, double py) {
    return Quoted(x, Number(px)) + Quoted(y, Number(py));
}

// The geometry element of graphic `index` with its corner at (x, y); the kinds come in a fixed mix.
std::string Geometry(int32_t index, double x, double y) {
    switch (index % 7) {
    case 0:
    case 1:
    case 2: return "<Line2d" + Coordinates("x1", "y1", x, y) + Coordinates("x2", "y2", x + 8, y + 4) + "/>";
    case 3:
    case 4:
        return "<LineString2d>" + Point("Point2d", x, y) + Point("Point2d", x + 6, y) + Point("Point2d", x + 6, y + 5) +
               Point("Point2d", x + 9, y + 5) + "</LineString2d>";
    case 5:
        return "<Arc2d" + Coordinates("cx", "cy", x + 4, y + 4) + Coordinates("sx", "sy", x + 8, y + 4) +
               Coordinates("ex", "ey", x + 4, y + 8) + "/>";
    default:
        return "<TextBox" + Coordinates("x", "y", x, y) + "><TextContent>T-" + std::to_string(kFirstServerReference + index) +
               "</TextContent></TextBox>";
    }
}

std::string Graphic(const Cell& cell, int32_t slot) {
    const int32_t index = cell.Item(slot);
    const double x = cell.X + (slot - kFirstGraphic) * 13.0;
    return "<AnnotationElement" + Quoted("ServerReference", cell.Reference(slot)) + Quoted("Category", Category(index)) +
           "><Primitive>" + Style(index) + Geometry(index, x, cell.Y) + "</Primitive><SubClass/></AnnotationElement>";
}

// A pump at (px, py) of the cell: its inlet 10 to the left, its outlet 10 above, each carrying a
// connect point where a pipe ends.
std::string Pump(const Cell& cell, int32_t slot, double px, double py, Part inlet, Part outlet, int32_t inletPipe,
                 int32_t outletPipe) {
    const double x = cell.X + px, y = cell.Y + py;
    const std::string parts =
        ConnectPoint(cell.PartReference(inlet), cell.Reference(slot), 3, "Inlet", x - 10, y, cell.Reference(inletPipe), "End") +
        ConnectPoint(cell.PartReference(outlet), cell.Reference(slot), 4, "Outlet", x, y + 10, cell.Reference(outletPipe),
                     "Start");
    return SymbolItem(cell.Reference(slot), "Equipment", "Pump.sym", "<EquipmentAnnotation/>", x, y, "", parts);
}

std::string Inner(const Cell& cell, double px, double py) {
    return Point("ConnectorPoint", cell.X + px, cell.Y + py, R"( Status="2")");
}

// The cell's items, slot by slot: pumps A at (10, 20) and B at (60, 20), the sheet connector's socket
// at (82, 55), the pipes between them, their arrows, labels and a note, then plain graphics.
std::string Element(const Cell& cell, int32_t slot) {
    const double x = cell.X, y = cell.Y;
    const auto arrow = [&](int32_t pipe, double px, double py, const char* orientation) {
        return SymbolItem(cell.Reference(slot), "Process", "FlowArrow.sym",
                          std::string("<Arrow Orientation=\"") + orientation + "\"/>", x + px, y + py,
                          OnPipe(cell.Reference(pipe), x + px, y + py));
    };
    switch (slot) {
    case kPumpA: return Pump(cell, slot, 10, 20, kInletA, kOutletA, kPipeBSocket, kPipeAB);
    case kPumpB: return Pump(cell, slot, 60, 20, kInletB, kOutletB, kPipeAB, kPipeBSocket);
    case kSheetConnector:
        return SymbolItem(cell.Reference(slot), "Process", "SheetConnector.sym", "<SheetConnector/>", x + 90, y + 55, "",
                          ConnectPoint(cell.PartReference(kSocket), cell.Reference(slot), 2, "Socket", x + 82, y + 55,
                                       cell.Reference(kPipeBSocket), "End"));
    case kHoldCloud: return SymbolItem(cell.Reference(slot), "Notes", "HoldCloud.sym", "<HoldCloud/>", x + 35, y + 65);
    case kPipeAB:
        return ConnectorItem(cell.Reference(slot), "Process", "Normal",
                             PipeStyle("255", 0.5) + Gap(0.25, 0.5) + End("ConnectorStart", cell.PartReference(kOutletA), x + 10, y + 30) +
                                 End("ConnectorEnd", cell.PartReference(kInletB), x + 50, y + 20) + "<IntermediatePoints>" +
                                 Inner(cell, 10, 40) + Inner(cell, 40, 40) + Inner(cell, 40, 20) + "</IntermediatePoints>");
    case kPipeBSocket:
        return ConnectorItem(cell.Reference(slot), "Utility", "Bidirectional",
                             End("ConnectorStart", cell.PartReference(kOutletB), x + 60, y + 30) +
                                 End("ConnectorEnd", cell.PartReference(kSocket), x + 82, y + 55) + "<IntermediatePoints>" +
                                 Inner(cell, 60, 55) + "</IntermediatePoints>");
    case kArrowAB: return arrow(kPipeAB, 25, 40, "Positive");
    case kArrowAlongB: return arrow(kPipeBSocket, 60, 45, "Positive");
    case kArrowAgainstB: return arrow(kPipeBSocket, 70, 55, "Negative");
    case kLabelA: return TagLabel(cell.Reference(slot), cell.Reference(kPumpA), -10, 15, "P-" + cell.Reference(kPumpA));
    case kLabelPipe: return TagLabel(cell.Reference(slot), cell.Reference(kPipeAB), 5, 5, "L-" + cell.Reference(kPipeAB));
    case kLabelB: return TagLabel(cell.Reference(slot), cell.Reference(kPumpB), -10, 15, "P-" + cell.Reference(kPumpB));
    case kNote:
        return SymbolItem(cell.Reference(slot), "Notes", "Note.sym", "<Symbol/>", x + 25, y + 5,
                          HungOn(cell.Reference(kPumpA), 3, "Inlet", x, y + 20, true));
    default: return Graphic(cell, slot);
    }
}

// Every item of the drawing, the cells laid out on a grid; `shift` moves them all.
template <class Take>
void ForEachElement(int32_t items, double shift, Take&& take) {
    for (int32_t index = 0; index < items / kCellItems; ++index) {
        const Cell cell{index, (index % kCellColumns) * kCellWidth + shift, (index / kCellColumns) * kCellHeight + shift};
        for (int32_t slot = 0; slot < kCellItems; ++slot) take(Element(cell, slot));
    }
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
    if (items % kCellItems != 0)
        throw std::invalid_argument("a generated drawing holds whole cells of " + std::to_string(kCellItems) + " items");
    std::string whole = DocumentHeader() + ">";
    ForEachElement(items, 0, [&](const std::string& element) { whole += element; });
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
        ForEachElement(items, which == 0 ? kModifyShift : 0,
                       [&](const std::string& element) { text += "<Modify>" + element + "</Modify>"; });
        text += "</ModifyDoc>";
    }
}
