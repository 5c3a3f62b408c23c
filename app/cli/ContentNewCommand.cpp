/*
 * Starts a content pack by copying the starter folder into a folder the user names, then prints
 * the commands to try next. A bad target is a usage error raised before anything is written, while
 * a file system failure during the copy is reported on err with exit code 1.
 */
#include "app/cli/ContentNewCommand.h"

#include <filesystem>

#include <CLI/CLI.hpp>

#include "app/cli/CommandLine.h"
#include "app/content/ContentPackLoader.h"

namespace Zelvane::App {

namespace {

class ContentNew final : public Command {
public:
    std::vector<std::string> path() const override { return {"content", "new"}; }
    std::string summary() const override { return "start a new content pack in a folder of its own"; }

    void Define(CLI::App& app) override {
        app.description("Writes a small content pack into DIR (made when missing, refused when it holds\n"
                        "anything): one printed page with its picture and artist, one template of\n"
                        "content, the texts, the loading and main scenes, and a scenario that proves\n"
                        "them. Grow it from there; zelvane content check DIR says what it holds.");
        // Being required, DIR is set by the time Execute runs.
        app.add_option("DIR", _folder, "the folder of the new pack")->required()->type_name("");
    }

    int Execute(std::ostream& out, std::ostream& err) override {
        namespace fs = std::filesystem;
        const fs::path folder(_folder);
        std::error_code failure;
        // A missing path and an empty directory pass; a directory with entries is refused, and so
        // is a plain file, because is_directory fails for it.
        if (fs::exists(folder, failure) &&
            !(fs::is_directory(folder, failure) && fs::is_empty(folder, failure)))
            throw UsageError("'" + _folder + "' already holds something: name a new or an empty folder");
        try {
            // The target has to exist as a directory first: the recursive copy then puts the
            // contents of the starter folder directly into it. An existing empty folder is no
            // error here.
            fs::create_directories(folder);
            fs::copy(StarterContentFolder(), folder, fs::copy_options::recursive);
        } catch (const fs::filesystem_error& error) {
            err << "zelvane content new: " << error.what() << "\n";
            return 1;
        }
        out << "a new content pack in " << _folder << ": try\n"
            << "  zelvane content check " << _folder << "\n"
            << "  zelvane run " << (folder / "scenarios/first.scn").string() << " --content " << _folder
            << "\n"
            << "  zelvane preview --content " << _folder << "\n";
        return 0;
    }

private:
    std::string _folder;
};

} // namespace

std::unique_ptr<Command> MakeContentNewCommand() { return std::make_unique<ContentNew>(); }

} // namespace Zelvane::App
