// Fuzz target: any bytes as the text of one server message, put on the response queue as the client
// library delivers it and applied by the idle loop to a fresh application with one open drawing.
// Besides what the sanitizers catch, a message must never leave event handling or constraint
// calculation switched off, nor screen updating once the drawing's last batch has come (a batch that
// is not the last keeps the screen still until then, so the server's last batch follows each input).

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/ServerDrawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ServerDrawing drawing;
    drawing.Apply(std::string(reinterpret_cast<const char*>(data), size));
    drawing.Apply(R"(<Document ServerReference="71" Status="2" Incremental="1" Last="1"/>)");
    if (!drawing.app->EventsEnabled() || !drawing.engine->ScreenUpdating() || !drawing.document->ConstraintCalculation())
        std::abort();
    return 0;
}
