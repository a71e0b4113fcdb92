#pragma once
// The proxy of one engine drawing document (proxy type 0): ties the document to its server diagram.
// The proxy factory makes and attaches it. It owns nothing lasting: the drawing's identity lives in
// the "HXDocument" attribute set on the engine document, so it travels with the drawing file; the
// proxy keeps references to the document and that set, and the drawing's id map once it looked an
// item up (the application object owns the map).
//
// Applying and writing a "Document" element and letting go of the document are not here yet: those
// members fail with "Function not implemented" until they are.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/IHXDocument.h"
#include "UserServiceInclude/IHXObject.h"
#include "UserServiceInclude/IRuzAttributeSets.h"
#include "core/HXAnnotationMap.h"

class CLayerSvcs;

class HXDocument : public IHXDocument, public IHXObject {
public:
    /// Position 1 of the set, the same in every drawing; "" with no set.
    std::string DiagramId() override;
    std::string Status() override;
    int32_t Case() override;
    /// Position 2 of the set, the same in every drawing; "" with no set.
    std::string DiagramName() override;
    /// Looks the reference up in the drawing's id map, which it takes from the application object
    /// (the engine's dbserver) on first use, and resolves the client id from the engine application.
    std::shared_ptr<IRuzObject> FindDrawingObject(const std::string& serverReference) override;

    /// Whether the drawing is read-only (`ReadOnly` of the set); False with no set.
    bool ReadOnly();
    /// New layer services for the document's active sheet, with the workspace's non-editable style
    /// and editable = not ReadOnly. Failures pass to the caller.
    std::shared_ptr<CLayerSvcs> LayerServices();

    /// Keeps the engine document and looks up its "HXDocument" set; a document without one is
    /// attached all the same and every accessor then answers its default.
    bool Attach(const std::shared_ptr<IRuzObject>& object) override;
    /// Always ProxyTypes::Document.
    int32_t ProxyType() override;
    /// The engine document; nothing before Attach.
    std::shared_ptr<IRuzObject> RUZobject() override;
    /// Not built yet: each fails with 9999 "Function not implemented".
    std::string ServerId() override;
    bool Detach() override;
    bool ReadState(const Variant& persistState, const Variant& context) override;
    bool WriteState(Variant& persistState, bool recurse) override;
    bool IsValid() override;
    bool Exists() override;

private:
    std::shared_ptr<IRuzObject> document_;
    std::shared_ptr<IRuzAttributeSet> attributes_;
    std::shared_ptr<HXAnnotationMap> map_;  // fetched by FindDrawingObject, kept once found
};
