/*
 * Lays out the help text by overriding parts of CLI11's formatter. make_help assembles the page
 * from usage line, description, arguments, options, commands and footer, and CLI11's own group
 * functions call back into the overrides for single options and commands. Long descriptions come
 * from a map shared with whoever defines the commands, while the command list uses the description
 * stored in each CLI::App.
 */
#include "app/cli/HelpFormatter.h"

#include <sstream>
#include <vector>

#include <CLI/CLI.hpp>

namespace Zelvane::App {

namespace {

class HelpFormatter : public CLI::Formatter {
public:
    explicit HelpFormatter(std::shared_ptr<const HelpDescriptions> descriptions)
        : _descriptions(std::move(descriptions)) {
        label("Positionals", "Arguments");
        // make_subcommand passes this same width on when it lists a group's members, so their
        // summaries line up with the other commands.
        column_width(26);
    }

    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        // A command shown inside another one's help keeps CLI11's expanded layout; the page below
        // is for a command's own help.
        if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
        std::string help = make_usage(app, name);
        // Looked up by the address of the App, not by its name. A command without an entry falls
        // back to the description it carries itself.
        const auto described = _descriptions->find(app);
        const std::string& description =
            described != _descriptions->end() ? described->second : app->get_description();
        if (!description.empty()) help += "\n" + description + "\n";
        // The blocks may end in blank lines. Trimming leaves exactly one line break, so "x\n\n\n"
        // becomes "x\n", and the footer then adds its own blank line.
        std::string options = make_positionals(app) + make_groups(app, mode);
        while (options.ends_with("\n\n")) options.pop_back();
        help += options + make_subcommands(app, mode);
        if (!app->get_footer().empty()) help += "\n" + app->get_footer() + "\n";
        return help;
    }

    std::string make_usage(const CLI::App* app, std::string name) const override {
        std::string usage = get_label("Usage") + ": " + name;
        // A required argument appears bare and an optional one in brackets: FILE for `json`, [DIR]
        // for `content check`.
        for (const CLI::Option* positional :
             app->get_options([](const CLI::Option* option) { return option->get_positional(); }))
            usage += " " + (positional->get_required() ? positional->get_name()
                                                       : "[" + positional->get_name() + "]");
        // An empty filter makes CLI11 return every defined subcommand; the overload without an
        // argument would return those parsed from the command line.
        if (!app->get_subcommands({}).empty()) usage += " COMMAND";
        if (!app->get_options([](const CLI::Option* option) { return option->nonpositional(); }).empty())
            usage += " [options]";
        return usage + "\n";
    }

    // A group of commands is listed as its commands: "content check".
    std::string make_subcommand(const CLI::App* sub) const override {
        const std::vector<const CLI::App*> members = sub->get_subcommands({});
        if (members.empty()) return CLI::Formatter::make_subcommand(sub);
        std::ostringstream listed;
        for (const CLI::App* member : members)
            CLI::detail::format_help(listed, sub->get_name() + " " + member->get_name(),
                                     member->get_description(), column_width_);
        return listed.str();
    }

    // The value's name only; what it needs and its default are said in the description.
    std::string make_option_opts(const CLI::Option* option) const override {
        // A flag has type size 0 and takes no value, so nothing follows its name. An empty type
        // name has the same effect.
        if (option->get_type_size() == 0 || option->get_type_name().empty()) return {};
        return " " + option->get_type_name();
    }

    // Adds the default and the options this one needs, giving for instance "text (default 3), with
    // --other".
    std::string make_option_desc(const CLI::Option* option) const override {
        std::string description = option->get_description();
        if (!option->get_default_str().empty()) description += " (default " + option->get_default_str() + ")";
        if (!option->get_needs().empty()) {
            description += ", with";
            for (const CLI::Option* needed : option->get_needs()) description += " " + needed->get_name();
        }
        return description;
    }

private:
    // Shared rather than copied, so descriptions added after the formatter was made still show up.
    std::shared_ptr<const HelpDescriptions> _descriptions;
};

} // namespace

std::shared_ptr<CLI::FormatterBase> MakeHelpFormatter(std::shared_ptr<const HelpDescriptions> descriptions) {
    return std::make_shared<HelpFormatter>(std::move(descriptions));
}

} // namespace Zelvane::App
