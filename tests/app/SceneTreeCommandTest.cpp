// `zelvane scene tree`: every object by the path a scenario names it with, its
// components and what `call` runs on it; `zelvane run --list-commands`.
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cli/CommandLine.h"
#include "app/content/AppComponentTypes.h"
#include "app/scenario/ScenarioCommands.h"

using namespace Zelvane::App;
using ::testing::HasSubstr;

namespace {

// The outcome of one command line: exit code and both streams, held apart so that a test can show
// err when the code is not the one it wants.
struct Printed {
    int code;
    std::string out, err;
};

// Runs the command line in this process, with string streams in place of the console. The words
// begin with the command itself, not with a program name.
Printed Zelvane(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    const int code = RunCommandLine(words, out, err);
    return {code, out.str(), err.str()};
}

TEST(SceneTreeCommandTest, ListsObjectsWithTheirComponentsAndOperations) {
    const Printed main = Zelvane({"scene", "tree", "1"});
    ASSERT_EQ(main.code, 0) << main.err;
    EXPECT_THAT(main.out, ::testing::StartsWith("scene 1 Main\n"));
    // An object is indented two spaces, plus two for each level of its path: this one lies two
    // levels below its root, so six. The line breaks at both ends pin the match to a whole line.
    EXPECT_THAT(main.out,
                HasSubstr("\n      Canvas/Bottom Panel/Main Button  [RectTransform, Image, Button]\n"));
    EXPECT_THAT(main.out, HasSubstr("\n  Full-Screen Film (inactive)  [VideoCaching]\n"));
    EXPECT_THAT(main.out, HasSubstr("\n  Information Panel  [UITweener, ContentManager]\n      call: "));
    EXPECT_THAT(main.out, HasSubstr("UITweener.TurnPanelState TRIGGER"));
}

// Every operation `call` knows runs on some authored object, so the tree shows where.
TEST(SceneTreeCommandTest, EveryOperationHasAnObjectInSomeScene) {
    const Printed all = Zelvane({"scene", "tree"});
    ASSERT_EQ(all.code, 0) << all.err;
    EXPECT_THAT(all.out, HasSubstr("scene 0 Loading\n"));
    EXPECT_THAT(all.out, HasSubstr("\nscene 2 Legacy\n"));
    for (const std::string& name : AppComponentTypes().OperationNames()) {
        // Operations with this prefix are not looked for in the tree, so one that is absent there
        // fails nothing here.
        if (name.starts_with("GameObject.")) continue;
        EXPECT_THAT(all.out, HasSubstr(name)) << name << " runs on no authored object";
    }
}

TEST(SceneTreeCommandTest, AnIndexWithoutASceneIsAUsageFault) {
    const Printed missing = Zelvane({"scene", "tree", "7"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err,
              "zelvane scene tree: no scene with build index 7 (this pack has 0, 1, 2, 3) (see 'zelvane "
              "scene tree --help')\n");
}

TEST(SceneTreeCommandTest, RunListsTheScenarioCommandsWithoutAScenario) {
    const Printed list = Zelvane({"run", "--list-commands"});
    ASSERT_EQ(list.code, 0) << list.err;
    // A usage may run over several lines, and the list is searched for its first only. Without a
    // line break find gives npos, and substr then takes the whole usage.
    for (const auto& [name, usage] : ScenarioCommands::Standard().usages())
        EXPECT_THAT(list.out, HasSubstr("\n  " + usage.substr(0, usage.find('\n')) + "\n"));
    EXPECT_THAT(list.out, HasSubstr("\n  CustomSlider.gotoPage PAGE\n"));
}

} // namespace
