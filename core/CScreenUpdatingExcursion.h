#pragma once
// Keeps the editor from redrawing while the library rewrites a drawing, and gives it back the
// screen updating it had: Start switches it off and remembers the earlier value only once the switch
// is made (a failed switch leaves nothing to undo); Finish, or the guard's end however the work
// ends, sets the remembered value again, so off stays off.
//
//   CScreenUpdatingExcursion excursion;
//   excursion.Start(engine);
//   ...                                      // screen updating is as it was afterwards

#include <memory>
#include <optional>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "foundation/automation/ErrorTrap.h"

class CScreenUpdatingExcursion {
public:
    CScreenUpdatingExcursion() = default;
    CScreenUpdatingExcursion(const CScreenUpdatingExcursion&) = delete;
    CScreenUpdatingExcursion& operator=(const CScreenUpdatingExcursion&) = delete;
    /// Finish; a failure is swallowed, as nothing can be reported from here.
    ~CScreenUpdatingExcursion() { IgnoringFailure([this] { Finish(); }); }

    /// Switches screen updating off. Engine failures pass to the caller.
    void Start(const std::shared_ptr<IRuzApplication>& engine) {
        IRuzApplication& editor = RuzRequire(engine);
        const bool was = editor.ScreenUpdating();
        editor.SetScreenUpdating(false);
        engine_ = engine;
        was_ = was;
    }
    /// Gives back the remembered value once; nothing when none is remembered. Engine failures pass.
    void Finish() {
        if (!was_) return;
        const bool was = *was_;
        was_.reset();
        engine_->SetScreenUpdating(was);
    }

private:
    std::shared_ptr<IRuzApplication> engine_;
    std::optional<bool> was_;
};
