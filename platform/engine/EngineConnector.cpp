#include "platform/engine/EngineConnector.h"

std::shared_ptr<EngineConnector> EngineConnector::Create(std::shared_ptr<EngineCalls> calls,
                                                         std::weak_ptr<EngineApplication> application, int32_t type) {
    std::shared_ptr<EngineConnector> connector(new EngineConnector(calls, application, type));
    connector->path_ = std::make_shared<EngineLineString>(std::move(calls), std::move(application), ruzLineString2d);
    connector->AttachPart(*connector->path_, "LineString");
    return connector;
}

EngineConnector::End& EngineConnector::EndAt(int32_t end) {
    if (end != 0 && end != 1) ThrowEngineIndexError();
    return ends_[end];
}

// A deleted connect point or carrier leaves the end free.
void EngineConnector::GetEnd(int32_t end, std::shared_ptr<IRuzObject>& connectPoint, int32_t& number,
                             std::shared_ptr<IRuzObject>& carrier) {
    Enter("GetEnd");
    const End& at = EndAt(end);
    const auto live = [](const std::weak_ptr<IRuzObject>& weak) {
        auto object = weak.lock();
        const auto* element = dynamic_cast<const EngineElement*>(object.get());
        return element && element->IsDetached() ? nullptr : object;
    };
    connectPoint = live(at.ConnectPoint);
    carrier = connectPoint ? live(at.Carrier) : nullptr;
    number = connectPoint ? end + 1 : 0;
}

void EngineConnector::ConnectEnd(int32_t end, const std::shared_ptr<EngineGraphic>& connectPoint,
                                 const std::shared_ptr<IRuzObject>& carrier) {
    EndAt(end) = End{connectPoint, carrier};
    if (connectPoint) connectPoint->AddDependent(std::static_pointer_cast<EngineConnector>(shared_from_this()));
}

std::shared_ptr<IRuzLineString> EngineConnector::LineString() {
    Enter("LineString");
    return path_;
}
