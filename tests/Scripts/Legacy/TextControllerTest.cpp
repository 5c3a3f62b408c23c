/*
 * Checks the typewriter that writes a poem into a label letter by letter while the label fades in
 * and the menu opens the author's panel. Enabling the poem object starts everything: the first
 * letter appears at once and another follows after each pause. Tests advance by whole pauses and
 * compare the label's text. Stihi can also be called directly while an earlier typewriter is still
 * running, and both then write to the same label.
 */
#include "Scripts/TextController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LegacyScene.h"
#include "platform/core/Scene.h"
#include "platform/tasks/TaskRunner.h"
#include "platform/ui/RichTextLabel.h"

using namespace LegacyTesting;
using UI::RichTextLabel;

namespace {

constexpr float kStep = 0.25f; // the typewriter's pause, four frames

// The scene base is constructed first, so the menu has already had its first frame when the poem
// is attached to it.
struct TextControllerTest : ::testing::Test, LegacyScene {
    // The poem object as authored: built inactive, so that it starts when a test enables it.
    TextControllerTest() {
        poemObject = &engine.scene().CreateObject("Poem", nullptr, false);
        label = &poemObject->AddComponent<RichTextLabel>();
        // The leftover text and the odd colour make it visible that starting a poem clears the
        // label and turns it white.
        label->setText("old text");
        label->setColor({0.2f, 0.3f, 0.4f, 1});
        poem = &poemObject->AddComponent<TextController>();
        poem->AuthorID = menu;
        poem->seconds = kStep;
        poem->Fade_seconds = 0.5f;
        poem->poems = {"ABCD", "wxyz"};
        // Fills the table up to 24 poems. Poem n is at index n - 1, so 0 and 25 are the nearest
        // numbers outside it.
        for (int k = 3; k <= 24; ++k) poem->poems.push_back(Numbered("poem", k));
    }

    void Enable(int number) {
        // The number must be set before the object is enabled, because enabling starts the typing
        // at once.
        poem->text_number = number;
        poemObject->SetActive(true);
    }
    // Counts the tasks of the whole engine, not just the typewriter's.
    std::size_t runningTasks() { return engine.GetService<TaskRunner>().RunningCount(); }

    SceneObject* poemObject = nullptr;
    RichTextLabel* label = nullptr;
    TextController* poem = nullptr;
};

TEST_F(TextControllerTest, EnablingOpensThePanelAndTypesThePoemWhileTheWhiteLabelFadesIn) {
    Enable(1);
    EXPECT_EQ(poem->textstr, "ABCD");
    EXPECT_EQ(label->text(), "A");
    EXPECT_EQ(label->color(), (Color{1, 1, 1, 0}));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text(menu->menu1_MarkerName), "Название 1");

    // The last step adds no letter: after the "D" the typewriter still waits out one pause. The
    // four steps take 1 s, twice the fade's 0.5 s, so the label is fully opaque by then.
    const std::vector<std::string> steps = {"AB", "ABC", "ABCD", "ABCD"};
    for (const std::string& expected : steps) {
        Wait(kStep);
        EXPECT_EQ(label->text(), expected);
    }
    EXPECT_EQ(label->color(), (Color{1, 1, 1, 1}));
}

class TextControllerNoPoem : public TextControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(TextControllerNoPoem, LogsAndTypesThePreviousTextAgain) {
    Enable(3);
    // "poem 3" has six letters: one at once and five after a pause each. The sixth pause lets the
    // typewriter end, so it cannot mix its letters into the second run.
    Wait(6 * kStep);
    ASSERT_EQ(label->text(), "poem 3");
    poem->Stihi(GetParam());
    EXPECT_TRUE(Logged("No stihi-texts found"));
    EXPECT_EQ(poem->textstr, "poem 3");
    EXPECT_EQ(label->text(), "p");
    Wait(5 * kStep);
    EXPECT_EQ(label->text(), "poem 3");
}

INSTANTIATE_TEST_SUITE_P(OutsideTheTable, TextControllerNoPoem, ::testing::Values(0, 25));

