#include "app/cli/CommandLine.h"

namespace Zelvane::App {

CommandLine::CommandLine(const std::vector<std::string>& words, const std::set<std::string>& valued,
                         const std::set<std::string>& switches) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.size() < 2 || word[0] != '-') {
            _positional.push_back(word);
            continue;
        }
        std::string flag = word;
        std::optional<std::string> inlineValue;
        if (const auto equals = word.find('='); equals != std::string::npos) {
            flag = word.substr(0, equals);
            inlineValue = word.substr(equals + 1);
        }
        if (valued.contains(flag)) {
            if (inlineValue) {
                _values[flag] = *inlineValue;
            } else {
                if (i + 1 >= words.size()) throw UsageError(flag + " needs a value");
                _values[flag] = words[++i];
            }
        } else if (switches.contains(flag) && !inlineValue) {
            _switches.insert(flag);
        } else {
            throw UsageError("unknown option " + word);
        }
    }
}

std::optional<std::string> CommandLine::Value(const std::string& flag) const {
    const auto found = _values.find(flag);
    if (found == _values.end()) return std::nullopt;
    return found->second;
}

} // namespace Zelvane::App
