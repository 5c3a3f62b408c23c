/*
 * Turns the list of commands into a CLI11 command tree, parses one command line against it and
 * runs the command it names. The Parser constructor lets each command bind its options to its own
 * fields, so parsing writes straight into the command objects, and Run then picks the parsed leaf
 * and executes it. Help, version, completion and usage faults are answered in Run before any
 * command executes. Each call of RunCommandLine builds a new set of commands and a new parser, so
 * no option value carries over to the next call.
 */
#include "app/cli/CommandLine.h"

#include <algorithm>
#include <map>

#include <CLI/CLI.hpp>

#include "app/cli/BashCompletion.h"
#include "app/cli/ConfigCommand.h"
#include "app/cli/ContentCheckCommand.h"
#include "app/cli/ContentFieldsCommand.h"
#include "app/cli/ContentNewCommand.h"
#include "app/cli/DemoCommand.h"
#include "app/cli/HelpFormatter.h"
#include "app/cli/JsonCommand.h"
#include "app/cli/PreviewCommand.h"
#include "app/cli/RunCommand.h"
#include "app/cli/SceneTreeCommand.h"
#include "app/cli/TrackCommand.h"
#include "app/support/ClosestNames.h"

namespace Zelvane::App {

// A command becomes reachable by being listed here. If its path starts with a new group word, that
// word also needs a line in kGroups, because Group looks it up with at(), which throws for an
// unknown key.
std::vector<std::unique_ptr<Command>> MakeCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(MakeDemoCommand());
    commands.push_back(MakeRunCommand());
    commands.push_back(MakePreviewCommand());
    commands.push_back(MakeContentCheckCommand());
    commands.push_back(MakeContentFieldsCommand());
    commands.push_back(MakeContentNewCommand());

    commands.push_back(MakeSceneTreeCommand());
    commands.push_back(MakeJsonCommand());
    commands.push_back(MakeConfigCommand());
    commands.push_back(MakeTrackCommand());
    return commands;
}

namespace {

const char* const kDescription =
    R"(The calendar companion app on a headless scene engine: point it at a content
pack and a scenario of what the user and the world do, and it prints what the
app does.)";

// Kept apart from kEnvironment because PrintAllHelp ends the program's own part with this line
// alone.
const char* const kHint = "Run `zelvane COMMAND --help` for the options of a command.";

const char* const kEnvironment = R"(Environment variables:
  ZELVANE_CONTENT  the content pack used when no --content is given (default:
                   the demo calendar installed with the program)
  NO_COLOR         when set and not empty, no colours even on a terminal)";

// Groups of commands: their line in the command list.
const std::map<std::string, std::string> kGroups = {{"content", "Commands about content packs."},
                                                    {"scene", "Commands about the app's authored scenes."}};

// The command line as CLI11 sees it, with each leaf bound to its command.
class Parser {
public:
    // Builds the tree from each command's path, which must hold at least one word. For {"content",
    // "check"} the inner loop runs once and yields the group content, under which the leaf check
    // is added; for {"config"} it does not run, and the leaf hangs directly on the root.
    explicit Parser(std::vector<std::unique_ptr<Command>> commands) : _commands(std::move(commands)) {
        // Set before any subcommand is added, because CLI11 copies the formatter and the help flag
        // from parent to child at creation. The formatter shares the map, so it also sees the
        // descriptions filled in further down.
        _root.formatter(MakeHelpFormatter(_descriptions));
        _root.set_help_flag("-h,--help", "show this help");
        // Zero is allowed so that a line without a command passes the parse and gets the message
        // at the end of Run, which lists the names.
        _root.require_subcommand(0, 1);
        for (const auto& command : _commands) {
            CLI::App* parent = &_root;
            const std::vector<std::string> path = command->path();
            for (std::size_t i = 0; i + 1 < path.size(); ++i) parent = Group(*parent, path[i]);
            CLI::App* leaf = parent->add_subcommand(path.back(), command->summary());
            leaf->group("Commands");
            // Define leaves the long description on the leaf. It is saved in the map for the
            // formatter before the one-line summary takes its place, so the order of these steps
            // matters.
            command->Define(*leaf);
            (*_descriptions)[leaf] = leaf->get_description();
            leaf->description(command->summary());
            leaf->add_flag("--no-color", command->noColor, "plain text even on a terminal");
            _leaves.emplace_back(command.get(), leaf);
        }
        // Set after the commands, so these stay the program's own.
        _root.footer(std::string(kHint) + "\n\n" + kEnvironment);
        _root.add_flag("--no-color", _noColor, "plain text even on a terminal");
        _root.set_help_all_flag("--help-all", "show the help of every command");
        _root.set_version_flag("--version", VersionText(), "show the version and the commit");
        // The empty group name keeps this option out of the help.
        _root.add_flag("--bash-completion", _completion, "print the bash completion script")->group("");
    }

