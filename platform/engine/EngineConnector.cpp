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
    End& at = EndAt(end);
    const auto self = std::static_pointer_cast<EngineConnector>(shared_from_this());
    if (const auto left = std::dynamic_pointer_cast<EngineGraphic>(at.ConnectPoint.lock())) left->RemoveDependent(self);
    at = End{connectPoint, carrier};
    if (connectPoint) connectPoint->AddDependent(self);
}

void EngineConnector::SetEnd(int32_t end, const std::shared_ptr<IRuzObject>& connectPoint, int32_t,
                             const std::shared_ptr<IRuzObject>& carrier) {
    Enter("SetEnd");
    const auto point = std::dynamic_pointer_cast<EngineGraphic>(connectPoint);
    if (connectPoint && !point) ThrowEngineArgumentError();
    ConnectEnd(end, point, point ? carrier : nullptr);
}

int32_t EngineConnector::GapCount() {
    Enter("GapCount");
    return static_cast<int32_t>(gaps_.size());
}

void EngineConnector::DeleteGap(int32_t position) {
    Enter("DeleteGap");
    if (position < 1 || position > static_cast<int32_t>(gaps_.size())) ThrowEngineIndexError();
    gaps_.erase(gaps_.begin() + (position - 1));
}

void EngineConnector::GetVertices(std::vector<double>& coordinates, std::vector<int32_t>& statuses) {
    Enter("GetVertices");
    coordinates.clear();
    statuses.clear();
    for (int32_t index = 1; index <= path_->VertexCount(); ++index) {
        double x = 0;
        double y = 0;
        path_->GetVertex(index, x, y);
        coordinates.insert(coordinates.end(), {x, y});
        statuses.push_back(index <= static_cast<int32_t>(vertexStatuses_.size()) ? vertexStatuses_[index - 1] : 0);
    }
}

void EngineConnector::SetVertices(const std::vector<double>& coordinates) {
    Enter("SetVertices");
    if (coordinates.size() % 2 != 0) ThrowEngineArgumentError();
    path_->SetVertices(static_cast<int32_t>(coordinates.size() / 2), VariantArray<double>{0, coordinates});
}

void EngineConnector::SetVertexStatus(int32_t index, int32_t status) {
    if (index < 1) ThrowEngineIndexError();
    if (static_cast<int32_t>(vertexStatuses_.size()) < index) vertexStatuses_.resize(static_cast<size_t>(index), 0);
    vertexStatuses_[static_cast<size_t>(index - 1)] = status;
}

std::shared_ptr<IRuzLineString> EngineConnector::LineString() {
    Enter("LineString");
    return path_;
}
