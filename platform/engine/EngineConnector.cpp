#include "platform/engine/EngineConnector.h"

std::shared_ptr<EngineConnector> EngineConnector::Create(std::shared_ptr<EngineCalls> calls,
                                                         std::weak_ptr<EngineApplication> application, int32_t type) {
    std::shared_ptr<EngineConnector> connector(new EngineConnector(calls, application, type));
    connector->path_ = std::make_shared<EngineLineString>(std::move(calls), std::move(application), ruzLineString2d);
    connector->AttachPart(*connector->path_, "LineString");
    return connector;
}

std::shared_ptr<IRuzLineString> EngineConnector::LineString() {
    Enter("LineString");
    return path_;
}
