/*
 * Exercises the paste context against an in-memory engine: a test draws source items onto a
 * clipboard sheet, makes a context over them, reads what the checks allow, then pastes and
 * inspects the target sheet, the recorded requests and the trace. The clipboard has to be filled
 * before the context is made, because making it already runs the checks and cleans the source. The
 * refusal text is how a caller learns what happened, so the tests compare it exactly. Two tests
 * sweep a failure through each engine call of a paste, or each allocation of a copy, and check
 * that no half-done state remains.
 */
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ConnectorGaps.h"
#include "tests/support/XmlText.h"

#include "UserServiceInclude/library/IHXPasteContext.h"
#include "documents/paste/HXPasteContext.h"
#include "foundation/automation/ScopeGuard.h"
#include "tests/app/AllocationFaults.h"
#include "tests/app/ChangeQueueFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

// The clipboard holds what a test draws onto the source sheet; items get represented objects of
// the user's workspace, from the target's template folder "Lib\Pumps" unless a test says otherwise.
class PasteContextTest : public ChangeQueueTest {
protected:
    PasteContextTest() {
        workspaceName = session->Workspace();
        diagramType = QueryInterface<IHXDocument>(app->NewProxyFromObject(document))->DiagramType();
        // The folder is registered for the target document's own diagram type, so symbols are
        // judged against the drawing that receives the paste, not the one they came from.
        engine->AddTemplateFolder("Lib\\Pumps", diagramType);
    }

    /// An item drawn on the clipboard's sheet: tagged, representing "R-" + serverId of the location,
    /// with that symbol.
    void Clip(EngineSheet& sheet, int32_t kind, const std::string& name, int32_t type, const std::string& location,
              const std::string& symbol = "\\\\Lib\\\\Pumps\\\\Pump.sym") {
        // At run time the default symbol reads \\Lib\\Pumps\\Pump.sym, with doubled separators,
        // while the registered folder is Lib\Pumps; items clipped with it still count as inside
        // the folder, and the doubled form is what the requests carry. Only the represented object
        // gets a reference here, for example R-Pump for Pump; tests that need the item itself to
        // have a ServerId set it afterwards.
        const auto object = sheet.Add(kind, name);
        Tag(object, type);
        HXPresentedObjectProxy represented;
        represented.Attach(object);
        represented.SetServerIdOnly("R-" + name);
        represented.SetServerLocation(location);
        represented.SetDefaultSymbol(symbol);
    }
    // The cast to the concrete class gives a null pointer if the application ever hands out
    // another implementation, and the tests use the result without checking it.
    std::shared_ptr<HXPasteContext> Paste() { return std::dynamic_pointer_cast<HXPasteContext>(app->InitialisePaste()); }
    // Keeps the order of the list, so comparisons made through it check the sequence of the
    // objects as well as which ones were chosen.
    static std::vector<std::string> Names(const std::vector<std::shared_ptr<IRuzObject>>& objects) {
        std::vector<std::string> names;
        for (const auto& object : objects) names.push_back(object->name());
        return names;
    }

    std::string workspaceName;
    std::string diagramType;
};

// Closing the document leaves no target. DoPaste returns true even though it pastes nothing, so
// only FailureReason tells the outcome, and its wording differs from the one the earlier check
// left.
TEST_F(PasteContextTest, WithoutATargetNothingCanBePastedAndASecondInitialisationFails) {
    engine->CloseDocument(*document, false);
    const auto paste = Paste();
    EXPECT_FALSE(paste->CanPasteObjects());
    EXPECT_EQ(paste->FailureReason(), "There is no target document for Paste opertation.");
    int32_t type = PasteTypes::Copy;
    EXPECT_TRUE(paste->DoPaste(type));
    EXPECT_EQ(paste->FailureReason(), "No Target Document for paste operation");
    EXPECT_TRUE(app->EventsEnabled());

    // The application has already initialised this context, so a second call on it returns false
    // and traces an error. The count of one also shows that the two ordinary refusals above traced
    // nothing.
    EXPECT_FALSE(paste->InitialisePaste(engine, app));
    EXPECT_EQ(paste->FailureReason(), "Unexpected error attempting to paste objects");
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "HXPasteContext::InitialisePaste()");
    EXPECT_EQ(platform.Trace().Errors()[0].Message, "internal problem ");
}

