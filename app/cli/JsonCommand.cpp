/*
 * Reads one file, parses it with the configuration service's JSON reader and prints the result
 * indented, or reports why that failed. Define binds the options to fields, and Execute carries
 * them over to the reader before it parses. Loading and parsing have separate try blocks, so a
 * file that cannot be read and text that cannot be parsed get differently worded lines on err,
 * though both give exit code 1.
 */
#include "app/cli/JsonCommand.h"

#include <cstdint>
#include <optional>

#include <CLI/CLI.hpp>

#include "app/cli/CommandLine.h"
#include "app/cli/OptionChecks.h"
#include "app/support/TextFile.h"
#include "json/JsonReader.h"
#include "json/JsonWriter.h"

namespace Zelvane::App {

namespace {

class JsonFile final : public Command {
public:
    std::vector<std::string> path() const override { return {"json"}; }
    std::string summary() const override {
        return "read a file with the configuration service's JSON reader and\nprint it indented, or the "
               "reader's exact error";
    }

    void Define(CLI::App& app) override {
        app.description("Reads FILE with the json reader of the configuration service (its own dialect:\n"
                        "tab, line feed and space only between tokens, optional commas, raw strings,\n"
                        "32-bit numbers) and prints the document as indented json. When the reader\n"
                        "fails, prints its message as the service's client would see it.");
        app.add_option("FILE", _path, "the file to read")->required()->type_name("");
        app.add_option("--max-depth", _maxDepth,
                       "capacity of the reader's frame stack, 1 to 4096\n"
                       "(default 64; the configuration client reads with 20)")
            ->type_name("N")
            ->check(WholeNumberIn(1, 4096));
        app.add_flag("--allow-unused-commas", _allowUnusedCommas,
                     "accept a comma directly before a closing } or ]");
        app.footer("Exit codes: 0 the document was read; 1 the file is missing or the reader\n"
                   "failed (FILE: message on stderr); 2 bad options.");
    }

    int Execute(std::ostream& out, std::ostream& err) override {
        Zelvane::Json::JsonReader reader;
        // Skipped when --max-depth is absent, so the reader keeps its own default; the option's
        // check has already held a given value to 1 to 4096.
        if (_maxDepth) reader.SetMaxDepth(*_maxDepth);
        reader.AllowUnusedCommas = _allowUnusedCommas;
        const std::string& path = _path;

        std::string text;
        try {
            // Just TextFileError is handled here; another exception from the loading passes on to
            // the caller.
            text = ReadTextFile(path);
        } catch (const TextFileError& error) {
            err << "zelvane json: cannot read " << path << ": " << error.reason() << "\n";
            return 1;
        }
        try {
            const auto document = reader.Parse(std::string_view(text));
            // Parsing has finished before anything goes to out, so a document that fails to parse
            // leaves no partial output. The writer runs inside the same try, so a std::exception
            // from it is reported the same way.
            out << Zelvane::Json::JsonWriter::WriteIndented(*document) << "\n";
            return 0;
        } catch (const std::exception& error) {
            // Every failure of the reader, with its message exactly as the reader wrote it.
            err << path << ": " << error.what() << "\n";
            return 1;
        }
    }

private:
    std::string _path;
    std::optional<std::int32_t> _maxDepth;
    bool _allowUnusedCommas = false;
};

} // namespace

std::unique_ptr<Command> MakeJsonCommand() { return std::make_unique<JsonFile>(); }

int JsonCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return RunCommandLine({"json"}, arguments, out, err);
}

} // namespace Zelvane::App
