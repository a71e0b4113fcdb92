#include "host/PlantMix.h"

#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "host/PlantItemXml.h"

namespace {

using namespace PlantItemXml;

constexpr int32_t kFirstServerReference = 100001;
// The connect points the equipment brings in its parts are numbered apart from the items.
constexpr int32_t kFirstPartReference = 50000001;
constexpr int32_t kPartsPerCell = 80;
constexpr int32_t kCellColumns = 10;
constexpr double kCellWidth = 160.0;
constexpr double kCellHeight = 110.0;
constexpr std::string_view kCategories[] = {"Process", "Utility", "Instrument", "Electrical", "Notes", "Civil"};
constexpr std::string_view kColours[] = {"0", "255", "65280", "16711680"};

// The items of one cell of the mix, in serving order: what an item hangs on or ends on comes first.
enum Slot {
    kPumpA, kVessel, kPumpB,
    kPipe1, kPipe2, kPipe3, kPipe4,  // A to the vessel, the vessel to B, B back to it, it back to A
    kArrow1, kArrow3,
    kLabelA, kLabelVessel, kLabelB, kLabelPipe1, kLabelPipe3,
    kNote,                           // hung on the vessel's fourth nozzle with a leader
    kCloudOrConnector,
    kFirstGraphic,                   // lines, line strings, arcs and text boxes to the end
};

// One cell of the drawing: its items' numbers and its corner.
struct Cell {
    int32_t Index;
    double X, Y;

