/*
 * Checks the writing of placed symbols as SymbolInstance elements and the reading of their
 * parameters back into the engine. Writing goes from the definition path, made relative to the
 * library folder where possible, through the parameters to the transform; reading passes each
 * SymbolParameter on to SetParameter and updates the symbol at the end. Some failures are raised
 * to the caller, while others are only reported to the trace, and the tests pin down which is
 * which and what has been written or changed by then.
 */
#include <gtest/gtest.h>

#include "tests/support/ErrorNumber.h"
#include "tests/support/XmlText.h"
#include "tests/xml/XmlWriterFixture.h"
#include "xml/XmlSymbolWriters.h"

namespace {

// The literal lies above the int32_t range, so the cast turns it into the negative number with the
// same bits, ready to compare with a signed error number.
constexpr int32_t kXmlMissingData = static_cast<int32_t>(0x80040096u);  // XML error 5

using SymbolWritersTest = XmlWriterTest;

// The folder has to match as a whole name: SymbolsOld begins with the same letters as Symbols, yet
// its path stays full. Only the folder part ignores case, and the rest of the path keeps the case
// it was given.
TEST_F(SymbolWritersTest, TheReferenceIsRelativeBelowTheLibraryFolderAnyCaseAndFullElsewhere) {
    const struct {
        const char* path;
        const char* reference;
    } cases[] = {
        {R"(C:\Symbols\Pumps\pump.sym)", R"(Pumps\pump.sym)"},
        {R"(c:\SYMBOLS\pump.sym)", R"(pump.sym)"},
        {R"(C:\Other\pump.sym)", R"(C:\Other\pump.sym)"},
        {R"(C:\SymbolsOld\pump.sym)", R"(C:\SymbolsOld\pump.sym)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        auto symbol = PlaceSymbol(test.path);
        // WriteSymbolInstance moves the node it is given on to the new element. Starting from root
        // in each round keeps the instances side by side, and the attribute is then read from the
        // node itself.
        pugi::xml_node node = root;
        XML_IO::WriteSymbolInstance(node, symbol, symbol->GetTransform());
        EXPECT_STREQ(node.attribute("SymbolReference").value(), test.reference);
    }
}

TEST_F(SymbolWritersTest, WithoutALibraryFolderEveryReferenceIsWrittenInFull) {
    Connect("<Configuration/>");
    // The first two paths begin with a backslash on purpose. If a missing folder were treated as
    // an empty prefix followed by a backslash, they would count as lying below it and lose their
    // first character.
    for (const char* path : {R"(\\server\share\pump.sym)", R"(\pump.sym)", R"(C:\Symbols\pump.sym)"}) {
        SCOPED_TRACE(path);
        pugi::xml_node node = root;
        auto symbol = PlaceSymbol(path);
        XML_IO::WriteSymbolInstance(node, symbol, symbol->GetTransform());
        EXPECT_STREQ(node.attribute("SymbolReference").value(), path);
    }
}

TEST_F(SymbolWritersTest, AnInstanceHoldsTheParametersInOrderThenTheTransformAndBecomesTheParent) {
    auto symbol = PlaceSymbol(R"(C:\Symbols\pump.sym)");
    pugi::xml_node node = root;
    XML_IO::WriteSymbolInstance(node, symbol, symbol->GetTransform());
    EXPECT_EQ(node, root.first_child());
    EXPECT_EQ(CanonicalXml(XmlText(*xml)), CanonicalXml(R"(<Root><SymbolInstance SymbolReference="pump.sym">
        <SymbolParameter Name="Diameter" Value="2.5"/><SymbolParameter Name="Length" Value="10"/>
        <Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="0" ShiftY="0"/>
        </SymbolInstance></Root>)"));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(SymbolWritersTest, ASymbolIsWrittenRelativeToItsAssemblyWhenOneIsGiven) {
    auto symbol = PlaceSymbol(R"(C:\Symbols\pump.sym)", 100, 50);
    auto assembly = engine->GeometryServices()->CreateTransform();
    assembly->SetTranslation(40, 50);
    // WriteSymbol leaves root as it is, so the two instances become its first and last child.
    // Without an assembly the shift is 100, 50; with the assembly at 40, 50 it is 100 - 40 = 60
    // and 50 - 50 = 0.
    XML_IO::WriteSymbol(root, symbol, nullptr);
    XML_IO::WriteSymbol(root, symbol, assembly);
    EXPECT_EQ(XmlText(root.first_child().child("Transform")),
              R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="100" ShiftY="50"/>)");
    EXPECT_EQ(XmlText(root.last_child().child("Transform")),
              R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="60" ShiftY="0"/>)");
}

TEST_F(SymbolWritersTest, ASymbolWithoutDefinitionFileRaisesXmlError5AndKeepsAnEmptyInstance) {
    // This failure is raised, not just reported. The instance element is added before the missing
    // file is noticed, so it stays behind without attributes or children.
    EXPECT_EQ(ErrorNumberOf([&] { XML_IO::WriteSymbol(root, pump, nullptr); }), kXmlMissingData);
    EXPECT_EQ(XmlText(*xml), "<Root><SymbolInstance/></Root>");
}

TEST_F(SymbolWritersTest, ATransformThatCannotBeBrokenDownIsReportedAndWrittenAsZeros) {
    auto symbol = PlaceSymbol(R"(C:\Symbols\pump.sym)");
    pugi::xml_node node = root;
    XML_IO::WriteSymbolInstance(node, symbol, nullptr);
    EXPECT_EQ(XmlText(node.child("Transform")),
              R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="0" ShiftX="0" ShiftY="0"/>)");
    EXPECT_EQ(FirstErrorContext(), "PropertiesFromTransform");
}

TEST_F(SymbolWritersTest, SetParameterIgnoresDifferencesWithinTheToleranceAndReportsUnknownNames) {
    const struct {
        const char* name;
        double value;
        bool set;
        double after;
    } cases[] = {
        {"Length", 0, true, 0},         {"Length", 0.00001, false, 0},
        {"Length", -0.00001, false, 0}, {"Length", 0.00002, true, 0.00002},
        {"length", 9, true, 9},         {"Width", 20, false, 9},
    };
    // The cases share one symbol and depend on their order, as each new value is compared with the
    // one left before it. From 0, a step of 0.00001 either way is ignored and leaves 0, so 0.00002
    // is still measured from 0 and is set. The name ignores case, and Width leaves Length at 9.
    // Only Width is reported; a value within the tolerance returns false silently.
    auto symbol = PlaceSymbol(R"(C:\Symbols\pump.sym)");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        EXPECT_EQ(XML_IO::SetParameter(symbol, test.name, test.value), test.set);
        EXPECT_EQ(symbol->ParameterList().Item("Length")->Value(), test.after);
    }
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "XML_IO::SetParameter()");
}

TEST_F(SymbolWritersTest, ReadingParametersUpdatesOnceAfterTheLastChildOnlyWhenSomethingChanged) {
    const struct {
        const char* xml;
        bool changed;
        double length, diameter;
        int32_t updates;
        std::vector<std::string> errorContexts;
    } cases[] = {
        {R"(<S><SymbolParameter Name="Length" Value="10"/><SymbolParameter Name="Diameter" Value="2.5"/></S>)",
         false,
         10,
         2.5,
         0,
         {}},
        {R"(<S><SymbolParameter Name="Length" Value="12"/><Other/><SymbolParameter Name="Width" Value="1"/>
            <SymbolParameter Name="Diameter" Value="3"/></S>)",
         true,
         12,
         3,
         1,
         {"XML_IO::SetParameter()"}},
        {"<S/>", false, 10, 2.5, 0, {}},
        // A child that cannot be read ends the reading, without the update.
        {R"(<S><SymbolParameter Name="Length" Value="12"/>text<SymbolParameter Name="Diameter" Value="3"/></S>)",
         true,
         12,
         2.5,
         0,
         {"XML_IO::ReadSymbolParameters()"}},
        {R"(<S><SymbolParameter Name="Length"/><SymbolParameter Name="Diameter" Value="3"/></S>)",
         false,
         10,
         2.5,
         0,
         {"XML_IO::ReadSymbolParameters()"}},
        {R"(<S><SymbolParameter Value="3"/></S>)", false, 10, 2.5, 0, {"XML_IO::ReadSymbolParameters()"}},
        {R"(<S><SymbolParameter Name="Length" Value="long"/></S>)",
         false,
         10,
         2.5,
         0,
         {"XML_IO::ReadSymbolParameters()"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.xml);
        platform.Trace().Clear();
        // A fresh symbol brings each case back to Length 10, Diameter 2.5 and no updates, which
        // the expected values count from.
        auto symbol = PlaceSymbol(R"(C:\Symbols\pump.sym)");
        auto parsed = ParseXml(test.xml);
        ASSERT_NE(parsed, nullptr);
        // The result tells whether a value was changed, not whether the reading finished. With the
        // stray text after Length, 12 is already set and the result is true, but Diameter stays
        // 2.5 and no update follows. An unknown name such as Width is less severe: SetParameter
        // reports it and the next children are still read.
        EXPECT_EQ(XML_IO::ReadSymbolParameters(parsed->first_child(), symbol), test.changed);
        EXPECT_EQ(symbol->ParameterList().Item("Length")->Value(), test.length);
        EXPECT_EQ(symbol->ParameterList().Item("Diameter")->Value(), test.diameter);
        EXPECT_EQ(symbol->ParameterList().UpdateCount(), test.updates);
        std::vector<std::string> contexts;
        for (const auto& error : platform.Trace().Errors()) contexts.push_back(error.Context);
        EXPECT_EQ(contexts, test.errorContexts);
    }
}

}  // namespace