// A lone line on the clipboard would be refused for its workgroup, yet both reasons here speak of
// the target, so a fault of the target takes precedence over one of the clipboard.
TEST_F(PasteContextTest, OnlyAWritableServerDrawingTakesAPaste) {
    engine->SetClipboard([&](EngineSheet& clip) { clip.Add(ruzLine2d, "Line"); });
    QueryInterface<IHXDocument>(app->NewProxyFromObject(document))->SetReadOnly(true);
    EXPECT_EQ(Paste()->FailureReason(), "The target document is readonly ");
    // The added document becomes the target of the next context: the reason changes from read-only
    // to not being a server drawing, though the first document is still read-only.
    engine->AddDocument();
    const auto paste = Paste();
    EXPECT_FALSE(paste->CanPasteObjects());
    EXPECT_EQ(paste->FailureReason(), "The target document is not a Quobrin document");
}

TEST_F(PasteContextTest, TheChecksNameWhatCannotBePasted) {
    struct Case {
        std::string name;
        std::function<void(EngineSheet&)> clipboard;
        std::string reason;
    };
    // An empty reason marks a row whose paste is allowed. The second and third rows hold the same
    // two items in opposite order: Far then Near is refused, Near then Far is accepted, so the
    // first item that names a workspace decides for the whole clipboard.
    const std::vector<Case> cases{
        {"line strings only", [](EngineSheet& clip) { clip.Add(ruzLineString2d); }, "No objects to be pasted"},
        {"first item of another workspace",
         [&](EngineSheet& clip) {
             Clip(clip, ruzSymbol2d, "Far", ProxyTypes::EquipmentItem, "Elsewhere");
             Clip(clip, ruzSymbol2d, "Near", ProxyTypes::EquipmentItem, workspaceName);
         },
         "Cannot Paste objects are from another workgroup."},
        {"later item of another workspace",
         [&](EngineSheet& clip) {
             Clip(clip, ruzSymbol2d, "Near", ProxyTypes::EquipmentItem, workspaceName);
             Clip(clip, ruzSymbol2d, "Far", ProxyTypes::EquipmentItem, "Elsewhere");
         },
         ""},
        // Nothing says the workspace these come from, and DoPaste would refuse them.
        {"plain graphics alone", [](EngineSheet& clip) { clip.Add(ruzLine2d, "Line"); },
         "Cannot Paste objects are from another workgroup."},
        {"a note alone",
         [&](EngineSheet& clip) {
             // Note is drawn on the sheet first and then put into the glue, so it must be looked
             // up by name before that move. Afterwards the only object directly on the sheet is
             // Glue, which represents nothing, and the workspace Note names inside it does not
             // count.
             const auto glue = clip.Add(ruzSmartLabel2d, "Glue");
             Clip(clip, ruzSymbol2d, "Note", ProxyTypes::AnnotationItem, workspaceName);
             std::static_pointer_cast<EngineSmartLabel>(glue)->AddDrawingObject(clip.HeldObjects().Item("Note"));
         },
         "Cannot Paste objects are from another workgroup."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        engine->SetClipboard(test.clipboard);
        const auto paste = Paste();
        EXPECT_EQ(paste->FailureReason(), test.reason);
        // Holds for the first row too: with nothing left to paste, no item vouches for the
        // workspace, so the answer is false although nothing foreign was found.
        EXPECT_EQ(paste->IsSameWorkGroup(), test.reason.empty());
        // What it allows, DoPaste pastes.
        EXPECT_EQ(paste->CanPasteObjects(), test.reason.empty());
    }
}

TEST_F(PasteContextTest, ALastItemRepresentingANonEditableObjectCanOnlyBeCloned) {
    engine->SetClipboard([&](EngineSheet& clip) {
        Clip(clip, ruzSymbol2d, "Pump", ProxyTypes::EquipmentItem, workspaceName);
        Clip(clip, ruzSymbol2d, "Tank", ProxyTypes::EquipmentItem, workspaceName);
        // Only Tank, the later of the two, gets the flag. One such item in that place rules out
        // both forms of linking, while pasting and cloning stay allowed.
        Attribute(clip.HeldObjects().Item("Tank"), "IsRepresentedObjEditable", Variant(false));
    });
    const auto paste = Paste();
    EXPECT_TRUE(paste->CanPasteObjects());
    EXPECT_TRUE(paste->CanClone());
    EXPECT_FALSE(paste->CanLink());
    EXPECT_FALSE(paste->CanCloneAndLink());
}

// The source's sheet connector and the labels without a connected connect point go; a symbol
// outside the template folders is not chosen, and one that represents nothing always is.
TEST_F(PasteContextTest, TheSourceIsCleanedAndSymbolsAreChosenByTemplateFolder) {
    std::shared_ptr<EngineConnector> pipe;
    engine->SetClipboard([&](EngineSheet& clip) {
        Clip(clip, ruzSymbol2d, "Pump", ProxyTypes::EquipmentItem, workspaceName);
        // Branch and Odd both use a symbol under \\Other, outside the registered folder, yet
        // Branch is expected among the chosen objects and Odd is not. They differ only in their
        // names and in the symbol's file name.
        Clip(clip, ruzSymbol2d, "Branch", ProxyTypes::EquipmentItem, workspaceName, "\\\\Other\\\\BranchPoint.sym");
        Clip(clip, ruzSymbol2d, "Odd", ProxyTypes::EquipmentItem, workspaceName, "\\\\Other\\\\Odd.sym");
        clip.Add(ruzSymbol2d, "Plain");
        Clip(clip, ruzSymbol2d, "Off", ProxyTypes::SheetConnector, workspaceName);
        // The pipe's end 1 sits on a point owned by the sheet connector. When cleaning removes
        // Off, that end has to be released as well, or the pipe would refer to an object that is
        // gone; the null end checked below shows it.
        const auto socket = std::static_pointer_cast<EngineGraphic>(clip.HeldObjects().Item("Off")->Add(ruzPoint2d, "Socket"));
        Clip(clip, ruzConnector2d, "Pipe", ProxyTypes::Connector, workspaceName);
        pipe = std::static_pointer_cast<EngineConnector>(clip.HeldObjects().Item("Pipe"));
        pipe->ConnectEnd(1, socket, clip.HeldObjects().Item("Off"));
        CutGaps(*pipe, {{1, 2}});
        // Loose holds a connect point that nothing is connected to, so it goes. Text holds only a
        // text box and no connect point at all, so the rule does not touch it and it stays.
        const auto loose = clip.Add(ruzSmartLabel2d, "Loose");
        app->InitialiseObjectAsType(loose->Add(ruzPoint2d, "Point"), ProxyTypes::ConnectorFeature);
        clip.Add(ruzSmartLabel2d, "Text")->Add(ruzTextBox, "Words");
    });
    const auto paste = Paste();

    // Eight objects were drawn on the sheet. Off and Loose fall to the cleaning and Odd to the
    // template check, which leaves five, in the order they were drawn. The gap cut into the pipe
    // is closed as well.
    EXPECT_EQ(Names(paste->PastedObjects()), (std::vector<std::string>{"Pump", "Branch", "Plain", "Pipe", "Text"}));
    EXPECT_EQ(GapsOf(*pipe), 0);
    EXPECT_EQ(EndOf(*pipe, 1).first, nullptr);
    EXPECT_TRUE(paste->IsSameWorkGroup());
}

TEST_F(PasteContextTest, DoPasteRecordsEachPastedItemInOneRequestOfTheTarget) {
    engine->SetClipboard([&](EngineSheet& clip) {
        // The line lies first on the clipboard and names no workspace, yet the paste goes through:
        // plain graphics are passed over when the workspace is decided, as long as an item after
        // them names it.
        clip.Add(ruzLine2d, "Line");
        Clip(clip, ruzSymbol2d, "Pump", ProxyTypes::EquipmentItem, workspaceName);
        Clip(clip, ruzConnector2d, "Pipe", ProxyTypes::Connector, workspaceName);
        std::static_pointer_cast<EngineConnector>(clip.HeldObjects().Item("Pipe"))->SetVertices(2, {0, 0, 4, 0}, {1, 1});
    });
    struct Case {
        int32_t type;
        std::string changes;
    };
    const std::string line = R"(<Construct><AnnotationElement ClientId="!DOC-77!Sheet1!Line"/></Construct>)";
    // Builds the element that asks for a copy of a represented object. The first reference names
    // the original by server reference, such as R-Pump; the second names the copy to be made by a
    // client path, such as !DOC-77!Sheet1!Pump!Represents, because the server has given it no
    // reference yet.
    const auto copy = [](const char* element, const std::string& name) {
        const std::string symbol = R"( DefaultSymbol="\\Lib\\Pumps\\Pump.sym")";
        return std::string("<") + element + R"(><PresentedObjectReference ServerReference="R-)" + name + "\"" + symbol +
               R"( StartAngle="0" EndAngle="0"/><PresentedObjectReference ClientId="!DOC-77!Sheet1!)" + name +
               R"(!Represents")" + symbol + "/></" + element + ">";
    };
    const auto item = [](const std::string& name) {
        return R"(<Construct><AnnotationElement ClientId="!DOC-77!Sheet1!)" + name + R"("/></Construct>)";
    };
    // Each item's constructor comes directly before the construct of the item that will represent
    // the new object. The line represents nothing, so it has a construct alone. Link sends no
    // constructors, since the copies keep the original represented objects, and a number outside
    // the known types, here 7, gives the same request as Link.
    const std::vector<Case> cases{
        {PasteTypes::Copy, line + copy("CopyConstructor", "Pump") + item("Pump") + copy("CopyConstructor", "Pipe") + item("Pipe")},
        {PasteTypes::Clone,
         line + copy("CloneConstructor", "Pump") + item("Pump") + copy("CloneConstructor", "Pipe") + item("Pipe")},
        {PasteTypes::Link, line + item("Pump") + item("Pipe")},
        {7, line + item("Pump") + item("Pipe")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("paste type " + std::to_string(test.type));
        app->ChangeQueue().Events().Clear();
        // Removes what the previous round pasted, because the expected client ids hold the plain
        // names Line, Pump and Pipe in every round. Where the sheet has no such object, Find gives
        // null and nothing is deleted.
        for (const auto& object : {"Line", "Pump", "Pipe"})
            if (const auto* held = sheet->HeldObjects().Find(object)) (*held)->Delete();
        // Counted after the deletions, so that a request they might cause is not taken for one
        // sent by the paste.
        const size_t before = Requests().size();
        const auto paste = Paste();
        int32_t type = test.type;
        EXPECT_TRUE(paste->DoPaste(type));

        // A successful paste also leaves a text in FailureReason, so a caller cannot tell success
        // from failure by checking whether it is empty.
        EXPECT_EQ(paste->FailureReason(), "It should have worked ...");
        ASSERT_EQ(Requests().size(), before + 1);
        EXPECT_EQ(WithoutKindContent(Requests().back()), CanonicalXml(ModifyDoc(test.changes)));
        EXPECT_TRUE(app->EventsEnabled());
        EXPECT_TRUE(document->ConstraintCalculation());
        // No server reply is handled in this test, so the copy still lies on the pending layer,
        // where pasted items wait for their echo.
        EXPECT_EQ(sheet->HeldObjects().Item("Pump")->Layer(), "_Pending");
    }
}

