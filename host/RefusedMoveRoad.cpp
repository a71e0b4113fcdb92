// The road's scene of a refused edit: the user moves a line, the server refuses it, and the
// transaction-abort dialog asks the user, who sees the drawing re-loaded line by line and pipe by
// pipe as the server has it (or closed, as the user answers).

#include <string>

#include <pugixml.hpp>

#include "UserServiceInclude/library/HXNames.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/TextCase.h"
#include "host/HostRoadSteps.h"

namespace {

// A served line's geometry as the host prints a drawn one.
std::string ServedGeometry(const std::string& item) {
    pugi::xml_document document;
    document.load_string(item.c_str());
    const pugi::xml_node line = document.document_element().child("Primitive").child("Line2d");
    return LineText(line.attribute("x1").as_double(), line.attribute("y1").as_double(), line.attribute("x2").as_double(),
                    line.attribute("y2").as_double());
}

}  // namespace

std::shared_ptr<IRuzDocument> HostRoad::RefusedMove(const std::shared_ptr<IRuzObject>& line) {
    const std::string reference = ServerIdOf(line);
    out_ << "edit: move line " << reference << ", which the server refuses\n";
    server_.RefuseNextTransaction(kTransactionAborted, "Transaction aborted: line " + reference + " is locked by another user");
    Shift(line, 0, 7);
    EndEdit();
    pugi::xml_document request;
    CheckRequest(request, "Modify", "ServerReference");
    const size_t dialogs = platform_.DialogsShown();
    DeliverAndIdle();  // the refusal runs the transaction-abort command, which asks the user
    if (platform_.DialogsShown() != dialogs + 1) Fail("the refused transaction was not shown to the user once");
    const auto document = OpenDocument();
    out_ << "after the refusal the drawing is " << (document ? "open again" : "closed") << '\n';
    if (!document) {
        if (!EqualsIgnoringCase(TrimBlanks(options_.AbortAnswer), "Close Drawing")) Fail("the drawing was not re-loaded");
        return nullptr;
    }
    CheckMatchesServer(document);
    return document;
}

void HostRoad::CheckMatchesServer(const std::shared_ptr<IRuzDocument>& document) {
    size_t matching = 0;
    const auto lines = Lines(*document->ActiveSheet());
    const size_t symbols = Drawn(*document->ActiveSheet(), ruzSymbol2d).size();
    for (const auto& line : lines) {
        const std::string reference = ServerIdOf(line);
        const auto served = reference.empty() ? std::nullopt : drawing_.Item(reference);
        if (served && IsMapped(reference, line) && line->Layer() != HXNames::PendingLayer &&
            Geometry(line) == ServedGeometry(*served))
            ++matching;
        else
            Fail("line " + ProxyUtilities::RUZPath(line) + " does not match the server's " +
                 (reference.empty() ? "(no reference)" : reference));
    }
    size_t matchingPipes = 0;
    const auto connectors = Connectors(*document->ActiveSheet());
    for (const auto& connector : connectors) {
        const std::string reference = ServerIdOf(connector);
        if (IsMapped(reference, connector) && MatchesServer(connector)) ++matchingPipes;
        else Fail("pipe " + (reference.empty() ? ProxyUtilities::RUZPath(connector) : reference) + " does not match the server's");
    }
    const size_t labels = Labels(*document->ActiveSheet()).size();
    // Graphics other than lines (the server's copy of those is not compared) lie on the sheet itself;
    // a label's leaders there are no items.
    size_t graphics = 0;
    const auto objects = document->ActiveSheet()->DrawingObjects();
    for (int32_t position = 1; position <= objects->Count(); ++position) {
        const auto object = objects->Item(position);
        const int32_t kind = object->Type();
        graphics += (kind == ruzLineString2d || kind == ruzArc2d || kind == ruzTextBox) && ItemOf(object) ? 1 : 0;
    }
    out_ << "lines as the server has them: " << matching << " of " << lines.size() << ", pipes " << matchingPipes << " of "
         << connectors.size() << ", with " << symbols << " symbols, " << labels << " labels and " << graphics
         << " other graphics (the server has " << drawing_.ItemCount() << " items)\n";
    if (lines.size() + connectors.size() + symbols + labels + graphics != drawing_.ItemCount())
        Fail("the drawing does not hold every item the server has");
}
