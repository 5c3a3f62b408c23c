/*
 * Picks a language at start or on request and writes its texts into seven groups of labels. Start
 * and ChangeLang both lead to Lang_ru or Lang_eng, which pair each label group with the text list
 * of that language and hand the pairs to Apply. Apply checks the lengths of the lists before it
 * changes anything, then records the language key and fills the labels.
 */
#include "Scripts/LanguageManager.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/input/SystemLanguageService.h"

namespace Zelvane::Calendar {

using Platform::SystemLanguage;

void LanguageManager::Start() {
    switch (engine().GetService<Platform::SystemLanguageService>().language()) {
    case SystemLanguage::Russian:
        engine().log().Info("Системный язык русский. ", this);
        Lang_ru();
        break;
    case SystemLanguage::English:
        // An English phone still starts with the Russian texts; only ChangeLang("eng") shows English.
        engine().log().Info("This system is in English. ", this);
        Lang_ru();
        break;
    // Any other system language applies nothing: system_lang and the labels stay as authored until
    // ChangeLang is called.
    default:
        break;
    }
}

// An unknown key is ignored without an error, and the current language stays.
void LanguageManager::ChangeLang(const std::string& lang) {
    if (lang == "ru")
        Lang_ru();
    else if (lang == "eng")
        Lang_eng();
}

// Each row gives the list's name for the error message, the labels to write and their texts. Both
// languages use the same label groups, so a switch overwrites the same widgets. A new group needs
// a row here and in Lang_eng.
void LanguageManager::Lang_ru() {
    Apply("ru", {{"Page1_ru", Page1_texts, Page1_ru},
                 {"Page2_ru", Page2_texts, Page2_ru},
                 {"Page3_ru", Page3_texts, Page3_ru},
                 {"menu_ru", menu_texts, menu_ru},
                 {"menu1_ru", menu1_texts, menu1_ru},
                 {"menu2_ru", menu2_texts, menu2_ru},
                 {"menu3_ru", menu3_texts, menu3_ru}});
}

void LanguageManager::Lang_eng() {
    Apply("eng", {{"Page1_eng", Page1_texts, Page1_eng},
                  {"Page2_eng", Page2_texts, Page2_eng},
                  {"Page3_eng", Page3_texts, Page3_eng},
                  {"menu_eng", menu_texts, menu_eng},
                  {"menu1_eng", menu1_texts, menu1_eng},
                  {"menu2_eng", menu2_texts, menu2_eng},
                  {"menu3_eng", menu3_texts, menu3_eng}});
}

// Works in two passes, check and then write. A Page1_ru with 2 texts for 3 labels fails with
// "Page1_ru has 2 texts for 3 labels" and leaves system_lang as it was; surplus texts are ignored.
void LanguageManager::Apply(const std::string& key, const std::vector<Group>& groups) {
    // Checked first, so a short list cannot leave the screens half in one language.
    for (const Group& group : groups)
        if (group.texts.size() < group.labels.size())
            throw Platform::IndexOutOfRangeException(std::string(group.textsName) + " has " +
                                                     std::to_string(group.texts.size()) + " texts for " +
                                                     std::to_string(group.labels.size()) + " labels");
    system_lang = key;
    // A label reference that yields null is skipped but keeps its index, so the labels after it
    // still get their own texts.
    for (const Group& group : groups)
        for (std::size_t j = 0; j < group.labels.size(); ++j)
            if (Platform::UI::TextLabel* label = group.labels[j].get()) label->setText(group.texts[j]);
}

Platform::ComponentType LanguageManager::Describe() {
    Platform::ComponentTable<LanguageManager> table(
        "LanguageManager", "writes the legacy screens' labels in Russian or English");
    table.Add("system_lang", &LanguageManager::system_lang);
    // Members of one type are listed with their names, so one loop can register them; a new label
    // group needs a row here and two in the list of texts below.
    const std::pair<const char*, Labels LanguageManager::*> labels[] = {
        {"Page1_texts", &LanguageManager::Page1_texts}, {"Page2_texts", &LanguageManager::Page2_texts},
        {"Page3_texts", &LanguageManager::Page3_texts}, {"menu_texts", &LanguageManager::menu_texts},
        {"menu1_texts", &LanguageManager::menu1_texts}, {"menu2_texts", &LanguageManager::menu2_texts},
        {"menu3_texts", &LanguageManager::menu3_texts}};
    for (const auto& [name, member] : labels) table.Add(name, member);
    const std::pair<const char*, Texts LanguageManager::*> texts[] = {
        {"Page1_ru", &LanguageManager::Page1_ru},   {"Page2_ru", &LanguageManager::Page2_ru},
        {"Page3_ru", &LanguageManager::Page3_ru},   {"menu_ru", &LanguageManager::menu_ru},
        {"menu1_ru", &LanguageManager::menu1_ru},   {"menu2_ru", &LanguageManager::menu2_ru},
        {"menu3_ru", &LanguageManager::menu3_ru},   {"Page1_eng", &LanguageManager::Page1_eng},
        {"Page2_eng", &LanguageManager::Page2_eng}, {"Page3_eng", &LanguageManager::Page3_eng},
        {"menu_eng", &LanguageManager::menu_eng},   {"menu1_eng", &LanguageManager::menu1_eng},
        {"menu2_eng", &LanguageManager::menu2_eng}, {"menu3_eng", &LanguageManager::menu3_eng}};
    for (const auto& [name, member] : texts) table.Add(name, member);
    table.Operation<std::string>("ChangeLang", "KEY", &LanguageManager::ChangeLang);
    return table;
}

} // namespace Zelvane::Calendar
