#pragma once
// Engine documents made into drawings of the server, as loading a drawing from the server leaves
// them: tagged as proxy type 0, with their "HXDocument" set, and with an id map in the application
// object through which their drawn items are found.

#include <memory>
#include <string>

#include "app/CHXDwgApp.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"

/// Tags the document as the drawing with that diagram id and status (client id "DOC-" + id) and
/// gives back its new, empty id map.
inline std::shared_ptr<HXAnnotationMap> MakeServerDrawing(CHXDwgApp& app, const std::shared_ptr<IRuzObject>& document,
                                                          const std::string& diagramId,
                                                          const std::string& status = "") {
    HXCnst::CreateAnnotationItemAttributeSet(document);
    HXCnst::GetAttributeSet(document, HXCnst::kAnnotationItemSet)->Item("ProxyType")->SetValue(ProxyTypes::Document);
    const auto set = HXCnst::CreateDocumentAttributeSet(document);
    set->Item("DiagramId")->SetValue(diagramId);
    set->Item("DocumentStatus")->SetValue(status);
    set->Item("ClientId")->SetValue("DOC-" + diagramId);
    return app.DocumentMaps()->Add(CHXDwgApp::DocumentMapKey(diagramId, status), ProxyUtilities::RUZPath(document));
}

/// Records in the drawing's id map that the server item is drawn as the object.
inline void DrawServerItem(HXAnnotationMap& map, const std::string& reference, const std::shared_ptr<IRuzObject>& object) {
    map.Add(reference, ProxyUtilities::RUZPath(object));
}
