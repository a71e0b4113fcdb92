// Fuzz target: any bytes as the text of one server message, put on the response queue as the client
// library delivers it and applied by the idle loop to a fresh application with one open drawing.
// Besides what the sanitizers catch, a message must never leave event handling, constraint
// calculation or screen updating switched off.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/ServerDrawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ServerDrawing drawing;
    drawing.Apply(std::string(reinterpret_cast<const char*>(data), size));
    if (!drawing.app->EventsEnabled() || !drawing.engine->ScreenUpdating() || !drawing.document->ConstraintCalculation())
        std::abort();
    return 0;
}
