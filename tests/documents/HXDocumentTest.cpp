#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "documents/HXDocument.h"
#include "tests/support/EngineFixture.h"

namespace {

using HXDocumentTest = EngineFixture;

TEST_F(HXDocumentTest, TheCaseIsTheDocumentCaseAndWithoutTheSetZeroWithAReport) {
    HXDocument proxy;
    proxy.Attach(document);
    EXPECT_EQ(proxy.Case(), 0);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Source, "HXDocument");
    EXPECT_EQ(errors[0].Message, "m_DocumentAttributeSet is undefined");
    EXPECT_EQ(errors[0].Context, "Property Get IHXDocument_Case");

    HXCnst::CreateDocumentAttributeSet(document);
    HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("DocumentCase")->SetValue(7);
    proxy.Attach(document);
    EXPECT_EQ(proxy.Case(), 7);
}

}  // namespace
