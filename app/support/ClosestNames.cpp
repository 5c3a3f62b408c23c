/*
 * Suggests known names for a mistyped word by counting the edits between them, ignoring case.
 * ClosestNames keeps the names within a limit that grows with the word, then only those tied for
 * the fewest edits. DidYouMean turns that list into the end of an error message.
 */
#include "app/support/ClosestNames.h"

#include <algorithm>
#include <cctype>

namespace Zelvane::App {

namespace {

std::string Lowered(const std::string& text) {
    std::string lowered = text;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Edits from one text to the other, a swap of neighbours counting as one.
std::size_t Distance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i letters of a and the first j of b, so the last
    // cell is the answer.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // "form" to "from" costs 1 here, where two replacements would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::vector<std::string> ClosestNames(const std::string& word, const std::vector<std::string>& known) {
    const std::string typed = Lowered(word);
    // A slip or two in a short word, about one in three letters in a long one.
    const std::size_t allowed = std::max<std::size_t>(2, typed.size() / 3);
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const std::string& name : known) {
        const std::size_t distance = Distance(typed, Lowered(name));
        // A distance equal to the longer length means nothing matched: "ab" and "xy" are 2 apart,
        // within the limit but refused. An empty word therefore matches nothing.
        if (distance <= allowed && distance < std::max(typed.size(), name.size()))
            near.emplace_back(distance, name);
    }
    // Stable, so names equally near stay in the order of `known`.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (const auto& [distance, name] : near)
        if (distance == near.front().first) names.push_back(name);
    return names;
}

std::string DidYouMean(const std::string& word, const std::vector<std::string>& known) {
    const std::vector<std::string> names = ClosestNames(word, known);
    if (names.empty()) return {};
    std::string text = ", did you mean ";
    // Three names read "'a', 'b' or 'c'".
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + ("'" + names[i] + "'");
    return text + "?";
}

} // namespace Zelvane::App
