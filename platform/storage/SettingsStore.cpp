#include "platform/storage/SettingsStore.h"

#include <charconv>
#include <exception>

#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/storage/Storage.h"

namespace Zelvane::Platform {

namespace {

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
    if (Save()) written.Raise(key, value);
}

bool SettingsStore::Save() {
    EnsureLoaded();
    const std::string file = path();
    try {
        FileSystem::WriteAllText(file, Format());
        return true;
    } catch (const std::exception& error) {
        _engine.log().Error(std::string("The settings were not saved: ") + error.what());
        return false;
    }
}

void SettingsStore::EnsureLoaded() {
    if (_loaded) return;
    _loaded = true;
    const std::string file = path();
    if (!FileSystem::FileExists(file)) return;
    std::string text;
    try {
        text = FileSystem::ReadAllText(file);
    } catch (const std::exception& error) {
        _engine.log().Error(std::string("The settings could not be read, starting with none: ") +
                            error.what());
        return;
    }
    std::map<std::string, std::int32_t> values;
    if (const auto problem = Parse(text, values)) {
        _engine.log().Error("The settings file '" + file + "' is malformed (" + *problem +
                            "), starting with none");
        return;
    }
    _values = std::move(values);
}

std::optional<std::string> SettingsStore::Parse(const std::string& text,
                                                std::map<std::string, std::int32_t>& values) {
    std::size_t lineStart = 0;
    for (int line = 1; lineStart < text.size(); ++line) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string where = "line " + std::to_string(line) + ": ";

        std::string key;
        std::size_t i = lineStart;
        bool separated = false;
        for (; i < lineEnd; ++i) {
            const char c = text[i];
            if (c == '=') {
                separated = true;
                ++i;
                break;
            }
            if (c != '\\') {
                key += c;
                continue;
            }
            if (++i == lineEnd) return where + "a key ends in \"\\\"";
            switch (text[i]) {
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
                return where + "unknown escape \"\\" + std::string(1, text[i]) + "\" in a key";
            }
        }
        if (!separated) {
            if (i == lineStart) { // an empty line
                lineStart = lineEnd + 1;
                continue;
            }
            return where + "no \"=\" after the key";
        }

        std::int32_t value = 0;
        const char* first = text.data() + i;
        const char* last = text.data() + lineEnd;
        const auto [stop, error] = std::from_chars(first, last, value);
        if (first == last || error == std::errc::invalid_argument || stop != last)
            return where + "the value is not a decimal integer";
        if (error == std::errc::result_out_of_range) return where + "the value is out of the 32-bit range";
        values[key] = value;
        lineStart = lineEnd + 1;
    }
    return std::nullopt;
}

std::string SettingsStore::Format() const {
    std::string text;
    for (const auto& [key, value] : _values) text += EscapeKey(key) + "=" + std::to_string(value) + "\n";
    return text;
}

} // namespace Zelvane::Platform
