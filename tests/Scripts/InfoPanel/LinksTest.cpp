#include <gtest/gtest.h>

#include "PanelScene.h"
#include "Scripts/LinkHandler.h"
#include "platform/core/Scene.h"
#include "platform/ui/PointerDispatcher.h"

using namespace InfoPanelTesting;

namespace {

struct LinksTest : ::testing::Test, PanelScene {};

TEST_F(LinksTest, SocialButtonOpensAnyNonEmptyUrlUnchanged) {
    for (const std::string url : {"", " ", "instagram.example/no-scheme", "https://instagram.example/a"}) {
        opened.clear();
        social->url = url;
        social->UpenUrl();
        if (url.empty())
            EXPECT_TRUE(opened.empty());
        else
            EXPECT_EQ(opened, std::vector<std::string>{url});
    }
}

// A biography label at the top-left of the screen, 400 px wide, 20 px font:
// cells 10 × 20 px, so "Site: " fills x 0..60 and the link x 60..130 of the first line.
struct LinkLabelTest : LinksTest {
    LinkLabelTest() {
        SceneObject& object = engine.scene().CreateObject("Biography");
        auto& rect = object.AddComponent<RectTransform>();
        rect.setAnchors({0, 1}, {0, 1});
        rect.setPivot({0, 1});
        rect.setSizeDelta({400, 200});
        auto& label = object.AddComponent<RichTextLabel>();
        label.fontSize = 20;
        label.setText("Site: <link=\"https://artist.example/?a=1&b=2\">website</link> and more");
        object.AddComponent<LinkHandler>();
    }
    void TapAt(float x, float yFromTop) {
        engine.GetService<UI::PointerDispatcher>().Tap({x, 1920 - yFromTop});
    }
};

TEST_F(LinkLabelTest, ATapOnALinkOpensItsIdentifierUnchanged) {
    TapAt(95, 10);
    EXPECT_EQ(opened, std::vector<std::string>{"https://artist.example/?a=1&b=2"});
}

TEST_F(LinkLabelTest, ATapOutsideAnyLinkOpensNothing) {
    TapAt(25, 10);  // "Site"
    TapAt(175, 10); // " and more"
    TapAt(95, 30);  // the line below the link
    EXPECT_TRUE(opened.empty());
}

} // namespace
