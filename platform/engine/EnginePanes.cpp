/*
 * Both controls run Enter before they record the call's text, so a call that fails there leaves no
 * record.
 */
#include "platform/engine/EnginePanes.h"

std::string EngineSymbolLibraryControl::TemplateBasedOn(const std::string& diagramType) {
    Enter("TemplateBasedOn");
    calls_.push_back("TemplateBasedOn(" + diagramType + ")");
    // Looks up with find because operator[] would add an empty entry for an unknown type. The
    // match is exact, letter case included.
    const auto found = templates_.find(diagramType);
    return found == templates_.end() ? "" : found->second;
}

void EngineSymbolLibraryControl::ResetTree(const std::string& diagramType) {
    Enter("ResetTree");
    calls_.push_back("ResetTree(" + diagramType + ")");
}

void EngineStockpileControl::DocumentActivated(const std::string& diagramType, const std::string& diagramId) {
    Enter("DocumentActivated");
    calls_.push_back("DocumentActivated(" + diagramType + "," + diagramId + ")");
}

void EngineStockpileControl::SetObjectMapReference(const std::string& mapReference, const std::string& serverId) {
    Enter("SetObjectMapReference");
    calls_.push_back("SetObjectMapReference(" + mapReference + "," + serverId + ")");
}
