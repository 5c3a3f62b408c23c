/*
 * Prints reference text for content makers straight from the component type table and the pack
 * file docs, so it holds no field list of its own. Without a TYPE, Execute lists what can be
 * named. With one, it tries component types first, then data files, and ends in a usage error with
 * suggestions. Both kinds of answer are turned into FieldDoc rows and share one printer.
 */
#include "app/cli/ContentFieldsCommand.h"

#include <algorithm>
#include <optional>

#include <CLI/CLI.hpp>

#include "app/cli/CommandLine.h"
#include "app/content/AppComponentTypes.h"
#include "app/content/PackRecords.h"
#include "app/support/ClosestNames.h"

namespace Zelvane::App {

namespace {

// Pads each name to the longest one plus two spaces, so the types line up in a column. With the
// names "id" and "title" the width is 5: "id" gets 5 - 2 + 2 = 5 spaces and "title" gets 2.
void PrintFields(const std::vector<FieldDoc>& fields, std::ostream& out) {
    std::size_t width = 0;
    for (const FieldDoc& field : fields) width = std::max(width, field.name.size());
    for (const FieldDoc& field : fields) {
        out << "  " << field.name << std::string(width - field.name.size() + 2, ' ') << field.type;
        if (!field.range.empty()) out << ", " << field.range;
        // The text "required" in defaultValue is a marker, not a default to print; an empty one
        // prints nothing.
        if (field.defaultValue == "required")
            out << " (required)";
        else if (!field.defaultValue.empty())
            out << " (default " << field.defaultValue << ")";

        out << "\n";
    }
}

void PrintType(const Platform::ComponentType& type, std::ostream& out) {
    const Platform::ComponentTypes& types = AppComponentTypes();
    // Field types are kept as C++ types, and this turns them into the names the table gives them.
    // It holds a reference to the table, so it must not outlive it.
    const Platform::TypeNamer nameOf = [&types](std::type_index cpp) { return types.NameOf(cpp); };
    out << type.name << ": " << type.summary << "\n";
    std::vector<FieldDoc> fields;
    for (const Platform::FieldInfo& field : type.fields)
        fields.push_back({field.name, field.type(nameOf), field.defaultValue, field.range.Text()});
    if (fields.empty())
        out << "  (no fields)\n";
    else
        PrintFields(fields, out);
    for (const Platform::OperationInfo& operation : type.operations) {
        // Usage may be empty, and the separating space is added only when it is not.
        const std::string usage = operation.Usage();
        out << "  operation " << type.name << "." << operation.name << (usage.empty() ? "" : " " + usage)
            << "\n";
    }
}

class ContentFields final : public Command {
public:
    std::vector<std::string> path() const override { return {"content", "fields"}; }
    std::string summary() const override {
        return "every field a scene, a template or a data file may give, with its type and default";
    }

    void Define(CLI::App& app) override {
        app.description("Lists the component types scenes and templates may name and the pack's data files;\n"
                        "with TYPE (a component type such as Image, or a file such as calendar.yaml),\n"
                        "every field with its type, range and default, and a type's operations (which\n"
                        "hook lists and `call` run). Printed from the tables the loaders read.");
        // The parser writes into _type through a reference, so this object must stay in place
        // until parsing is done.
        app.add_option("TYPE", _type, "a component type or a data file")->type_name("");
    }

    int Execute(std::ostream& out, std::ostream&) override {
        const Platform::ComponentTypes& types = AppComponentTypes();
        const auto files = PackFileDocs([&types](std::type_index cpp) { return types.NameOf(cpp); });
        if (!_type) {
            out << "Component types (a scene's or template's `components: [{type: NAME, ...}]`):\n";
            // Types without an add function are left out of this list, though naming one as TYPE
            // still prints it, since the lookup below does not test for that.
            for (const auto& [name, type] : types.all())
                if (type.add) out << "  " << name << "  " << type.summary << "\n";
            out << "\nData files (zelvane content fields FILE):\n";
            for (const PackFileDoc& file : files) out << "  " << file.file << "  " << file.summary << "\n";
            return 0;
        }
        if (const Platform::ComponentType* type = types.Find(*_type)) {
            PrintType(*type, out);
            return 0;
        }
        // Gathers every name that would have been accepted. The list is complete only once the
        // loop has passed all files without a match, which is the one case that uses it.
        std::vector<std::string> known = types.Names();
        for (const PackFileDoc& file : files) {
            if (file.file == *_type) {
                out << file.file << ": " << file.summary << "; " << file.where << " entries of\n";
                PrintFields(file.fields, out);
                return 0;
            }
            known.push_back(file.file);
        }
        throw UsageError("no component type or data file '" + *_type + "'" + DidYouMean(*_type, known));
    }

private:
    // Empty when no TYPE was given, which selects the listing.
    std::optional<std::string> _type;
};

} // namespace

std::unique_ptr<Command> MakeContentFieldsCommand() { return std::make_unique<ContentFields>(); }

} // namespace Zelvane::App
