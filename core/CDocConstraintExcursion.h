#pragma once
// One suspension of a document's constraint recalculation, held for a scope: StartDisable suspends
// through the document's counted CHXRUZDocConstraints, EndDisable (or the end of the excursion, on
// every exit, failing ones included) lifts that one suspension again. One excursion guards one
// suspension at a time.
//
//   CDocConstraintExcursion excursion;
//   excursion.StartDisable(context->DocConstraints());
//   ... rebuild the drawing ...

#include <memory>

class CHXRUZDocConstraints;

class CDocConstraintExcursion {
public:
    CDocConstraintExcursion() = default;
    CDocConstraintExcursion(const CDocConstraintExcursion&) = delete;
    CDocConstraintExcursion& operator=(const CDocConstraintExcursion&) = delete;
    ~CDocConstraintExcursion();

    /// Holds the constraints and suspends once. While one is held, a second start is reported and
    /// suspends nothing more. Never fails.
    void StartDisable(const std::shared_ptr<CHXRUZDocConstraints>& constraints);
    /// Lifts the held suspension and lets the constraints go; does nothing when none is held.
    /// Never fails.
    void EndDisable();

private:
    std::shared_ptr<CHXRUZDocConstraints> held_;
};
