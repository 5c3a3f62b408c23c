/*
 * Decides by the slashes around a word whether it is a regular expression or plain text. The
 * expression is compiled while the scenario is parsed, so a bad one is reported with its line
 * before any frame runs, and copies of the pattern share the compiled form.
 */
#include "app/scenario/TextPattern.h"

#include "app/scenario/ScenarioArgs.h"

namespace Zelvane::App {

TextPattern TextPattern::Parse(const std::string& word, ScenarioArgs& args) {
    TextPattern pattern;
    // The size test keeps a lone / as plain text instead of using it as both slashes.
    if (word.size() >= 2 && word.front() == '/' && word.back() == '/') {
        pattern._source = word.substr(1, word.size() - 2);
        try {
            pattern._regex = std::make_shared<const std::regex>(pattern._source, std::regex::ECMAScript);
        } catch (const std::regex_error& error) {
            args.Fail("bad regular expression " + word + ": " + error.what());
        }
    } else {
        pattern._source = word;
    }
    return pattern;
}

bool TextPattern::Matches(const std::string& text) const {
    if (_regex) return std::regex_search(text, *_regex);
    return text.find(_source) != std::string::npos;
}

std::string TextPattern::Describe() const { return _regex ? "/" + _source + "/" : "\"" + _source + "\""; }

} // namespace Zelvane::App
