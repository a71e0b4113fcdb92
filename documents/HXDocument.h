#pragma once
// The proxy of one engine drawing document (proxy type 0): ties the document to its server diagram.
// The proxy factory makes and attaches it. It owns nothing lasting: the drawing's identity lives in
// the "HXDocument" attribute set on the engine document, so it travels with the drawing file; the
// proxy keeps only references to the document and that set.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/IHXDocument.h"
#include "UserServiceInclude/IHXObject.h"
#include "UserServiceInclude/IRuzAttributeSets.h"

class HXDocument : public IHXDocument, public IHXObject {
public:
    /// Position 1 of the set, the same in every drawing; "" with no set.
    std::string DiagramId() override;
    std::string Status() override;
    int32_t Case() override;

    /// Keeps the engine document and looks up its "HXDocument" set; a document without one is
    /// attached all the same and every accessor then answers its default.
    bool Attach(const std::shared_ptr<IRuzObject>& object) override;

private:
    std::shared_ptr<IRuzObject> document_;
    std::shared_ptr<IRuzAttributeSet> attributes_;
};
