#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <thread>

#include <gtest/gtest.h>

#include "platform/engine/EngineSymbolFile.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPump =
    "RUZ symbol 1\n"
    "name \"Pump\"\n"
    "origin 5 0\n"
    "range 0 -2 10 2\n"
    "parameter \"Diameter\" 2.5\n"
    "parameter \"Length\" 10\n"
    "\n"
    "member line \"Body\" 0 0 10 0\n"
    "member circle \"Nozzle\" 10 0 1\n"
    "member linestring \"Frame\" 0 0 10 0 10 2\r\n"
    "member ellipse \"Casing\" 5 0 3 0 0.5 1\n";

// The disk file system, counting the files it opens: how often a symbol file is read.
class CountingFileSystem : public DiskFileSystem {
public:
    using DiskFileSystem::DiskFileSystem;
    std::shared_ptr<ITextStream> OpenTextFile(const std::string& path, TextFileMode mode, bool create,
                                              TextFileFormat format) override {
        ++Opens;
        return DiskFileSystem::OpenTextFile(path, mode, create, format);
    }
    int Opens = 0;
};

class EngineSymbolTest : public EngineFixture {
protected:
    EngineSymbolTest() { Ports().FileSystem = files; }  // the platform puts its own back when the test ends

    std::shared_ptr<CountingFileSystem> files = std::make_shared<CountingFileSystem>(DiskFileSystem::Options{
        platform.Scratch() / "drives", platform.TemporaryFolder(), platform.Scratch() / "library"});

    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(platform.TemporaryFolder() / name, std::ios::binary) << text;
        return platform.Files().GetSpecialFolder(SpecialFolder::Temporary) + "\\" + name;
    }

    // A valve whose one parameter tells which text of its file was read; every size has 4 digits.
    static std::string Valve(int size) { return "RUZ symbol 1\nname \"Valve\"\nparameter \"Size\" " + std::to_string(size) + "\n"; }

    // The file written with the text, then given the write time `at` (seconds after an old time),
    // as a library's file written long before the drawing is opened.
    std::string WriteAt(const std::string& name, const std::string& text, int at) {
        const std::string path = Write(name, text);
        fs::last_write_time(platform.TemporaryFolder() / name, kLongAgo + std::chrono::seconds(at));
        return path;
    }

    // The Size of a valve placed from the file, or -1 when nothing is placed.
    double PlacedSize(const std::string& path) {
        auto symbol = sheet->AddSymbol(4, path, 0, 0);
        return symbol ? symbol->Parameters()->Item("Size")->Value() : -1;
    }

    // What reading the file fails with, as number and description; "" when it does not fail.
    static std::string RefusalOf(const std::string& path) {
        try {
            ReadSymbolDefinition(path);
        } catch (const AutomationError& error) {
            return std::to_string(error.Number()) + " " + error.Description();
        }
        return "";
    }

    // The file system stamps a change with a clock that ticks every few milliseconds (a jiffy): a
    // file rewritten within the tick of its last change looks unchanged, as it would to anyone.
    static void WaitForTheFileClock() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

    static inline const fs::file_time_type kLongAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);

    // Each member as kind and name, with its range, in the symbol's order.
    static std::string Members(IRuzSymbol& symbol) {
        std::string out;
        auto members = symbol.DrawingObjects();
        for (int32_t i = 1; i <= members->Count(); ++i) {
            auto member = RuzAs<IRuzGraphic>(members->Item(i));
            double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
            member->Range(xmin, ymin, xmax, ymax);
            out += member->name() + "[" + FormatDouble(xmin) + " " + FormatDouble(ymin) + " " + FormatDouble(xmax) + " " +
                   FormatDouble(ymax) + "] ";
        }
        return out;
    }
};

TEST_F(EngineSymbolTest, ASymbolPlacedFromItsFileHasTheDeclaredParametersAndMembers) {
    const std::string path = Write("pump.sym", kPump);
    auto symbol = sheet->AddSymbol(4, path, 100, 50);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->Type(), ruzSymbol2d);
    EXPECT_EQ(symbol->name(), "Pump2");  // numbered from the definition's name; the fixture has Pump1
    EXPECT_EQ(symbol->SourceDoc(), path);

    auto parameters = symbol->Parameters();
    ASSERT_EQ(parameters->Count(), 2);
    EXPECT_EQ(parameters->Item(1)->Name(), "Diameter");
    EXPECT_EQ(parameters->Item(1)->Value(), 2.5);
    EXPECT_EQ(parameters->Item("length")->Value(), 10);

    // The definition's origin (5, 0) lands on (100, 50).
    EXPECT_EQ(Members(*symbol), "Body[95 50 105 50] Nozzle[104 49 106 51] Frame[95 50 105 52] Casing[97 48.5 103 51.5] ");
    EXPECT_EQ(RuzAs<IRuzEllipse>(symbol->DrawingObjects()->Item("Casing"))->MinorRadius(), 1.5);
    double x = 0, y = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    symbol->GetOrigin(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    symbol->Range(xmin, ymin, xmax, ymax);  // the declared range widens the members' box
    EXPECT_EQ(FormatDouble(xmin) + " " + FormatDouble(ymin) + " " + FormatDouble(xmax) + " " + FormatDouble(ymax),
              "95 48 106 52");
    EXPECT_EQ(symbol->GetTransform()->GetMatrix()[12], 100);
}

