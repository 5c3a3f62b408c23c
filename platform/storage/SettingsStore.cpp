/*
 * Holds the settings in a map that is filled from the file once, by the first call that needs it,
 * and written back whole on each change. Save loads first as well, since writing an unloaded map
 * would replace the stored settings with nothing. Loading sets _setAside when some of the file
 * could not be taken in, and Save then moves that file away before it writes. EscapeKey and
 * ParseLine mirror each other, so a key holding "=" or a line break survives the round trip.
 */
#include "platform/storage/SettingsStore.h"

#include <charconv>
#include <exception>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/storage/Storage.h"

namespace Zelvane::Platform {

namespace {

// Leaves no bare "=" or line break in the key, so the first bare "=" of a line ends it: the key
// a=b is written a\=b.
std::string EscapeKey(const std::string& key) {
    std::string escaped;
    escaped.reserve(key.size());
    for (const char c : key) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '=':
            escaped += "\\=";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::string SettingsStore::path() {
    return Path::Join(_engine.GetService<Storage>().dataFolder(), kFileName);
}

bool SettingsStore::HasKey(const std::string& key) {
    EnsureLoaded();
    return _values.contains(key);
}

std::int32_t SettingsStore::GetInt(const std::string& key, std::int32_t defaultValue) {
    EnsureLoaded();
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

void SettingsStore::SetInt(const std::string& key, std::int32_t value) {
    EnsureLoaded();
    _values[key] = value;
    // When Save fails the value stays in the map, so reads return it and the next Save that
    // succeeds writes it, but `written` is not raised for it then.
    if (Save()) written.Raise(key, value);
}

bool SettingsStore::Save() {
    EnsureLoaded();
    const std::string file = path();
    // A failed move leaves the flag set, so later saves try again and the faulty file is not
    // overwritten meanwhile.
    if (_setAside && !SetAside(file)) return false;
    try {
        _engine.GetService<Storage>().WriteAllText(file, Format());
        return true;
    } catch (const std::exception& error) {
        _engine.log().Error(std::string("The settings were not saved: ") + error.what());
        return false;
    }
}

bool SettingsStore::SetAside(const std::string& file) {
    const std::string aside = file + kSetAsideSuffix;
    std::error_code error;
    // This replaces a ".bad" file left from an earlier time.
    std::filesystem::rename(file, aside, error);
    // A rename that failed because the file has gone since loading is no obstacle: there is
    // nothing left to preserve.
    if (error && std::filesystem::exists(file)) {
        _engine.log().Error("The settings were not saved: the faulty file '" + file +
                            "' cannot be set aside (" + error.message() + ")");
        return false;
    }
    _setAside = false;
    if (!error) _engine.log().Warning("The faulty settings file was set aside as '" + aside + "'");
    return true;
}

void SettingsStore::EnsureLoaded() {
    if (_loaded) return;
    // Set before reading, so a file that cannot be read is tried and reported once, not at each
    // call.
    _loaded = true;
    const std::string file = path();
    if (std::error_code missing; !std::filesystem::exists(file, missing)) return;
    std::string text;
    try {
        text = FileSystem::ReadAllText(file);
    } catch (const std::exception& error) {
        _engine.log().Error(std::string("The settings could not be read, starting with none: ") +
                            error.what());
        _setAside = true;
        return;
    }
    std::vector<std::string> problems;
    Parse(text, _values, problems);
    for (const std::string& problem : problems)
        _engine.log().Error("The settings file '" + file + "' is malformed at " + problem +
                            ": the line is skipped");
    _setAside = !problems.empty();
}

void SettingsStore::Parse(const std::string& text, std::map<std::string, std::int32_t>& values,
                          std::vector<std::string>& problems) {
    std::size_t lineStart = 0;
    for (int line = 1; lineStart < text.size(); ++line) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        if (const auto problem =
                ParseLine(std::string_view(text).substr(lineStart, lineEnd - lineStart), values))
            problems.push_back("line " + std::to_string(line) + " (" + *problem + ")");
        // Steps over the line feed. For "a=1\nb=2" the second line starts at 4 and ends at 7, the
        // text's size, so the next start is 8 and the loop ends.
        lineStart = lineEnd + 1;
    }
}

// Returns the problem, or nothing for a line that was stored or is empty. `values` changes only
// after the checks have passed; of two lines with the same key the later one wins.
std::optional<std::string> SettingsStore::ParseLine(std::string_view line,
                                                    std::map<std::string, std::int32_t>& values) {
    if (line.empty()) return std::nullopt;
    std::string key;
    std::size_t i = 0;
    bool separated = false;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '=') {
            separated = true;
            // Leaves i at the first character of the value: for a\=b=5 the key is a=b and i is 5.
            ++i;
            break;
        }
        if (c != '\\') {
            key += c;
            continue;
        }
        if (++i == line.size()) return "a key ends in \"\\\"";
        switch (line[i]) {
        case '\\':
            key += '\\';
            break;
        case '=':
            key += '=';
            break;
        case 'n':
            key += '\n';
            break;
        case 'r':
            key += '\r';
            break;
        default:
            return "unknown escape \"\\" + std::string(1, line[i]) + "\" in a key";
        }
    }
    if (!separated) return "no \"=\" after the key";

    std::int32_t value = 0;
    const char* first = line.data() + i;
    const char* last = line.data() + line.size();
    const auto [stop, error] = std::from_chars(first, last, value);
    // Tested before the range, so an overlong number with trailing text is reported as no integer.
    // from_chars takes "-" but no "+" or leading space, and a carriage return before the line feed
    // also leaves stop short of last.
    if (first == last || error == std::errc::invalid_argument || stop != last)
        return "the value is not a decimal integer";
    if (error == std::errc::result_out_of_range) return "the value is out of the 32-bit range";
    values[key] = value;
    return std::nullopt;
}

std::string SettingsStore::Format() const {
    std::string text;
    for (const auto& [key, value] : _values) text += EscapeKey(key) + "=" + std::to_string(value) + "\n";
    return text;
}

} // namespace Zelvane::Platform
