#include "app/cli/JsonCommand.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/CommandLine.h"
#include "json/JsonReader.h"
#include "json/JsonWriter.h"

namespace Zelvane::App {

const char* const kJsonUsage = R"(Usage: zelvane json FILE [options]

Reads FILE with the json reader of the configuration service (its own dialect:
tab, line feed and space only between tokens, optional commas, raw strings,
32-bit numbers) and prints the document as indented json. When the reader
fails, prints its message as the service's client would see it.

Options:
  --max-depth N          capacity of the reader's frame stack, 1..4096
                         (default 64; the configuration client reads with 20)
  --allow-unused-commas  accept a comma directly before a closing } or ]
  -h, --help             show this help

Exit codes: 0 the document was read; 1 the file is missing or the reader
failed (FILE: message on stderr); 2 bad options.
)";

namespace {

std::int32_t ParseMaxDepth(const std::string& text) {
    std::int32_t depth = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, depth);
    if (failure != std::errc() || stop != end || depth < 1 || depth > 4096)
        throw UsageError("--max-depth needs a whole number from 1 to 4096, not '" + text + "'");
    return depth;
}

// The whole file as bytes; a missing or unreadable file is reported with the system's reason.
bool ReadFile(const std::string& path, std::string& text, std::string& failure) {
    if (std::error_code code; std::filesystem::is_directory(path, code)) {
        failure = "it is a folder";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        failure = std::strerror(errno);
        return false;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) {
        failure = std::strerror(errno);
        return false;
    }
    text = std::move(bytes).str();
    return true;
}

} // namespace

int JsonCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Json::JsonReader reader;
    std::string path;
    try {
        const CommandLine line(arguments, {"--max-depth"}, {"--allow-unused-commas", "--help", "-h"});
        if (line.Has("--help") || line.Has("-h")) {
            out << kJsonUsage;
            return 0;
        }
        if (line.positional().size() != 1) throw UsageError("json needs exactly one FILE");
        path = line.positional().front();
        if (const auto depth = line.Value("--max-depth")) reader.SetMaxDepth(ParseMaxDepth(*depth));
        reader.AllowUnusedCommas = line.Has("--allow-unused-commas");
    } catch (const UsageError& error) {
        err << "zelvane json: " << error.what() << "\n\n" << kJsonUsage;
        return 2;
    }

    std::string text;
    if (std::string failure; !ReadFile(path, text, failure)) {
        err << "zelvane json: cannot read " << path << ": " << failure << "\n";
        return 1;
    }
    try {
        const auto document = reader.Parse(std::string_view(text));
        out << Json::JsonWriter::WriteIndented(*document) << "\n";
        return 0;
    } catch (const std::exception& error) {
        // Every failure of the reader, with its message exactly as the reader wrote it.
        err << path << ": " << error.what() << "\n";
        return 1;
    }
}

} // namespace Zelvane::App
