#pragma once
// The persistent settings store (an engine service): integers by key, kept in the
// file "settings.txt" of the data folder.
//
// The file is read at the store's first use, so a runner that chooses the data
// folder does so before anything touches a setting. Every SetInt writes the whole
// file at once, atomically (a temporary file in the same folder renamed into
// place): a crash leaves the old file or the new one, never a part. Of a file
// with malformed lines the lines that read are kept and each other one is
// reported in the engine log; a file that cannot be read at all is reported and
// the store starts empty. Either way the file is set aside as "settings.txt.bad"
// before the next write, so nothing of it is lost. A write that fails is reported
// too and the value is kept in memory. None of this ever fails the caller.
//
// File format, one setting a line: the key, "=", the value as a decimal integer.
// In keys, "\" is written "\\", "=" as "\=", a line feed as "\n" and a carriage
// return as "\r". Empty lines are skipped.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Service.h"

namespace Zelvane::Platform {

class SettingsStore : public Service {
public:
    static constexpr const char* kFileName = "settings.txt";
    static constexpr const char* kSetAsideSuffix = ".bad";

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
    // The settings of the lines that read; each other line's number and problem in `problems`.
    static void Parse(const std::string& text, std::map<std::string, std::int32_t>& values,
                      std::vector<std::string>& problems);
    static std::optional<std::string> ParseLine(std::string_view line,
                                                std::map<std::string, std::int32_t>& values);
    std::string Format() const;
    // Renames the file read with faults out of the way; false (reported) when that fails.
    bool SetAside(const std::string& file);

    Engine& _engine;
    std::map<std::string, std::int32_t> _values;
    bool _loaded = false;
    bool _setAside = false; // the file read had faults: it goes before the next write
};

} // namespace Zelvane::Platform