    int32_t Item(int32_t slot) const { return Index * kPlantCellItems + slot; }
    std::string Reference(int32_t slot) const { return std::to_string(kFirstServerReference + Item(slot)); }
    std::string PartReference(int32_t part) const {
        return std::to_string(kFirstPartReference + Index * kPartsPerCell + part);
    }
};

// A connect point of an equipment item: its definition (the symbol's member `index`), where it lies
// in the cell, and the pipe and side that end on it.
struct Nozzle {
    int Index;
    const char* Definition;
    double X, Y;
    int32_t Pipe;
    const char* Side;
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
    switch (index % 4) {
    case 0: return "<Line2d" + Coordinates("x1", "y1", x, y) + Coordinates("x2", "y2", x + 8, y + 4) + "/>";
    case 1:
        return "<LineString2d>" + Point("Point2d", x, y) + Point("Point2d", x + 6, y) + Point("Point2d", x + 6, y + 5) +
               Point("Point2d", x + 9, y + 5) + "</LineString2d>";
    case 2:
        return "<Arc2d" + Coordinates("cx", "cy", x + 4, y + 4) + Coordinates("sx", "sy", x + 8, y + 4) +
               Coordinates("ex", "ey", x + 4, y + 8) + "/>";
    default:
        return "<TextBox" + Coordinates("x", "y", x, y) + "><TextContent>T-" + std::to_string(kFirstServerReference + index) +
               "</TextContent></TextBox>";
    }
}

std::string Graphic(const Cell& cell, int32_t slot, double x, double y) {
    const int32_t index = cell.Item(slot);
    return "<AnnotationElement" + Quoted("ServerReference", cell.Reference(slot)) + Quoted("Category", Category(index)) +
           "><Primitive>" + Style(index) + Geometry(index, cell.X + x, cell.Y + y) + "</Primitive><SubClass/></AnnotationElement>";
}

// Equipment at (px, py) of the cell with its connect points; `firstPart` numbers them.
template <size_t Count>
std::string Equipment(const Cell& cell, int32_t slot, const char* symbolFile, double px, double py,
                      const Nozzle (&nozzles)[Count], int32_t firstPart) {
    std::string parts;
    for (size_t n = 0; n < Count; ++n) {
        const Nozzle& nozzle = nozzles[n];
        parts += ConnectPoint(cell.PartReference(firstPart + static_cast<int32_t>(n)), cell.Reference(slot), nozzle.Index,
                              nozzle.Definition, cell.X + nozzle.X, cell.Y + nozzle.Y, cell.Reference(nozzle.Pipe),
                              nozzle.Side);
    }
    return SymbolItem(cell.Reference(slot), "Equipment", symbolFile, "<EquipmentAnnotation/>", cell.X + px, cell.Y + py,
                      "", parts);
}

// Pump A at (15, 50), the vessel at (70, 50), pump B at (125, 50); a pump's inlet lies 10 to its
// left and its outlet 10 above, the vessel's nozzles N1 to N4 at its corners.
constexpr Nozzle kPumpANozzles[] = {{3, "Inlet", 5, 50, kPipe4, "End"}, {4, "Outlet", 15, 60, kPipe1, "Start"}};
constexpr Nozzle kVesselNozzles[] = {{2, "N1", 60, 60, kPipe1, "End"}, {3, "N2", 80, 60, kPipe2, "Start"},
                                     {4, "N3", 60, 40, kPipe3, "End"}, {5, "N4", 80, 40, kPipe4, "Start"}};
constexpr Nozzle kPumpBNozzles[] = {{3, "Inlet", 115, 50, kPipe2, "End"}, {4, "Outlet", 125, 60, kPipe3, "Start"}};
// Where each nozzle's connect point is numbered in its cell.
enum { kPartsOfA = 0, kPartsOfVessel = 2, kPartsOfB = 6 };

// A pipe between two connect points of the cell through the inner points given, (x, y) pairs.
std::string Pipe(const Cell& cell, int32_t slot, const char* flow, const std::string& extra, int32_t fromPart,
                 const Nozzle& from, int32_t toPart, const Nozzle& to, std::initializer_list<double> inner) {
    std::string points;
    for (auto at = inner.begin(); at != inner.end(); at += 2) points += Point("ConnectorPoint", cell.X + at[0], cell.Y + at[1], R"( Status="2")");
    return ConnectorItem(cell.Reference(slot), Category(cell.Item(slot)), flow,
                         extra + End("ConnectorStart", cell.PartReference(fromPart), cell.X + from.X, cell.Y + from.Y) +
                             End("ConnectorEnd", cell.PartReference(toPart), cell.X + to.X, cell.Y + to.Y) +
                             (points.empty() ? "" : "<IntermediatePoints>" + points + "</IntermediatePoints>"));
}

std::string Arrow(const Cell& cell, int32_t slot, int32_t pipe, double x, double y, const char* orientation) {
    return SymbolItem(cell.Reference(slot), "Process", "FlowArrow.sym", std::string("<Arrow Orientation=\"") + orientation + "\"/>",
                      cell.X + x, cell.Y + y, OnPipe(cell.Reference(pipe), cell.X + x, cell.Y + y));
}

std::string Label(const Cell& cell, int32_t slot, int32_t owner, double x, double y) {
    return TagLabel(cell.Reference(slot), cell.Reference(owner), x, y, "T-" + cell.Reference(owner));
}

std::string MixElement(const Cell& cell, int32_t slot) {
    switch (slot) {
    case kPumpA: return Equipment(cell, slot, "Pump.sym", 15, 50, kPumpANozzles, kPartsOfA);
    case kVessel: return Equipment(cell, slot, "Vessel.sym", 70, 50, kVesselNozzles, kPartsOfVessel);
    case kPumpB: return Equipment(cell, slot, "Pump.sym", 125, 50, kPumpBNozzles, kPartsOfB);
    case kPipe1:
        return Pipe(cell, slot, "Normal", PipeStyle("255", 0.5) + Gap(0.25, 0.5), kPartsOfA + 1, kPumpANozzles[1],
                    kPartsOfVessel, kVesselNozzles[0], {15, 75, 60, 75});
    case kPipe2:
        return Pipe(cell, slot, "Normal", "", kPartsOfVessel + 1, kVesselNozzles[1], kPartsOfB, kPumpBNozzles[0],
                    {80, 80, 100, 80, 100, 50});
    case kPipe3:
        return Pipe(cell, slot, "Bidirectional", "", kPartsOfB + 1, kPumpBNozzles[1], kPartsOfVessel + 2, kVesselNozzles[2],
                    {125, 95, 150, 95, 150, 25, 60, 25});
    case kPipe4:
        return Pipe(cell, slot, "Normal", "", kPartsOfVessel + 3, kVesselNozzles[3], kPartsOfA, kPumpANozzles[0], {5, 40});
    case kArrow1: return Arrow(cell, slot, kPipe1, 35, 75, "Positive");
    case kArrow3: return Arrow(cell, slot, kPipe3, 150, 60, "Negative");
    case kLabelA: return Label(cell, slot, kPumpA, -10, 15);
    case kLabelVessel: return Label(cell, slot, kVessel, -10, 20);
    case kLabelB: return Label(cell, slot, kPumpB, -10, 15);
    case kLabelPipe1: return Label(cell, slot, kPipe1, 5, 5);
    case kLabelPipe3: return Label(cell, slot, kPipe3, 5, 5);
    case kNote:
        return SymbolItem(cell.Reference(slot), "Notes", "Note.sym", "<Symbol/>", cell.X + 95, cell.Y + 30,
                          HungOn(cell.Reference(kVessel), 5, "N4", cell.X + 80, cell.Y + 40, true));
    case kCloudOrConnector:
        return cell.Index % 2 == 0
                   ? SymbolItem(cell.Reference(slot), "Notes", "HoldCloud.sym", "<HoldCloud/>", cell.X + 40, cell.Y + 100)
                   : SymbolItem(cell.Reference(slot), "Process", "SheetConnector.sym", "<SheetConnector/>", cell.X + 40,
                                cell.Y + 100);
    default: return Graphic(cell, slot, (slot - kFirstGraphic) * 13.0, 0);
    }
}

// One kind alone, 20 to a cell: pumps and vessels in turn, free pipes of 2 to 6 vertices (every
// third gapped), labels hung on nothing, or plain graphics.
std::string KindElement(DrawingKind kind, const Cell& cell, int32_t slot) {
    const double x = (slot % 5) * 30.0, y = (slot / 5) * 25.0;
    switch (kind) {
    case DrawingKind::Equipment: {
        const Nozzle pump[] = {{3, "Inlet", x - 10, y, kPipe1, "End"}, {4, "Outlet", x, y + 10, kPipe2, "Start"}};
        const Nozzle vessel[] = {{2, "N1", x - 10, y + 10, kPipe1, "End"}, {3, "N2", x + 10, y + 10, kPipe2, "Start"},
                                 {4, "N3", x - 10, y - 10, kPipe3, "End"}, {5, "N4", x + 10, y - 10, kPipe4, "Start"}};
        return slot % 2 == 0 ? Equipment(cell, slot, "Pump.sym", x, y, pump, slot * 4)
                             : Equipment(cell, slot, "Vessel.sym", x, y, vessel, slot * 4);
    }
    case DrawingKind::Pipes: {
        std::string points;
        const int32_t inner = slot % 5;  // 0 to 4 inner points: 2 to 6 vertices
        for (int32_t point = 1; point <= inner; ++point)
            points += Point("ConnectorPoint", cell.X + x + 4 * point, cell.Y + y + (point % 2) * 6, R"( Status="2")");
        return ConnectorItem(cell.Reference(slot), Category(cell.Item(slot)), "Normal",
                             (slot % 3 == 0 ? Gap(0.25, 0.5) : "") + End("ConnectorStart", "", cell.X + x, cell.Y + y) +
                                 End("ConnectorEnd", "", cell.X + x + 4 * (inner + 1), cell.Y + y) +
                                 (points.empty() ? "" : "<IntermediatePoints>" + points + "</IntermediatePoints>"));
    }
    case DrawingKind::Labels: return TagLabel(cell.Reference(slot), "", cell.X + x, cell.Y + y, "T-" + cell.Reference(slot));
    default: return Graphic(cell, slot, x, y);
    }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> PlantMixElements(int32_t items, DrawingKind kind, double shift) {
    if (items % kPlantCellItems != 0)
        throw std::invalid_argument("a generated drawing holds whole cells of " + std::to_string(kPlantCellItems) + " items");
    std::vector<std::pair<std::string, std::string>> elements;
    elements.reserve(static_cast<size_t>(items));
    for (int32_t index = 0; index < items / kPlantCellItems; ++index) {
        const Cell cell{index, (index % kCellColumns) * kCellWidth + shift, (index / kCellColumns) * kCellHeight + shift};
        for (int32_t slot = 0; slot < kPlantCellItems; ++slot)
            elements.emplace_back(cell.Reference(slot),
                                  kind == DrawingKind::Mix ? MixElement(cell, slot) : KindElement(kind, cell, slot));
    }
    return elements;
}
