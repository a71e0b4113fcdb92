/*
 * Checks how a user picks one undrawn object of a class from a list the server replies with.
 * SelectUndrawnObject asks the server, shows the names in a form at the given position and, on a
 * valid choice, returns true and writes the object's id to its last argument. Form actions play
 * the user and have to be queued before the call that shows the form. Whenever nothing is
 * selected, by choice or by failure, the id must stay as the caller set it, which the start value
 * "unchanged" makes visible.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/HXForm.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/WatchedApplication.h"
#include "tests/support/XmlText.h"
#include "workspace/ObjectSelection.h"

namespace {

constexpr char kListUndrawnObjects[] = "DwgAppDiagram::ListUndrawnObjects";
// Pump A appears twice so that the first id, 101, can be seen to win over 103. The Other element
// shares the name Pump B but must not be listed, so Pump B gives 102 and not 999.
constexpr char kPumps[] = R"(<Objects>
    <Object Name="Pump A" OID="101"/><Other Name="Pump B" OID="999"/><Object Name="Pump B" OID="102"/>
    <Object Name="Pump A" OID="103"/></Objects>)";

// The user picks `text` in the combo box and presses the button; nothing closes the window by its frame.
FormAction Choose(std::string text, const char* button) {
    // Both values are captured by copy, because the action runs after Choose has returned. A null
    // `button` sets the text and presses nothing.
    return [text, button](IForm& dialog) {
        dynamic_cast<HXForm&>(dialog).Control("Combo1").Text = text;
        if (button) dialog.Click(button);
    };
}

// An open session on the server double as the application's workspace.
class ObjectSelectionTest : public ServerTest {
protected:
    ObjectSelectionTest() { watch->workspace = server.OpenSession(); }

    void Reply(const std::string& xml) { server.Answer(kListUndrawnObjects, {.ResponseText = xml}); }

    bool Select(const std::string& className, std::string& oid) {
        return ObjectSelection::SelectUndrawnObject(application, className, 1200, 3400, oid);
    }

    // Has to stay declared before `application`, whose initialiser uses it: members are
    // initialised in the order of declaration.
    std::shared_ptr<ApplicationWatch> watch = std::make_shared<ApplicationWatch>();
    std::shared_ptr<CHXDwgApp> application = MakeWatchedApplication(watch);
};

TEST_F(ObjectSelectionTest, AClassWithoutUndrawnObjectsGivesFalseWithoutADialog) {
    // The reply has an entry, but it is not an Object element, so the list counts as empty.
    Reply(R"(<Objects><Other Name="Pump A" OID="101"/></Objects>)");
    std::string oid = "unchanged";

    EXPECT_FALSE(Select("Pump", oid));

    EXPECT_EQ(oid, "unchanged");
    EXPECT_TRUE(platform.UserInterface().Forms().empty());
    ASSERT_EQ(server.Server().CallCount(), 1);
    const ReceivedRequest& request = server.Server().Requests()[0];
    EXPECT_EQ(request.Component, TestServer::Component);
    EXPECT_EQ(request.Method, kListUndrawnObjects);
    EXPECT_FALSE(request.DrawingCall);
    EXPECT_FALSE(request.Asynchronous);
    EXPECT_EQ(CanonicalXml(request.RequestText), CanonicalXml(R"(<ListUndrawnObjects Class="Pump"/>)"));
}

TEST_F(ObjectSelectionTest, OnlyAListedNameSelectedWithTheButtonGivesItsObject) {
    // A selection needs the OK button and a name that matches the list exactly, case included.
    // Each row that expects false breaks one of these conditions.
    const struct {
        const char* what;
        FormAction action;
        bool selected;
        const char* oid;
    } cases[] = {
        {"a name", Choose("Pump B", "cmdOK"), true, "102"},
        {"a name listed twice gives the first", Choose("Pump A", "cmdOK"), true, "101"},
        {"letter case counts", Choose("pump b", "cmdOK"), false, "unchanged"},
        {"a typed name not listed", Choose("Valve", "cmdOK"), false, "unchanged"},
        {"nothing chosen", Choose("", "cmdOK"), false, "unchanged"},
        {"cancelled", Choose("Pump B", "cmdCancel"), false, "unchanged"},
        {"window closed", Choose("Pump B", nullptr), false, "unchanged"},
    };
    Reply(kPumps);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t left = 0;
        int32_t top = 0;
        // The position is read while the form is open. Capturing by reference works because the
        // action runs inside the Select call below.
        platform.UserInterface().PushFormAction([&](IForm& dialog) {
            left = dynamic_cast<HXForm&>(dialog).Left();
            top = dynamic_cast<HXForm&>(dialog).Top();
            c.action(dialog);
        });
        std::string oid = "unchanged";

        EXPECT_EQ(Select("Pump", oid), c.selected);

        EXPECT_EQ(oid, c.oid);
        // Forms gathers the forms of all cases so far, so the last one belongs to this case.
        const ShownForm& shown = platform.UserInterface().Forms().back();
        EXPECT_EQ(shown.Caption, "Pump");
        EXPECT_EQ(shown.Controls[0].List, (std::vector<std::string>{"Pump A", "Pump B", "Pump A"}));
        EXPECT_EQ(left, 1200);
        EXPECT_EQ(top, 3400);
    }
}

TEST_F(ObjectSelectionTest, ARepliedListThatCannotBeReadFailsToTheCaller) {
    // The rows show when each attribute is read. Names are needed to fill the list, so a missing
    // one fails before the form appears; an id is read only for the chosen object, so a missing
    // one fails after the form was shown.
    const struct {
        const char* what;
        const char* reply;
        int32_t error;
        bool shown;
    } cases[] = {
        {"an empty reply", "", AutomationErrors::ObjectVariableNotSet, false},
        {"no XML", "Server busy", AutomationErrors::ObjectVariableNotSet, false},
        {"an object without a name", R"(<Objects><Object Name="Pump B" OID="102"/><Object OID="101"/></Objects>)",
         AutomationErrors::InvalidUseOfNull, false},
        {"the chosen object without an id", R"(<Objects><Object Name="Pump B"/></Objects>)",
         AutomationErrors::InvalidUseOfNull, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reply(c.reply);
        const size_t formsBefore = platform.UserInterface().Forms().size();
        // Queued only where a form will appear, so that no action is left over for a later case.
        if (c.shown) platform.UserInterface().PushFormAction(Choose("Pump B", "cmdOK"));
        std::string oid = "unchanged";
        EXPECT_EQ(ErrorNumberOf([&] { Select("Pump", oid); }), c.error);
        EXPECT_EQ(oid, "unchanged");
        EXPECT_EQ(platform.UserInterface().Forms().size(), formsBefore + (c.shown ? 1 : 0));
    }
}

}  // namespace
