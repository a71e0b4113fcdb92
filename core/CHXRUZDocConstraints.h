#pragma once
// The counted suspension of one engine document's constraint recalculation. Nested suspensions
// switch recalculation off once, at the first Disable, and on once, at the matching last Enable.
// The operation context holds one for its document and shares it with its copies, so a suspension
// begun on one copy is ended on any other; ending the object ends a suspension still held.
//
//   constraints->Initialise(document);   // recalculation on, nothing suspended
//   constraints->Disable();  ...  constraints->Enable();

#include <cstdint>
#include <memory>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "foundation/automation/AutomationObject.h"

class CHXRUZDocConstraints : public virtual AutomationObject {
public:
    CHXRUZDocConstraints() = default;
    CHXRUZDocConstraints(const CHXRUZDocConstraints&) = delete;
    CHXRUZDocConstraints& operator=(const CHXRUZDocConstraints&) = delete;
    ~CHXRUZDocConstraints() override;

    /// Ends any suspension held for the previous document, then keeps this one (nothing allowed)
    /// and switches its recalculation on. Never fails: engine failures are ignored step by step.
    void Initialise(const std::shared_ptr<IRuzDocument>& document);
    /// Switches recalculation back on when a suspension is held, and lets go of the document.
    /// Never fails.
    void Terminate();
    /// Suspends once more; only the first suspension reaches the engine. A failure is reported and
    /// leaves the count as it was and gives false.
    bool Disable();
    /// Lifts one suspension; the last one switches recalculation on. More Enables than Disables
    /// are reported and change nothing.
    void Enable();

private:
    void CalculateOn();

    std::shared_ptr<IRuzDocument> document_;
    int32_t disableCount_ = 0;
};
