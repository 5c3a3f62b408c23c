// `zelvane content fields`: what a maker may write, printed from the tables the loaders read.
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cli/CommandLine.h"

using ::testing::HasSubstr;

namespace {

struct Printed {
    int code;
    std::string out, err;
};

// Puts "content fields" in front of the arguments, so a caller passes only what follows the
// subcommand. The vector is taken by value, so the insertion changes a copy. The command runs
// inside the test process, with both of its streams caught in strings.
Printed Fields(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"content", "fields"});
    std::ostringstream out, err;
    const int code = Zelvane::App::RunCommandLine(arguments, out, err);
    return {code, out.str(), err.str()};
}

TEST(ContentFieldsCommandTest, ListsTheComponentTypesAndTheDataFiles) {
    const Printed all = Fields({});
    ASSERT_EQ(all.code, 0) << all.err;
    // The newline and indent before each name, and the two spaces after it, tie the match to the
    // start of a listing line. A name that is only mentioned in another entry's description would
    // not count.
    for (const char* line : {"\n  RoundedImage  ", "\n  UITweener  ", "\n  VideoSurface  ",
                             "\n  calendar.yaml  ", "\n  scenes/*.yaml  "})
        EXPECT_THAT(all.out, HasSubstr(line));
    // GameObject's operation runs on every object; it is no type a file adds.
    EXPECT_THAT(all.out, ::testing::Not(HasSubstr("GameObject")));
}

// One expected line and the argument that prints it. `type` may be a component type or a data
// file, as the command takes either.
struct FieldLine {
    const char* type;
    const char* line; // as printed
};

class ContentFieldsOfAType : public ::testing::TestWithParam<FieldLine> {};

TEST_P(ContentFieldsOfAType, GiveTypeRangeAndDefault) {
    const Printed one = Fields({GetParam().type});
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_THAT(one.out, HasSubstr(GetParam().line)) << one.out;
}

// The column padding belongs to the match: names fill 15 characters for RoundedImage but 8 for
// targets.yaml, so a change of column width breaks these rows. The targets.yaml row spans two
// lines and so also fixes that height directly follows size.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentFieldsOfAType,
    ::testing::Values(
        // A widget's fields include those of what it is made from, with the default of a fresh one.
        FieldLine{"RoundedImage", "\n  color          colour [r, g, b, a] (0 to 1) (default [1, 1, 1, 1])\n"},
        FieldLine{"RoundedImage", "\n  fillAmount     number, 0 to 1 (default 1)\n"},
        FieldLine{"RoundedImage", "\n  cornerRadius   number, 0 or more (default 0)\n"},
        FieldLine{"BlendshapeAnimator", "\n  cycleDuration  number, above 0 (default 1)\n"},
        FieldLine{"UITweener", "\n  operation UITweener.TurnPanelState TRIGGER\n"},
        FieldLine{"Button",
                  "\n  onClick       calls: a list of {object: NAME, call: TYPE.OPERATION, args: [...]} "
                  "(default none)\n"},
        FieldLine{"Pagemanager", "\n  nextText          shown text (plain, or {key: NAME} of texts.yaml) "
                                 "(default \"Далее\")\n"},
        FieldLine{"calendar.yaml", "\n  id                  whole number (required)\n"},
        FieldLine{"calendar.yaml", "\n  sex                 one of Male, Female, Arist (default Male)\n"},
        FieldLine{"targets.yaml",
                  "\n  size    number, above 0 (default 0)\n  height  number, above 0 (default 0)\n"},
        FieldLine{"templates.yaml",
                  "\n  objects     list of objects below this one, written the same way (default [])\n"}));

TEST(ContentFieldsCommandTest, AnUnknownTypeIsAUsageFaultWithTheClosestNames) {
    const Printed typo = Fields({"RoundImage"});
    EXPECT_EQ(typo.code, 2);
    EXPECT_EQ(typo.err, "zelvane content fields: no component type or data file 'RoundImage', did you mean "
                        "'RoundedImage'? (see 'zelvane content fields --help')\n");
}

} // namespace
