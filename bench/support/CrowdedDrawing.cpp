#include "bench/support/CrowdedDrawing.h"

#include <filesystem>
#include <string>
#include <unistd.h>

#include <pugixml.hpp>

namespace fs = std::filesystem;

namespace {

// The demo drawing's items that the crowd gathers on.
constexpr const char* kPump = "1006";
constexpr const char* kTag = "1018";  // the pump's tag label
constexpr const char* kInlet = "1013";  // the pump's first connect point
// Server references of the added items start past the drawing's own.
constexpr int32_t kFirstReference = 100000;

pugi::xml_node ItemOf(pugi::xml_node parent, const char* reference) {
    return parent.find_child_by_attribute("AnnotationElement", "ServerReference", reference);
}

void Place(pugi::xml_node point, double x, double y) {
    point.attribute("x").set_value(x);
    point.attribute("y").set_value(y);
}

void AppendPoint(pugi::xml_node parent, double x, double y) {
    pugi::xml_node point = parent.append_child("Point2d");
    point.append_attribute("x").set_value(x);
    point.append_attribute("y").set_value(y);
}

// Leaders fan out from the tag's origin, each to a point of its own.
void AddLeaders(pugi::xml_node document, int32_t count) {
    pugi::xml_node reference = ItemOf(document, kTag).child("AssemblyReference");
    while (reference.remove_child("Leader")) {}
    for (int32_t i = 0; i < count; ++i) {
        pugi::xml_node leader = reference.append_child("Leader");
        AppendPoint(leader, 0, 0);
        AppendPoint(leader, 15 + (i % 100) * 0.1, -10 - (i / 100) * 0.1);
    }
}

// More points of the pump's inlet definition, along its body, tied to no pipe.
void AddConnectPoints(pugi::xml_node document, int32_t count) {
    pugi::xml_node parts = ItemOf(document, kPump).child("Parts");
    const pugi::xml_node inlet = ItemOf(parts, kInlet);
    for (int32_t i = 2; i < count; ++i) {
        pugi::xml_node point = parts.append_copy(inlet);
        point.attribute("ServerReference").set_value(kFirstReference + i);
        point.child("SubClass").child("ConnectorFeature").remove_attribute("ConnectorReference");
        point.child("SubClass").child("ConnectorFeature").remove_attribute("Side");
        const double y = 12 + (i % 1000) * 0.01;
        Place(point.child("AssemblyReference").child("Attach"), 60, y);
        Place(point.child("Primitive").child("Point2d"), 60, y);
    }
}

// Copies of the pump's tag, each placed a little apart.
void AddHungLabels(pugi::xml_node document, int32_t count) {
    const pugi::xml_node tag = ItemOf(document, kTag);
    pugi::xml_node after = tag;
    for (int32_t i = 1; i < count; ++i) {
        after = document.insert_copy_after(tag, after);
        after.attribute("ServerReference").set_value(kFirstReference + i);
        pugi::xml_node shift = after.child("Primitive").child("SmartLabel").child("Transform");
        shift.attribute("ShiftX").set_value(-10 + (i % 100) * 0.5);
        shift.attribute("ShiftY").set_value(15 + (i / 100) * 0.5);
    }
}

}  // namespace

GeneratedDrawing CrowdedDemoDrawing(Crowd crowd, int32_t count) {
    pugi::xml_document demo;
    demo.load_file((fs::path(HX_HOST_DATA) / "drawing.xml").c_str());
    pugi::xml_node document = demo.document_element();
    if (crowd == Crowd::Leaders) AddLeaders(document, count);
    if (crowd == Crowd::ConnectPoints) AddConnectPoints(document, count);
    if (crowd == Crowd::HungLabels) AddHungLabels(document, count);
    // The server reads its drawing from a file, as the host's does.
    const fs::path file = fs::temp_directory_path() / ("hxbench-crowd-" + std::to_string(::getpid()) + ".xml");
    demo.save_file(file.c_str(), "", pugi::format_raw);
    auto served = std::make_shared<ServedDrawing>(ServedDrawing::FromFile(file.string()));
    fs::remove(file);
    return GeneratedDrawing(std::move(served), count);
}