TEST_F(EngineSymbolTest, AMissingOrBrokenDefinitionPlacesNothing) {
    const std::string broken[] = {
        "",
        "RUZ symbol 2\nname \"Pump\"\n",
        "RUZ symbol 1\n",                                                          // no name
        "RUZ symbol 1\nname \"\"\n",                                               // an empty name
        "RUZ symbol 1\nname \"A\"\nname \"B\"\n",
        "RUZ symbol 1\nname \"A\"\nmember line \"L\" 0 0 1\n",                     // a number short
        "RUZ symbol 1\nname \"A\"\nmember line \"L\" 0 0 1 1\nmember point \"l\" 0 0\n",  // a name twice
        "RUZ symbol 1\nname \"A\"\nmember spline \"S\" 0 0\n",
        "RUZ symbol 1\nname \"A\"\nparameter \"P\" x\n",
        "RUZ symbol 1\nname \"A\"\nparameter \"P\" 1\nparameter \"p\" 2\n",
        "RUZ symbol 1\nname \"A\nrange 0 0 1 1\n",
        "RUZ symbol 1\nname \"A\"\nrange 0 0 1\n",
        "RUZ symbol 1\nname \"A\"\ncolour 5\n",
    };
    int i = 0;
    for (const std::string& text : broken) {
        EXPECT_EQ(sheet->AddSymbol(4, Write("broken" + std::to_string(++i) + ".sym", text), 0, 0), nullptr) << text;
    }
    EXPECT_EQ(sheet->AddSymbol(4, Write("x.sym", "x") + ".missing", 0, 0), nullptr);
    EXPECT_EQ(sheet->DrawingObjects()->Count(), 4);  // the fixture's objects alone
}

TEST_F(EngineSymbolTest, AFileLargerThanAnySymbolIsRefusedUnreadAsTooLarge) {
    // Valid symbols padded with blanks to the bound and one past it: the first is read, the second
    // refused on its size alone, and so is a sparse gigabyte, without a wait.
    const std::string pump = kPump;
    const std::string atBound = Write("at.sym", pump + std::string(kLargestSymbolFile - pump.size(), ' '));
    const std::string pastBound = Write("past.sym", pump + std::string(kLargestSymbolFile + 1 - pump.size(), ' '));
    const std::string sparse = Write("sparse.sym", kPump);
    fs::resize_file(platform.TemporaryFolder() / "sparse.sym", int64_t{1} << 30);

    EXPECT_NE(sheet->AddSymbol(4, atBound, 0, 0), nullptr);
    files->Opens = 0;
    EXPECT_EQ(sheet->AddSymbol(4, pastBound, 0, 0), nullptr);
    EXPECT_EQ(sheet->AddSymbol(4, sparse, 0, 0), nullptr);
    EXPECT_EQ(files->Opens, 0);
    EXPECT_EQ(RefusalOf(pastBound), "5 The file " + pastBound + " is too large to be a symbol definition (16777217 bytes)");
    EXPECT_EQ(RefusalOf(sparse), "5 The file " + sparse + " is too large to be a symbol definition (1073741824 bytes)");
}

TEST_F(EngineSymbolTest, AFileThatIsNoSymbolIsRefusedSayingWhy) {
    const struct {
        const char* Name;
        const char* Text;
        const char* Why;
    } cases[] = {
        {"readme.txt", "Symbols of the plant's library.\n", "line 1"},
        {"bad.sym", "RUZ symbol 1\nname \"A\"\nmember spline \"S\" 0 0\n", "line 3"},
        {"empty.sym", "", "it is empty"},
        {"unnamed.sym", "RUZ symbol 1\nparameter \"P\" 1\n", "it names no symbol"},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.Name, c.Text);
        EXPECT_EQ(RefusalOf(path), "5 The file " + path + " is not a symbol definition (" + c.Why + ")");
    }
}