// The editor's copy keeps the ties among what it copies: pasted into another drawing, the pipe
// still runs between the copied pumps' connect points, which are sent new with their pumps, and
// nothing goes under the original's reference.
TEST_F(PasteContextTest, BetweenDrawingsThePipeEndsStayOnTheCopiedConnectPoints) {
    engine->SetClipboard([&](EngineSheet& clip) {
        // Keeps the two connect points so that the pipe can be joined to them once it exists;
        // index 0 belongs to Pump and to pipe end 0, index 1 to Tank and to end 1.
        std::shared_ptr<EngineGraphic> points[2];
        for (int at = 0; at < 2; ++at) {
            const std::string name = at == 0 ? "Pump" : "Tank";
            Clip(clip, ruzSymbol2d, name, ProxyTypes::EquipmentItem, workspaceName);
            const auto carrier = clip.HeldObjects().Item(name);
            // Every original gets a ServerId starting with S-, so a single search of the request
            // for a quote followed by S- finds any original that leaked into it.
            Attribute(carrier, "ServerId", Variant("S-" + name));
            points[at] = std::static_pointer_cast<EngineGraphic>(carrier->Add(ruzPoint2d, "Point"));
            Tag(points[at], ProxyTypes::ConnectorFeature);
            Attribute(points[at], "ServerId", Variant("S-" + name + "Point"));
        }
        Clip(clip, ruzConnector2d, "Pipe", ProxyTypes::Connector, workspaceName);
        const auto pipe = std::static_pointer_cast<EngineConnector>(clip.HeldObjects().Item("Pipe"));
        Attribute(pipe, "ServerId", Variant("S-Pipe"));
        pipe->SetVertices(2, {0, 0, 4, 0}, {1, 1});
        pipe->ConnectEnd(0, points[0], clip.HeldObjects().Item("Pump"));
        pipe->ConnectEnd(1, points[1], clip.HeldObjects().Item("Tank"));
    });
    const auto paste = Paste();
    ASSERT_TRUE(paste->CanPasteObjects());
    int32_t type = PasteTypes::Copy;
    paste->DoPaste(type);

    const auto held = [&](const char* name) {
        const auto* found = sheet->HeldObjects().Find(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : nullptr;
    };
    const auto pipe = std::static_pointer_cast<EngineConnector>(held("Pipe"));
    EXPECT_EQ(EndOf(*pipe, 0).second, held("Pump"));
    EXPECT_EQ(EndOf(*pipe, 1).second, held("Tank"));
    ASSERT_TRUE(pipe && held("Pump") && held("Tank"));
    // EndOf gives the connect point first and the symbol carrying it second. Comparing with the
    // point held by the pasted Pump proves that the end is on the copy's point and not on the
    // clipboard's.
    EXPECT_EQ(EndOf(*pipe, 0).first, held("Pump")->HeldObjects().Item("Point"));
    ASSERT_FALSE(Requests().empty());
    const std::string sent = Requests().back();
    // References starting with R- may still appear, because the copy constructors have to name the
    // original represented objects; only the items' own ids are forbidden.
    EXPECT_EQ(sent.find("\"S-"), std::string::npos) << sent;
    EXPECT_NE(sent.find(R"(ClientId="!DOC-77!Sheet1!Tank!Point")"), std::string::npos) << sent;
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
}

// A label and a note pasted with their pump into another drawing hang on the copy and travel in its
// parts, by client id; the label, which has no symbol of its own, is chosen with its pump.
TEST_F(PasteContextTest, BetweenDrawingsALabelAndANoteGoWithTheirItemAndHangOnTheCopy) {
    engine->SetClipboard([&](EngineSheet& clip) {
        Clip(clip, ruzSymbol2d, "Pump", ProxyTypes::EquipmentItem, workspaceName);
        const auto pump = clip.HeldObjects().Item("Pump");
        Attribute(pump, "ServerId", Variant("S-Pump"));
        Clip(clip, ruzSmartLabel2d, "Tag", ProxyTypes::Label, workspaceName, "");
        const auto tag = std::static_pointer_cast<EngineSmartLabel>(clip.HeldObjects().Item("Tag"));
        Attribute(tag, "ServerId", Variant("S-Tag"));
        tag->AddTarget(pump);
        // Glue represents nothing itself: it hangs on the pump and holds the note. Once the note
        // is inside it, the sheet holds three objects, which is why the pasted list names Glue and
        // not Note.
        const auto glue = std::static_pointer_cast<EngineSmartLabel>(clip.Add(ruzSmartLabel2d, "Glue"));
        glue->AddTarget(pump);
        Clip(clip, ruzSymbol2d, "Note", ProxyTypes::AnnotationItem, workspaceName);
        const auto note = clip.HeldObjects().Item("Note");
        Attribute(note, "ServerId", Variant("S-Note"));
        glue->AddDrawingObject(note);
    });
    const auto paste = Paste();
    ASSERT_TRUE(paste->CanPasteObjects()) << paste->FailureReason();
    EXPECT_EQ(Names(paste->PastedObjects()), (std::vector<std::string>{"Pump", "Tag", "Glue"}));
    int32_t type = PasteTypes::Copy;
    paste->DoPaste(type);

    const auto* pump = sheet->HeldObjects().Find("Pump");
    const auto* tag = sheet->HeldObjects().Find("Tag");
    const auto* glue = sheet->HeldObjects().Find("Glue");
    ASSERT_TRUE(pump && tag && glue);
    for (const auto* hung : {tag, glue}) {
        const auto label = std::static_pointer_cast<EngineSmartLabel>(*hung);
        ASSERT_EQ(label->TargetCount(), 1) << label->name();
        // The pump was looked up on the target sheet, so this holds only if the label was re-aimed
        // from the clipboard's pump to its copy.
        EXPECT_EQ(label->Target(1), *pump) << label->name();
    }
    ASSERT_FALSE(Requests().empty());
    const std::string sent = Requests().back();
    EXPECT_EQ(sent.find("\"S-"), std::string::npos) << sent;
    const size_t parts = sent.find("<Parts>");
    ASSERT_NE(parts, std::string::npos) << sent;
    for (const char* copy : {R"(ClientId="!DOC-77!Sheet1!Tag")", R"(ClientId="!DOC-77!Sheet1!Glue!Note")"})
        EXPECT_GT(sent.find(copy), parts) << copy << " in " << sent;
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
}

// No item says which workspace plain graphics come from, so they count as another's: the paste is
// refused before it is tried, and DoPaste, called all the same, pastes nothing.
TEST_F(PasteContextTest, PlainGraphicsAloneAreRefusedAsOfAnotherWorkgroup) {
    engine->SetClipboard([&](EngineSheet& clip) { clip.Add(ruzLine2d, "Line"); });
    const auto paste = Paste();
    EXPECT_FALSE(paste->CanPasteObjects());
    int32_t type = PasteTypes::Copy;
    // DoPaste makes its own workgroup check instead of relying on the caller having asked
    // CanPasteObjects, and words the refusal differently, so the text tells which of the two
    // checks refused.
    paste->DoPaste(type);
    EXPECT_EQ(paste->FailureReason(), "Cannot paste objects from another workgroup.");
    EXPECT_EQ(sheet->HeldObjects().Find("Line"), nullptr);
    EXPECT_TRUE(app->EventsEnabled());
}

TEST_F(PasteContextTest, NoFailingEngineCallInDoPasteLeavesHandlingOrCalculationOff) {
    engine->SetClipboard([&](EngineSheet& clip) { Clip(clip, ruzSymbol2d, "Pump", ProxyTypes::EquipmentItem, workspaceName); });
    int32_t type = PasteTypes::Copy;
    auto paste = Paste();
    // A trial paste without faults measures how many engine calls DoPaste makes. The count starts
    // after the context exists, so calls made while initialising are left out. The lower bound
    // below guards against a paste that stops early and would leave the sweep with almost nothing
    // to try.
    const int64_t start = engine->Calls().Count();
    paste->DoPaste(type);
    const int64_t calls = engine->Calls().Count() - start;
    ASSERT_GT(calls, 5);
    for (int64_t k = 1; k <= calls; ++k) {
        SCOPED_TRACE("failing call " + std::to_string(k));
        // A fresh context is made before the fault is armed, so the failure falls inside DoPaste
        // and not in the initialisation. Nothing here catches exceptions, so DoPaste has to deal
        // with the failure itself and still switch event handling and constraint calculation back
        // on.
        paste = Paste();
        engine->Calls().FailCall(k);
        paste->DoPaste(type);
        engine->Calls().Disarm();
        EXPECT_TRUE(app->EventsEnabled());
        EXPECT_TRUE(document->ConstraintCalculation());
    }
}

TEST_F(PasteContextTest, TransformRangeAndCentroidWorkOnThePastedObjectsInTheSource) {
    std::shared_ptr<EngineConnector> pipe;
    std::shared_ptr<EngineObject> first;
    std::shared_ptr<EngineObject> second;
    engine->SetClipboard([&](EngineSheet& clip) {
        first = clip.Add(ruzLine2d, "First");
        std::static_pointer_cast<EngineLine>(first)->SetStartPoint(0, 0);
        std::static_pointer_cast<EngineLine>(first)->SetEndPoint(2, 1);
        second = clip.Add(ruzLine2d, "Second");
        std::static_pointer_cast<EngineLine>(second)->SetStartPoint(-1, 3);
        std::static_pointer_cast<EngineLine>(second)->SetEndPoint(1, 4);
        pipe = std::static_pointer_cast<EngineConnector>(clip.Add(ruzConnector2d, "Pipe"));
        // The middle vertex has status 3 and its neighbours 0, which lets the transform below show
        // that only some vertices of a connector are moved.
        pipe->SetVertices(3, {0, 0, 1, 0, 1, 1}, {0, 3, 0});
    });
    auto paste = Paste();
    // The starting value 9 lies beyond every coordinate drawn, so a Range that merged into its
    // arguments instead of overwriting them would return 9 as a maximum.
    double xMinimum = 9, yMinimum = 9, xMaximum = 9, yMaximum = 9;
    paste->Range(xMinimum, yMinimum, xMaximum, yMaximum);
    // The lines span x from 0 to 2 and from -1 to 1, and y from 0 to 1 and from 3 to 4; the pipe
    // lies within that. Together this gives -1, 0, 2, 4, and the centroid is the middle of that
    // box: (-1 + 2) / 2 = 0.5 and (0 + 4) / 2 = 2.
    EXPECT_EQ((std::vector<double>{xMinimum, yMinimum, xMaximum, yMaximum}), (std::vector<double>{-1, 0, 2, 4}));
    double x = 0, y = 0;
    paste->GetCentroid(x, y);
    EXPECT_EQ((std::vector<double>{x, y}), (std::vector<double>{0.5, 2}));

    const auto shift = engine->GeometryServices()->CreateTransform();
    shift->SetTranslation(10, 20);
    paste->Transform(shift);
    double sx = 0, sy = 0;
    std::static_pointer_cast<EngineLine>(first)->GetStartPoint(sx, sy);
    EXPECT_EQ((std::vector<double>{sx, sy}), (std::vector<double>{10, 20}));
    std::vector<double> coordinates;
    std::vector<int32_t> statuses;
    pipe->GetVertices(coordinates, statuses);
    // Only the vertex with status 3 moved, from (1, 0) to (11, 20); the two with status 0 kept
    // their places, although the same transform moved the line's start from (0, 0) to (10, 20).
    EXPECT_EQ(coordinates, (std::vector<double>{0, 0, 11, 20, 1, 1}));

    // The source is held separately so that it outlives the context and can still be asked;
    // destroying the context is what detaches it.
    const auto source = paste->SourceDocument();
    paste.reset();
    EXPECT_TRUE(std::dynamic_pointer_cast<EngineDocument>(source)->IsDetached());
}

}  // namespace

