#pragma once
// The texts the pack's scenes show, per language (texts.yaml):
//
//   languages: {Russian: ru, English: ru}   # which texts a phone of that system language shows
//   default: ru                             # what every other phone shows
//   texts:
//     loading: {ru: Загрузка календаря…, eng: Loading the calendar…}
//
// A scene names a text as {key: loading}. Every text gives every language a phone may be shown.

#include <map>
#include <string>
#include <vector>

#include "platform/input/SystemLanguage.h"

namespace Zelvane::App {

struct PackTexts {
    std::map<Platform::SystemLanguage, std::string> languages;
    std::string defaultLanguage;
    std::map<std::string, std::map<std::string, std::string>> texts; // key -> language -> text

    // The texts' language a phone set to `system` shows.
    const std::string& LanguageFor(Platform::SystemLanguage system) const;
    // The text of `key` in `language`, or null when there is none.
    const std::string* Find(const std::string& key, const std::string& language) const;
    std::vector<std::string> Keys() const;
};

} // namespace Zelvane::App
