#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "host/HostRoad.h"

namespace {

namespace fs = std::filesystem;

// The host's road run in this process, as `./run main` runs it, with its files in a folder of the
// test's own; the output is kept line by line.
class HostRoadTest : public ::testing::Test {
protected:
    HostRoadTest()
        : folder_(fs::temp_directory_path() / ("hxhost-test-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(folder_);
        options.DataFolder = HX_HOST_DATA;
        options.ConfigurationFile = std::string(HX_HOST_DATA) + "/configuration.xml";
        options.TraceFile = (folder_ / "trace.txt").string();
    }
    ~HostRoadTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    int Run() {
        std::ostringstream out;
        const int exitCode = RunHostRoad(options, out);
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) output.push_back(line);
        return exitCode;
    }

    std::string File(const std::string& name, const std::string& text = "") {
        const fs::path path = folder_ / name;
        if (!text.empty()) std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    bool Shows(const std::string& line) const { return std::find(output.begin(), output.end(), line) != output.end(); }
    size_t CountStarting(const std::string& start) const {
        return std::count_if(output.begin(), output.end(), [&](const std::string& line) { return line.starts_with(start); });
    }
    bool ShowsStarting(const std::string& start) const { return CountStarting(start) > 0; }
    /// Each line is shown, after the one before it.
    void ExpectInOrder(const std::vector<std::string>& lines) const {
        auto at = output.begin();
        for (const std::string& line : lines) {
            at = std::find(at, output.end(), line);
            ASSERT_NE(at, output.end()) << "missing, or out of order: " << line;
        }
    }

    HostOptions options;
    std::vector<std::string> output;

private:
    fs::path folder_;
};

TEST_F(HostRoadTest, TheMainRoadOpensTheDemoDrawingAndAppliesTheRepliesToItsEdits) {
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Shows("status: Connected"));
    EXPECT_TRUE(Shows("caption: Velmor Plantwork - Drawing Editor - Plant"));
    EXPECT_TRUE(Shows("opened drawing 100 (Current): Unit 100 Feed Section"));
    EXPECT_TRUE(Shows("lines tagged as items of the server, mapped and on their category layers: 3 of 3"));
    EXPECT_TRUE(Shows("objects on the pending layer after the open: 0"));
    // One symbol is named relative to the library, one only by a file name found in it.
    EXPECT_TRUE(Shows("symbols placed from the symbol library: 9 of 9, 0 messages shown"));
    // The pump carries a note, a label and two connect points, the sheet connector one connect point.
    EXPECT_TRUE(Shows("equipment 1006: connect points Inlet Outlet, layer Equipment, context menu 2, annotations hanging on it: 4"));
    EXPECT_TRUE(Shows("hold cloud 1007: connect points none, layer Notes, context menu 2, annotations hanging on it: 0"));
    EXPECT_TRUE(Shows("sheet connector 1008: connect points Socket, layer Process, context menu 2, annotations hanging on it: 1"));
    EXPECT_TRUE(Shows("annotation glued to 1006 at Inlet (60, 12): its record came back whole, with 1 leader"));
    // The note the server hung on the pump's inlet is glued there as the drawing opens; moved, it is
    // sent with where it hangs.
    EXPECT_TRUE(Shows("annotation 1009 hangs on 1006 at Inlet in a smart label, leaders: 1"));
    EXPECT_TRUE(Shows("arrow 1010 points against its line, on pipe 1011 at (10, -20)"));
    EXPECT_TRUE(Shows("the request holds one Modify naming the annotation by ServerReference"));
    EXPECT_TRUE(Shows("the annotation is sent hanging on 1006, as a symbol"));
    EXPECT_TRUE(Shows("the request holds one Construct naming the line by ClientId"));
    EXPECT_TRUE(Shows("new line waits on layer _Pending"));
    EXPECT_TRUE(Shows("new line has server reference 900001, is in the drawing's map and lies on layer Default"));
    EXPECT_TRUE(Shows("the request holds one Modify naming the line by ServerReference"));
    EXPECT_TRUE(Shows("moved line lies at (5, 5) to (45, 5)"));
    // What hangs on a moved item moved with it: moved by the user next, each is sent on its owner.
    EXPECT_TRUE(Shows("the label is sent hanging on 1001 at (5, 5), which lies on it"));
    EXPECT_TRUE(Shows("the note is sent hanging on 1006 at (60, 16), which lies on it"));
    EXPECT_TRUE(Shows("the request holds one Delete naming the line by ServerReference"));
    EXPECT_TRUE(Shows("deleted line is no longer in the drawing's map"));
    EXPECT_TRUE(Shows("event handling on, screen updating on, constraint calculation on"));
    // The user's eighteen edits (the refused one and the flow-direction change among them, the note's
    // move after the swap, the split of the arrow's pipe, the arrow's drag and the pump's deletion
    // last) and the two transactions that move the pipes onto the swapped pump: the one on its inlet
    // and the half of the split one on its outlet.
    EXPECT_EQ(CountStarting("request DwgAppDiagram::Modify (not waited)"), 20u);
    EXPECT_TRUE(Shows("logged off"));
    // The refused edit is the road's only failure, and the only exception thrown.
    EXPECT_TRUE(Shows("C++ exceptions thrown: 1"));
    EXPECT_FALSE(ShowsStarting("FAILED"));
    // Memory per item says nothing of a drawing of 17 items, outweighed by the program itself.
    EXPECT_TRUE(std::none_of(output.begin(), output.end(),
                             [](const std::string& line) { return line.find("resident memory") != std::string::npos; }));
}

// The server's pipes open as connectors running where it has them, between connect points glued to
// the definitions of the equipment's symbols; a pipe drawn, a vertex moved, a pipe split and one
// deleted each go to the server as one request, whose reply settles them.
TEST_F(HostRoadTest, PipesOpenAsConnectorsAndEachEditOfOneIsOneRequest) {
    EXPECT_EQ(Run(), 0);
    const std::vector<std::string> road = {
        "pipe 1011 runs (-28, 0) (-35, 0) (-35, -20) (50, -20) (50, 12) (60, 12)",
        "pipe 1012 runs (70, 22) (100, 22)",
        "pipes tagged as connectors of the server, mapped, on their category layers and as the server runs them: 2 of 2",
        "connect point 1013 alone in a label on 1006 at Inlet, with its angles; pipe 1011 ends on it",
        "connect point 1014 alone in a label on 1006 at Outlet, with its angles; pipe 1012 ends on it",
        "connect point 1015 alone in a label on 1008 at Socket, with its angles; pipe 1011 ends on it",
        "connect points glued to their definitions, with their angles and a pipe on each: 3 of 3",
        "edit: draw a pipe",
        "the request holds one Construct naming the pipe by ClientId",
        "new pipe has server reference 900002, is in the drawing's map and runs (60, -20) (70, -20) (70, -30)",
        "edit: move an inner vertex of pipe 1011",
        "the request holds one Modify naming the pipe by ServerReference",
        "moved pipe runs (-28, 0) (-33, 0) (-35, -20) (50, -20) (50, 12) (60, 12)",
        "edit: split pipe 1012 in the middle",
        "the request holds one ConstructConnectorBySplit naming the pipe by ServerReference",
        "the halves are pipes 900003 running (70, 22) (85, 22) and 900004 running (85, 22) (100, 22); 1012 is no longer "
        "in the drawing's map",
        "edit: delete pipe 900002",
        "the request holds one Delete naming the pipe by ServerReference",
        "deleted pipe is no longer in the drawing's map",
    };
    ExpectInOrder(road);
    EXPECT_TRUE(Shows("logged off"));
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

// A control valve and an item drawn with the placeholder open as equipment; the user moves the
// pump, then the server swaps the placeholder for the pump's file and the pump's for another: the
// pipe that ended on the pump's inlet ends on the new symbol's, which the library tells the server.
TEST_F(HostRoadTest, EquipmentOpensMovesAndTakesTheSymbolsTheServerSwapsWithItsPipes) {
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Shows("equipment 1016: connect points Inlet Outlet, layer Equipment, context menu 2, annotations hanging on it: 0"));
    EXPECT_TRUE(Shows("equipment 1017: connect points none, layer Equipment, context menu 2, annotations hanging on it: 0"));
    ExpectInOrder({
        "edit: move equipment 1006",
        "the request holds one Modify naming the equipment by ServerReference",
        "the server swaps the symbols of 1 placeholders and of pump 1006",
        "request DwgAppDiagram::Modify (not waited)",
        "equipment 1017 is drawn with Pump.sym",
        "pump 1006 is drawn with Pump2.sym",
        "pipe 1011 ends on a connect point of the new symbol",
        "pipe 1011 ends on Inlet of the new symbol, on Inlet of the old",
    });
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

// The note hung on the pump is kept where the user moves it, by the server and, after its reply, in
// the drawing: it is sent in drawing coordinates, as it is read, not relative to the pump.
TEST_F(HostRoadTest, AMovedNoteHungOnThePumpStaysWhereTheUserPutIt) {
    EXPECT_EQ(Run(), 0);
    ExpectInOrder({
        "edit: move annotation 1009",
        "note 1009 moved to (45, 27), the server has it at (45, 27), the drawing at (45, 27)",
        "edit: move note 1009, hung on 1006",
        "note 1009 moved to (47, 34), the server has it at (47, 34), the drawing at (47, 34)",
    });
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

// After the swap the server's copy holds the new symbol's connect points and the note still hangs on
// the pump; deleting the pump leaves nothing on the server naming it or its connect points, in its
// one transaction (the pipe that ended on its inlet is by then the half of a split), and the server's
// copy holds each item once; opened again, the drawing is the server's copy item by item.
TEST_F(HostRoadTest, DeletingThePumpLeavesNothingNamingItAndTheReloadIsTheServersCopy) {
    EXPECT_EQ(Run(), 0);
    ExpectInOrder({
        "the server's copy: 20 items and parts, 0 held twice, 0 naming an item it no longer has",
        "pump 1006 is drawn with Pump2.sym",
        "the server's copy holds the connect points 900006 900007 of pump 1006, as drawn",
        "edit: move note 1009, hung on 1006",
        "the note is sent hanging on 1006 at (60, 16), which lies on it",
        "edit: delete equipment 1006",
        "the request deletes 1006 900006 900007 and changes 1009 1018 900003 900009, none naming what it deletes",
        "the server's copy: 20 items and parts, 0 held twice, 0 naming an item it no longer has",
        "the user closes the drawing and opens it again",
        "after the re-load, of the server's 20 items and parts: 20 drawn, 20 hanging where the server's do, 4 pipes "
        "ending where the server's do, 1 connect points naming the pipe that ends on them, 5 notes and arrows where the "
        "server has them",
    });
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

// The pipe that carries the arrows and the label is split after the swap, between them: each half is
// of the pipe's kind, each arrow and the label hang on the half they lie on, in the drawing and in
// the server's copy, which names the pipe no more; then the user drags an arrow along its half, and
// it stays where the user put it.
TEST_F(HostRoadTest, ASplitPipesArrowsAndLabelHangOnItsHalvesAndADraggedArrowStaysPut) {
    EXPECT_EQ(Run(), 0);
    ExpectInOrder({
        "pipe 1011 ends on Inlet of the new symbol, on Inlet of the old",
        "edit: split pipe 1011 in the middle",
        "the request holds one ConstructConnectorBySplit naming the pipe by ServerReference",
        "the halves are pipes 900008 running (-28, 0) (-33, 0) (-35, -20) (7.5, -20) and 900009 running (7.5, -20) "
        "(50, -20) (50, 12) (60, 16); 1011 is no longer in the drawing's map",
        "half 900008 keeps the category Process, the flow Bidirectional and the style of 1011, in the drawing and in "
        "the server's copy",
        "half 900009 keeps the category Process, the flow Bidirectional and the style of 1011, in the drawing and in "
        "the server's copy",
        "1010 at (20, -20) lies on 900009, hangs on 900009, the server's on 900009",
        "1020 at (-28, 0) lies on 900008, hangs on 900008, the server's on 900008",
        "900005 at (20, -20) lies on 900009, hangs on 900009, the server's on 900009",
        "the server's copy: 0 items naming 1011",
        "edit: drag arrow 1010 along pipe 900009 to (13.75, -20)",
        "the request holds one Modify naming the arrow by ServerReference",
        "the arrow is sent attached to 900009 at (13.75, -20), where it was dragged to (13.75, -20)",
        "arrow 1010 points against its line, on pipe 900009 at (13.75, -20), as the server has it",
    });
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

// The server refuses the second move: the user is told which drawing and why, the drawing is
// re-loaded as the server has it (the new line and the first move, not the refused move), and the
// delete after it goes through.
TEST_F(HostRoadTest, ARefusedTransactionIsShownAndTheDrawingReloadedAsTheServerHasIt) {
    EXPECT_EQ(Run(), 0);
    const std::vector<std::string> dialog = {
        "edit: move line 1002, which the server refuses",
        "request DwgAppDiagram::Modify (not waited)",
        "reply DwgAppDiagram::Modify: error 1 Transaction aborted: line 1002 is locked by another user",
        "[Server Transaction Aborted]",
        "  Text1: A server transaction updating drawing Unit 100 Feed Section has aborted, this drawing must be "
        "re-loaded from the server or closed",
        "  click: View details of the transaction",
        "[Velmor Plantwork - Drawing Editor (server)] Transaction aborted: line 1002 is locked by another user",
        "  click: Re-Load Drawing",
        "request DwgAppDiagram::Open (waited)",
        "reply DwgAppDiagram::Open: Document with 20 elements",
        "after the refusal the drawing is open again",
        "lines as the server has them: 4 of 4, pipes 3 of 3, with 10 symbols, 3 labels and 0 other graphics (the server has "
        "20 items)",
        "edit: delete line 1003",
        "the request holds one Delete naming the line by ServerReference",
        "deleted line is no longer in the drawing's map",
    };
    ExpectInOrder(dialog);
    EXPECT_EQ(CountStarting("[Server Transaction Aborted]"), 1u);
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

TEST_F(HostRoadTest, AnsweringCloseDrawingLeavesTheDrawingClosedAndEndsTheEdits) {
    options.AbortAnswer = "Close Drawing";
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Shows("  click: Close Drawing"));
    EXPECT_TRUE(Shows("after the refusal the drawing is closed"));
    EXPECT_EQ(CountStarting("request DwgAppDiagram::Open (waited)"), 1u);
    EXPECT_FALSE(ShowsStarting("edit: delete line"));
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

// The server's labels on the pump, a line and a pipe show its values in their fields; a moved label
// goes to the server whole and keeps showing them, and a value the server changes shows at once.
TEST_F(HostRoadTest, LabelsShowTheServersValuesThroughMovesAndChanges) {
    EXPECT_EQ(Run(), 0);
    ExpectInOrder({
        "label 1018 on 1006 shows P-101 | 12.5 | m3/h",
        "label 1019 on 1001 shows L-1 | 3 | l/s",
        "label 1020 on 1011 shows 100-W-12 | 7.25 | m3/h",
        "edit: move label 1018",
        "the request holds one Modify naming the label by ServerReference",
        "the label is sent with where it hangs, its symbol and its label element",
        "label 1018 on 1006 shows P-101 | 12.5 | m3/h",
        "the server changes the tag of label 1018 to P-101A",
        "label 1018 on 1006 shows P-101A | 12.5 | m3/h",
    });
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

// The 1,000 lines are followed by the three kinds of equipment (with three connect points), a note,
// two pipes, an arrow on the bent pipe, two labels and two arrows on the straight pipe: 1,011 items in
// 21 batches, 1,014 with the connect points.
// The server's arrow lies on its pipe and stays there, in its label, when the server moves it; the
// pipe's context menu makes the pipe flow both ways in one transaction, whose reply gives the
// arrow's new twin its reference.
TEST_F(HostRoadTest, FlowArrowsLieOnTheirPipesAndTurnWithTheFlow) {
    EXPECT_EQ(Run(), 0);
    ExpectInOrder({
        "arrow 1010 points against its line, on pipe 1011 at (10, -20)",
        "the server moves arrow 1010 by (10, 0)",
        "arrow 1010 points against its line, on pipe 1011 at (20, -20)",
        "edit: pipe 1011 flows both ways, through its context menu",
        "the request holds Construct Modify Modify",
        "arrow 1010 points against its line, on pipe 1011 at (20, -20)",
        "arrow 900005 points along its line, on pipe 1011 at (20, -20)",
        "pipe 1011 flows both ways, arrows along it 1, against it 1",
    });
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

TEST_F(HostRoadTest, AGeneratedDrawingIsLoadedInBatchesOfFiftyWithProgressPerBatch) {
    options.GeneratedLines = 1000;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(CountStarting("request DwgAppDiagram::GetDiagramSize (waited)"), 1u);
    EXPECT_EQ(CountStarting("request DwgAppDiagram::OpenDiagram (not waited)"), 1u);
    EXPECT_EQ(CountStarting("request DwgAppDiagram::LoadDiagram (not waited)"), 21u);
    EXPECT_EQ(CountStarting("progress: "), 21u);
    EXPECT_TRUE(Shows("progress: 1014 of 1014 items"));
    EXPECT_TRUE(Shows("equipment 101001: connect points Inlet Outlet, layer Equipment, context menu 2, annotations hanging on it: 4"));
    EXPECT_TRUE(Shows("label 101011 on 101001 shows P-1 | 4.5 | m3/h"));
    EXPECT_TRUE(Shows("label 101012 on 101006 shows 100-P-1 | 4.5 | m3/h"));
    EXPECT_TRUE(Shows("sheet connector 101003: connect points Socket, layer Process, context menu 2, annotations hanging on it: 1"));
    EXPECT_TRUE(Shows("annotation 101004 hangs on 101001 at Inlet in a smart label, leaders: 1"));
    EXPECT_TRUE(Shows("arrow 101005 points along its line, on pipe 101006 at (40, 30)"));
    EXPECT_TRUE(Shows("arrow 101014 points against its line, on pipe 101007 at (80, 10)"));
    // Each rate counts what its line counts.
    for (const char* rate : {R"(^loaded 1000 lines in [0-9.]+ s \([0-9]+ lines per second\)$)",
                             R"(^opened [0-9]+ items in [0-9.]+ s \([0-9]+ items per second\)[;]?)"})
        EXPECT_EQ(std::count_if(output.begin(), output.end(),
                                [&](const std::string& line) { return std::regex_search(line, std::regex(rate)); }),
                  1)
            << rate;
    EXPECT_TRUE(Shows("lines tagged as items of the server, mapped and on their category layers: 1000 of 1000"));
    EXPECT_TRUE(Shows("pipes tagged as connectors of the server, mapped, on their category layers and as the server runs "
                      "them: 2 of 2"));
    EXPECT_TRUE(Shows("connect points glued to their definitions, with their angles and a pipe on each: 3 of 3"));
    EXPECT_TRUE(Shows("pipe 101006 ends on a connect point of the new symbol"));
    EXPECT_TRUE(ShowsStarting("resident memory: "));
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

TEST_F(HostRoadTest, AUserDrawingOfTwoLinesOpensAndTheTranscriptListsEveryRequestAndReplyInOrder) {
    options.DrawingFile = File("two.xml",
                               R"(<Document ServerReference="7" Status="1" Name="Two lines" Privileges="1">)"
                               R"(<AnnotationElement ServerReference="71"><Primitive><Line2d x1="0" y1="0" x2="10" y2="0"/>)"
                               R"(</Primitive><SubClass/></AnnotationElement><AnnotationElement ServerReference="72">)"
                               R"(<Primitive><Line2d x1="0" y1="5" x2="10" y2="5"/></Primitive><SubClass/>)"
                               R"(</AnnotationElement></Document>)");
    options.TranscriptFile = File("transcript.txt");
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Shows("lines tagged as items of the server, mapped and on their category layers: 2 of 2"));

    std::ifstream transcript(options.TranscriptFile);
    std::vector<std::string> heads;
    for (std::string line; std::getline(transcript, line);)
        if (line.starts_with("request ") || line.starts_with("reply ")) heads.push_back(line);
    EXPECT_EQ(heads, (std::vector<std::string>{
                         "request DwgAppConfig::GetConfiguration (waited)", "reply DwgAppConfig::GetConfiguration",
                         "request DwgAppDiagram::Open (waited)", "reply DwgAppDiagram::Open",
                         "request DwgAppDiagram::Modify (not waited)", "reply DwgAppDiagram::Modify",
                         "request DwgAppDiagram::Modify (not waited)", "reply DwgAppDiagram::Modify",
                         "request DwgAppDiagram::Modify (not waited)", "reply DwgAppDiagram::Modify",
                         "request DwgAppDiagram::Modify (not waited)", "reply DwgAppDiagram::Modify",
                         "request DwgAppDiagram::Modify (not waited)", "reply DwgAppDiagram::Modify",
                         "request DwgAppDiagram::Close (not waited)", "reply DwgAppDiagram::Close",
                         "request DwgAppDiagram::Open (waited)", "reply DwgAppDiagram::Open",
                         "request DwgAppDiagram::Modify (not waited)", "reply DwgAppDiagram::Modify",
                         // the road's last re-load, checked against the server's copy
                         "request DwgAppDiagram::Close (not waited)", "reply DwgAppDiagram::Close",
                         "request DwgAppDiagram::Open (waited)", "reply DwgAppDiagram::Open",
                         "request DwgAppDiagram::Close (not waited)", "reply DwgAppDiagram::Close"}));
}

// The server names the pump's inlet by its name alone: the completed index goes back to it in one
// Modify of the connect point, sent as the drawing opens; the reply changes nothing more.
TEST_F(HostRoadTest, AConnectPointWhoseIndexTheServerLacksIsSentBackOnceWithIt) {
    options.DrawingFile = File(
        "pump.xml",
        R"(<Document ServerReference="8" Status="1" Name="Pump" Privileges="1"><AnnotationElement ServerReference="81">)"
        R"(<Primitive><Line2d x1="0" y1="0" x2="10" y2="0"/></Primitive><SubClass/></AnnotationElement>)"
        R"(<AnnotationElement ServerReference="82" Category="Equipment"><Primitive><SymbolInstance SymbolReference="Pump.sym">)"
        R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="70" ShiftY="12"/></SymbolInstance>)"
        R"(</Primitive><SubClass><EquipmentAnnotation/></SubClass><Parts><AnnotationElement ServerReference="83">)"
        R"(<AssemblyReference ServerReference="82"><Attach PartName="Inlet" x="60" y="12"/></AssemblyReference><Primitive>)"
        R"(<Point2d x="60" y="12"/></Primitive><SubClass><ConnectorFeature Definition="Inlet"/></SubClass></AnnotationElement>)"
        R"(</Parts></AnnotationElement><AnnotationElement ServerReference="84" Category="Process"><SubClass><Connector>)"
        R"(<ConnectorStart><Point2d x="0" y="12"/></ConnectorStart><ConnectorEnd><ConnectorPointRef ServerReference="83" )"
        R"(x="60" y="12"/></ConnectorEnd></Connector></SubClass></AnnotationElement></Document>)");
    options.TranscriptFile = File("transcript.txt");
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Shows("connect point 83 alone in a label on 82 at Inlet, with its angles; pipe 84 ends on it"));
    std::ifstream transcript(options.TranscriptFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(transcript, line);) lines.push_back(line);
    const auto opened = std::find(lines.begin(), lines.end(), "reply DwgAppDiagram::Open");
    ASSERT_NE(opened, lines.end());
    ASSERT_GE(lines.end() - opened, 4);
    EXPECT_EQ(opened[2], "request DwgAppDiagram::Modify (not waited)");
    EXPECT_TRUE(opened[3].starts_with(R"(<ModifyDoc RequestorClientId="Session1" DocumentId="8" Status="1"><Modify>)"
                                      R"(<AnnotationElement ServerReference="83"><AssemblyReference ServerReference="82">)"
                                      R"(<Attach PrimitiveIndex="3" PartName="Inlet")"))
        << opened[3];
    // Drawing and moving a line, drawing and deleting a pipe, moving the pump with the pipe's end on
    // its point, the swap moving that end onto the new point, deleting the pump, and nothing else.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "request DwgAppDiagram::Modify (not waited)"), 8);
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

TEST_F(HostRoadTest, AnUnreadableFileEndsTheRunBeforeTheLogon) {
    options.DrawingFile = File("missing.xml");
    EXPECT_NE(Run(), 0);
    EXPECT_EQ(output, std::vector<std::string>{"cannot read " + options.DrawingFile});
}

// Drawings no real server serves: each gets a clear message and a non-zero exit, never a crash.
TEST_F(HostRoadTest, AHostileDrawingEndsTheRunWithAMessageAndANonZeroExit) {
    std::string deep;
    for (int level = 0; level < 7000; ++level)
        deep += R"(<AnnotationElement><Primitive><Line2d x1="0" y1="0" x2="1" y2="1"/></Primitive><Parts>)";
    for (int level = 0; level < 7000; ++level) deep += "</Parts></AnnotationElement>";
    const struct {
        const char* name;
        std::string text;
        const char* shown;  // a line the output starts with
        bool loggedOn;
    } cases[] = {
        {"deep.xml", R"(<Document ServerReference="100" Status="1" Name="Deep">)" + deep + "</Document>",
         "lines tagged as items of the server, mapped and on their category layers: 0 of 64", true},
        {"banana.xml", R"(<Document ServerReference="100" Status="banana" Name="S"/>)", "opened drawing 100 (banana)", true},
        {"huge.xml", R"(<Document ServerReference="100" Status="99999999999" Name="S"/>)",
         "opened drawing 100 (99999999999)", true},
        {"bytes.xml", "<Document ServerReference=\"100\" Status=\"1\" Name=\"\xFF\"/>", "FAILED: drawing 100 not opened", true},
        {"reference.xml", R"(<Document ServerReference="100" Status="1" Name="&#0;"/>)", "FAILED: drawing 100 not opened", true},
        {"two.xml", R"(<Document ServerReference="1"/><Document ServerReference="2"/>)", "cannot serve", false},
        {"empty.xml", "", "cannot serve", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        output.clear();
        options.DrawingFile = File(c.name, c.text.empty() ? " " : c.text);
        options.TraceFile = File(std::string(c.name) + ".trace");
        EXPECT_NE(Run(), 0);
        EXPECT_TRUE(ShowsStarting(c.shown));
        EXPECT_EQ(Shows("logged off"), c.loggedOn);
        std::ifstream trace(options.TraceFile);
        const std::string text((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
        size_t reports = 0;
        for (size_t at = text.find("Parts nested deeper than 64 levels"); at != std::string::npos;
             at = text.find("Parts nested deeper than 64 levels", at + 1))
            ++reports;
        EXPECT_EQ(reports, std::string(c.name) == "deep.xml" ? 1u : 0u);
    }

    output.clear();
    options.DrawingFile = HX_HOST_DATA;
    EXPECT_NE(Run(), 0);
    EXPECT_EQ(output, std::vector<std::string>{"cannot read " + options.DrawingFile + ": it is a folder"});
}

TEST_F(HostRoadTest, AFileThatIsNoDrawingIsServedAsItIsAndFailsTheRun) {
    options.DrawingFile = File("other.xml", "<Diagram/>");
    EXPECT_NE(Run(), 0);
    EXPECT_TRUE(Shows("reply DwgAppDiagram::Open: Diagram with 0 elements"));
    EXPECT_TRUE(ShowsStarting("FAILED"));
    EXPECT_TRUE(Shows("logged off"));
}

// A script's edits are played after the open, each settled by the server's reply (or held until
// `deliver`), and every re-open, the last one too, matches the server's copy item by item.
TEST_F(HostRoadTest, AScriptPlaysItsEditsAndEachReopenMatchesTheServersCopy) {
    options.ScriptFile = std::string(HX_HOST_DATA) + "/scripts/edits.txt";
    EXPECT_EQ(Run(), 0);
    ExpectInOrder({
        "script line 2: move 1002 3 -2",
        "the server pushes server-label.xml",
        "script line 6: reopen",
        "the user closes the drawing and opens it again",
        "compared with the server's copy: 20 items and parts; categories 17, attach points 5, labels' fields 3, pipes' gaps 2, "
        "connect points' pipes 3 the same",
        "script line 11: refuse",
        "after the re-load, of the server's 19 items and parts: 19 drawn, 19 hanging where the server's do, 2 pipes ending "
        "where the server's do, 3 connect points naming the pipe that ends on them, 4 notes and arrows where the server "
        "has them",
    });
    EXPECT_EQ(CountStarting("compared with the server's copy"), 2u);
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

// What the drawing shows differently from the server's copy fails the run, naming the item: here a
// category the library refuses (a system layer's), which the server keeps.
TEST_F(HostRoadTest, AScriptFailsOnWhatTheReopenedDrawingShowsOtherwiseThanTheServer) {
    File("push.xml", R"(<ModifyDoc DocumentId="100" Status="1"><Modify><AnnotationElement ServerReference="1002" )"
                     R"(Category="_Hidden"><Primitive><Line2d x1="40" y1="0" x2="40" y2="25"/></Primitive><SubClass/>)"
                     "</AnnotationElement></Modify></ModifyDoc>");
    options.ScriptFile = File("script.txt", "server push.xml\n");
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(Shows("FAILED: 1002 is drawn in category (none), the server's in _Hidden"));
    EXPECT_TRUE(ShowsStarting("compared with the server's copy: 20 items and parts"));
}

// A line that cannot be played ends the run with exit 2 and names the line: before the logon when
// the file says so, at the line when the drawing does.
TEST_F(HostRoadTest, AScriptLineThatCannotBePlayedEndsTheRunNamingIt) {
    struct Case {
        const char* script;
        const char* shown;
        bool loggedOn;
    };
    const Case cases[] = {
        {"move 1002 1 1\nfly 1002\n", "line 2: no step is called \"fly\"", false},
        {"move 1002 1\n", "line 1: move takes 3 arguments, not 2", false},
        {"move 1002 1 x\n", "line 1: \"x\" is no number", false},
        {"flow 1011 Sideways\n", "line 1: \"Sideways\" is no flow (Normal, Reverse or Bidirectional)", false},
        {"# a comment\n\nmove 4242 1 1\n", "line 3: 4242 is not drawn", true},
        {"delete 1002\nmove 1002 1 1\n", "line 2: 1002 is not drawn", true},
        {"vertex 1001 1 0 0\n", "line 1: 1001 is no pipe", true},
        {"vertex 1012 1 0 0\n", "line 1: pipe 1012 has no inner vertex 1", true},
        {"drag 1002 1 1\n", "line 1: 1002 hangs on nothing", true},
        {"server nowhere.xml\n", "line 1: cannot read ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        output.clear();
        options.ScriptFile = File("script.txt", c.script);
        EXPECT_EQ(Run(), 2);
        EXPECT_TRUE(ShowsStarting("script " + options.ScriptFile + " " + c.shown));
        EXPECT_EQ(Shows("logged off"), c.loggedOn);
    }
    output.clear();
    options.ScriptFile = File("missing.txt");
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(output, std::vector<std::string>{"script: cannot read " + options.ScriptFile});
}

}  // namespace
