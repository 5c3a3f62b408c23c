// The README documents every scenario command and every control operation that
// exists, and nothing else: a new command without its line fails here.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "RunSupport.h"
#include "app/cli/CommandLine.h"
#include "app/cli/ContentCheckCommand.h"
#include "app/preview/PreviewKeys.h"
#include "app/scenario/ControlOperations.h"
#include "app/scenario/ScenarioCommands.h"

using namespace Zelvane::App;

namespace {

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
    const std::string section = readme.substr(table, readme.find("\n## ", table + 1) - table);
    std::set<std::string> documented;
    const std::regex row(R"(\n\| `([a-z]+)[ `])");
    for (std::sregex_iterator it(section.begin(), section.end(), row), end; it != end; ++it)
        documented.insert((*it)[1]);
    // Rows that name two commands at once ("`offline` / `online`").
    const std::regex second(R"( / `([a-z]+)[ `])");
    for (std::sregex_iterator it(section.begin(), section.end(), second), end; it != end; ++it)
        documented.insert((*it)[1]);
    std::set<std::string> existing;
    for (const auto& [name, usage] : ScenarioCommands::Standard().usages()) existing.insert(name);
    EXPECT_EQ(documented, existing);
}

TEST(ReadmeTest, ThePreviewKeyTableIsTheOneTheWindowShows) {
    const std::string readme = Readme();
    const auto start = readme.find("| key | what it does |");
    ASSERT_NE(start, std::string::npos);
    std::istringstream table(readme.substr(start, readme.find("\n\n", start) - start));
    std::vector<std::string> documented, shown;
    std::string line;
    std::getline(table, line); // the header
    std::getline(table, line); // its rule
    while (std::getline(table, line)) documented.push_back(line);
    for (const PreviewKey& key : kPreviewKeys)
        shown.push_back("| " + std::string(key.keys) + " | " + std::string(key.meaning) + " |");
    EXPECT_EQ(documented, shown);
}

TEST(ReadmeTest, EveryControlOperationIsNamed) {
    const std::string readme = Readme();
    for (const std::string& entry : ControlOperations::Standard().Names()) {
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
            std::istringstream split(line.substr(10));
            for (std::string word; split >> word;) words.push_back(word);
        } else if (line.starts_with("```")) {
            check();
        } else if (!words.empty()) {
            expected += line + "\n";
        }
    }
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

} // namespace
