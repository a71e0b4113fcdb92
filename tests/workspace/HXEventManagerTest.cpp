#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/TestPlatform.h"
#include "workspace/HXEventManager.h"

namespace {

// Writes "name code first-argument" for each event it hears into a journal shared by the sinks of
// a test, then does what the test asks of it during OnEvent.
class JournalSink : public IHXEventSink {
public:
    JournalSink(std::string name, std::string& journal, std::function<void()> during = {})
        : name_(std::move(name)), journal_(journal), during_(std::move(during)) {}

    void OnEvent(int32_t& code, EventArguments& args) override {
        journal_ += (journal_.empty() ? "" : "|") + name_ + " " + std::to_string(code) + " " +
                    (args.empty() ? std::string() : args[0].ToText());
        if (during_) during_();
    }

private:
    std::string name_;
    std::string& journal_;
    std::function<void()> during_;
};

class HXEventManagerTest : public PlatformTest {
protected:
    int32_t Subscribe(const std::string& name, std::function<void()> during = {}) {
        return manager.Subscribe(std::make_shared<JournalSink>(name, journal, std::move(during)));
    }
    /// Publishes and gives what the sinks heard.
    std::string Publish(int32_t code = HXEventCode::SessionOpened, const std::string& argument = "Opened") {
        journal.clear();
        EventArguments args{argument};
        manager.Raise_Event(code, args);
        return journal;
    }

    HXEventManager manager;
    std::string journal;
};

TEST_F(HXEventManagerTest, CookiesCountFromZeroAndAreNeverHandedOutAgain) {
    EXPECT_EQ(Publish(), "");
    EXPECT_EQ(Subscribe("A"), 0);
    EXPECT_EQ(Subscribe("B"), 1);
    EXPECT_EQ(Subscribe("C"), 2);
    manager.UnSubscribe(0);
    EXPECT_EQ(Subscribe("D"), 3);
    EXPECT_EQ(Publish(HXEventCode::SessionClosed, "Closed"), "B 2 Closed|C 2 Closed|D 2 Closed");
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST_F(HXEventManagerTest, UnknownCookiesAndMissingSinksAreReportedAndChangeNothing) {
    Subscribe("A");
    Subscribe("B");
    manager.UnSubscribe(7);
    manager.UnSubscribe(1);
    manager.UnSubscribe(1);
    EXPECT_EQ(manager.Subscribe(nullptr), -1);
    EXPECT_EQ(Subscribe("C"), 2);
    EXPECT_EQ(Publish(), "A 3 Opened|C 3 Opened");

    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].Context, "HXEventManager::UnSubscribe");
    EXPECT_EQ(errors[1].Context, "HXEventManager::UnSubscribe");
    EXPECT_EQ(errors[2].Context, "HXEventManager::Subscribe");
}

TEST_F(HXEventManagerTest, AFailingSinkEndsThePublicationAndTheNextStartsAtTheFirstSink) {
    bool fail = true;
    Subscribe("A");
    Subscribe("B", [&] {
        if (fail) throw AutomationError(77, "HostSink", "sink broke");
    });
    Subscribe("C");

    EXPECT_EQ(Publish(HXEventCode::RequestCompleted, "View1"), "A 1 View1|B 1 View1");
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Number, 77);
    EXPECT_EQ(errors[0].Message, "sink broke");
    EXPECT_EQ(errors[0].Context, "HXEventManager::Raise_Event");

    fail = false;
    EXPECT_EQ(Publish(HXEventCode::RequestCompleted, ""), "A 1 |B 1 |C 1 ");
}

// A sink may unsubscribe itself or another, or subscribe a new one, while it hears an event: a
// removal holds at once, an addition from the next publication, and no remaining sink is skipped.
TEST_F(HXEventManagerTest, SubscriptionsChangedDuringAPublicationSkipNoRemainingSink) {
    int32_t a = -1;
    int32_t c = -1;
    a = Subscribe("A", [&] {
        manager.UnSubscribe(a);
        Subscribe("D");
    });
    Subscribe("B", [&] {
        if (c >= 0) manager.UnSubscribe(std::exchange(c, -1));
    });
    c = Subscribe("C");

    EXPECT_EQ(Publish(), "A 3 Opened|B 3 Opened");
    EXPECT_EQ(Publish(), "B 3 Opened|D 3 Opened");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

}  // namespace
