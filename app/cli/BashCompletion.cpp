/*
 * Walks the command tree and writes a bash script whose lookup functions are `case` tables keyed
 * by command path. The tables for subcommands, options, option values and arguments are gathered
 * in one pass over the tree, then placed between fixed pieces of script. At completion time the
 * script rebuilds the path from the words typed so far and looks it up, so the path is spelt the
 * same way in both halves.
 */
#include "app/cli/BashCompletion.h"

#include <functional>
#include <sstream>
#include <vector>

#include <CLI/CLI.hpp>

namespace Zelvane::App {

namespace {

// What completes a value or an argument, by the name its help gives it.
std::string KindOf(const std::string& typeName) {
    // The result is one of the kinds _zelvane_complete_kind switches on. "text" has no case there
    // and offers nothing, but being non-empty it still tells the script that the option takes a
    // value, so the next word is not mistaken for a command.
    if (typeName == "DIR") return "dir";
    if (typeName == "SCENARIO") return "scenario";
    if (typeName == "FILE" || typeName == "SOURCE" || typeName == "OUT") return "file";
    return "text";
}

// The script splits these lists on spaces, so a name must not contain one.
std::string Join(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

struct Node {
    std::string path; // the command words, "" for the program itself
    const CLI::App* app;
};

// Lists each command before the ones inside it. `visit` is a std::function because it has to call
// itself. The pointers refer into `root`, which must outlive the list.
std::vector<Node> Nodes(const CLI::App& root) {
    std::vector<Node> nodes;
    const std::function<void(const CLI::App&, const std::string&)> visit = [&](const CLI::App& app,
                                                                               const std::string& path) {
        nodes.push_back({path, &app});
        // The empty filter asks CLI11 for all subcommands; without an argument the call would give
        // only those parsed.
        for (const CLI::App* sub : app.get_subcommands({}))
            visit(*sub, path.empty() ? sub->get_name() : path + " " + sub->get_name());
    };
    visit(root, "");
    return nodes;
}

} // namespace

std::string BashCompletionScript(const CLI::App& root) {
    const std::vector<Node> nodes = Nodes(root);
    std::ostringstream subcommands, options, values, arguments;
    for (const Node& node : nodes) {
        std::vector<std::string> names;
        for (const CLI::App* sub : node.app->get_subcommands({})) names.push_back(sub->get_name());
        // A command without subcommands gets no line, so the script finds none there and goes on
        // to its argument.
        if (!names.empty())
            subcommands << "        \"" << node.path << "\") echo \"" << Join(names) << "\" ;;\n";

        std::vector<std::string> flags;
        for (const CLI::Option* option : node.app->get_options()) {
            // An argument is classified by its own name, an option further down by the type name
            // of its value.
            if (option->get_positional()) {
                arguments << "        \"" << node.path << "\") echo " << KindOf(option->get_name())
                          << " ;;\n";
                continue;
            }
            if (option->get_group().empty()) continue; // hidden
            for (const std::string& name : option->get_lnames()) flags.push_back("--" + name);
            for (const std::string& name : option->get_snames()) flags.push_back("-" + name);
            if (option->get_items_expected_max() == 0) continue; // a switch
            // The label must equal "$1 $2" in _zelvane_value: path "run" and option "camera" give
            // "run --camera". For the program itself the path is empty, and the label keeps the
            // leading space that an empty $1 leaves.
            for (const std::string& name : option->get_lnames())
                values << "        \"" << node.path << " --" << name << "\") echo "
                       << KindOf(option->get_type_name()) << " ;;\n";
        }
        options << "        \"" << node.path << "\") echo \"" << Join(flags) << "\" ;;\n";
    }

    std::ostringstream script;
    // The raw string needs its own delimiter because the script contains a parenthesis followed by
    // a quote. After `zelvane content check -` the loop makes the path "content check" and the
    // dash selects its options. The order of the tests matters: a value after an option comes
    // first, then options, subcommands and last the argument.
    script << R"bash(# bash completion for zelvane; made by `zelvane --bash-completion`.

_zelvane_subcommands() {
    case "$1" in
)bash" << subcommands.str()
           << R"bash(    esac
}

_zelvane_options() {
    case "$1" in
)bash" << options.str()
           << R"bash(    esac
}

# The kind of value an option takes (dir, file, scenario, text), nothing for a switch.
_zelvane_value() {
    case "$1 $2" in
)bash" << values.str()
           << R"bash(    esac
}

_zelvane_argument() {
    case "$1" in
)bash" << arguments.str()
           << R"bash(    esac
}

_zelvane_complete_kind() {
    case "$1" in
        dir) compgen -d -- "$2" ;;
        file) compgen -f -- "$2" ;;
        scenario) compgen -d -- "$2"; compgen -f -X '!*.scn' -- "$2" ;;
    esac
}

_zelvane() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local path="" word kind i
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == -* ]]; then
            kind=$(_zelvane_value "$path" "$word")
            [[ -n $kind ]] && ((i++))
        elif [[ " $(_zelvane_subcommands "$path") " == *" $word "* ]]; then
            path=${path:+$path }$word
        fi
    done
    # Word lists split on spaces, file names on new lines only.
    if [[ $prev == -* ]]; then
        kind=$(_zelvane_value "$path" "$prev")
        if [[ -n $kind ]]; then
            local IFS=$'\n'
            COMPREPLY=($(_zelvane_complete_kind "$kind" "$cur"))
            return
        fi
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_zelvane_options "$path")" -- "$cur"))
        return
    fi
    local subcommands
    subcommands=$(_zelvane_subcommands "$path")
    if [[ -n $subcommands ]]; then
        COMPREPLY=($(compgen -W "$subcommands" -- "$cur"))
        return
    fi
    kind=$(_zelvane_argument "$path")
    local IFS=$'\n'
    [[ -n $kind ]] && COMPREPLY=($(_zelvane_complete_kind "$kind" "$cur"))
}

complete -o filenames -F _zelvane zelvane
)bash";
    return script.str();
}

} // namespace Zelvane::App
