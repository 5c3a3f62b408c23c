/*
 * Decides once, at parse time, whether a word is a regular expression or plain text; Matches and
 * Describe then go by whether _regex is set.
 */
#include "app/scenario/TextPattern.h"

#include <re2/re2.h>

#include "app/scenario/ScenarioArgs.h"

namespace Zelvane::App {

TextPattern TextPattern::Parse(const std::string& word, ScenarioArgs& args) {
    TextPattern pattern;
    // The size test keeps a lone "/" as plain text, since its one character is both front and
    // back.
    if (word.size() >= 2 && word.front() == '/' && word.back() == '/') {
        pattern._source = word.substr(1, word.size() - 2);
        RE2::Options options;
        options.set_log_errors(false); // the fault is the scenario's, reported at its line
        auto regex = std::make_shared<const RE2>(pattern._source, options);
        if (!regex->ok()) args.Fail("bad regular expression " + word + ": " + regex->error());
        pattern._regex = std::move(regex);
    } else {
        pattern._source = word;
    }
    return pattern;
}

bool TextPattern::Matches(const std::string& text) const {
    // The expression may match anywhere in the text; a scenario that wants the whole text must
    // write ^ and $.
    if (_regex) return RE2::PartialMatch(text, *_regex);
    return text.find(_source) != std::string::npos;
}

std::string TextPattern::Describe() const { return _regex ? "/" + _source + "/" : "\"" + _source + "\""; }

} // namespace Zelvane::App
