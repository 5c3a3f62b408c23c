#pragma once
// What an expectation looks for in a text: a word between slashes is a regular
// expression searched for (`/succeeded.*200/`), any other word a text it contains.
// Expressions are RE2's: matched in time linear in the text and without recursion,
// so no event text, however long, can make a search run away or overflow the stack.

#include <memory>
#include <string>

namespace re2 {
class RE2;
}

namespace Zelvane::App {

class ScenarioArgs;

class TextPattern {
public:
    // Fails through `args` for a regular expression that does not compile.
    static TextPattern Parse(const std::string& word, ScenarioArgs& args);

    bool Matches(const std::string& text) const;
    // As written: "text" or /regex/.
    std::string Describe() const;
    // The literal part, for finding the texts nearest to it.
    const std::string& source() const { return _source; }

private:
    std::string _source;
    std::shared_ptr<const re2::RE2> _regex; // null for a plain text
};

} // namespace Zelvane::App
