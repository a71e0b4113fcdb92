#include <algorithm>
#include <filesystem>
#include <fstream>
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

    HostOptions options;
    std::vector<std::string> output;

private:
    fs::path folder_;
};

TEST_F(HostRoadTest, TheMainRoadOpensTheDemoDrawingAndAppliesTheRepliesToThreeEdits) {
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(Shows("status: Connected"));
    EXPECT_TRUE(Shows("caption: Velmor Plantwork - Drawing Editor - Plant"));
    EXPECT_TRUE(Shows("opened drawing 100 (Current): Unit 100 Feed Section"));
    EXPECT_TRUE(Shows("lines tagged as items of the server, mapped and on their category layers: 3 of 3"));
    EXPECT_TRUE(Shows("the request holds one Construct naming the line by ClientId"));
    EXPECT_TRUE(Shows("new line waits on layer _Pending"));
    EXPECT_TRUE(Shows("new line has server reference 900001, is in the drawing's map and lies on layer Default"));
    EXPECT_TRUE(Shows("the request holds one Modify naming the line by ServerReference"));
    EXPECT_TRUE(Shows("moved line lies at (5, 5) to (45, 5)"));
    EXPECT_TRUE(Shows("the request holds one Delete naming the line by ServerReference"));
    EXPECT_TRUE(Shows("deleted line is no longer in the drawing's map"));
    EXPECT_TRUE(Shows("event handling on, screen updating on, constraint calculation on"));
    EXPECT_EQ(CountStarting("request DwgAppDiagram::Modify (not waited)"), 3u);
    EXPECT_TRUE(Shows("logged off"));
    EXPECT_FALSE(ShowsStarting("FAILED"));
}

TEST_F(HostRoadTest, AGeneratedDrawingIsLoadedInBatchesOfFiftyWithProgressPerBatch) {
    options.GeneratedLines = 1000;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(CountStarting("request DwgAppDiagram::GetDiagramSize (waited)"), 1u);
    EXPECT_EQ(CountStarting("request DwgAppDiagram::OpenDiagram (not waited)"), 1u);
    EXPECT_EQ(CountStarting("request DwgAppDiagram::LoadDiagram (not waited)"), 20u);
    EXPECT_EQ(CountStarting("progress: "), 20u);
    EXPECT_TRUE(Shows("progress: 1000 of 1000 items"));
    EXPECT_TRUE(ShowsStarting("loaded 1000 lines in "));
    EXPECT_TRUE(Shows("lines tagged as items of the server, mapped and on their category layers: 1000 of 1000"));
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
                         "request DwgAppDiagram::Close (not waited)", "reply DwgAppDiagram::Close"}));
}

TEST_F(HostRoadTest, AnUnreadableFileEndsTheRunBeforeTheLogon) {
    options.DrawingFile = File("missing.xml");
    EXPECT_NE(Run(), 0);
    EXPECT_EQ(output, std::vector<std::string>{"cannot read " + options.DrawingFile});
}

TEST_F(HostRoadTest, AFileThatIsNoDrawingIsServedAsItIsAndFailsTheRun) {
    options.DrawingFile = File("other.xml", "<Diagram/>");
    EXPECT_NE(Run(), 0);
    EXPECT_TRUE(Shows("reply DwgAppDiagram::Open: Diagram with 0 elements"));
    EXPECT_TRUE(ShowsStarting("FAILED"));
    EXPECT_TRUE(Shows("logged off"));
}

}  // namespace
