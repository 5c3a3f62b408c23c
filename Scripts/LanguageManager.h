#pragma once
// Switches the legacy screens' labels between Russian and English and records
// the language in system_lang, which the legacy menu reads to pick its texts.
// At start the phone's system language decides; a language control can switch
// later through ChangeLang.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/TextLabel.h"

namespace Zelvane::Calendar {

class LanguageManager : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    using Labels = std::vector<Platform::Ref<Platform::UI::TextLabel>>;
    using Texts = std::vector<std::string>;

    // "ru" or "eng" once a language has been applied; until then as authored.
    std::string system_lang;

    // Seven label groups; the text of label j is element j of the group's list
    // for the language. Each list needs at least as many texts as its group has labels.
    Labels Page1_texts, Page2_texts, Page3_texts, menu_texts, menu1_texts, menu2_texts, menu3_texts;
    Texts Page1_ru, Page2_ru, Page3_ru, menu_ru, menu1_ru, menu2_ru, menu3_ru;
    Texts Page1_eng, Page2_eng, Page3_eng, menu_eng, menu1_eng, menu2_eng, menu3_eng;

    // "ru" applies Russian, "eng" English, compared exactly: "RU", "en" or any other key do nothing.
    void ChangeLang(const std::string& lang);

protected:
    void Start() override;

private:
    struct Group {
        const char* textsName;
        const Labels& labels;
        const Texts& texts;
    };

    void Lang_ru();
    void Lang_eng();
    // Fails with an index-out-of-range error, before any label is written, when
    // a list is shorter than its group.
    void Apply(const std::string& key, const std::vector<Group>& groups);
};

} // namespace Zelvane::Calendar
