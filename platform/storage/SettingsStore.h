#pragma once
// The persistent settings store (an engine service): integers by key, kept in the
// file "settings.txt" of the data folder.
//
// The file is read at the store's first use, so a runner that chooses the data
// folder does so before anything touches a setting. Every SetInt writes the whole
// file at once, atomically (a temporary file in the same folder renamed into
// place): a crash leaves the old file or the new one, never a part. A file that
// cannot be read or is malformed is reported in the engine log and the store
// starts empty; a write that fails is reported there too and the value is kept
// in memory. Neither ever fails the caller.
//
// File format, one setting a line: the key, "=", the value as a decimal integer.
// In keys, "\" is written "\\", "=" as "\=", a line feed as "\n" and a carriage
// return as "\r". Empty lines are skipped.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace Zelvane::Platform {

class SettingsStore : public Service {
public:
    static constexpr const char* kFileName = "settings.txt";

    explicit SettingsStore(Engine& engine) : _engine(engine) {}

    bool HasKey(const std::string& key);
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    // Stores the value and writes the file.
    void SetInt(const std::string& key, std::int32_t value);
    // Writes the file; false (reported in the engine log) when the write failed.
    bool Save();

    // The settings file of the data folder.
    std::string path();

    // Raised once a SetInt has reached the file, for observers such as the runner's timeline.
    Event<const std::string&, std::int32_t> written;

private:
    void EnsureLoaded();
    // The settings of the text, or the reason it is malformed.
    static std::optional<std::string> Parse(const std::string& text,
                                            std::map<std::string, std::int32_t>& values);
    std::string Format() const;

    Engine& _engine;
    std::map<std::string, std::int32_t> _values;
    bool _loaded = false;
};

} // namespace Zelvane::Platform
