#include "host/GeneratedItems.h"

#include <iterator>

namespace {

struct SymbolPlan {
    const char* Category;
    const char* SymbolFile;
    const char* SubClass;
    const char* ShiftX;
    const char* ShiftY;
    bool HangsOnPump;
};
enum SymbolSlot { kPump, kHoldCloud, kSheetConnector, kNote, kArrow };
constexpr SymbolPlan kSymbols[] = {
    {"Equipment", "Pump.sym", "<EquipmentAnnotation/>", "60", "0", false},
    {"Notes", "HoldCloud.sym", "<HoldCloud/>", "60", "30", false},
    {"Process", "SheetConnector.sym", "<SheetConnector/>", "60", "60", false},
    {"Notes", "Note.sym", "<Symbol/>", "35", "10", true},
    {"Process", "FlowArrow.sym", "<Arrow Orientation=\"Positive\"/>", "40", "-5", false},
};
constexpr size_t kConnectors = 2;

enum PipeSlot { kBent, kStraight };

// A connect point on a definition of an equipment symbol, where the placed symbol has it, and the
// end of the pipe that ends on it.
struct PointPlan {
    SymbolSlot Owner;
    const char* Index;
    const char* Definition;
    const char* X;
    const char* Y;
    PipeSlot Pipe;
    const char* Side;
};
// The pump at (60, 0) has its inlet 10 to the left and its outlet 10 above; the sheet connector at
// (60, 60) its socket 8 to the left.
constexpr PointPlan kPoints[] = {
    {kPump, "3", "Inlet", "50", "0", kBent, "End"},
    {kPump, "4", "Outlet", "60", "10", kStraight, "Start"},
    {kSheetConnector, "2", "Socket", "52", "60", kBent, "Start"},
};
enum PointSlot { kInlet, kOutlet, kSocket };

std::string Quoted(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + value + "\""; }

std::string Point(const char* element, const std::string& x, const std::string& y, const std::string& more = "") {
    return std::string("<") + element + more + Quoted("x", x) + Quoted("y", y) + "/>";
}

std::string HungOnPump(const std::string& pumpReference) {
    return "<AssemblyReference" + Quoted("ServerReference", pumpReference) +
           R"(><Attach PrimitiveIndex="3" PartName="Inlet" x="50" y="0"/><Leader><Point2d x="0" y="0"/>)"
           R"(<Point2d x="15" y="-10"/></Leader></AssemblyReference>)";
}

std::string ConnectPoint(const std::string& reference, const std::string& owner, const PointPlan& plan,
                         const std::string& pipe) {
    return "<AnnotationElement" + Quoted("ServerReference", reference) + "><AssemblyReference" +
           Quoted("ServerReference", owner) + ">" +
           Point("Attach", plan.X, plan.Y, Quoted("PrimitiveIndex", plan.Index) + Quoted("PartName", plan.Definition)) +
           "</AssemblyReference><Primitive>" + Point("Point2d", plan.X, plan.Y) + "</Primitive><SubClass><ConnectorFeature" +
           Quoted("Definition", plan.Definition) + Quoted("ConnectorReference", pipe) + Quoted("Side", plan.Side) +
           "/></SubClass></AnnotationElement>";
}

std::string SymbolItem(const std::string& reference, const SymbolPlan& plan, const std::string& pumpReference,
                       const std::string& parts) {
    return "<AnnotationElement" + Quoted("ServerReference", reference) + Quoted("Category", plan.Category) + ">" +
           (plan.HangsOnPump ? HungOnPump(pumpReference) : "") + "<Primitive><SymbolInstance" +
           Quoted("SymbolReference", plan.SymbolFile) + R"(><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1")" +
           Quoted("ShiftX", plan.ShiftX) + Quoted("ShiftY", plan.ShiftY) + "/></SymbolInstance></Primitive><SubClass>" +
           plan.SubClass + "</SubClass>" + (parts.empty() ? "" : "<Parts>" + parts + "</Parts>") + "</AnnotationElement>";
}

// An end: on the connect point of that reference, or free at (x, y) without one.
std::string End(const char* element, const std::string& point, const std::string& x, const std::string& y) {
    return std::string("<") + element + R"( Orthogonal="True" ConnectAngle="0">)" +
           (point.empty() ? Point("Point2d", x, y) : Point("ConnectorPointRef", x, y, Quoted("ServerReference", point))) +
           "</" + element + ">";
}

