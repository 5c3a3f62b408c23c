/*
 * Checks that a layout pass places a parent's active children side by side around its centre. Each
 * table row gives the widths, switches, gap and expected centres. The one test builds those
 * children in a fresh engine, runs Arrange once and compares the positions of the active ones.
 */
#include "platform/ui/HorizontalLayout.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

using namespace Zelvane::Platform;
using namespace Zelvane::Platform::UI;

namespace {

struct Row {
    const char* label;
    // Holds one entry per child, as does active: the test reads both with the same index, so their
    // lengths must match.
    std::vector<float> widths;
    std::vector<bool> active;
    float spacing;
    std::vector<float> centres; // of the active children, in order
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.label; }

class HorizontalLayoutRow : public ::testing::TestWithParam<Row> {};

// The children shown sit in one row centred on the parent; one switched off leaves no gap.
TEST_P(HorizontalLayoutRow, CentresTheActiveChildren) {
    Engine engine;
    SceneObject& parent = engine.scene().CreateObject("Dots");
    parent.AddComponent<RectTransform>().setSizeDelta({1080, 40});
    auto& layout = parent.AddComponent<HorizontalLayout>();
    layout.spacing = GetParam().spacing;
    std::vector<RectTransform*> shown;
    for (std::size_t i = 0; i < GetParam().widths.size(); ++i) {
        SceneObject& child = engine.scene().CreateObject("Dot " + std::to_string(i), &parent);
        auto& rect = child.AddComponent<RectTransform>();
        rect.setSizeDelta({GetParam().widths[i], 30});
        rect.setAnchoredPosition({999, 7}); // wherever it was authored
        child.SetActive(GetParam().active[i]);
        if (GetParam().active[i]) shown.push_back(&rect);
    }
    layout.Arrange();
    ASSERT_EQ(shown.size(), GetParam().centres.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_FLOAT_EQ(shown[i]->anchoredPosition().x, GetParam().centres[i]) << "child " << i;
        // Arranging must replace the authored x of 999 but leave the authored y alone.
        EXPECT_FLOAT_EQ(shown[i]->anchoredPosition().y, 7) << "child " << i;
    }
}

// FourDots is 4 × 30 + 3 × 20 = 180 wide, so it starts at −90; its first centre is −90 + 15 = −75
// and the others follow 50 apart. UnequalWidths starts at −60, giving −60 + 50 = −10 and 40 + 10 =
// 50.
INSTANTIATE_TEST_SUITE_P(
    Table, HorizontalLayoutRow,
    ::testing::Values(
        Row{"FourDots", {30, 30, 30, 30}, {true, true, true, true}, 20, {-75, -25, 25, 75}},
        Row{"TheLastSwitchedOff", {30, 30, 30, 30}, {true, true, true, false}, 20, {-50, 0, 50}},
        Row{"OneInTheMiddleSwitchedOff", {30, 30, 30}, {true, false, true}, 20, {-25, 25}},
        Row{"UnequalWidths", {100, 20}, {true, true}, 0, {-10, 50}},
        Row{"NoneShown", {30}, {false}, 20, {}}));

} // namespace
