/*
 * Checks how LanguageManager copies the texts of a chosen language into groups of labels, and
 * which language it picks on the first frame. The fixture fills the groups by hand but runs no
 * frame, so a test can either call ChangeLang directly or set the system language and tick once.
 * Results are read back as one flat list of label texts, next to the recorded key in system_lang
 * and the log. Marker values, "edited" and "authored", show when nothing was touched.
 */
#include "Scripts/LanguageManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/SystemLanguageService.h"
#include "platform/ui/TextLabel.h"

namespace {

using namespace Zelvane::Platform;
using namespace Zelvane::Calendar;
using UI::TextLabel;

// Page1 has three labels and five texts per language, menu3 has no labels, and
// every other group one label. Labels start with their authored text "edited".
struct LanguageManagerTest : ::testing::Test {
    LanguageManagerTest() {
        engine.log().setEchoToStderr(false);
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry.message); });
        SceneObject& object = engine.scene().CreateObject("Language");
        manager = &object.AddComponent<LanguageManager>();
        // A value no key produces, so a test can tell an unchanged field from one that was
        // written.
        manager->system_lang = "authored";
        LanguageManager& m = *manager;
        for (int j = 0; j < 3; ++j) m.Page1_texts.push_back(&Label(object));
        // Two texts more than there are labels: the surplus is allowed and must be ignored, so p3,
        // p4, e3 and e4 in either language never appear in the expected lists.
        m.Page1_ru = {"р0", "р1", "р2", "р3", "р4"};
        m.Page1_eng = {"e0", "e1", "e2", "e3", "e4"};
        // Ties the three lists of one group together by reference, so that the loop below fills
        // the manager's own lists and not copies.
        struct Single {
            LanguageManager::Labels& labels;
            LanguageManager::Texts& ru;
            LanguageManager::Texts& eng;
        };
        // The number goes into the texts and makes each group recognisable: Page2 gets 2, Page3
        // gets 3, then menu, menu1 and menu2 get 4, 5 and 6. A text written to the wrong group
        // therefore shows in the comparison.
        int group = 2;
        for (const Single& single :
             {Single{m.Page2_texts, m.Page2_ru, m.Page2_eng}, Single{m.Page3_texts, m.Page3_ru, m.Page3_eng},
              Single{m.menu_texts, m.menu_ru, m.menu_eng}, Single{m.menu1_texts, m.menu1_ru, m.menu1_eng},
              Single{m.menu2_texts, m.menu2_ru, m.menu2_eng}}) {
            single.labels.push_back(&Label(object));
            single.ru = {"ру" + std::to_string(group)};
            single.eng = {"en" + std::to_string(group)};
            ++group;
        }
        // Texts without any label: applying a language must cope with an empty group.
        m.menu3_ru = {"unused"};
        m.menu3_eng = {"unused"};
    }

    TextLabel& Label(SceneObject& parent) {
        TextLabel& label = engine.scene().CreateObject("Label", &parent).AddComponent<TextLabel>();
        label.setText("edited");
        return label;
    }

    // Joins the labels of all groups in the order the expected lists below use: three from Page1,
    // one from each of the next five groups and none from menu3, eight in all. Keep both in step
    // when a group changes.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto* group :
             {&manager->Page1_texts, &manager->Page2_texts, &manager->Page3_texts, &manager->menu_texts,
              &manager->menu1_texts, &manager->menu2_texts, &manager->menu3_texts})
            for (const auto& label : *group) texts.push_back(label->text());
        return texts;
    }

    Engine engine;
    LanguageManager* manager = nullptr;
    std::vector<std::string> log;
};

const std::vector<std::string> kEdited(8, "edited");
const std::vector<std::string> kRussian = {"р0", "р1", "р2", "ру2", "ру3", "ру4", "ру5", "ру6"};
const std::vector<std::string> kEnglish = {"e0", "e1", "e2", "en2", "en3", "en4", "en5", "en6"};

