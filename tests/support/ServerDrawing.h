#pragma once
// One open server drawing on the real application object, as the user has it after opening it: the
// platform and the server double in place, the engine handed in, a session logged on, and the engine
// document "Document1" made the drawing "71" in status "2" (client id "DOC-71"). Its sheet holds
// items of every kind, each drawn on the server under the reference given and found through the
// drawing's id map:
//   Pump1 E1, Pump2 E2            equipment (symbols with a nozzle Nozzle1 carrying a connect point)
//   Line1 A1, Line2 A2, Note1 A3  annotation items (two lines and a text box)
//   Connector1 C1, Connector2 C2  connectors, each from Pump1's nozzle to Pump2's, through (0,0),
//                                 (10,0), (10,10); Connector2 has a gap on its north run, between
//                                 (10,4) and (10,6)
//   Label1 L1, Label2 L2          labels (smart labels on Pump1 and Line1)
//   Arrow1 F1                     a flow arrow (FlowArrow.sym) at (5,0) on Connector2, in the glue
//                                 ArrowGlue1 on its line string
//   Label3 L3                     a label (Labels\Flow.sym) on Pump2 with the value field Flow and
//                                 the units field FlowUnits
// The symbol library C:\Symbols holds FlowArrow.sym, Valve.sym (a line Body) and Labels\Flow.sym, so
// that the server can place arrows, swap a pump for a valve and re-read the label with its fields.
// The editor runs the library's transaction-abort command when the library asks for it.
// It uses no test framework, so that the fuzz targets build on it as the tests do.

#include <memory>
#include <string>
#include <vector>

#include "app/CHXDwgApp.h"
#include "core/HXAnnotationMap.h"
#include "platform/engine/EngineApplication.h"
#include "platform/engine/EngineDocument.h"
#include "platform/engine/EngineSheet.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TestPlatform.h"

class ServerDrawing {
public:
    ServerDrawing();
    ~ServerDrawing();
    ServerDrawing(const ServerDrawing&) = delete;
    ServerDrawing& operator=(const ServerDrawing&) = delete;

    /// Puts a server message on the response queue, as the host's pump does before an idle event.
    void Push(const std::string& xml);
    /// Pushes the message and lets the editor go idle once, which applies it.
    void Apply(const std::string& xml);
    /// The server's "ModifyDoc" of this drawing carrying these operations.
    static std::string Modify(const std::string& operations);
    /// The object of the sheet by its engine name, nothing when there is none; the engine does not
    /// count the look-up.
    std::shared_ptr<EngineObject> Item(const std::string& name) const;

    TestPlatform platform;
    TestServer server;
    std::shared_ptr<EngineApplication> engine = EngineApplication::Create();
    std::shared_ptr<CHXDwgApp> app = CHXDwgApp::Create();
    std::shared_ptr<EngineDocument> document;
    std::shared_ptr<EngineSheet> sheet;
    std::shared_ptr<HXAnnotationMap> map;
    /// The items in the order of the list above.
    std::vector<std::shared_ptr<IRuzObject>> items;

private:
    void AddLaterItems();
};
