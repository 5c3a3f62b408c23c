/*
 * Converts languages to names and back. Parsing compares the text with what ToString gives for
 * each entry of one table, so the names are spelled in a single place and both directions agree.
 */
#include "platform/input/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Zelvane::Platform {

namespace {

// A new language needs an entry here as well as a case in ToString; without the entry its name
// would not parse.
constexpr SystemLanguage kAll[] = {
    SystemLanguage::Unknown,    SystemLanguage::English, SystemLanguage::Russian, SystemLanguage::Ukrainian,
    SystemLanguage::Belarusian, SystemLanguage::German,  SystemLanguage::French,  SystemLanguage::Spanish,
    SystemLanguage::Italian,    SystemLanguage::Polish,  SystemLanguage::Finnish, SystemLanguage::Chinese,
    SystemLanguage::Japanese,
};

// The size test comes first because std::equal reads as many characters from b as a has.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char may hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

const char* ToString(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::Unknown:
        return "Unknown";
    case SystemLanguage::English:
        return "English";
    case SystemLanguage::Russian:
        return "Russian";
    case SystemLanguage::Ukrainian:
        return "Ukrainian";
    case SystemLanguage::Belarusian:
        return "Belarusian";
    case SystemLanguage::German:
        return "German";
    case SystemLanguage::French:
        return "French";
    case SystemLanguage::Spanish:
        return "Spanish";
    case SystemLanguage::Italian:
        return "Italian";
    case SystemLanguage::Polish:
        return "Polish";
    case SystemLanguage::Finnish:
        return "Finnish";
    case SystemLanguage::Chinese:
        return "Chinese";
    case SystemLanguage::Japanese:
        return "Japanese";
    }
    return "Unknown";
}

// Letter case is ignored, so "german" gives German. The text "unknown" gives the Unknown language,
// while a name not in the table gives no value, so callers can tell the two apart.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    for (SystemLanguage language : kAll)
        if (SameLetters(name, ToString(language))) return language;
    return std::nullopt;
}

} // namespace Zelvane::Platform
