/*
 * Drives the error dialog as a user would: it is given an error report, shown modally against a
 * scripted user interface, and then read back through its controls. The same report feeds the list
 * and its heading on screen and the file the user can save. Answers and clicks have to be queued
 * before ShowModal, because they are used up while it runs. Other tests cover layout on resizing,
 * fonts by system locale and the rule that a failed Arrange changes nothing.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "core/HXContext.h"
#include "forms/frmHXContextErrors.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/TestPlatform.h"

namespace {

// Compared to the letter, including the blank at the end.
constexpr char kOneProblem[] = "The following problem occured ";
constexpr char kManyProblems[] = "The following problems occured ";

// The window's size and each control's place, one line per control.
std::string Layout(const frmHXContextErrors& form) {
    std::ostringstream text;
    text << "form " << form.Width() << "x" << form.Height() << "\n";
    for (const char* name : {"lblPrompt", "txtErrors", "lblErrorReport", "cmdOK"}) {
        const FormControl& control = form.Control(name);
        text << name << " " << control.Left << "," << control.Top << " " << control.Width << "x" << control.Height
             << "\n";
    }
    return text.str();
}

class frmHXContextErrorsTest : public PlatformTest {
protected:
    // Shows the dialog modally with the user doing `action` in it.
    void ShowWith(std::function<void(IForm&)> action) {
        // Queued first, since the action runs while ShowModal is still waiting for the user.
        platform.UserInterface().PushFormAction(std::move(action));
        form.ShowModal();
    }

    // Maps the drive path to its place in the scratch folder and reads it in binary, so that line
    // ends are compared as written.
    std::string DiskText(const std::string& path) {
        std::ifstream in(platform.Files().ToDisk(path), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    frmHXContextErrors form;
};

TEST_F(frmHXContextErrorsTest, ListsEachErrorDescriptionUnderAHeadingThatCountsThem) {
    // Each description is put after a line break, so A and B give a list that starts with an empty
    // line. One error or none takes the singular heading. Text that cannot be parsed is shown as
    // it came, under the plural heading. Element names are case-sensitive, so a lower-case error
    // element is not counted.
    const struct {
        const char* what;
        const char* errors;
        const char* list;
        const char* prompt;
    } cases[] = {
        {"one error", R"(<Errors><Error Number="1" Description="Pipe has no end"/></Errors>)", "\r\nPipe has no end",
         kOneProblem},
        {"two errors", R"(<Errors><Error Description="A"/><Error Description="B"/></Errors>)", "\r\nA\r\nB",
         kManyProblems},
        {"no description", R"(<Errors><Error Number="5"/></Errors>)", "\r\nUnknown error", kOneProblem},
        {"only Error elements count",
         R"(<Errors>note<Warning Description="W"/><error Description="lower"/><Error Description="A"/></Errors>)",
         "\r\nA", kOneProblem},
        {"no errors", "<Errors/>", "", kOneProblem},
        {"not well-formed", R"(<Errors><Error Description="A">)", R"(<Errors><Error Description="A">)", kManyProblems},
        {"plain text", "Server went away", "Server went away", kManyProblems},
    };
    for (const auto& c : cases) {
        // A new dialog for each case keeps the list and heading of the previous one out of the
        // result.
        frmHXContextErrors dialog;
        dialog.SetErrorReport(c.errors);
        EXPECT_EQ(dialog.Control("txtErrors").Text, c.list) << c.what;
        EXPECT_EQ(dialog.Control("lblPrompt").Text, c.prompt) << c.what;
    }
}

TEST_F(frmHXContextErrorsTest, ListsTheErrorsAnOperationContextRecorded) {
    HXContext context;
    context.RecordError("Symbol \"P-101\" is missing", 9999, "", "XML_IO", "ReadSymbol");
    // With no message of its own, the error is listed by its description, "Type mismatch".
    context.RecordError("", 13, "Type mismatch", "HXLabelProxy", "ReadState");

    form.SetErrorReport(context.Errors());

    EXPECT_EQ(form.Control("txtErrors").Text, "\r\nSymbol \"P-101\" is missing\r\nType mismatch");
    EXPECT_EQ(form.Control("lblPrompt").Text, kManyProblems);
    // What the report will hold reads back as the same two errors.
    frmHXContextErrors again;
    again.SetErrorReport(form.ErrorReport());
    EXPECT_EQ(again.Control("txtErrors").Text, form.Control("txtErrors").Text);
}

TEST_F(frmHXContextErrorsTest, ErrorsTextThatDoesNotParseDropsTheErrorsGivenBefore) {
    form.SetErrorReport(R"(<Errors><Error Description="A"/></Errors>)");
    EXPECT_NE(form.ErrorReport(), "");
    // The element is never closed, so parsing fails. The earlier report must go as well, or the
    // dialog would still hand out error A.
    form.SetErrorReport("<Errors>");
    EXPECT_EQ(form.ErrorReport(), "");
}

TEST_F(frmHXContextErrorsTest, SavingWritesTheReportThroughTheSaveDialog) {
    // The saved body is the errors followed directly by the message, if there is one. Errors that
    // did not parse are escaped as text, so the angle brackets around "went" become entities and
    // the file remains well-formed.
    const struct {
        const char* what;
        const char* errors;
        const char* message;  // nothing when null
        const char* body;     // what follows the opening line
    } cases[] = {
        {"errors and message", R"(<Errors><Error Number="1" Description="A"/></Errors>)",
         R"(<ModifyDoc DocumentId="D1"><Construct/></ModifyDoc>)",
         R"(<Errors><Error Number="1" Description="A"/></Errors><ModifyDoc DocumentId="D1"><Construct/></ModifyDoc>)"},
        {"unparsed errors, no message", "Server <went> away & back", nullptr, "Server &lt;went&gt; away &amp; back"},
    };
    platform.Clock().SetNowText("16/01/2024 09:30:00");
    for (const auto& c : cases) {
        frmHXContextErrors dialog;
        dialog.SetErrorReport(c.errors);
        if (c.message) {
            XmlDocumentPtr message = ParseXml(c.message);
            // The node belongs to its document, so the document is handed over together with it.
            dialog.SetMessageFragment(std::make_shared<XmlNodeObject>(message, message->document_element()));
        }
        // The click on the report label opens the save dialog inside ShowModal, so its answer must
        // be waiting by then.
        platform.UserInterface().PushSaveAnswer("C:\\report.xml");
        platform.UserInterface().PushFormAction([](IForm& shown) {
            shown.Click("lblErrorReport");
            // Saving leaves the dialog open. Only OK closes it.
            EXPECT_TRUE(shown.Visible());
            shown.Click("cmdOK");
            EXPECT_FALSE(shown.Visible());
        });
        dialog.ShowModal();

        // Both cases save to the same path. The exact match in the second one also shows that the
        // file was replaced and not appended to.
        EXPECT_EQ(DiskText("C:\\report.xml"),
                  std::string("<ErrorReport App = \"DO Ravidar Uriroz\" Date = \"16/01/2024 "
                              "09:30:00\" >\r\n") +
                      c.body + "</ErrorReport>\r\n")
            << c.what;
    }
    ASSERT_EQ(platform.UserInterface().SaveDialogs().size(), 2u);
    EXPECT_EQ(platform.UserInterface().SaveDialogs()[0], (SaveDialogRequest{"xml", "xml (*.xml)|*.xml", 0x8802, ""}));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(frmHXContextErrorsTest, CancellingTheSaveDialogWritesNothing) {
    form.SetErrorReport(R"(<Errors><Error Description="A"/></Errors>)");
    // No save answer is queued, which the scripted interface treats as a cancelled dialog.
    ShowWith([](IForm& shown) { shown.Click("lblErrorReport"); });

    EXPECT_EQ(platform.UserInterface().SaveDialogs().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(platform.Scratch() / "drives" / "C"));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(frmHXContextErrorsTest, AReportThatCannotBeWrittenIsReportedAndTheDialogStaysOpen) {
    form.SetErrorReport(R"(<Errors><Error Description="A"/></Errors>)");
    // The folder does not exist, so writing fails. SaveToFile records the error in the trace and
    // does not let it out of the click.
    platform.UserInterface().PushSaveAnswer("C:\\No such folder\\report.xml");
    ShowWith([](IForm& shown) {
        shown.Click("lblErrorReport");
        EXPECT_TRUE(shown.Visible());
    });

    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "frmHXContextErrors::SaveToFile");
}

TEST_F(frmHXContextErrorsTest, ResizingLaysTheControlsOutAndKeepsTheMinimumSize) {
    // The list is 220 narrower and 1440 lower than the form, so 8120x6510 gives 7900x5070. The
    // bottom row starts 150 below the list, at 355 + 5070 + 150 = 5575, and OK ends level with its
    // right edge, at 50 + 7900 - 1215 = 6735. Width and height are held to 4000 and 3000
    // separately, so a form that is only too narrow keeps its height.
    const struct {
        const char* what;
        std::function<void(frmHXContextErrors&)> user;
        const char* layout;
    } cases[] = {
        {"roomy", [](frmHXContextErrors& f) { f.Resize(8120, 6510); },
         "form 8120x6510\nlblPrompt 50,50 4000x255\ntxtErrors 50,355 7900x5070\n"
         "lblErrorReport 50,5575 2000x255\ncmdOK 6735,5575 1215x375\n"},
        {"too small", [](frmHXContextErrors& f) { f.Resize(3000, 2000); },
         "form 4000x3000\nlblPrompt 50,50 4000x255\ntxtErrors 50,355 3780x1560\n"
         "lblErrorReport 50,2065 2000x255\ncmdOK 2615,2065 1215x375\n"},
        {"too narrow only", [](frmHXContextErrors& f) { f.Resize(3000, 6510); },
         "form 4000x6510\nlblPrompt 50,50 4000x255\ntxtErrors 50,355 3780x5070\n"
         "lblErrorReport 50,5575 2000x255\ncmdOK 2615,5575 1215x375\n"},
        {"minimised",
         [](frmHXContextErrors& f) {
             f.Resize(8120, 6510);
             // While minimised, neither the minimum size nor the layout is applied. The form takes
             // 3000x2000 and the controls stay where 8120x6510 had put them.
             f.SetWindowState(FormWindowState::Minimized);
             f.Resize(3000, 2000);
         },
         "form 3000x2000\nlblPrompt 50,50 4000x255\ntxtErrors 50,355 7900x5070\n"
         "lblErrorReport 50,5575 2000x255\ncmdOK 6735,5575 1215x375\n"},
    };
    for (const auto& c : cases) {
        frmHXContextErrors dialog;
        c.user(dialog);
        EXPECT_EQ(Layout(dialog), c.layout) << c.what;
    }
}

TEST_F(frmHXContextErrorsTest, LoadingOnAJapaneseSystemSwitchesEveryFontToShiftJis) {
    // Only locale 1041 switches the charset to 128. 2052, another East Asian locale, keeps 0, so
    // the choice depends on Japanese alone.
    const struct {
        int32_t locale;
        int32_t charset;
    } cases[] = {{1041, 128}, {1033, 0}, {2052, 0}};
    for (const auto& c : cases) {
        // Set before the dialog is created and shown, so that loading already sees it.
        platform.Locale().SetSystemDefaultLCID(c.locale);
        frmHXContextErrors dialog;
        dialog.SetCaption("Open Drawing");
        dialog.ShowModal();

        const ShownForm& shown = platform.UserInterface().Forms().back();
        EXPECT_EQ(shown.Caption, "Open Drawing");
        for (const FormControl& control : shown.Controls) {
            // The common dialog control has no font, so there is no charset to switch.
            if (control.Kind == ControlKind::CommonDialog) {
                EXPECT_FALSE(control.Font) << control.Name;
                continue;
            }
            ASSERT_TRUE(control.Font) << control.Name;
            EXPECT_EQ(control.Font->Charset, c.charset) << control.Name << " at " << c.locale;
        }
    }
}

TEST_F(frmHXContextErrorsTest, StartsCaptionedErrorsWithTheDesignedControls) {
    EXPECT_EQ(form.Caption(), "Errors");
    // The plural heading is the designed text, in place before any report has been given.
    EXPECT_EQ(form.Control("lblPrompt").Text, kManyProblems);
    EXPECT_EQ(form.Control("lblErrorReport").Text, "Write report to file");
    EXPECT_EQ(form.Control("cmdOK").Text, "OK");
    EXPECT_EQ(ErrorNumberOf([&] { form.Click("cmdCancel"); }), FormErrors::ControlNotFound);
}

TEST_F(frmHXContextErrorsTest, ArrangingFailsBeforeAnyControlMoves) {
    const std::string before = Layout(form);
    EXPECT_EQ(ErrorNumberOf([&] {
                  // The first entry is valid and the second has a height of -1. If entries were
                  // applied one by one, lblPrompt would already have moved when the error came, so
                  // all of them must be checked first.
                  form.Arrange({{"lblPrompt", 1, 1, 10, 10}, {"txtErrors", 1, 1, 10, -1}});
              }),
              FormErrors::InvalidPropertyValue);
    EXPECT_EQ(ErrorNumberOf([&] {
                  // The same holds for an unknown control name later in the list.
                  form.Arrange({{"lblPrompt", 1, 1, 10, 10}, {"lstMissing", 1, 1, 10, 10}});
              }),
              FormErrors::ControlNotFound);
    EXPECT_EQ(Layout(form), before);
}

}  // namespace