TEST_F(TextControllerTest, ASecondCallStartsAnotherTypewriterAndTheLettersInterleave) {
    Enable(1);
    Wait(kStep);
    ASSERT_EQ(label->text(), "AB");
    poem->Stihi(2); // clears the label; the first typewriter goes on
    EXPECT_EQ(label->text(), "w");
    // In each step the older typewriter writes first: "C" then "x", "D" then "y". After that the
    // first poem is used up and just "z" follows, and the last step adds nothing.
    for (const std::string expected : {"wCx", "wCxDy", "wCxDyz", "wCxDyz"}) {
        Wait(kStep);
        EXPECT_EQ(label->text(), expected);
    }
}

TEST_F(TextControllerTest, TextWrittenByOthersDuringTypingStaysInFront) {
    Enable(1);
    Wait(kStep);
    // Each letter is appended to whatever the label holds at that moment, so the "AB" typed
    // earlier is lost and "C" follows the new text.
    label->setText("Hi ");
    Wait(kStep);
    EXPECT_EQ(label->text(), "Hi C");
    Wait(kStep);
    EXPECT_EQ(label->text(), "Hi CD");
}

TEST_F(TextControllerTest, AnInactiveMenuOpensNoPanelButThePoemIsTyped) {
    menuObject->SetActive(false);
    Enable(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(text(menu->menu1_MarkerName), "");
    EXPECT_FALSE(FirstException());
    EXPECT_EQ(label->text(), "A");
    Wait(3 * kStep);
    EXPECT_EQ(label->text(), "ABCD");
}

// The menu's own active flag decides, not its parents': under an inactive parent
// the panel is asked for, and its opening fails there as any task on an inactive object.
TEST_F(TextControllerTest, AMenuActiveItselfIsAskedToOpenThePanelEvenUnderAnInactiveParent) {
    SceneObject& hidden = engine.scene().CreateObject("Hidden", nullptr, false);
    // The menu's own flag is still on, but its new parent makes it inactive in the scene.
    menuObject->SetParent(&hidden);
    Enable(1);
    const auto failure = FirstException();
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->message.find("its object is inactive"), std::string::npos) << failure->message;
}

struct Typed {
    const char* name;
    std::string poem;
    // The first entry is what shows right after enabling, before any pause.
    std::vector<std::string> shown; // the label after each step
};

class TextControllerCharacters : public TextControllerTest, public ::testing::WithParamInterface<Typed> {};

// One step per UTF-16 unit: a code point outside the basic plane is appended
// whole and then holds for a second step; an ill-formed sequence shows as U+FFFD.
TEST_P(TextControllerCharacters, AppendWholeCodePointsOneUtf16UnitPerStep) {
    const Typed& param = GetParam();
    // Without a menu no panel is opened, so its tasks cannot disturb the count of running tasks
    // below.
    poem->AuthorID = nullptr;
    poem->poems[0] = param.poem;
    Enable(1);
    // Each text is checked before its pause. After the final text one more pause passes, and then
    // no task is left.
    for (std::size_t step = 0; step < param.shown.size(); ++step) {
        EXPECT_EQ(label->text(), param.shown[step]) << "step " << step;
        EXPECT_EQ(runningTasks(), 1u) << "step " << step;
        Wait(kStep);
    }
    EXPECT_EQ(label->text(), param.shown.back());
    EXPECT_EQ(runningTasks(), 0u); // ended right after the last pause
}

INSTANTIATE_TEST_SUITE_P(Cases, TextControllerCharacters,
                         ::testing::Values(Typed{"Cyrillic", "Дом", {"Д", "До", "Дом"}},
                                           Typed{"OutsideTheBasicPlane",
                                                 "a\U0001D11Eb",
                                                 {"a", "a\U0001D11E", "a\U0001D11E", "a\U0001D11Eb"}},
                                           Typed{"InvalidByte", "x\xFFy", {"x", "x\uFFFD", "x\uFFFDy"}},
                                           Typed{"TruncatedSequence", "\xE2\x82z", {"\uFFFD", "\uFFFDz"}},
                                           Typed{"LineBreaks", "a\n\nb", {"a", "a\n", "a\n\n", "a\n\nb"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
