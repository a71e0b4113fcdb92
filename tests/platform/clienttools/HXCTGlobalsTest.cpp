#include <locale>

#include <gtest/gtest.h>

#include "foundation/automation/ScopeGuard.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerFixture.h"

namespace {

class HXCTGlobalsTest : public ServerTest {
protected:
    std::shared_ptr<IHXCTGlobals> globals = ClientLibraryPort().CreateGlobals();
};

// A locale that writes "0,5": what a machine set to a decimal-comma language would use.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits, so under this locale a stream would write 1234567 as "1.234.567" and
    // 0.5 as "0,5". Either would show up in the comparisons below.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(HXCTGlobalsTest, NumbersBecomeTheShortestInvariantTextWhateverTheLocale) {
    // The new locale takes ownership of the facet, so nothing here deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    // The global locale belongs to the whole process. Without the guard, a test that ends early
    // would leave the decimal comma in place for the tests after it.
    ScopeGuard restore([&] { std::locale::global(previous); });

    const std::pair<double, const char*> cases[] = {{0.5, "0.5"}, {3.0, "3"}, {-1.25, "-1.25"}, {0.1, "0.1"},
                                                    {1234567.0, "1234567"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(globals->DoubleToText(Variant(value)), text);
        EXPECT_EQ(globals->UnformatFromXML(text, XMLValueKind::Real), Variant(value)) << text;
    }
}

// Text that does not fit the kind comes back unchanged as a string instead of raising an error:
// "12.5" is no whole number, so the result is the text "12.5". Booleans are read in either case.
TEST_F(HXCTGlobalsTest, UnformatFromXMLReadsEachKindAndGivesBackTextThatIsNotOfIt) {
    const struct {
        const char* text;
        int32_t kind;
        Variant expected;
    } cases[] = {
        {"0.5", XMLValueKind::Real, Variant(0.5)},
        {"12", XMLValueKind::WholeNumber, Variant(int32_t{12})},
        {"12.5", XMLValueKind::WholeNumber, Variant("12.5")},
        {"True", XMLValueKind::Boolean, Variant(true)},
        {"false", XMLValueKind::Boolean, Variant(false)},
        {"45000.5", XMLValueKind::Date, Variant(VariantDate{45000.5})},
        {"0.5", XMLValueKind::Text, Variant("0.5")},
        {"0,5", XMLValueKind::Real, Variant("0,5")},
        {"", XMLValueKind::Real, Variant("")},
        {"7", 0, Variant("7")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(globals->UnformatFromXML(c.text, c.kind), c.expected) << c.text << " as kind " << c.kind;
    // The other direction is strict: a value that is not a number raises an error.
    EXPECT_EQ(ErrorNumberOf([&] { globals->DoubleToText(Variant("abc")); }), AutomationErrors::TypeMismatch);
}

TEST_F(HXCTGlobalsTest, TheLoginDialogFillsTheSessionOnlyWhenConfirmed) {
    auto session = ClientLibraryPort().CreateSession();
    session->SetUserName("ann");
    session->SetWorkspace("Plant A");
    // The first answer cancels and the second confirms, in the order the dialogs open.
    platform.UserInterface().PushLogin({false, {}});
    platform.UserInterface().PushLogin({true, {"bob", "secret", "Plant B", "server1"}});

    EXPECT_FALSE(globals->LoginDialog(session, 0));
    EXPECT_EQ(session->UserName(), "ann");
    EXPECT_TRUE(globals->LoginDialog(session, 0));
    session->Connect();

    // Both dialogs start from the session's user and workspace with password and server blank, so
    // the cancelled one left no trace in the second.
    const LoginDetails shown{"ann", "", "Plant A", ""};
    EXPECT_EQ(platform.UserInterface().LoginDialogs(), (std::vector<LoginDetails>{shown, shown}));
    const ConnectAttempt& sent = server.Server().ConnectAttempts().at(0);
    EXPECT_EQ(sent.UserName, "bob");
    EXPECT_EQ(sent.Password, "secret");
    EXPECT_EQ(sent.Workspace, "Plant B");
    EXPECT_EQ(sent.BusinessServer, "server1");
}

TEST_F(HXCTGlobalsTest, AReportAndTheProductNameComeFromTheClientLibrary) {
    globals->Report("Transaction aborted", "Error occured closing document", "Title (server)", 0);
    // Stops the test here if no report arrived, since the lines below index the first one.
    ASSERT_EQ(platform.UserInterface().Reports().size(), 1u);
    EXPECT_EQ(platform.UserInterface().Reports()[0].Text, "Transaction aborted");
    EXPECT_EQ(platform.UserInterface().Reports()[0].SecondText, "Error occured closing document");
    EXPECT_EQ(platform.UserInterface().Reports()[0].Caption, "Title (server)");

    server.Library().SetProductName("Plantwork");
    EXPECT_EQ(ClientLibraryPort().CreateGlobals()->ProductName(), "Plantwork");
}

}  // namespace
