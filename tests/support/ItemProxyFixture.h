#pragma once
// The XML builders' drawing (XmlBuilderFixture.h) as the server drawing "D1", with the application's
// factory making the real item proxies of every type: for tests of the proxies themselves.

#include <memory>

#include "core/HXAnnotationMap.h"
#include "tests/support/ServerDrawings.h"
#include "tests/xml/XmlBuilderFixture.h"

class ItemProxyTest : public XmlBuilderTest {
protected:
    ItemProxyTest() {
        watch->itemProxyTypes = {};
        map = MakeServerDrawing(*application, document, "D1");
    }

    std::shared_ptr<HXAnnotationMap> map;
};
