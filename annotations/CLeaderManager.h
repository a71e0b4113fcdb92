#pragma once
// The leader lines of one engine smart label: walking them, finding and removing them, putting them
// on a layer, and drawing a new one from a geometry. When a label would have more leaders than
// objects it watches, a new leader also makes it watch the primitive of its target nearest to the
// leader's end, so every leader stays glued to something.
//
//   CLeaderManager leaders;
//   leaders.Initialise(label);
//   leaders.ResetIterator();
//   while (auto line = leaders.NextLeader()) ...

#include <cstdint>
#include <memory>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/engine/IRuzGeometry.h"

class CLeaderManager {
public:
    /// Manages the label; the walk stands at 1 (NextLeader then gives leader 2: call ResetIterator).
    void Initialise(const std::shared_ptr<IRuzSmartLabel>& label);
    void Terminate();
    std::shared_ptr<IRuzSmartLabel> SmartLabel() const { return label_; }
    /// A new line on the label's sheet along the geometry, made a leader of the label and put on its
    /// layer; a width above 0 is given to its style. When the label watches no more objects than it
    /// has leaders, it first watches one more (AddUniqueWatch). Nothing after a reported failure;
    /// what the engine made before it stays.
    std::shared_ptr<IRuzObject> CreateLeaderByGeometry(const std::shared_ptr<IRuzGeometry>& geometry, double width);
    /// Whether the line is one of the label's leaders (by identity); False on any failure.
    bool IsLeader(const std::shared_ptr<IRuzObject>& line);
    /// The 1-based position of the line among the leaders; -1 when it is none, and on any failure.
    int32_t GetId(const std::shared_ptr<IRuzObject>& line);
    std::shared_ptr<IRuzObject> GetLeader(int32_t index);
    /// The leader after the one the walk stands at; nothing past the last.
    std::shared_ptr<IRuzObject> NextLeader();
    void ResetIterator() { iterator_ = 0; }
    /// Removes the line when it is one of the leaders.
    void DeleteLeader(const std::shared_ptr<IRuzObject>& line);
    /// Removes every leader, the last first; a removal that fails ends it silently.
    void DeleteAllLeaders();
    /// Puts every leader line on the layer (by its name). A failure is reported under
    /// "CLeaderManager::SetLayer" and ends the walk.
    void SetLayer(const std::shared_ptr<IRuzLayer>& layer);
    /// The drawing object of the target nearest to (x, y), the first of equal ones, and only when
    /// nearer than 1,000,000; nearest x, y become its nearest point where its geometry tells one.
    std::shared_ptr<IRuzObject> NearestPrimitiveInTarget(const std::shared_ptr<IRuzObject>& target, double x, double y,
                                                         double& nearestX, double& nearestY);

private:
    std::shared_ptr<IRuzSheet> Sheet();
    bool NeedAdditionalWatch();
    /// Watches the primitive when it is the target's and not yet watched, else the target, else the
    /// target's first unwatched graphic; gives what it watched, nothing when all were watched.
    std::shared_ptr<IRuzObject> AddUniqueWatch(std::shared_ptr<IRuzObject> target, const std::shared_ptr<IRuzObject>& primitive);
    /// The object, or its nearest holder, that is a symbol, connector or smart label.
    std::shared_ptr<IRuzObject> TargetCollection(const std::shared_ptr<IRuzObject>& object);
    bool IsAWatchedObject(const std::shared_ptr<IRuzObject>& object);
    bool IsAMemberOf(const std::shared_ptr<IRuzObject>& object, const std::shared_ptr<IRuzObject>& target);
    std::shared_ptr<IRuzObject> FirstWatched();

    std::shared_ptr<IRuzSmartLabel> label_;
    int32_t iterator_ = 1;
};