    // Returns 0 after printing help, version or completion, 2 for a usage fault, and otherwise
    // what the command's Execute returns. The words are taken by value because they are rewritten
    // and reversed below.
    int Run(std::vector<std::string> words, std::ostream& out, std::ostream& err) {
        // `zelvane help [COMMAND]` is `zelvane [COMMAND] --help`, for a command there is.
        if (!words.empty() && words.front() == "help") {
            words.erase(words.begin());
            const CLI::App* context = &_root;
            for (const std::string& word : words) {
                if (word.starts_with("-")) break; // options are CLI11's to judge
                const CLI::App* named = nullptr;
                std::vector<std::string> names;
                // The empty filter asks CLI11 for every subcommand; without an argument the call
                // would give just the parsed ones, and nothing has been parsed yet.
                for (const CLI::App* sub : context->get_subcommands({})) {
                    if (sub->get_name() == word) named = sub;
                    names.push_back(sub->get_name());
                }
                if (!named) {
                    err << UsageLine(*context, "unknown command '" + word + "'" + DidYouMean(word, names));
                    return 2;
                }
                // Goes one level down: for `help content check` the context moves from the root to
                // content and then to check, so a misspelt word is compared with the names at its
                // own level.
                context = named;
            }
            words.emplace_back("--help");
        }
        // CLI11's parse of a vector takes the words from the back, so {"run", "--no-color"} has to
        // be passed as {"--no-color", "run"}.
        std::reverse(words.begin(), words.end());
        // The three CallFor types derive from ParseError, so their handlers must stay above the
        // general one, or a request for help would be reported as a fault.
        try {
            _root.parse(words);
        } catch (const CLI::CallForHelp&) {
            // Asked of the root, CLI11 passes the request on to the parsed subcommand, so `zelvane
            // run --help` prints the help of run.
            out << _root.help();
            return 0;
        } catch (const CLI::CallForAllHelp&) {
            PrintAllHelp(out);
            return 0;
        } catch (const CLI::CallForVersion& version) {
            out << version.what() << "\n";
            return 0;
        } catch (const CLI::ParseError& error) {
            const CLI::App& context = Deepest(_root);
            err << UsageLine(context, Explain(error, context));
            return 2;
        }
        if (_completion) {
            out << BashCompletionScript(_root);
            return 0;
        }
        for (const auto& [command, leaf] : _leaves) {
            if (!leaf->parsed()) continue;
            // The flag counts on either side of the command: `zelvane --no-color run` sets the
            // parser's field, `zelvane run --no-color` the command's.
            command->noColor = command->noColor || _noColor;
            try {
                return command->Execute(out, err);
            } catch (const UsageError& error) {
                err << UsageLine(*leaf, error.what());
                return 2;
            }
        }
        // Reached when the words stop at the root or at a group. For `zelvane content` the context
        // is that group, so its own commands are listed.
        const CLI::App& context = Deepest(_root);
        std::string names;
        for (const CLI::App* sub : context.get_subcommands({}))
            names += (names.empty() ? "" : ", ") + sub->get_name();
        err << UsageLine(context, "name a command: " + names);
        return 2;
    }

private:
    // Every command's help after the program's, for the man page: each command's part has
    // headings of its own ("Options of zelvane run:"), so the page gets a section per command,
    // and the environment variables come last, after every command.
    void PrintAllHelp(std::ostream& out) {
        _root.footer(kHint);
        out << _root.help();
        for (const auto& [command, leaf] : _leaves) {
            const std::string name = FullName(*leaf);
            std::string help = leaf->help(ParentName(*leaf));
            // Replaces whatever stands before the first full name with the new heading and keeps
            // the name itself, now indented on the next line.
            help.replace(0, help.find(name), "Command " + name + ":\n  ");
            for (const std::string heading : {"Arguments", "Options"}) {
                // The position is that of the line break before the heading, so one plus the
                // heading's length lands on its colon: found at 10, "Options" gets its suffix
                // inserted at 18.
                const std::size_t at = help.find("\n" + heading + ":\n");
                if (at != std::string::npos) help.insert(at + 1 + heading.size(), " of " + name);
            }
            out << "\n" << help;
        }
        out << "\n" << kEnvironment << "\n";
    }

