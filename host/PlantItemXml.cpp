/*
 * Builds the element texts by joining strings from the inside out: numbers become attributes,
 * attributes become points, and the item functions wrap these together with the attach records,
 * ends and styles the caller made beforehand. Nothing is stored between calls. Values are put in
 * as they are, without escaping, so names, tags and references must already be fit for XML, and
 * arguments such as `parts` or `content` must be complete elements.
 */
#include "host/PlantItemXml.h"

#include <cstdio>

namespace PlantItemXml {

std::string Number(double value) {
    char text[32];
    // Fifteen significant digits keep 0.1 as "0.1", where seventeen would give
    // 0.10000000000000001. From 1e15 on the text takes an exponent, and the longest still fits the
    // buffer.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// The leading blank lets calls be chained straight after an element's name.
std::string Quoted(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + value + "\""; }

std::string Point(const char* element, double x, double y, const std::string& more) {
    return std::string("<") + element + more + Quoted("x", Number(x)) + Quoted("y", Number(y)) + "/>";
}

// The leader has a fixed shape whatever (x, y) is. Its second point, (15, -10), is the step from
// the nozzle at (80, 40) to the note at (95, 30) in the plant mix, so moving either there calls
// for a change here.
std::string HungOn(const std::string& owner, int index, const std::string& part, double x, double y, bool leader) {
    return "<AssemblyReference" + Quoted("ServerReference", owner) + ">" +
           Point("Attach", x, y, Quoted("PrimitiveIndex", std::to_string(index)) + Quoted("PartName", part)) +
           (leader ? R"(<Leader><Point2d x="0" y="0"/><Point2d x="15" y="-10"/></Leader>)" : "") + "</AssemblyReference>";
}

// Unlike HungOn it names no part, only the pipe's first primitive.
std::string OnPipe(const std::string& pipe, double x, double y) {
    return "<AssemblyReference" + Quoted("ServerReference", pipe) + ">" + Point("Attach", x, y, R"( PrimitiveIndex="1")") +
           "</AssemblyReference>";
}

std::string SymbolItem(const std::string& reference, const std::string& category, const std::string& symbolFile,
                       const std::string& subClass, double x, double y, const std::string& hangsOn,
                       const std::string& parts) {
    // The symbol is placed unturned and at full scale; only the shift varies. Without parts the
    // Parts element is left out rather than written empty.
    return "<AnnotationElement" + Quoted("ServerReference", reference) + Quoted("Category", category) + ">" + hangsOn +
           "<Primitive><SymbolInstance" + Quoted("SymbolReference", symbolFile) +
           R"(><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1")" + Quoted("ShiftX", Number(x)) +
           Quoted("ShiftY", Number(y)) + "/></SymbolInstance></Primitive><SubClass>" + subClass + "</SubClass>" +
           (parts.empty() ? "" : "<Parts>" + parts + "</Parts>") + "</AnnotationElement>";
}

std::string ConnectPoint(const std::string& reference, const std::string& owner, int index,
                         const std::string& definition, double x, double y, const std::string& pipe,
                         const std::string& side) {
    // The position is written twice, as the attach point on the owner and as the connect point's
    // own geometry, and `definition` names both the owner's part and the connector's definition.
    // Pump A's inlet, for one, is member 3 at (5, 50), where the "End" side of its pipe arrives.
    return "<AnnotationElement" + Quoted("ServerReference", reference) + "><AssemblyReference" +
           Quoted("ServerReference", owner) + ">" +
           Point("Attach", x, y, Quoted("PrimitiveIndex", std::to_string(index)) + Quoted("PartName", definition)) +
           "</AssemblyReference><Primitive>" + Point("Point2d", x, y) + "</Primitive><SubClass><ConnectorFeature" +
           Quoted("Definition", definition) + Quoted("ConnectorReference", pipe) + Quoted("Side", side) +
           "/></SubClass></AnnotationElement>";
}

std::string End(const char* element, const std::string& point, double x, double y) {
    // The coordinates are written in both cases, so an end on a connect point should be given that
    // point's own position.
    return std::string("<") + element + R"( Orthogonal="True" ConnectAngle="0">)" +
           (point.empty() ? Point("Point2d", x, y) : Point("ConnectorPointRef", x, y, Quoted("ServerReference", point))) +
           "</" + element + ">";
}

std::string ConnectorItem(const std::string& reference, const std::string& category, const std::string& flow,
                          const std::string& content) {
    // A pipe has no Primitive of its own: its course is in the ends and inner points of `content`.
    return "<AnnotationElement" + Quoted("ServerReference", reference) + Quoted("Category", category) +
           "><SubClass><Connector" + Quoted("FlowDirection", flow) + ">" + content + "</Connector></SubClass></AnnotationElement>";
}

std::string PipeStyle(const std::string& colour, double width) {
    return R"(<Style StyleName="Normal"><Colour)" + Quoted("Value", colour) + "/><Width" + Quoted("Value", Number(width)) +
           R"(/><LineStyle Name="Continuous"/></Style>)";
}

// Gap(0.25, 0.5) gives a Gap element with Start="0.25" and Finish="0.5".
std::string Gap(double start, double finish) {
    return "<GappingStyle><Gap" + Quoted("Start", Number(start)) + Quoted("Finish", Number(finish)) + "/></GappingStyle>";
}

// The plant mix passes a small offset such as (-10, 15) for a label with an owner, and a full
// sheet position for one without.
std::string TagLabel(const std::string& reference, const std::string& owner, double x, double y, const std::string& tag) {
    const std::string hangsOn = owner.empty() ? "" : "<AssemblyReference" + Quoted("ServerReference", owner) + "/>";
    // The flow and its unit are the same on every label; only the tag varies. The label scene
    // finds the tag by the id "TagNumber", so the two must stay alike.
    return "<AnnotationElement" + Quoted("ServerReference", reference) + R"( Category="Tags">)" + hangsOn +
           R"(<Primitive><SmartLabel SymbolReference="TagLabel.sym"><Transform IsReflected="False" RotationAngle="0")"
           R"( ScaleFactor="1")" + Quoted("ShiftX", Number(x)) + Quoted("ShiftY", Number(y)) +
           R"(/></SmartLabel></Primitive><SubClass><Label ThisDocumentOnly="False"><Field Id="TagNumber" DataType="String")" +
           Quoted("Value", tag) +
           R"(/><Field Id="DesignFlow" DataType="Real" Value="4.5"/><UnitsField Id="DesignFlowUnits" Value="m3/h"/>)"
           R"(</Label></SubClass></AnnotationElement>)";
}

}  // namespace PlantItemXml
