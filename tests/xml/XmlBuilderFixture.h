#pragma once
// The writers' drawing (XmlWriterFixture.h) set up for building engine objects from XML: a context
// working on the fixture's document and sheet for the application object, whose factory makes test
// item proxies for every item type, symbol definition files in the symbol library C:\Symbols on the
// platform's drive, and the written `Primitive` of an object for round trips.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/HXContext.h"
#include "tests/support/TestItemProxy.h"
#include "tests/support/XmlText.h"
#include "tests/xml/XmlWriterFixture.h"
#include "xml/XmlDom.h"
#include "xml/XmlPrimitiveWriters.h"

class XmlBuilderTest : public XmlWriterTest {
protected:
    XmlBuilderTest() {
        application->SetRUZApplication(engine);
        application->Pump().SetInServerMessage(true);  // the readers build what a server message says
        watch->itemProxyTypes = {ProxyTypes::AnnotationItem, ProxyTypes::EquipmentItem, ProxyTypes::Connector,
                                 ProxyTypes::Label};
        context->SetRUZApplication(engine);
        context->SetIHXApplication(application);
        context->SetDocument(document);
        context->SetSheet(sheet);
    }

    /// Writes a file of the symbol library, `relative` below C:\Symbols with "/" between folders, and
    /// gives its path as the library names it.
    std::string WriteSymbolFile(const std::string& relative, const std::string& text = kPumpDefinition) {
        const auto disk = platform.Scratch() / "drives" / "C" / "Symbols" / relative;
        std::filesystem::create_directories(disk.parent_path());
        std::ofstream(disk, std::ios::binary) << text;
        std::string path = std::string(R"(C:\Symbols\)") + relative;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }

    /// The root element of the text, kept alive by the test; nothing when the text is no XML.
    pugi::xml_node Element(const std::string& text) {
        parsed_ = ParseXml(text);
        return parsed_ ? parsed_->first_child() : pugi::xml_node();
    }

    /// The object's `Primitive` as the writers write it.
    std::string Written(const std::shared_ptr<IRuzObject>& object) {
        pugi::xml_node item = root.append_child("Item");
        EXPECT_TRUE(XML_IO::WritePrimitive(item, TestItemProxy::On(object), nullptr));
        return XmlText(item.first_child());
    }

    /// How many objects the fixture's sheet holds.
    int32_t SheetCount() { return sheet->HeldObjects().Count(); }

    std::shared_ptr<HXContext> context = std::make_shared<HXContext>();

private:
    XmlDocumentPtr parsed_;
};