TEST_F(EngineSymbolTest, AFileThatIsNoSymbolIsReadOnceAndRefusedAtEveryPlacement) {
    const std::string path = WriteAt("valve.sym", "RUZ symbol 1\nname \"Valve\"\nparameter \"Size\" ????\n", 0);
    const std::string refusal = RefusalOf(path);
    EXPECT_EQ(refusal, "5 The file " + path + " is not a symbol definition (line 3)");
    for (int i = 0; i < 100; ++i) EXPECT_EQ(PlacedSize(path), -1);
    EXPECT_EQ(RefusalOf(path), refusal);
    EXPECT_EQ(files->Opens, 1);

    WriteAt("valve.sym", Valve(1000), 0);  // mended at the same size, its old time kept
    EXPECT_EQ(PlacedSize(path), 1000);
    EXPECT_EQ(files->Opens, 2);
}

TEST_F(EngineSymbolTest, AFileIsReadAgainWhenItChangesAndOnlyThen) {
    // Each change keeps what it can of the old stamp: the write time at least, and the size where
    // the text's length allows.
    const struct {
        const char* Change;
        std::function<void(const std::string&)> Make;
    } changes[] = {
        {"rewritten in place", [this](const std::string& text) { WriteAt("valve.sym", text, 0); }},
        {"replaced by another file", [this](const std::string& text) {
             WriteAt("new.sym", text, 0);
             fs::rename(platform.TemporaryFolder() / "new.sym", platform.TemporaryFolder() / "valve.sym");
         }},
        {"longer", [this](const std::string& text) { WriteAt("valve.sym", text + "\n", 0); }},
        {"newer", [this](const std::string& text) { WriteAt("valve.sym", text, 1); }},
    };
    int size = 1000;
    const std::string path = WriteAt("valve.sym", Valve(size), 0);
    EXPECT_EQ(PlacedSize(path), size);
    for (const auto& change : changes) {
        EXPECT_EQ(PlacedSize(path), size) << change.Change;  // unchanged: not read
        EXPECT_EQ(files->Opens, 1) << change.Change;
        WaitForTheFileClock();
        change.Make(Valve(size += 1000));
        files->Opens = 0;
        EXPECT_EQ(PlacedSize(path), size) << change.Change;
    }
    fs::remove(platform.TemporaryFolder() / "valve.sym");  // a file gone is seen at once
    EXPECT_EQ(PlacedSize(path), -1);
}

TEST_F(EngineSymbolTest, OnlyTheDefinitionsPlacedLastAreKept) {
    // One file more than are kept, each placed once: the first placed is forgotten, so placing it
    // again reads it; the last placed is still kept.
    std::vector<std::string> paths;
    for (size_t i = 0; i <= kKeptSymbolDefinitions; ++i) {
        paths.push_back(WriteAt("valve" + std::to_string(i) + ".sym", Valve(1000), 0));
        ASSERT_EQ(PlacedSize(paths.back()), 1000);
    }
    files->Opens = 0;
    EXPECT_EQ(PlacedSize(paths.back()), 1000);
    EXPECT_EQ(files->Opens, 0);
    EXPECT_EQ(PlacedSize(paths.front()), 1000);
    EXPECT_EQ(files->Opens, 1);
}

TEST_F(EngineSymbolTest, ParametersKeepTheirValuesAndUpdatesAreCounted) {
    auto symbol = sheet->AddSymbol(4, Write("pump.sym", kPump), 0, 0);
    auto parameters = symbol->Parameters();
    parameters->Item("Diameter")->SetValue(3.25);
    parameters->Update();
    EXPECT_EQ(parameters->Item(1)->Value(), 3.25);
    EXPECT_EQ(std::static_pointer_cast<EngineSymbol>(symbol)->ParameterList().UpdateCount(), 1);
    EXPECT_EQ(ErrorNumberOf([&] { parameters->Item("Width"); }), 5);
    EXPECT_EQ(pump->Parameters()->Count(), 0);
    EXPECT_EQ(pump->SourceDoc(), "");
}

TEST_F(EngineSymbolTest, SettingTheOriginShiftsTheSymbolWithItsMembers) {
    auto symbol = sheet->AddSymbol(4, Write("pump.sym", kPump), 0, 0);
    symbol->SetOrigin(-5, 10);
    EXPECT_EQ(Members(*symbol).substr(0, 17), "Body[-10 10 0 10]");
    double x = 0, y = 0;
    symbol->GetOrigin(x, y);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 10);
}

