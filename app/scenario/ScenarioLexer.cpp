/*
 * Cuts a scenario text into lines and each line into words, numbering lines from 1 for error
 * messages. Blank and comment lines still count towards the numbers although they yield no entry,
 * so every ScenarioLine returned has at least one word, which the command lookup relies on.
 */
#include "app/scenario/ScenarioLexer.h"

#include "app/scenario/ScenarioError.h"

namespace Zelvane::App {

std::vector<std::string> SplitScenarioWords(std::string_view text, const std::string& file, int lineNumber) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A carriage return counts as a space, so a file with CRLF line ends gives the same words.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // An unquoted word also stops at #, so a#b gives the word a and the rest is a comment.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char q = text[i];
                if (q == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (q == '\\') {
                    // The length is tested first, so a backslash at the very end is reported and
                    // nothing is read past the text.
                    if (i + 1 >= text.size() || (text[i + 1] != '"' && text[i + 1] != '\\'))
                        throw ScenarioError(file, lineNumber,
                                            "only \\\" and \\\\ may follow a backslash in quotes");
                    word += text[i + 1];
                    i += 2;
                    continue;
                }
                word += q;
                ++i;
            }
            if (!closed) throw ScenarioError(file, lineNumber, "unclosed quote");
            // Without this check "a"b would silently become two words.
            if (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '#' && text[i] != '\r')
                throw ScenarioError(file, lineNumber, "a quoted word must be followed by a space");
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '#' &&
                   text[i] != '\r') {
                if (text[i] == '"') throw ScenarioError(file, lineNumber, "a quote may only start a word");
                word += text[i++];
            }
        }
        // A pair of quotes with nothing between them still adds a word, so an empty argument can
        // be written.
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<ScenarioLine> ReadScenarioLines(std::string_view text, const std::string& file) {
    std::vector<ScenarioLine> lines;
    int number = 0;
    std::size_t start = 0;
    // start may equal the size after a final newline; that last empty line gives no words and is
    // dropped.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        ++number;
        std::vector<std::string> words = SplitScenarioWords(line, file, number);
        if (!words.empty()) lines.push_back({file, number, std::move(words)});
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

} // namespace Zelvane::App
