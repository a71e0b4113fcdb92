#pragma once
// A small drawing on the in-memory engine, for tests of anything that walks the engine's tree:
// an application with one open document "Document1" whose sheet "Sheet1" holds
//   Pump1   a symbol with the members Body (a line) and Nozzle (a circle),
//   Label1  a smart label with the member Text (a text box),
//   Line1   a line, and Connector1 a connector.
// The platform of TestPlatform.h is in place too. RenderTree gives a tree and its attribute sets as
// one text, for comparing whole states at once.

#include <memory>
#include <string>

#include "platform/engine/EngineApplication.h"
#include "tests/support/TestPlatform.h"

class EngineFixture : public PlatformTest {
protected:
    EngineFixture();

    std::shared_ptr<EngineApplication> engine = EngineApplication::Create();
    std::shared_ptr<EngineDocument> document;
    std::shared_ptr<EngineSheet> sheet;
    std::shared_ptr<EngineSymbol> pump;
    std::shared_ptr<EngineObject> body;
    std::shared_ptr<EngineObject> nozzle;
    std::shared_ptr<EngineSmartLabel> label;
    std::shared_ptr<EngineObject> text;
    std::shared_ptr<EngineObject> line;
    std::shared_ptr<EngineObject> connector;
};

/// One line per object, indented by depth: name, kind in hexadecimal and layer; then one line per
/// attribute set with each attribute as name:type=value ("Empty" when it has none; a value whose own
/// type differs from the attribute's is marked with its type). Reads through the engine interfaces.
std::string RenderTree(EngineObject& root);

/// The attributes of one set as RenderTree writes them, separated by one blank.
std::string RenderAttributeSet(IRuzAttributeSet& set);
