#pragma once
// The server's element texts of plant items, as the embedded server serves them: symbols (equipment,
// notes, arrows) with where they hang and their parts, connect points, pipes with their ends and
// tag labels with fields. Shared by the generated drawings of the host and of the benchmarks, so
// that both serve what the library reads from a real server. Positions are sheet coordinates.

#include <string>

namespace PlantItemXml {

/// "50", "0.25": the shortest text of the number.
std::string Number(double value);
/// <element x="..." y="..."/> with `more` (attributes, each with its leading blank) before x and y.
std::string Point(const char* element, double x, double y, const std::string& more = "");
/// ` name="value"`.
std::string Quoted(const char* name, const std::string& value);

/// Where an annotation hangs on a symbol's member (`index`, named `part`), at (x, y), with a leader
/// of two points when asked.
std::string HungOn(const std::string& owner, int index, const std::string& part, double x, double y, bool leader);
/// Where a flow arrow lies: on the pipe's line, at the point nearest to (x, y).
std::string OnPipe(const std::string& pipe, double x, double y);

/// A placed symbol: `subClass` is the kind's element ("<Symbol/>", "<EquipmentAnnotation/>", ...),
/// `hangsOn` its attach record or empty, `parts` the items hanging on it or empty.
std::string SymbolItem(const std::string& reference, const std::string& category, const std::string& symbolFile,
                       const std::string& subClass, double x, double y, const std::string& hangsOn = "",
                       const std::string& parts = "");
/// A connect point on the owner's definition `definition` (member `index`) at (x, y), where the
/// pipe's `side` ("Start", "End") ends.
std::string ConnectPoint(const std::string& reference, const std::string& owner, int index,
                         const std::string& definition, double x, double y, const std::string& pipe,
                         const std::string& side);
/// A pipe's end (`element`: "ConnectorStart", "ConnectorEnd") on the connect point of that
/// reference, or free at (x, y) without one.
std::string End(const char* element, const std::string& point, double x, double y);
/// A pipe: `flow` the flow word, `content` its style, gaps, ends and inner points.
std::string ConnectorItem(const std::string& reference, const std::string& category, const std::string& flow,
                          const std::string& content);
/// A pipe's own style: colour, width and a continuous line.
std::string PipeStyle(const std::string& colour, double width);
/// A gap from `start` to `finish` along the pipe's line.
std::string Gap(double start, double finish);
/// A tag label hung on the item (on nothing for no owner), placed at (x, y): its fields the tag, a
/// flow and the flow's unit.
std::string TagLabel(const std::string& reference, const std::string& owner, double x, double y, const std::string& tag);

}  // namespace PlantItemXml