TEST_F(LanguageManagerTest, KeysAreComparedExactlySoOtherSpellingsChangeNothing) {
    // Case, spaces and longer names all count as differences. No reset is needed between keys,
    // since each must leave everything as it was.
    for (const char* key : {"RU", "en", "Ru", "ENG", "english", "", " ru"}) {
        manager->ChangeLang(key);
        EXPECT_EQ(Texts(), kEdited) << key;
        EXPECT_EQ(manager->system_lang, "authored") << key;
    }
}

TEST_F(LanguageManagerTest, ApplyingALanguageWritesTheFirstTextsOfEachGroupAndRecordsTheKey) {
    manager->ChangeLang("eng");
    EXPECT_EQ(Texts(), kEnglish);
    EXPECT_EQ(manager->system_lang, "eng");
    manager->ChangeLang("ru");
    EXPECT_EQ(Texts(), kRussian);
    EXPECT_EQ(manager->system_lang, "ru");
    // Applying the same language again must give the same result.
    manager->ChangeLang("ru");
    EXPECT_EQ(Texts(), kRussian);
    EXPECT_EQ(manager->system_lang, "ru");
}

TEST_F(LanguageManagerTest, AListShorterThanItsGroupFailsBeforeAnyLabelIsWritten) {
    // Leaves menu2 with one label and no English text, while the other groups remain complete.
    // That all labels still read "edited" afterwards shows that the lengths are checked before the
    // first write, so a failure cannot leave a mix of languages.
    manager->menu2_eng.clear();
    try {
        manager->ChangeLang("eng");
        FAIL() << "no failure";
    } catch (const IndexOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "menu2_eng has 0 texts for 1 labels");
    }
    EXPECT_EQ(Texts(), kEdited);
    EXPECT_EQ(manager->system_lang, "authored");
    manager->ChangeLang("ru"); // the other language is whole
    EXPECT_EQ(Texts(), kRussian);
}

struct StartCase {
    SystemLanguage system;
    const char* logged; // empty: no line
    // Whether the Russian texts are applied, not whether the system is Russian: the English row
    // expects them too, with its own log line.
    bool russian;
};

class LanguageManagerStart : public LanguageManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LanguageManagerStart, TheSystemLanguageChoosesTheTextsOnTheFirstFrame) {
    const StartCase& param = GetParam();
    // Must come before the first tick, because the manager reads the system language during that
    // frame.
    engine.GetService<SystemLanguageService>().SetLanguage(param.system);
    EXPECT_EQ(Texts(), kEdited); // nothing before the first frame
    engine.Tick(1.0f / 16);
    EXPECT_EQ(Texts(), param.russian ? kRussian : kEdited);
    EXPECT_EQ(manager->system_lang, param.russian ? "ru" : "authored");
    // An empty string stands for no entry at all, so the list is then empty. The comparison covers
    // the whole log, and any additional line fails the case.
    const std::vector<std::string> expectedLog =
        *param.logged ? std::vector<std::string>{param.logged} : std::vector<std::string>{};
    EXPECT_EQ(log, expectedLog);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageManagerStart,
    ::testing::Values(StartCase{SystemLanguage::Russian, "Системный язык русский. ", true},
                      StartCase{SystemLanguage::English, "This system is in English. ", true},
                      StartCase{SystemLanguage::German, "", false},
                      StartCase{SystemLanguage::Unknown, "", false}),
    [](const auto& info) { return std::string(ToString(info.param.system)); });

TEST(SystemLanguageTest, NamesReadBackInAnyLetterCase) {
    // Unknown is a name like the others and reads back as a value; only text that names no
    // language, the empty string included, gives nullopt.
    for (const SystemLanguage language : {SystemLanguage::Unknown, SystemLanguage::English,
                                          SystemLanguage::Russian, SystemLanguage::Japanese}) {
        EXPECT_EQ(ParseSystemLanguage(ToString(language)), language);
    }
    EXPECT_EQ(ParseSystemLanguage("rUSSIAN"), SystemLanguage::Russian);
    EXPECT_EQ(ParseSystemLanguage("Klingon"), std::nullopt);
    EXPECT_EQ(ParseSystemLanguage(""), std::nullopt);
}

} // namespace
