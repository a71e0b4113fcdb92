#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "tests/support/ServerDrawings.h"
#include "tests/workspace/pipebrowser/PipeBrowserFixture.h"

namespace {

using Strings = std::vector<std::string>;

// The fixture's document, with its one window.
class DocumentEventsTest : public PipeBrowserFixture {
protected:
    void SetUp() override {
        PipeBrowserFixture::SetUp();
        engine->SetDbserver(app);
    }

    void Tag(const std::string& diagramId, const std::string& status, bool readOnly) {
        const auto set = HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet);
        set->Item("DiagramId")->SetValue(diagramId);
        set->Item("DocumentStatus")->SetValue(status);
        set->Item("ReadOnly")->SetValue(readOnly);
    }

    Strings Captions() {
        Strings captions;
        for (int32_t n = 1; n <= document->Windows()->Count(); ++n) captions.push_back(document->Windows()->Item(n)->Caption());
        return captions;
    }
};

TEST_F(DocumentEventsTest, WindowCaptionsShowTheDrawingsStatusPerWindow) {
    MakeServerDrawing(*app, document, "40", "1");
    const struct {
        std::string diagramId, status;
        bool readOnly;
        Strings captions;
    } cases[] = {
        {"40", "1", true, {"(ReadOnly) :1"}},
        {"40", "1", false, {"(Current) :1"}},
        {"40", "2", true, {"(Submitted) :1"}},
        {"40", "3", false, {"(Checked) :1"}},
        {" ", "4", false, {""}},
        {"40", "", false, {""}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.diagramId + "/" + test.status);
        document->Windows()->Item(1)->SetCaption("");
        Tag(test.diagramId, test.status, test.readOnly);
        app->RefreshWindowCaptions(document);
        EXPECT_EQ(Captions(), test.captions);
    }
    app->RefreshWindowCaptions(nullptr);
}

}  // namespace
