/*
 * Copies symbol files from the host's data folder into the test's temporary folder, places them on
 * the fixture's sheet and reads back what the engine made of them. Member names and attribute sets
 * are turned into plain strings, so one comparison covers names, order, types and values together.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Each file of the host's symbol library placed on a sheet, as the host's drawings will place them.
class HostSymbolLibraryTest : public EngineFixture {
protected:
    // The file is copied under its own name, and copy_file throws when the target exists, so a
    // test can place a given file only once. The engine gets the path with a backslash, built from
    // the special folder and not from the path copied to.
    std::shared_ptr<IRuzSymbol> Place(const std::string& file) {
        fs::copy_file(fs::path(HX_HOST_DATA) / "Symbols" / file, platform.TemporaryFolder() / file);
        return sheet->AddSymbol(4, platform.Files().GetSpecialFolder(SpecialFolder::Temporary) + "\\" + file, 0, 0);
    }

    static std::string Members(IRuzSymbol& symbol) {
        std::string names;
        auto members = symbol.DrawingObjects();
        // The collection counts from 1. Each name is followed by a space, which is why the
        // expected lists end in one.
        for (int32_t i = 1; i <= members->Count(); ++i) names += members->Item(i)->name() + " ";
        return names;
    }
    static std::string Set(IRuzSymbol& symbol, const std::string& member, const std::string& set) {
        return RenderAttributeSet(*symbol.DrawingObjects()->Item(member)->AttributeSets()->Item(set));
    }
};

TEST_F(HostSymbolLibraryTest, EveryFileOfTheHostsSymbolLibraryPlaces) {
    const std::pair<const char*, const char*> files[] = {
        {"Pump.sym", "Casing Base Inlet Outlet "},
        {"Note.sym", "Frame Underline "},
        {"FlowArrow.sym", "Head "},
        {"TagLabel.sym", "Border Tag Flow FlowUnits "},
        {"HoldCloud.sym", "Lobe1 Lobe2 Lobe3 "},
        {"SheetConnector.sym", "Outline Socket "},
        {"Pump2.sym", "Casing Base Inlet Outlet "},
        {"DummyNode.sym", "Box "},
        {"Vessel.sym", "Shell N1 N2 N3 N4 "},
    };
    for (const auto& [file, members] : files) {
        auto symbol = Place(file);
        // Stops at the first file that does not place, since the next line dereferences the
        // symbol.
        ASSERT_NE(symbol, nullptr) << file;
        EXPECT_EQ(Members(*symbol), members) << file;
    }
}

TEST_F(HostSymbolLibraryTest, TheEquipmentCarriesTwoConnectPointDefinitionsWithTheirAnglesInFileOrder) {
    auto pump = Place("Pump.sym");
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(Set(*pump, "Inlet", "HXAnnotationItem"), "ProxyType:3=7");
    EXPECT_EQ(Set(*pump, "Inlet", "HXConnFeatureDef"), "Name:8=\"Inlet\"");
    EXPECT_EQ(Set(*pump, "Outlet", "HXConnFeatureDef"), "Name:8=\"Outlet\"");
    // A1 is a quarter turn in radians (pi/2) and A2 is zero; AngleCount matches the two.
    EXPECT_EQ(Set(*pump, "Outlet", "_ConnectPoint"), "A1:5=1.5707963267949 A2:5=0 AngleCount:3=2");
    // Outlet is the fourth name in the member list expected of Pump.sym, and its index counts from
    // 1 in the same way.
    EXPECT_EQ(RuzAs<IRuzGraphic>(pump->DrawingObjects()->Item("Outlet"))->Index(), 4);
}

TEST_F(HostSymbolLibraryTest, TheLabelsTextBoxesAreItsFields) {
    auto label = Place("TagLabel.sym");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Set(*label, "Tag", "_SmartText"), "ItemFilter:8=\"Field\" Id:8=\"TagNumber\"");
    EXPECT_EQ(Set(*label, "FlowUnits", "_SmartText"), "ItemFilter:8=\"UnitsField\" Id:8=\"DesignFlowUnits\"");
    EXPECT_EQ(RuzAs<IRuzTextBox>(label->DrawingObjects()->Item("FlowUnits"))->Text(), "m3/h");
}

}  // namespace
