/*
 * Runs the settings store on a real file in a temporary folder and checks it from three sides: the
 * values it returns, the text on disk and the lines the engine logs. A restart is played by ending
 * one Launch and building another on the same folder, so the file is all that passes between them.
 * Other tests first put a broken file or a folder at the file's path, or make a write fail, and
 * check what the store reports and what it still holds.
 */
#include "platform/storage/SettingsStore.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "platform/core/Engine.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TemporaryFolder.h"

using namespace Zelvane::Platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// One launch of the app on a data folder that outlives it.
struct Launch {
    explicit Launch(const std::string& dataFolder) {
        engine.log().setEchoToStderr(false);
        // Subscribed before the folder is chosen, so whatever that step logs is caught too. The
        // handler holds `this`, so a Launch must stay where it was built, neither copied nor
        // moved.
        engine.log().lineWritten.Subscribe([this](const LogEntry& entry) { log.push_back(entry); });
        engine.GetService<Storage>().setDataFolder(dataFolder);
    }
    SettingsStore& settings() { return engine.GetService<SettingsStore>(); }
    Engine engine;
    std::vector<LogEntry> log;
};

struct SettingsStoreTest : ::testing::Test {
    TemporaryFolder data{"zelvane-settings-test"};
    // Built from `data`, so it must stay declared after it: members are initialised in the order
    // they are declared.
    std::string file = Path::Join(data.path(), SettingsStore::kFileName);
};

TEST_F(SettingsStoreTest, ASettingSurvivesARestart) {
    {
        // The inner scope ends this engine before the next Launch takes the folder; two live
        // engines on one data folder end in DataFolderInUse.
        Launch first(data.path());
        EXPECT_FALSE(first.settings().HasKey("not_first_launch"));
        EXPECT_EQ(first.settings().GetInt("not_first_launch", 7), 7);
        std::vector<std::pair<std::string, int>> written;
        first.settings().written.Subscribe(
            [&](const std::string& key, int value) { written.emplace_back(key, value); });
        first.settings().SetInt("not_first_launch", 1);
        first.settings().SetInt("volume", -3);
        EXPECT_THAT(written, ElementsAre(std::pair<std::string, int>{"not_first_launch", 1},
                                         std::pair<std::string, int>{"volume", -3}));
        EXPECT_EQ(first.settings().path(), file);
        EXPECT_THAT(first.log, IsEmpty());
    }
    EXPECT_EQ(FileSystem::ReadAllText(file), "not_first_launch=1\nvolume=-3\n");
    Launch second(data.path());
    EXPECT_TRUE(second.settings().HasKey("not_first_launch"));
    EXPECT_EQ(second.settings().GetInt("not_first_launch"), 1);
    EXPECT_EQ(second.settings().GetInt("volume"), -3);
}

TEST_F(SettingsStoreTest, KeysOfAnyTextRoundTrip) {
    // These keys strain the line format: the separator, line breaks, the escape character itself,
    // no text at all, letters outside ASCII. The last is "=", a backslash and the letter n, which
    // must not come back as a line break. Values are the index plus 100, so the empty key at index
    // 4 gets 104 and a mix-up of keys shows.
    const std::vector<std::string> keys{"a=b", "line\nbreak", "back\\slash\\", "cr\rhere",
                                        "",    "ключ",        "=\\n"};
    {
        Launch first(data.path());
        for (std::size_t i = 0; i < keys.size(); ++i)
            first.settings().SetInt(keys[i], static_cast<int>(i) + 100);
    }
    Launch second(data.path());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(second.settings().GetInt(keys[i], -1), static_cast<int>(i) + 100) << keys[i];
    EXPECT_FALSE(second.settings().HasKey("a"));
    EXPECT_THAT(second.log, IsEmpty());
}

TEST_F(SettingsStoreTest, TheLinesThatReadAreKeptTheOthersReportedAndTheFileSetAsideBeforeTheNextWrite) {
    struct Case {
        const char* text;
        std::vector<std::string> reasons; // one logged line each
        const char* kept;                 // the file once "a" = 5 is written
    };
    for (const Case& c :
         {Case{"not_first_launch", {"line 1 (no \"=\" after the key)"}, "a=5\n"},
          Case{"x=1\n\nb=one\n", {"line 3 (the value is not a decimal integer)"}, "a=5\nx=1\n"},
          Case{"a=", {"line 1 (the value is not a decimal integer)"}, "a=5\n"},
          Case{"a=1 \n", {"line 1 (the value is not a decimal integer)"}, "a=5\n"},
          Case{"a=99999999999\n", {"line 1 (the value is out of the 32-bit range)"}, "a=5\n"},
          Case{"a\\x=1\n", {"line 1 (unknown escape \"\\x\" in a key)"}, "a=5\n"},
          Case{"a\\", {"line 1 (a key ends in \"\\\")"}, "a=5\n"},
          Case{"\x01\xff=2\nb=2\r\n", {"line 2 (the value is not a decimal integer)"}, "\x01\xff=2\na=5\n"},
          Case{"x=1\ngarbage\ny=2\nz=\n",
               {"line 2 (no \"=\" after the key)", "line 4 (the value is not a decimal integer)"},
               "a=5\nx=1\ny=2\n"}}) {
        // The ".bad" file of the case before is still there, so from the second case on the checks
        // also show that a newer one takes its place.
        FileSystem::WriteAllText(file, c.text);
        Launch launch(data.path());
        // The answer does not matter here: once this returns the file has been read, and its
        // complaints are in the log.
        launch.settings().HasKey("a");
        ASSERT_EQ(launch.log.size(), c.reasons.size()) << c.text;
        for (std::size_t i = 0; i < c.reasons.size(); ++i) {
            EXPECT_EQ(launch.log[i].level, LogLevel::Error);
            EXPECT_EQ(launch.log[i].message, "The settings file '" + file + "' is malformed at " +
                                                 c.reasons[i] + ": the line is skipped");
        }

        launch.settings().SetInt("a", 5);
        EXPECT_EQ(FileSystem::ReadAllText(file), c.kept) << c.text;
        EXPECT_EQ(FileSystem::ReadAllText(file + ".bad"), c.text) << "set aside whole";
        EXPECT_THAT(launch.log.back().message, HasSubstr("set aside as '" + file + ".bad'"));
        // Were the file set aside again, ".bad" would now hold the good text with "a=5" and the
        // user's original would be lost.
        launch.settings().SetInt("a", 6); // set aside once
        EXPECT_EQ(FileSystem::ReadAllText(file + ".bad"), c.text);
    }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsSetAsideBeforeTheNextWrite) {
    std::filesystem::create_directory(file); // a folder where the file should be
    Launch launch(data.path());
    EXPECT_FALSE(launch.settings().HasKey("a"));
    ASSERT_EQ(launch.log.size(), 1u);
    EXPECT_THAT(launch.log[0].message, HasSubstr("The settings could not be read, starting with none"));
    launch.settings().SetInt("a", 1);
    EXPECT_EQ(FileSystem::ReadAllText(file), "a=1\n");
    // The folder was moved as it stood, which freed its name for the new file.
    EXPECT_TRUE(std::filesystem::is_directory(file + ".bad"));
}

