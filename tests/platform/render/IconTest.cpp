// Icons in rich text: glyphs of the icon font, named in the markup, drawn at the
// text's size and colour and turned with their rectangle.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DrawnCanvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/HeadlessContext.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "support/RenderTesting.h"

using namespace Zelvane::Platform;

namespace {

constexpr int kCell = 120;

// The icons the app's screens show, one to a cell, the last cell the expand arrow turned 180°.
const std::vector<std::string> kIcons{"picture-o", "paint-brush", "chevron-up", "mars",
                                      "venus",     "instagram",   "times",      "music",
                                      "stop",      "volume-up",   "film",       "chevron-up"};

struct IconTest : Zelvane::Testing::DrawnCanvas {
    IconTest() : DrawnCanvas(6 * kCell, 2 * kCell) {
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry.message); });
    }
    // A label filling the cell (column, row from the top), its text centred.
    UI::RichTextLabel& Label(int column, int row, const std::string& markup, float fontSize = 80) {
        SceneObject& object = engine.scene().CreateObject("Icon", canvas);
        auto& rect = object.AddComponent<UI::RectTransform>();
        rect.setAnchors({0, 0}, {0, 0});
        rect.setAnchoredPosition({(column + 0.5f) * kCell, (1.5f - static_cast<float>(row)) * kCell});
        rect.setSizeDelta({kCell, kCell});
        auto& label = object.AddComponent<UI::RichTextLabel>();
        label.fontSize = fontSize;
        label.alignment = {UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle};
        label.setColor({1, 1, 1, 1});
        label.setText(markup);
        return label;
    }
    // How bright each pixel of a cell is (0..255, the red channel: the icons are white), rows from the top.
    static std::vector<int> Cell(const Render::Image& frame, int column, int row) {
        std::vector<int> cell;
        for (int y = row * kCell; y < (row + 1) * kCell; ++y)
            for (int x = column * kCell; x < (column + 1) * kCell; ++x)
                cell.push_back(frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4]);
        return cell;
    }
    static int Lit(const std::vector<int>& cell) {
        return static_cast<int>(std::count_if(cell.begin(), cell.end(), [](int v) { return v > 128; }));
    }
    // Share of the pixels where two cells differ, one lit and the other not.
    static double Difference(const std::vector<int>& a, const std::vector<int>& b) {
        int differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) differing += (a[i] > 128) != (b[i] > 128);
        return static_cast<double>(differing) / static_cast<double>(a.size());
    }

    std::vector<std::string> log;
};

TEST_F(IconTest, EachIconTheAppNeedsIsDrawnAndTheirShapesTellThemApart) {
    for (std::size_t i = 0; i < kIcons.size(); ++i)
        Label(static_cast<int>(i % 6), static_cast<int>(i / 6), "<icon=" + kIcons[i] + ">");
    // The expand arrow, turned as the panel turns it when it opens.
    engine.scene().RootObjects().front()->children().back()->transform().setLocalEulerAngles({0, 0, 180});
    const Render::Image frame = renderer->Render();
    EXPECT_TRUE(Zelvane::Testing::MatchesReference(frame, "icons"));
    EXPECT_TRUE(log.empty()) << log.front();

    std::vector<std::vector<int>> cells;
    for (int i = 0; i < static_cast<int>(kIcons.size()); ++i) cells.push_back(Cell(frame, i % 6, i / 6));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A glyph, not a box: lit, and never most of its cell.
        EXPECT_GT(Lit(cells[i]), kCell * kCell / 40) << kIcons[i];
        EXPECT_LT(Lit(cells[i]), kCell * kCell / 2) << kIcons[i];
        for (std::size_t j = i + 1; j < cells.size() - 1; ++j)
            EXPECT_GT(Difference(cells[i], cells[j]), 0.03) << kIcons[i] << " and " << kIcons[j];
    }
    // Male and female differ in shape, not only by a few pixels.
    EXPECT_GT(Difference(cells[3], cells[4]), 0.05);
    // Turned 180°, the arrow is the upright one upside down (rows and columns reversed),
    // within a pixel of rounding.
    std::vector<int> reversed(cells[2].rbegin(), cells[2].rend());
    EXPECT_GT(Difference(cells[2], cells[11]), 0.05);
    EXPECT_LT(Difference(reversed, cells[11]), 0.02);
}

TEST_F(IconTest, AnIconIsDrawnSharpAtTheSizeItIsShownAndSitsInLineWithText) {
    // The same icon small and large: at every size its edge is about one pixel
    // wide, so the share of its lit area that is edge shrinks as it grows.
    Label(0, 0, "<icon=mars>", 24);
    Label(1, 0, "<icon=mars>", 96);
    Label(0, 1, "<color=#ff0000>Звук <icon=volume-up></color>", 30);
    const Render::Image frame = renderer->Render();
    const auto edgeShare = [](const std::vector<int>& cell) {
        const auto edge = std::count_if(cell.begin(), cell.end(), [](int v) { return v > 40 && v < 215; });
        return static_cast<double>(edge) / static_cast<double>(std::max(Lit(cell), 1));
    };
    const double small = edgeShare(Cell(frame, 0, 0)), large = edgeShare(Cell(frame, 1, 0));
    EXPECT_LT(large, small / 2.5) << small << " " << large;
    // In a line of red text the icon takes the text's colour, after the word.
    const std::vector<int> line = Cell(frame, 0, 1);
    int lastLitColumn = 0;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (line[static_cast<std::size_t>(y) * kCell + static_cast<std::size_t>(x)] > 128)
                lastLitColumn = std::max(lastLitColumn, x);
    EXPECT_GT(lastLitColumn, 95); // "Звук " alone ends near x 85 at this size
    const std::size_t at = (static_cast<std::size_t>(kCell + 60) * frame.width + lastLitColumn - 4) * 4;
    EXPECT_LT(frame.rgba[at + 1], 60); // red, not white
}

TEST_F(IconTest, AnIconTheFontLacksDrawsNothingAndIsReportedOnce) {
    Label(0, 0, "<icon=no-such-icon>");
    Label(1, 0, "<icon=no-such-icon>");
    renderer->Render();
    const Render::Image frame = renderer->Render();
    EXPECT_EQ(Lit(Cell(frame, 0, 0)), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "no icon named 'no-such-icon' in the icon font (Fork Awesome), in Canvas/Icon");
}

} // namespace
