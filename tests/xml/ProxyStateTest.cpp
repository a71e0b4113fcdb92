/*
 * Checks how a deleted-object record is written as an AnnotationElement into an XML node, a
 * document without a root, or a text. The fixture tags the pump and fills the record from it, so
 * the successful writes all yield the same element. The table test hands WriteProxyXML a Variant,
 * which the call may change in place, then compares the result, the target, the document behind it
 * and the reported error contexts. The other tests cover a target that cannot be used and an
 * object that is no proxy.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annotations/HXDeletedObjectProxy.h"
#include "tests/support/TestItemProxy.h"
#include "tests/support/XmlText.h"
#include "tests/xml/XmlEngineTest.h"
#include "xml/XmlProxyState.h"

namespace {

// A record of the pump, on the server as "S7": the simplest proxy that writes by the convention.
class ProxyStateTest : public XmlEngineTest {
protected:
    // The tag has to be on the pump before the record is filled, because the record takes its id
    // from there and kWritten expects it.
    ProxyStateTest() {
        TestItemProxy::Tag(pump, 2, "S7");
        record->InitialzeFromObject(*TestItemProxy::On(pump));
    }

    std::shared_ptr<HXDeletedObjectProxy> record = std::make_shared<HXDeletedObjectProxy>();
};

constexpr const char* kWritten = R"(<AnnotationElement ServerReference="S7"/>)";

// The XML the target stands for once written: a text as it is, a node or document as its text.
std::string TargetText(const Variant& target) {
    // A target that holds no object is compared by its text, so the number 5 reads as 5. An object
    // of another kind gives a text that no case expects.
    if (!target.IsObject()) return target.ToText();
    const auto node = std::dynamic_pointer_cast<XmlNodeObject>(target.ToObject());
    return node ? XmlText(node->Node) : "not a node";
}

TEST_F(ProxyStateTest, EachKindOfTargetGetsTheElementWhereTheConventionSays) {
    const auto withRoot = NewXmlDocument();
    withRoot->append_child("Transaction").append_child("Modify");
    const auto empty = NewXmlDocument();
    const auto parent = NewXmlDocument();
    const pugi::xml_node operation = parent->append_child("Delete");

    const struct {
        const char* name;
        Variant target;
        bool written;
        std::string afterwards;  // the target's XML after the call
        std::string document;    // the XML of the document written into ("" for none)
        XmlDocumentPtr into;
        std::vector<std::string> reports;
    } cases[] = {
        {"a node gets a child and is replaced by it",
         Variant(std::make_shared<XmlNodeObject>(parent, operation)),
         true,
         kWritten,
         std::string("<Delete>") + kWritten + "</Delete>",
         parent,
         {}},
        {"an empty document gets its root",
         Variant(std::make_shared<XmlNodeObject>(empty, *empty)),
         true,
         kWritten,
         kWritten,
         empty,
         {}},
        {"a text has the element appended",
         Variant("<Earlier/>"),
         true,
         std::string("<Earlier/>") + kWritten,
         "",
         nullptr,
         {}},
        {"a document with a root is refused",
         Variant(std::make_shared<XmlNodeObject>(withRoot, *withRoot)),
         false,
         "<Transaction><Modify/></Transaction>",
         "<Transaction><Modify/></Transaction>",
         withRoot,
         {"XML_IO::XMLDomNodeFromVariant(Handling DOMDocument)", "XML_IO::WriteProxyXML()"}},
        {"anything else is no target",
         Variant(5),
         false,
         "5",
         "",
         nullptr,
         {"XML_IO::XMLDomNodeFromVariant(Query for IXMLNode)", "XML_IO::WriteProxyXML()"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        platform.Trace().Clear();
        // The call can replace its target, so each case works on a copy. For the Delete node the
        // copy ends up holding the new child, and the Delete element around it can only be checked
        // through the document in into.
        Variant target = test.target;
        EXPECT_EQ(XML_IO::WriteProxyXML(target, record, false), test.written);
        EXPECT_EQ(CanonicalXml(TargetText(target)), CanonicalXml(test.afterwards));
        if (test.into) {
            EXPECT_EQ(CanonicalXml(XmlText(*test.into)), CanonicalXml(test.document));
        }
        // A refused target leaves two contexts: first the lookup that found the fault, then the
        // writer that called it.
        EXPECT_EQ(ReportedContexts(), test.reports);
    }
}

TEST_F(ProxyStateTest, ATargetThatIsNoneOfTheThreeIsXmlErrorTwo) {
    EXPECT_EQ(XML_IO::XMLDomNodeFromVariant(Variant(), "AnnotationElement"), nullptr);
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Number, static_cast<int32_t>(0x80040078u));
    EXPECT_EQ(platform.Trace().Errors()[0].Message, "1: Invalid object passed for XML generation ");
}

TEST_F(ProxyStateTest, WritingAnObjectThatIsNoProxyIsReportedAndFalse) {
    Variant target("");
    // The target is a text, a kind the writer accepts, so the failure comes from the object alone
    // and only the writer's own context is reported.
    EXPECT_FALSE(XML_IO::WriteProxyXML(target, std::make_shared<XmlNodeObject>(nullptr, pugi::xml_node()), false));
    EXPECT_EQ(ReportedContexts(), std::vector<std::string>{"XML_IO::WriteProxyXML()"});
    EXPECT_EQ(target.ToText(), "");
}

}  // namespace