TEST_F(SettingsStoreTest, AMissingFileIsAnEmptyStoreAndAnEmptyFileToo) {
    {
        Launch launch(data.path());
        EXPECT_FALSE(launch.settings().HasKey("not_first_launch"));
        EXPECT_FALSE(FileSystem::FileExists(file)) << "reading writes nothing";
        EXPECT_THAT(launch.log, IsEmpty());
    }
    FileSystem::WriteAllText(file, "");
    Launch launch(data.path());
    EXPECT_FALSE(launch.settings().HasKey("not_first_launch"));
    EXPECT_THAT(launch.log, IsEmpty());
}

// Files may grow to `bytes` at most while it lives; writing past that fails
// with EFBIG instead of ending the process.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // Must come before the limit is lowered: by default SIGXFSZ ends the process, and only
        // when it is ignored does the write return an error.
        _savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        // Only the soft limit changes. The hard one stays, so the destructor can raise the soft
        // limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        // Read back rather than trusting the call, as a system may accept a limit and not keep it.
        rlimit now{};
        enforced = getrlimit(RLIMIT_FSIZE, &now) == 0 && now.rlim_cur == bytes;
    }
    ~FileSizeLimit() {
        // The limit is lifted while the signal is still ignored, the reverse of the constructor's
        // order. Both belong to the whole process, so later tests depend on this.
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _savedHandler);
    }
    // False where the system keeps no such limit (the browser's runtime): nothing can be made to fail.
    bool enforced = false;
    rlimit _saved{};
    void (*_savedHandler)(int) = nullptr;
};

TEST_F(SettingsStoreTest, AFailedWriteKeepsTheOldFileAndTheValueAndIsReported) {
    {
        Launch first(data.path());
        first.settings().SetInt("a", 1);
    }
    Launch launch(data.path());
    std::vector<std::string> written;
    launch.settings().written.Subscribe([&](const std::string& key, int) { written.push_back(key); });
    {
        // The full file would be 23 bytes, 4 for "a=1" and 19 for "not_first_launch=1" with their
        // line ends, so 8 is too few.
        FileSizeLimit limit(8);
        if (!limit.enforced) GTEST_SKIP() << "this system does not limit the size of files";
        launch.settings().SetInt("not_first_launch", 1);
        // A second failed attempt: with the one inside SetInt it makes the two log lines expected
        // below.
        EXPECT_FALSE(launch.settings().Save());
    }
    EXPECT_EQ(FileSystem::ReadAllText(file), "a=1\n") << "the old settings are whole";
    EXPECT_EQ(launch.settings().GetInt("not_first_launch"), 1);
    EXPECT_THAT(written, IsEmpty());
    ASSERT_EQ(launch.log.size(), 2u);
    EXPECT_EQ(launch.log[0].level, LogLevel::Error);
    EXPECT_THAT(launch.log[0].message,
                HasSubstr("The settings were not saved: Cannot write the file '" + file + "'"));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()),
                            std::filesystem::directory_iterator()),
              1);

    // With the limit gone, the value held in memory since the failed write reaches the file.
    EXPECT_TRUE(launch.settings().Save());
    EXPECT_EQ(FileSystem::ReadAllText(file), "a=1\nnot_first_launch=1\n");
}

TEST_F(SettingsStoreTest, AFolderThatVanishedIsReportedNotThrown) {
    Launch launch(data.path());
    launch.settings().SetInt("a", 1);
    std::filesystem::remove_all(data.path());
    EXPECT_NO_THROW(launch.settings().SetInt("a", 2));
    // The value is taken even though it could not be saved.
    EXPECT_EQ(launch.settings().GetInt("a"), 2);
    ASSERT_EQ(launch.log.size(), 1u);
    EXPECT_THAT(launch.log[0].message, HasSubstr("The settings were not saved"));
}

} // namespace