std::string ConnectorItem(const std::string& reference, const char* category, const char* flow, const std::string& content) {
    return "<AnnotationElement" + Quoted("ServerReference", reference) + Quoted("Category", category) +
           "><SubClass><Connector" + Quoted("FlowDirection", flow) + ">" + content + "</Connector></SubClass></AnnotationElement>";
}

// From the sheet connector's socket round to the pump's inlet, or free below the lines.
std::string BentConnector(const std::string& reference, const std::string& socket, const std::string& inlet) {
    const bool onPoints = !socket.empty();
    return ConnectorItem(
        reference, "Process", "Normal",
        R"(<Style StyleName="Normal"><Colour Value="255"/><Width Value="0.5"/><LineStyle Name="Continuous"/></Style>)"
        R"(<GappingStyle><Gap Start="0.25" Finish="0.5"/></GappingStyle>)" +
            (onPoints ? End("ConnectorStart", socket, "52", "60") + End("ConnectorEnd", inlet, "50", "0") +
                            "<IntermediatePoints>" + Point("ConnectorPoint", "40", "60", R"( Status="2")") +
                            Point("ConnectorPoint", "40", "0", R"( Status="2")") + "</IntermediatePoints>"
                      : End("ConnectorStart", "", "0", "-20") + End("ConnectorEnd", "", "40", "-30") + "<IntermediatePoints>" +
                            Point("ConnectorPoint", "20", "-20", R"( Status="2")") +
                            Point("ConnectorPoint", "20", "-30", R"( Status="2")") + "</IntermediatePoints>"));
}

// From the pump's outlet to the right, or free below the bent one.
std::string StraightConnector(const std::string& reference, const std::string& outlet) {
    return ConnectorItem(reference, "Utility", "Bidirectional",
                         outlet.empty() ? End("ConnectorStart", "", "0", "-40") + End("ConnectorEnd", "", "40", "-40")
                                        : End("ConnectorStart", outlet, "60", "10") + End("ConnectorEnd", "", "90", "10"));
}

// A tag label hung on the item, its fields the item's tag, a flow and the flow's unit.
std::string TagLabel(const std::string& reference, const std::string& owner, const char* x, const char* y,
                     const std::string& tag) {
    return "<AnnotationElement" + Quoted("ServerReference", reference) + R"( Category="Tags"><AssemblyReference)" +
           Quoted("ServerReference", owner) +
           R"(/><Primitive><SmartLabel SymbolReference="TagLabel.sym"><Transform IsReflected="False" RotationAngle="0")"
           R"( ScaleFactor="1")" + Quoted("ShiftX", x) + Quoted("ShiftY", y) +
           R"(/></SmartLabel></Primitive><SubClass><Label ThisDocumentOnly="False"><Field Id="TagNumber" DataType="String")" +
           Quoted("Value", tag) +
           R"(/><Field Id="DesignFlow" DataType="Real" Value="4.5"/><UnitsField Id="DesignFlowUnits" Value="m3/h"/>)"
           R"(</Label></SubClass></AnnotationElement>)";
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
            if (kPoints[point].Owner != static_cast<SymbolSlot>(index)) continue;
            points[point] = reference(symbols + kConnectors + point);
            parts += ConnectPoint(points[point], reference(index), kPoints[point], reference(symbols + kPoints[point].Pipe));
        }
        items.emplace_back(reference(index), SymbolItem(reference(index), kSymbols[index], reference(kPump), parts));
    }
    items.emplace_back(reference(symbols), BentConnector(reference(symbols), points[kSocket], points[kInlet]));
    items.emplace_back(reference(symbols + 1), StraightConnector(reference(symbols + 1), points[kOutlet]));
    if (!withEquipment) return items;
    // The labels take the numbers after the connect points.
    const size_t firstLabel = symbols + kConnectors + std::size(kPoints);
    items.emplace_back(reference(firstLabel), TagLabel(reference(firstLabel), reference(kPump), "-10", "15", "P-1"));
    items.emplace_back(reference(firstLabel + 1),
                       TagLabel(reference(firstLabel + 1), reference(symbols + kBent), "10", "-35", "100-P-1"));
    return items;
}
