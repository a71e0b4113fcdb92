#pragma once
// The engine's fault-injection seam. Every member call the library makes on any engine object
// (objects, collections, attribute sets, attributes) passes through EngineElement::Enter, which
// counts it in the one EngineCalls of its engine. A test can tell the engine to fail the k-th call
// from now, once or from then on: the call then throws before it has any effect, as a late-bound
// call to a failing engine does. Members the stand-in offers only to tests and the host (building
// documents, saving, opening) are not counted.
//
//   engine->Calls().FailCall(3);            // the third call from now fails, the rest succeed
//   engine->Calls().FailCall(1, EngineCalls::Mode::FromThenOn);
//
// A test that pins the order of calls asks for the member log: from then on every call's member
// name is kept, in order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The number an engine call fails with (E_FAIL, as the automation layer passes it on).
constexpr int32_t kEngineCallFailed = static_cast<int32_t>(0x80004005u);

/// Fails as the engine does on an argument it cannot take: error 5, with the description given.
[[noreturn]] void ThrowEngineArgumentError(const std::string& description = "Invalid procedure call or argument");
/// Fails as the engine does on a position outside a list: error 9.
[[noreturn]] void ThrowEngineIndexError();

class EngineCalls {
public:
    enum class Mode { Once, FromThenOn };

    /// Counts one call of the member; throws when an armed failure falls on it.
    void Record(std::string_view member) {
        ++calls_;
        if (watching_) [[unlikely]] Watch(member);
    }
    /// Calls counted so far.
    int64_t Count() const { return calls_; }
    /// Arms a failure of the k-th call from now (k >= 1); replaces any failure armed before.
    void FailCall(int64_t k, Mode mode = Mode::Once);
    /// No call fails any more.
    void Disarm() {
        failAt_.reset();
        Rewatch();
    }
    /// How many calls an armed failure has made fail.
    int64_t FailuresInjected() const { return failures_; }
    /// Keeps the member name of every call from now on, starting from an empty log.
    void StartMemberLog() {
        logging_ = true;
        log_.clear();
        Rewatch();
    }
    /// The member names kept since StartMemberLog, in call order.
    const std::vector<std::string>& MemberLog() const { return log_; }

private:
    friend class EngineElement;
    /// The rare work of a call counted already: logs it and fails it when an armed failure falls
    /// on it. Out of line, so that counting stays an increment and one test.
    [[gnu::cold]] void Watch(std::string_view member);
    void Rewatch() { watching_ = logging_ || failAt_.has_value(); }

    int64_t calls_ = 0;
    bool watching_ = false;  // a log is kept or a failure armed: each call needs Watch
    int64_t failures_ = 0;
    std::optional<int64_t> failAt_;
    Mode mode_ = Mode::Once;
    bool logging_ = false;
    std::vector<std::string> log_;
};

/// The common base of every engine-side object the library can call.
class EngineElement {
public:
    explicit EngineElement(std::shared_ptr<EngineCalls> calls) : calls_(std::move(calls)) {}
    virtual ~EngineElement() {
        if (listings_ > 0 && !detached_) ++listedDepartures_;
    }

    /// True once the object was deleted or its document closed; every call on it then fails.
    bool IsDetached() const { return detached_; }

    /// A weak list took the object in or let it go (EngineWeakList). While some list holds it, its
    /// going (detached, or destroyed without being detached) moves ListedDepartures on.
    void Listed() { ++listings_; }
    void Unlisted() {
        if (listings_ > 0) --listings_;
    }
    /// How many objects held by weak lists went so far: a list whose count has not moved since it
    /// last looked holds no gone object.
    static uint64_t ListedDepartures() { return listedDepartures_; }

protected:
    /// The first statement of every member the library calls: counts the call, and fails it when a
    /// failure is armed for it or the object is gone. Every member pays for it, so the common case
    /// is an increment and one test.
    void Enter(std::string_view member) const {
        EngineCalls& calls = *calls_;
        ++calls.calls_;
        if (calls.watching_ | detached_) [[unlikely]] EnterWatched(member);
    }
    /// A plain property get or set: enters the member, then reads or writes the field.
    template <class T>
    T Read(std::string_view member, const T& field) const {
        Enter(member);
        return field;
    }
    template <class T>
    void Write(std::string_view member, T& field, const T& value) const {
        Enter(member);
        field = value;
    }
    void MarkDetached() {
        if (listings_ > 0 && !detached_) ++listedDepartures_;
        detached_ = true;
    }
    const std::shared_ptr<EngineCalls>& Counter() const { return calls_; }

private:
    /// Enter's rare case, once the call is counted: the log, an armed failure, a deleted object.
    [[gnu::cold]] void EnterWatched(std::string_view member) const;

    std::shared_ptr<EngineCalls> calls_;
    bool detached_ = false;
    uint32_t listings_ = 0;  // how many weak lists hold the object
    // The objects run in one apartment, driven from its one thread.
    inline static uint64_t listedDepartures_ = 0;
};
