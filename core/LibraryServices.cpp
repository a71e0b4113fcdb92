#include "core/LibraryServices.h"

namespace {

// The source a missing application object is reported with: the application object's class, as the
// host and the reports have always named it.
constexpr const char* kPublisher = "CHXDwgApp";

}  // namespace

std::shared_ptr<LibraryServices> LibraryServices::Of(const std::shared_ptr<IRuzObject>& object) {
    const auto engine = RuzRequire(object).Application();
    auto services = InterfaceCast<LibraryServices>(RuzRequire(engine).dbserver());
    RequireObject(services, kPublisher);
    return services;
}
