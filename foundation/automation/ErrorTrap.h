#pragma once
// The one error trap of the library. A trapped procedure runs its body through Trap: a failure of
// any kind is reported to the trace object with the procedure's context text and the procedure
// returns its default. TrapStep serves procedures that report a failed step and go on with the next;
// TrapAndRaise those that report a failure and pass it on.
//
//   return Trap("StringToBoolean", false, [&] { ...; return result; });
//
// A body that needs its own report (an extra message, a different context) uses TrapWith. A context
// that must be put together (a class's name and the procedure's) is passed as a maker of its text,
// which runs only when a failure is reported:
//
//   TrapStep([this] { return ReadStateContext(); }, [&] { ... });

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/automation/AutomationError.h"

/// The context text of a trapped procedure: text at hand, or a maker of it that is called only when a
/// failure is reported, so that a call that does not fail spends nothing on the text. The maker is
/// referred to, not copied: it must outlive the context, as a temporary of the trapping call's own
/// expression does.
class TrapContext {
public:
    TrapContext(std::string_view text) noexcept : text_(text) {}
    TrapContext(const char* text) noexcept : text_(text) {}
    TrapContext(const std::string& text) noexcept : text_(text) {}
    template <class Make>
        requires(std::is_invocable_r_v<std::string, const Make&> && !std::is_convertible_v<const Make&, std::string_view>)
    TrapContext(const Make& make) noexcept
        : maker_(&make), make_([](const void* maker) -> std::string { return (*static_cast<const Make*>(maker))(); }) {}

    /// The text, made now when it has a maker.
    std::string Text() const { return make_ ? make_(maker_) : std::string(text_); }

private:
    std::string_view text_;
    const void* maker_ = nullptr;
    std::string (*make_)(const void*) = nullptr;
};

/// The exception being handled, as an AutomationError (standard exceptions get an automation number).
/// Call only inside a catch block.
AutomationError CurrentAutomationError();

/// Reports an error the way every trapped procedure does: source, description, help file, help
/// context, number, the context text, 48 and two zeros.
void ReportTrappedError(const AutomationError& error, TrapContext context);
/// The same report with `detail` (what the procedure was working on) appended to the description.
void ReportTrappedError(const AutomationError& error, TrapContext context, const std::string& detail);

template <class R, class Body, class OnError>
R TrapWith(R fallback, Body&& body, OnError&& onError) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        onError(CurrentAutomationError());
        return fallback;
    }
}

template <class R, class Body>
R Trap(TrapContext context, R fallback, Body&& body) {
    return TrapWith(std::move(fallback), std::forward<Body>(body),
                    [context](const AutomationError& error) { ReportTrappedError(error, context); });
}

/// Runs one step; on failure reports it and returns false so the caller can go on.
template <class Body>
bool TrapStep(TrapContext context, Body&& body) {
    return Trap(context, false, [&] {
        std::forward<Body>(body)();
        return true;
    });
}

/// Runs a body whose failure the caller must see: a failure is reported, then raised again as it was
/// (number, source and description unchanged).
template <class Body>
decltype(auto) TrapAndRaise(TrapContext context, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        const AutomationError error = CurrentAutomationError();
        ReportTrappedError(error, context);
        throw error;
    }
}

/// Runs a body whose failure means absence (a late-bound member an object lacks, a file that is not
/// there): gives back the body's result, or the fallback without a report.
template <class R, class Body>
R TryOr(R fallback, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return fallback;
    }
}

/// Runs a step whose failure the caller neither reports nor minds (a courtesy to the user, a
/// restoring step that must not stop the others): a failure is dropped.
template <class Body>
void IgnoringFailure(Body&& body) {
    TryOr(false, [&] {
        std::forward<Body>(body)();
        return true;
    });
}
