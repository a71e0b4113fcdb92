#include "host/GeneratedItems.h"

#include <iterator>

#include "host/PlantItemXml.h"

using namespace PlantItemXml;

namespace {

struct SymbolPlan {
    const char* Category;
    const char* SymbolFile;
    const char* SubClass;
    double X;
    double Y;
    bool HangsOnPump;
};
enum SymbolSlot { kPump, kHoldCloud, kSheetConnector, kNote, kArrow };
constexpr SymbolPlan kSymbols[] = {
    {"Equipment", "Pump.sym", "<EquipmentAnnotation/>", 60, 0, false},
    {"Notes", "HoldCloud.sym", "<HoldCloud/>", 60, 30, false},
    {"Process", "SheetConnector.sym", "<SheetConnector/>", 60, 60, false},
    {"Notes", "Note.sym", "<Symbol/>", 35, 10, true},
    {"Process", "FlowArrow.sym", "<Arrow Orientation=\"Positive\"/>", 40, 30, false},
};
// The arrows a pipe that flows both ways shows: one each way.
constexpr SymbolPlan kBothWays[] = {
    {"Process", "FlowArrow.sym", "<Arrow Orientation=\"Positive\"/>", 70, 10, false},
    {"Process", "FlowArrow.sym", "<Arrow Orientation=\"Negative\"/>", 80, 10, false},
};
constexpr size_t kConnectors = 2;

enum PipeSlot { kBent, kStraight };

// A connect point on a definition of an equipment symbol, where the placed symbol has it, and the
// end of the pipe that ends on it.
struct PointPlan {
    SymbolSlot Owner;
    int Index;
    const char* Definition;
    double X;
    double Y;
    PipeSlot Pipe;
    const char* Side;
};
// The pump at (60, 0) has its inlet 10 to the left and its outlet 10 above; the sheet connector at
// (60, 60) its socket 8 to the left.
constexpr PointPlan kPoints[] = {
    {kPump, 3, "Inlet", 50, 0, kBent, "End"},
    {kPump, 4, "Outlet", 60, 10, kStraight, "Start"},
    {kSheetConnector, 2, "Socket", 52, 60, kBent, "Start"},
};
enum PointSlot { kInlet, kOutlet, kSocket };

std::string Symbol(const std::string& reference, const SymbolPlan& plan, const std::string& hangsOn,
                   const std::string& parts = "") {
    return SymbolItem(reference, plan.Category, plan.SymbolFile, plan.SubClass, plan.X, plan.Y, hangsOn, parts);
}

// From the sheet connector's socket round to the pump's inlet, or free below the lines.
std::string BentConnector(const std::string& reference, const std::string& socket, const std::string& inlet) {
    const bool onPoints = !socket.empty();
    return ConnectorItem(
        reference, "Process", "Normal",
        PipeStyle("255", 0.5) + Gap(0.25, 0.5) +
            (onPoints ? End("ConnectorStart", socket, 52, 60) + End("ConnectorEnd", inlet, 50, 0) + "<IntermediatePoints>" +
                            Point("ConnectorPoint", 40, 60, R"( Status="2")") +
                            Point("ConnectorPoint", 40, 0, R"( Status="2")") + "</IntermediatePoints>"
                      : End("ConnectorStart", "", 0, -20) + End("ConnectorEnd", "", 40, -30) + "<IntermediatePoints>" +
                            Point("ConnectorPoint", 20, -20, R"( Status="2")") +
                            Point("ConnectorPoint", 20, -30, R"( Status="2")") + "</IntermediatePoints>"));
}

// From the pump's outlet to the right, or free below the bent one.
std::string StraightConnector(const std::string& reference, const std::string& outlet) {
    return ConnectorItem(reference, "Utility", "Bidirectional",
                         outlet.empty() ? End("ConnectorStart", "", 0, -40) + End("ConnectorEnd", "", 40, -40)
                                        : End("ConnectorStart", outlet, 60, 10) + End("ConnectorEnd", "", 90, 10));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> GeneratedPlantItems(long long firstReference, bool withEquipment) {
    std::vector<std::pair<std::string, std::string>> items;
    const auto reference = [&](size_t offset) { return std::to_string(firstReference + static_cast<long long>(offset)); };
    const size_t symbols = withEquipment ? std::size(kSymbols) : 0;
    std::string points[std::size(kPoints)];
    for (size_t index = 0; index < symbols; ++index) {
        std::string parts;
        for (size_t point = 0; point < std::size(kPoints); ++point) {
            const PointPlan& plan = kPoints[point];
            if (plan.Owner != static_cast<SymbolSlot>(index)) continue;
            points[point] = reference(symbols + kConnectors + point);
            parts += ConnectPoint(points[point], reference(index), plan.Index, plan.Definition, plan.X, plan.Y,
                                  reference(symbols + plan.Pipe), plan.Side);
        }
        // The arrow lies on the bent pipe: it is served after it.
        if (index == kArrow) continue;
        const std::string hangsOn = kSymbols[index].HangsOnPump ? HungOn(reference(kPump), 3, "Inlet", 50, 0, true) : "";
        items.emplace_back(reference(index), Symbol(reference(index), kSymbols[index], hangsOn, parts));
    }
    items.emplace_back(reference(symbols), BentConnector(reference(symbols), points[kSocket], points[kInlet]));
    items.emplace_back(reference(symbols + 1), StraightConnector(reference(symbols + 1), points[kOutlet]));
    if (!withEquipment) return items;
    const SymbolPlan& arrow = kSymbols[kArrow];
    items.emplace_back(reference(kArrow), Symbol(reference(kArrow), arrow, OnPipe(reference(symbols + kBent), arrow.X, arrow.Y)));
    // The labels, then the straight pipe's arrows, take the numbers after the connect points.
    const size_t firstLabel = symbols + kConnectors + std::size(kPoints);
    items.emplace_back(reference(firstLabel), TagLabel(reference(firstLabel), reference(kPump), -10, 15, "P-1"));
    items.emplace_back(reference(firstLabel + 1), TagLabel(reference(firstLabel + 1), reference(symbols + kBent), 10, -35, "100-P-1"));
    for (size_t index = 0; index < std::size(kBothWays); ++index) {
        const SymbolPlan& plan = kBothWays[index];
        const std::string own = reference(firstLabel + 2 + index);
        items.emplace_back(own, Symbol(own, plan, OnPipe(reference(symbols + kStraight), plan.X, plan.Y)));
    }
    return items;
}
