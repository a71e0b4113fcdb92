/*
 * Copies items into HXDeletedObjectProxy records and checks what a record still answers after the
 * item's attribute set has been removed. One table drives it: a case with an object is tagged,
 * attached, recorded and stripped, while the case without one records a proxy that was never
 * attached. The record is then queried and written as XML.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "annotations/HXDeletedObjectProxy.h"
#include "core/ProxyUtilities.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestItemProxy.h"
#include "tests/support/XmlText.h"

namespace {

using HXDeletedObjectProxyTest = EngineFixture;

TEST_F(HXDeletedObjectProxyTest, TheRecordNamesTheItemByServerIdElseByClientIdAndNeverByBoth) {
    const std::string connectorPath = ProxyUtilities::RUZPath(connector);
    const struct {
        const char* name;
        std::shared_ptr<IRuzObject> object;  // nothing: a proxy never attached
        int32_t type;
        const char* serverId;
        std::string written;
        bool exists;
    } cases[] = {
        {"an item on the server", pump, 2, "S7", R"(<AnnotationElement ServerReference="S7"/>)", true},
        {"an item not yet on the server", connector, 3, "",
         R"(<AnnotationElement ClientId=")" + connectorPath + R"("/>)", false},
        {"a drawing", document, 0, "D1", R"(<Document ServerReference="D1"/>)", true},
        {"an item with neither id", nullptr, -1, "", "<AnnotationElement/>", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto item = std::make_shared<TestItemProxy>();
        if (test.object) {
            // The tag goes on before Attach, so the proxy meets an object that already carries its
            // type and id.
            TestItemProxy::Tag(test.object, test.type, test.serverId);
            item->Attach(test.object);
        }
        HXDeletedObjectProxy record;
        record.InitialzeFromObject(*item);
        // The removal has to follow InitialzeFromObject. From here the id and type can come only
        // from what the record copied, so a record that read them from the object on demand would
        // fail below.
        if (test.object) test.object->AttributeSets()->Remove("HXAnnotationItem");  // the item is gone

        EXPECT_EQ(record.ServerId(), test.serverId);
        EXPECT_EQ(record.ProxyType(), test.type);
        EXPECT_EQ(record.Exists(), test.exists);
        EXPECT_EQ(record.RUZobject(), nullptr);
        Variant text("");
        EXPECT_TRUE(record.WriteState(text, true));
        EXPECT_EQ(CanonicalXml(text.ToText()), CanonicalXml(test.written));
    }
}

}  // namespace
