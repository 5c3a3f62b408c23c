// `zelvane content new DIR`: a pack a maker starts from, checked and proved by its own scenario.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "RunSupport.h"
#include "app/cli/CommandLine.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

struct Printed {
    int code;
    std::string out, err;
};

// The function shares its name with the namespace. A name in front of `::` is looked up only among
// namespaces, types and templates, so `Zelvane::App` still finds the namespace from inside this
// function.
Printed Zelvane(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int code = Zelvane::App::RunCommandLine(arguments, out, err);
    return {code, out.str(), err.str()};
}

// The folder is named after the process, so both tests of one run use the same path; SetUp clears
// whatever an earlier run with that number left. It does not create the folder: the first test
// leaves that to the command, the second does it itself.
class ContentNewCommandTest : public ::testing::Test {
protected:
    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }
    const fs::path root = fs::temp_directory_path() / ("zelvane-new-" + std::to_string(::getpid()));
};

TEST_F(ContentNewCommandTest, StartsAPackThatChecksAndThatItsScenarioProves) {
    const fs::path pack = root / "my-calendar";
    const Printed made = Zelvane({"content", "new", pack.string()});
    // An assertion that stops the test, since every later step reads the pack made here.
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_THAT(made.out, HasSubstr("zelvane content check " + pack.string()));

    const Printed check = Zelvane({"content", "check", pack.string(), "--no-color"});
    EXPECT_EQ(check.code, 0) << check.out << check.err;
    EXPECT_THAT(check.out, HasSubstr("  1 templates:\n    PageContent\n"));
    EXPECT_THAT(check.out, HasSubstr("page-1 -> template PageContent, picture \"Название картины\""));

    const RunSupport::RunResult run =
        RunSupport::RunZelvane({(pack / "scenarios/first.scn").string(), "--content", pack.string(), "-q"});
    EXPECT_EQ(run.code, 0) << run.err;
    // Both scenes of a calendar: the loading screen hands over to the AR view.
    const Printed tree = Zelvane({"scene", "tree", "--content", pack.string()});
    EXPECT_THAT(tree.out, HasSubstr("scene 0 Loading\n"));
    EXPECT_THAT(tree.out, HasSubstr("\nscene 1 Main\n"));
}

TEST_F(ContentNewCommandTest, RefusesAFolderThatHoldsSomethingAndLeavesItAsItWas) {
    fs::create_directories(root);
    // The stream is a temporary: it closes at the end of this statement, so the text is on disk
    // before the command looks into the folder.
    std::ofstream(root / "notes.txt") << "mine";
    const Printed refused = Zelvane({"content", "new", root.string()});
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.err,
              "zelvane content new: '" + root.string() +
                  "' already holds something: name a new or an empty folder (see 'zelvane content "
                  "new --help')\n");
    // One entry means that nothing was written beside notes.txt.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

} // namespace
