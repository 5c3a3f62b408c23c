/*
 * Answers which language a phone shows and what a key says in it, by lookups that add nothing to
 * the maps.
 */
#include "app/content/PackTexts.h"

namespace Zelvane::App {

const std::string& PackTexts::LanguageFor(Platform::SystemLanguage system) const {
    const auto found = languages.find(system);
    return found == languages.end() ? defaultLanguage : found->second;
}

// An unknown key and a missing translation both give null. The pointer leads into texts and lasts
// only as long as that entry.
const std::string* PackTexts::Find(const std::string& key, const std::string& language) const {
    const auto text = texts.find(key);
    if (text == texts.end()) return nullptr;
    const auto translated = text->second.find(language);
    return translated == text->second.end() ? nullptr : &translated->second;
}

std::vector<std::string> PackTexts::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, translations] : texts) keys.push_back(key);
    return keys;
}

} // namespace Zelvane::App