namespace {

// The editor's copy is whole or absent: the heap running out at any allocation of a copy leaves the
// sheet as it was, and the copy that finally succeeds carries every set whole.
class EngineCopyFaultTest : public EngineFixture {};

TEST_F(EngineCopyFaultTest, ACopyFailingAtAnyAllocationLeavesTheSheetAsItWas) {
    // Attribute sets on the pump and on its body, with text and boolean values, give the copy
    // nested data to allocate, so the sweep also reaches points where a set is only partly copied.
    auto sets = pump->AttributeSets();
    auto item = sets->Add("HXAnnotationItem");
    item->Add("ServerId", VariantType::String)->SetValue("17");
    item->Add("Category", VariantType::String)->SetValue("Process");
    body->AttributeSets()->Add("HXPresentedObject")->Add("Shown", VariantType::Boolean)->SetValue(true);
    const std::string before = RenderTree(*sheet);
    const std::vector<std::shared_ptr<IRuzObject>> originals{pump};

    // The loop has no upper bound: it ends in the first round where k exceeds the number of
    // allocations the copy makes, since then no fault strikes and the copy succeeds.
    for (int64_t k = 1;; ++k) {
        SCOPED_TRACE("failing allocation " + std::to_string(k));
        std::vector<std::shared_ptr<IRuzObject>> copies;
        bool failed = false;
        {
            // The guard is set up before the fault is armed, so its own allocations are not
            // counted, and it stops the faults on both ways out of the block, before the rendering
            // and assertions below need memory.
            ScopeGuard stop([] { AllocationFaults::Stop(); });
            AllocationFaults::FailAllocation(k);
            try {
                copies = document->CopyObjects(document, originals);
            } catch (const std::bad_alloc&) {
                // Only running out of memory counts as the expected failure; any other exception
                // leaves the test and fails it.
                failed = true;
            }
        }
        if (!failed) {
            ASSERT_EQ(copies.size(), 1u);
            // The rendered text starts with the object's name, the one part allowed to differ, so
            // the original's name is replaced by the copy's before comparing; everything else,
            // attribute sets included, must match.
            EXPECT_EQ(RenderTree(*InterfaceCast<EngineObject>(copies[0].get())),
                      RenderTree(*pump).replace(0, pump->name().size(), copies[0]->name()));
            return;
        }
        // A fatal assertion, because later rounds compare with the same snapshot and would only
        // repeat the damage done by the first failing round.
        ASSERT_EQ(RenderTree(*sheet), before);
    }
}

}  // namespace