    // "zelvane run: MESSAGE (see 'zelvane run --help')"
    static std::string UsageLine(const CLI::App& context, const std::string& message) {
        const std::string name = FullName(context);
        return name + ": " + message + " (see '" + name + " --help')\n";
    }

    // Finds the group or creates it on first use, so commands that share a first word end up under
    // one node.
    CLI::App* Group(CLI::App& parent, const std::string& name) {
        for (CLI::App* sub : parent.get_subcommands({}))
            if (sub->get_name() == name) return sub;
        CLI::App* group = parent.add_subcommand(name, kGroups.at(name));
        group->group("Commands");
        group->require_subcommand(0, 1);
        return group;
    }

    // The innermost command the words reached.
    static const CLI::App& Deepest(const CLI::App& app) {
        for (const CLI::App* sub : app.get_subcommands({}))
            if (sub->parsed()) return Deepest(*sub);
        return app;
    }

    // Climbs to the root and joins the names on the way back: for the leaf check this gives
    // "zelvane content check".
    static std::string FullName(const CLI::App& app) {
        const CLI::App* parent = app.get_parent();
        return parent ? FullName(*parent) + " " + app.get_name() : app.get_name();
    }
    static std::string ParentName(const CLI::App& app) {
        return app.get_parent() ? FullName(*app.get_parent()) : std::string();
    }

    // CLI11's message, or for a word it did not expect, what it may have meant.
    static std::string Explain(const CLI::ParseError& error, const CLI::App& context) {
        // Empty when the fault is not a stray word, for example a value that cannot be read;
        // CLI11's own message then serves. Of several stray words only the first is reported.
        const std::vector<std::string> unexpected = context.remaining();
        if (unexpected.empty()) return error.what();
        const std::string& word = unexpected.front();
        // A lone "-" is not treated as an option and falls through to the command or argument
        // message.
        if (word.size() > 1 && word.front() == '-') {
            std::vector<std::string> names;
            for (const CLI::Option* option : context.get_options()) {
                for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
                for (const std::string& name : option->get_snames()) names.push_back("-" + name);
            }
            // Drops an attached value, so "--jsn=1" is compared as "--jsn"; without an equals sign
            // the whole word stays.
            const std::string flag = word.substr(0, word.find('='));
            return "unknown option '" + flag + "'" + DidYouMean(flag, names);
        }
        std::vector<std::string> commands;
        for (const CLI::App* sub : context.get_subcommands({})) commands.push_back(sub->get_name());
        if (!commands.empty()) return "unknown command '" + word + "'" + DidYouMean(word, commands);
        return "unexpected argument '" + word + "'";
    }

    std::shared_ptr<HelpDescriptions> _descriptions = std::make_shared<HelpDescriptions>();
    CLI::App _root{kDescription, "zelvane"};
    std::vector<std::unique_ptr<Command>> _commands;
    // Non-owning pairs: the commands belong to _commands and the leaves to _root, both members of
    // this parser.
    std::vector<std::pair<Command*, CLI::App*>> _leaves;
    bool _noColor = false;
    bool _completion = false;
};

} // namespace

int RunCommandLine(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return Parser(MakeCommands()).Run(words, out, err);
}

// Puts the path in front and parses the whole line again, so a caller in code gets the same checks
// and messages as one at the shell.
int RunCommandLine(const std::vector<std::string>& path, const std::vector<std::string>& arguments,
                   std::ostream& out, std::ostream& err) {
    std::vector<std::string> words = path;
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunCommandLine(words, out, err);
}

} // namespace Zelvane::App
