/*
 * Checks how marked-up text becomes shown characters with styles and links, and how a screen point
 * is traced back to a link. The markup tests call ParseRichText directly and need no engine. The
 * hit tests put a label at a known place, with cells whose size can be worked out by hand, and ask
 * FindIntersectingLink what lies under a point. Both halves name a link by its index in the parsed
 * list, with −1 for none.
 */
#include "platform/ui/RichTextLabel.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

using namespace Zelvane::Platform;
using namespace Zelvane::Platform::UI;

namespace {

TEST(RichTextMarkup, HidesKnownTagsAndKeepsOtherAngleBrackets) {
    const RichTextContent content =
        ParseRichText("I <3 <i>art</i> <color=#ff0000>and</color><br><link='id 1'>links</link> <unknown>");
    EXPECT_EQ(content.shownText(), "I <3 art and\nlinks <unknown>");
    ASSERT_EQ(content.links.size(), 1u);
    EXPECT_EQ(content.links[0].id, "id 1");
    EXPECT_EQ(content.links[0].text, "links");
    // Positions count shown characters: "I <3 art and" is 12 and the line break made from the br
    // tag is one more, so the link starts at 13. Hidden tags take up no position.
    EXPECT_EQ(content.links[0].firstCharacter, 13);
    EXPECT_EQ(content.links[0].characterCount, 5);
}

TEST(RichTextMarkup, CountsCharactersNotBytesAndClosesAnOpenLinkAtTheEnd) {
    const RichTextContent content = ParseRichText("Ёлка <link=\"a\">дом<link=b>кот");
    // The text has ten Cyrillic letters and a space. UTF-8 stores each of those letters in two
    // bytes, so counting bytes would give 21 instead of 11.
    EXPECT_EQ(content.characters.size(), 11u);
    ASSERT_EQ(content.links.size(), 2u);
    // The second link tag ends the first link, which has no closing tag of its own; otherwise its
    // text would run on into the next word.
    EXPECT_EQ(content.links[0].text, "дом");
    EXPECT_EQ(content.links[0].firstCharacter, 5);
    EXPECT_EQ(content.links[1].id, "b");
    EXPECT_EQ(content.links[1].characterCount, 3);
}

TEST(RichTextMarkup, AnIconIsOneCharacterInTheStyleAroundItAndAnEmptyOneShowsNothing) {
    const RichTextContent content = ParseRichText(
        "<color=red>a<icon=instagram>b</color><link=x><icon=\"volume-up\"></link><icon=>c</icon>");
    const std::string icon(kIconCharacter);
    EXPECT_EQ(content.shownText(), "a" + icon + "b" + icon + "c");
    EXPECT_EQ(content.icons, (std::vector<std::string>{"instagram", "volume-up"}));
    // One style each for a, the first icon, b, the second icon and c. The icon tag with no name
    // adds neither a character nor an entry in icons, and its closing tag is not shown.
    ASSERT_EQ(content.styles.size(), 5u);
    // The icon field is an index into content.icons, or −1 for an ordinary character. The colour
    // check below shows that the icon also takes the red of the text around it.
    EXPECT_EQ(content.styles[1].icon, 0);
    EXPECT_EQ(content.styles[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(content.styles[2].icon, -1);
    EXPECT_EQ(content.styles[3].icon, 1);
    EXPECT_EQ(content.styles[3].link, 0);
    ASSERT_EQ(content.links.size(), 1u);
    EXPECT_EQ(content.links[0].text, icon);
}

TEST(RichTextMarkup, EachShownCharacterCarriesTheStyleOfItsTags) {
    // Each letter probes one state. Bold is closed while italic is still open, so d must keep
    // italic alone. Colours and sizes nest: g returns to green after f's red, and j to 1.5 after
    // i, whose own size replaces the 150% instead of multiplying it.
    const RichTextContent content =
        ParseRichText("a<b>b<i>c</b>d</i><color=#00FF0080>e<color=red>f</color>g</"
                      "color><size=150%>h<size=18>i</size>j</size>"
                      "<link=\"x\">k<b>l</b></link>m<color=#zz>n</color><size=big>o</size>");
    ASSERT_EQ(content.shownText(), "abcdefghijklmno");
    // Styles run parallel to characters, one for one. Both assertions stop the test before the
    // loop below could index past the end of styles.
    ASSERT_EQ(content.styles.size(), content.characters.size());
    const Color green{0, 1, 0, 128.0f / 255}, red{1, 0, 0, 1};
    struct Expected {
        char shown;
        bool bold, italic;
        // Empty when no colour tag applies, which is different from any explicit colour.
        std::optional<Color> colour;
        float size;
        int link;
    };
    const std::vector<Expected> expected{{'a', false, false, {}, 1, -1},
                                         {'b', true, false, {}, 1, -1},
                                         {'c', true, true, {}, 1, -1},
                                         {'d', false, true, {}, 1, -1},
                                         {'e', false, false, green, 1, -1},
                                         {'f', false, false, red, 1, -1},
                                         {'g', false, false, green, 1, -1},
                                         {'h', false, false, {}, 1.5f, -1},
                                         {'i', false, false, {}, 0.5f, -1},
                                         {'j', false, false, {}, 1.5f, -1},
                                         {'k', false, false, {}, 1, 0},
                                         {'l', true, false, {}, 1, 0},
                                         {'m', false, false, {}, 1, -1},
                                         // A colour or size that cannot be read leaves the text as it was.
                                         {'n', false, false, {}, 1, -1},
                                         {'o', false, false, {}, 1, -1}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RichTextStyle& style = content.styles[i];
        const Expected& e = expected[i];
        EXPECT_EQ(style.bold, e.bold) << e.shown;
        EXPECT_EQ(style.italic, e.italic) << e.shown;
        EXPECT_EQ(style.color.has_value(), e.colour.has_value()) << e.shown;
        // A failed EXPECT does not end the test, so both optionals are tested again before they
        // are dereferenced.
        if (style.color && e.colour) {
            EXPECT_NEAR(style.color->g, e.colour->g, 1e-6) << e.shown;
            EXPECT_NEAR(style.color->a, e.colour->a, 1e-6) << e.shown;
            EXPECT_NEAR(style.color->r, e.colour->r, 1e-6) << e.shown;
        }
        EXPECT_FLOAT_EQ(style.sizeScale, e.size) << e.shown;
        EXPECT_EQ(style.link, e.link) << e.shown;
    }
}

// The centre of the label's cell in `row` and `column`.
Vector2 Cell(int row, int column) { return {100 + column * 10 + 5.0f, 1000 - row * 20 - 10.0f}; }

struct LinkCase {
    const char* what;
    Vector2 point;
    // Index into the label's links, or −1 when the point should hit none.
    int link;
};

// Builds the same label for every point. The cases depend on its exact place, font size and text,
// so changing any of these means working out the Cell coordinates and expected links again.
class LinkUnderPointTest : public ::testing::TestWithParam<LinkCase> {
protected:
    LinkUnderPointTest() {
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        // Top-left corner at screen (100, 1000), 200 × 300 px; 20 px font:
        // cells 10 px wide and 20 px tall, 20 characters a line.
        SceneObject& object = engine.scene().CreateObject("Label");
        auto& rect = object.AddComponent<RectTransform>();
        rect.setAnchors({0, 0}, {0, 0});
        // With the pivot at the top left and the anchors at the screen's bottom-left corner, the
        // anchored position is the label's top-left corner in screen pixels, and lines run
        // downwards from y = 1000.
        rect.setPivot({0, 1});
        rect.setAnchoredPosition({100, 1000});
        rect.setSizeDelta({200, 300});
        label = &object.AddComponent<RichTextLabel>();
        label->fontSize = 20;
        // Shown: "Visit our site or re" / "ad mail me".
        label->setText("Visit <link=\"https://a.example/x\">our site</link> or <b>read</b> "
                       "<link=mailto:me@b.example>mail me</link>");
    }
    Engine engine;
    RichTextLabel* label = nullptr;
};

TEST_P(LinkUnderPointTest, FindsTheLinkWhoseCharacterIsUnderThePoint) {
    const LinkCase& c = GetParam();
    EXPECT_EQ(label->FindIntersectingLink(c.point), c.link) << c.what;
}

// Cell(0, 7) is (175, 990), over the u of "our"; the point above the label has the same x but lies
// 1 px over the top edge. Cell(1, 15) and Cell(2, 4) are inside the 200 × 300 rectangle yet have
// no character under them, so being inside the label is not enough for a hit.
INSTANTIATE_TEST_SUITE_P(Points, LinkUnderPointTest,
                         ::testing::Values(LinkCase{"on the first link", Cell(0, 7), 0},
                                           LinkCase{"on plain text before it", Cell(0, 2), -1},
                                           LinkCase{"on plain text between the links", Cell(0, 16), -1},
                                           LinkCase{"on the second link, wrapped to line two", Cell(1, 4), 1},
                                           LinkCase{"past the end of a short line", Cell(1, 15), -1},
                                           LinkCase{"below the last line", Cell(2, 4), -1},
                                           LinkCase{"left of the label", {95, 990}, -1},
                                           LinkCase{"above the label", {175, 1001}, -1}));

// Shares the parameterised fixture but runs as a plain test with no parameter, so it must not call
// GetParam.
TEST_F(LinkUnderPointTest, LinkIdentifiersAreKeptAsWritten) {
    ASSERT_EQ(label->links().size(), 2u);
    EXPECT_EQ(label->links()[0].id, "https://a.example/x");
    EXPECT_EQ(label->links()[1].id, "mailto:me@b.example");
    EXPECT_EQ(label->shownText(), "Visit our site or read mail me");
}

// The one link covers the whole text, so a miss here comes from the absent rectangle and not from
// the choice of point.
TEST(RichTextLabel, WithoutARectTransformNoLinkIsFound) {
    Engine engine;
    auto& label = engine.scene().CreateObject("Bare").AddComponent<RichTextLabel>();
    label.setText("<link=x>everything</link>");
    EXPECT_EQ(label.FindIntersectingLink({540, 960}), -1);
}

} // namespace