TEST_F(EngineSymbolTest, MembersTakeTheDocumentsFirstStyleOnceTheSymbolIsPlaced) {
    auto symbol = sheet->AddSymbol(4, Write("pump.sym", kPump), 0, 0);
    auto body = RuzAs<IRuzGraphic>(symbol->DrawingObjects()->Item("Body"));
    EXPECT_EQ(body->LinearStyle()->Name(), "Normal");
    EXPECT_EQ(body->Document().get(), static_cast<IRuzDocument*>(document.get()));
}

TEST_F(EngineSymbolTest, MembersCarryTheirAttributeSetsAndTextBoxesTheirText) {
    const std::string text = std::string(kPump) +
                             "member point \"Outlet\" 10 0\n"
                             "set \"HXConnFeatureDef\"\n"
                             "set \"_ConnectPoint\"\n"
                             "attribute \"A2\" 5 3.14\n"
                             "attribute \"A1\" 5 -1.5\n"
                             "attribute \"AngleCount\" 3 2\n"
                             "member textbox \"Tag\" 5 2 \"P-101\"\n"
                             "set \"_SmartText\"\n"
                             "attribute \"Kind\" 8 \"Value\"\n";
    auto symbol = sheet->AddSymbol(4, Write("pump.sym", text), 100, 50);
    ASSERT_NE(symbol, nullptr);
    auto outlet = RuzAs<IRuzPoint>(symbol->DrawingObjects()->Item("Outlet"));
    EXPECT_EQ(outlet->Index(), 5);
    EXPECT_EQ((std::vector<double>{outlet->X(), outlet->Y()}), (std::vector<double>{105, 50}));
    EXPECT_TRUE(outlet->IsAttributeSetPresent("HXConnFeatureDef"));
    EXPECT_EQ(RenderAttributeSet(*outlet->AttributeSets()->Item("_ConnectPoint")), "A2:5=3.14 A1:5=-1.5 AngleCount:3=2");
    auto tag = RuzAs<IRuzTextBox>(symbol->DrawingObjects()->Item("Tag"));
    EXPECT_EQ(tag->Text(), "P-101");
    double x = 0, y = 0, z = 0;
    tag->GetOrigin(x, y, z);
    EXPECT_EQ((std::vector<double>{x, y}), (std::vector<double>{100, 52}));
    EXPECT_EQ(tag->AttributeSets()->Item(1)->Name(), "_SmartText");

    for (const char* broken : {"set \"Orphan\"\n", "attribute \"A1\" 5 1\n"})  // before any member
        EXPECT_EQ(sheet->AddSymbol(4, Write("broken.sym", std::string("RUZ symbol 1\nname \"X\"\n") + broken), 0, 0), nullptr);
}

TEST_F(EngineSymbolTest, TurningASymbolKeepsItsOriginAndTurnsItsMembers) {
    auto symbol = sheet->AddSymbol(4, Write("pump.sym", kPump), 0, 0);
    symbol->SetAngle(std::numbers::pi / 2);
    EXPECT_NEAR(symbol->Angle(), std::numbers::pi / 2, 1e-12);
    double x = 9, y = 9;
    symbol->GetOrigin(x, y);
    EXPECT_EQ((std::vector<double>{x, y}), (std::vector<double>{0, 0}));
    RuzAs<IRuzLine>(symbol->DrawingObjects()->Item("Body"))->GetEndPoint(x, y);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 5, 1e-12);
    symbol->SetAngle(-0.25);
    EXPECT_NEAR(symbol->Angle(), -0.25, 1e-12);
}

TEST_F(EngineSymbolTest, ADuplicateIsAWholeCopyBesideTheOriginal) {
    auto symbol = sheet->AddSymbol(4, Write("pump.sym", kPump), 100, 50);
    symbol->AttributeSets()->Add("HXAnnotationItem")->Add("ServerId", VariantType::String)->SetValue("17");
    symbol->SetLinearStyleName("Thick");
    auto copy = symbol->Duplicate();
    EXPECT_NE(copy->name(), symbol->name());
    EXPECT_EQ(copy->Parent(), sheet);
    EXPECT_EQ(Members(*copy), Members(*symbol));
    EXPECT_EQ(copy->SourceDoc(), symbol->SourceDoc());
    EXPECT_EQ(copy->Parameters()->Item("Length")->Value(), 10);
    EXPECT_EQ(copy->LinearStyleName(), "Thick");
    EXPECT_EQ(copy->AttributeSets()->Item("HXAnnotationItem")->Item("ServerId")->Value(), Variant("17"));
    EXPECT_TRUE(copy->GetTransform()->IsEqual(symbol->GetTransform()));
}

}  // namespace
