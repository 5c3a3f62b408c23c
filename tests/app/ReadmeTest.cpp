// The README documents every scenario command and every control operation that
// exists, and nothing else: a new command without its line fails here.
#include <array>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "RunSupport.h"
#include "app/cli/CommandLine.h"
#include "app/cli/ContentCheckCommand.h"
#include "app/content/AppComponentTypes.h"
#include "app/preview/PreviewKeys.h"
#include "app/scenario/ScenarioCommands.h"
#include "platform/render/Image.h"
#include "support/ReadmeGuide.h"

using namespace Zelvane::App;

namespace {

// Reads the file from the source tree, whatever folder the tests run in. A file that cannot be
// opened gives an empty text, and the searches in the tests then fail.
std::string Readme() {
    std::ifstream in(std::string(ZELVANE_SOURCE_DIR) + "/README.md");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ReadmeTest, TheScenarioTableListsExactlyTheCommandsThatExist) {
    const std::string readme = Readme();
    const auto table = readme.find("## Scenario files");
    ASSERT_NE(table, std::string::npos);
    // The section runs to the next second-level heading; "### " headings do not match and stay
    // inside. Without a later heading find returns npos, and substr cuts the oversized length to
    // the end of the text.
    const std::string section = readme.substr(table, readme.find("\n## ", table + 1) - table);
    std::set<std::string> documented;
    // Takes the first word in backticks at the start of a row and stops at a space or the closing
    // backtick, so a row starting "| `wait SECONDS`" gives "wait".
    const std::regex row(R"(\n\| `([a-z]+)[ `])");
    for (std::sregex_iterator it(section.begin(), section.end(), row), end; it != end; ++it)
        documented.insert((*it)[1]);
    // Rows that name two commands at once ("`offline` / `online`").
    const std::regex second(R"( / `([a-z]+)[ `])");
    for (std::sregex_iterator it(section.begin(), section.end(), second), end; it != end; ++it)
        documented.insert((*it)[1]);
    std::set<std::string> existing;
    for (const auto& [name, usage] : ScenarioCommands::Standard().usages()) existing.insert(name);
    // Equal sets catch both directions: a command without a row and a row without a command.
    EXPECT_EQ(documented, existing);
}

TEST(ReadmeTest, ThePreviewKeyTableIsTheOneTheWindowShows) {
    const std::string readme = Readme();
    const auto start = readme.find("| key | what it does |");
    ASSERT_NE(start, std::string::npos);
    // A blank line ends the table, so none may stand between its rows.
    std::istringstream table(readme.substr(start, readme.find("\n\n", start) - start));
    std::vector<std::string> documented, shown;
    std::string line;
    std::getline(table, line); // the header
    std::getline(table, line); // its rule
    while (std::getline(table, line)) documented.push_back(line);
    // Builds each row with the README's exact spacing. The vectors are compared in order, so the
    // rows must follow the order of kPreviewKeys.
    for (const PreviewKey& key : kPreviewKeys)
        shown.push_back("| " + std::string(key.keys) + " | " + std::string(key.meaning) + " |");
    EXPECT_EQ(documented, shown);
}

TEST(ReadmeTest, EveryControlOperationIsNamed) {
    const std::string readme = Readme();
    for (const std::string& entry : AppComponentTypes().OperationUsages()) {
        const std::string name = entry.substr(0, entry.find(' '));
        const std::string operation = name.substr(name.find('.'));
        EXPECT_TRUE(readme.find(name) != std::string::npos ||
                    readme.find("`" + operation) != std::string::npos)
            << name << " is not in the README";
    }
}

// The usage faults shown under Commands ("$ zelvane ..." and what it prints) are what the command prints.
TEST(ReadmeTest, TheCommandsSectionsUsageFaultsAreTheOnesPrinted) {
    const std::string readme = Readme();
    const auto start = readme.find("## Commands");
    ASSERT_NE(start, std::string::npos);
    std::istringstream section(readme.substr(start, readme.find("\n## ", start + 1) - start));
    int shown = 0;
    std::string line, expected;
    std::vector<std::string> words;
    // Runs the command gathered so far and compares its exit code and error output, then resets
    // for the next one. With no command pending it does nothing, so it can be called at each
    // fence.
    const auto check = [&] {
        if (words.empty()) return;
        std::ostringstream out, err;
        EXPECT_EQ(RunCommandLine(words, out, err), 2);
        EXPECT_EQ(err.str(), expected) << ::testing::PrintToString(words);
        ++shown;
        words.clear();
        expected.clear();
    };
    while (std::getline(section, line)) {
        if (line.starts_with("$ zelvane ")) {
            check();
            // Skips the 10 characters of "$ zelvane " and splits at whitespace. Quotes have no
            // meaning here, so an example cannot show an argument containing a space.
            std::istringstream split(line.substr(10));
            for (std::string word; split >> word;) words.push_back(word);
        } else if (line.starts_with("```")) {
            check();
        } else if (!words.empty()) {
            // Puts back the line break that getline removed, since the output is compared exactly.
            // Text outside a command never gets here because words is then empty.
            expected += line + "\n";
        }
    }
    // Guards against a change of layout that would leave no example recognised and the test
    // passing on nothing.
    EXPECT_GE(shown, 3);
}

// "Add a picture to the calendar in five steps", done as written in a copy of the demo
// pack: every block starting "# FILE" is appended to that file (or is the new scenario).
TEST(ReadmeTest, TheFiveStepsAddAPictureThatItsScenarioProves) {
    const std::string readme = Readme();
    const auto start = readme.find("## Add a picture to the calendar in five steps");
    ASSERT_NE(start, std::string::npos);
    std::istringstream section(readme.substr(start, readme.find("\n## ", start + 1) - start));
    const RunSupport::DemoPackCopy pack("five-steps");
    // The image, copied as step 1 says.
    std::smatch copy;
    const std::string steps = section.str();
    ASSERT_TRUE(std::regex_search(steps, copy, std::regex(R"(`cp (\S+)\s+(\S+)`)")));
    std::filesystem::copy_file(pack.root() / copy[1].str(), pack.root() / copy[2].str());
    int blocks = 0;
    std::string line, file, body;
    bool inside = false;
    while (std::getline(section, line)) {
        // Blocks inside the numbered steps are indented by three spaces.
        if (line.starts_with("   ")) line.erase(0, 3);
        if (line.starts_with("```")) {
            if (inside && !file.empty()) {
                std::ofstream(pack.root() / file, file.ends_with(".scn") ? std::ios::trunc : std::ios::app)
                    << "\n"
                    << body;
                ++blocks;
            }
            inside = !inside;
            file.clear();
            body.clear();
        } else if (inside && file.empty() && line.starts_with("# ")) {
            file = line.substr(2);
        } else if (inside) {
            body += line + "\n";
        }
    }
    EXPECT_EQ(blocks, 5);

    std::ostringstream out, err;
    EXPECT_EQ(ContentCheckCommand({pack.root().string()}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("harbour: \"Северная гавань\" by Мария Соколова"), std::string::npos)
        << out.str();
    const RunSupport::RunResult run = RunSupport::RunZelvane(
        {(pack.root() / "scenarios/harbour.scn").string(), "--content", pack.root().string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

// The guide's edits in a copy of the demo pack: the pack checks, its scenario sees the
// moved button and the new title, and the button is drawn orange where it now is.
TEST(ReadmeTest, TheFiveStepsChangeAScreenAsItsScenarioAndItsPictureShow) {
    const RunSupport::DemoPackCopy pack("screen-steps");
    const auto blocks = ReadmeGuide::Blocks(Readme(), "## Change a screen in five steps");
    ASSERT_EQ(blocks.size(), 4u);
    for (const ReadmeGuide::Block& block : blocks) ReadmeGuide::Apply(block, pack.root());

    std::ostringstream out, err;
    EXPECT_EQ(ContentCheckCommand({pack.root().string()}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("no problems found"), std::string::npos) << out.str();
    const std::filesystem::path shots = pack.root() / "shots";
    const RunSupport::RunResult run =
        RunSupport::RunZelvane({(pack.root() / "scenarios/my-screen.scn").string(), "--content",
                                pack.root().string(), "--snapshots", shots.string()});
    if (run.code == 1 && run.err.find("EGL") != std::string::npos)
        GTEST_SKIP() << "nothing draws here: " << run.err;
    ASSERT_EQ(run.code, 0) << run.err;
    // The 540 x 960 frame: the button's 120 px now run from 140 to 260 above the bottom (rows 830 to 890),
    // no longer from 100 to 220 (rows 850 to 910).

    const auto frame = Zelvane::Platform::Render::LoadImageFile((shots / "start.png").string());
    const auto rgb = [&](int x, int y) {
        const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto orange = [](std::array<int, 3> c) {
        return c[0] > 200 && c[1] > 80 && c[1] < 150 && c[2] < 80;
    };
    EXPECT_TRUE(orange(rgb(40, 835))) << rgb(40, 835)[0] << " " << rgb(40, 835)[1] << " " << rgb(40, 835)[2];
    EXPECT_FALSE(orange(rgb(40, 905))) << "the button is still where it was";
}

} // namespace
