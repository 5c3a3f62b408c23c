/*
 * Checks the layers under the app's files: path joining, whole-file reads and writes, partial
 * files, and the data folder an engine holds. A partial file is written under a temporary name
 * beside its target, then moved into place by Storage, which announces the write, or removed when
 * dropped. Storage also clears out partial files left by earlier runs, once for a folder and
 * before the first write there. Engines built side by side or one after another stand for separate
 * runs of the app.
 */
#include "platform/storage/Storage.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/IOException.h"
#include "platform/storage/PartialFile.h"
#include "platform/storage/Path.h"
#include "platform/storage/TemporaryFolder.h"

using namespace Zelvane::Platform;
namespace fs = std::filesystem;

namespace {

// Sorted because a directory is listed in no set order, which lets the tests compare against a
// fixed list. Names with a leading dot are included, so a leftover partial file would show up.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PathTest, JoinPutsOneSeparatorBetweenParts) {
    struct Case {
        const char* first;
        const char* second;
        const char* joined;
    };
    // An empty part adds no separator, and an absolute second part replaces the first instead of
    // being appended to it.
    for (const Case& c : {Case{"/data", "Video", "/data/Video"}, Case{"/data/", "Video", "/data/Video"},
                          Case{"", "Video", "Video"}, Case{"/data", "", "/data"},
                          Case{"/data", "/abs/file", "/abs/file"}, Case{"/data", "a/b.mp4", "/data/a/b.mp4"}})
        EXPECT_EQ(Path::Join(c.first, c.second), c.joined) << c.first << " + " << c.second;
}

TEST(PathTest, LastSegmentIsTheTextAfterTheLastSlash) {
    struct Case {
        const char* path;
        const char* segment;
    };
    // Only slashes count: a path ending in one has an empty last segment, and a URL's query stays
    // attached to the name.
    for (const Case& c : {Case{"https://host/Resources/clip.mp4", "clip.mp4"},
                          Case{"a/b/clip.mp4", "clip.mp4"}, Case{"clip.mp4", "clip.mp4"},
                          Case{"https://host/Resources/", ""}, Case{"https://host/x.mp4?v=1", "x.mp4?v=1"}})
        EXPECT_EQ(Path::LastSegment(c.path), c.segment) << c.path;
}

struct FileSystemTest : ::testing::Test {
    TemporaryFolder folder;
    std::string In(const std::string& name) const { return Path::Join(folder.path(), name); }
};

TEST_F(FileSystemTest, WholeFileWritesReplaceTheFileAndLeaveNoTemporaryBehind) {
    const std::string file = In("clip.mp4");
    // Longer than what follows, so a write over the old bytes without cutting the file would leave
    // a tail behind.
    FileSystem::WriteAllText(file, "first version, longer than the second");
    FileSystem::WriteAllText(file, "second");
    EXPECT_EQ(FileSystem::ReadAllText(file), "second");
    EXPECT_THAT(Entries(folder.path()), ::testing::ElementsAre("clip.mp4"));
    EXPECT_TRUE(FileSystem::FileExists(file));
    EXPECT_FALSE(FileSystem::DirectoryExists(file));
}

TEST_F(FileSystemTest, AFailedWriteRaisesAnErrorNamingThePathAndCleansUp) {
    FileSystem::CreateDirectory(In("taken"));
    try {
        // FAIL returns from the test, so the checks after the catch run only once the error was
        // raised.
        FileSystem::WriteAllText(In("taken"), "bytes"); // a folder stands at the path
        FAIL() << "no error";
    } catch (const IOException& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(In("taken")));
    }
    EXPECT_THAT(Entries(folder.path()), ::testing::ElementsAre("taken"));
    EXPECT_TRUE(FileSystem::DirectoryExists(In("taken")));

    // Parent folders are not made for the caller; a missing one is an error.
    EXPECT_THROW(FileSystem::WriteAllText(In("missing/clip.mp4"), "bytes"), IOException);
    EXPECT_THROW(FileSystem::ReadAllBytes(In("absent")), IOException);
}

TEST_F(FileSystemTest, CreateDirectoryMakesParentsAndAcceptsAnExistingFolder) {
    const std::string nested = In("a/b/c");
    FileSystem::CreateDirectory(nested);
    FileSystem::CreateDirectory(nested);
    EXPECT_TRUE(FileSystem::DirectoryExists(nested));
    EXPECT_FALSE(FileSystem::FileExists(nested));
}

TEST_F(FileSystemTest, APartialFileIsMovedIntoPlaceWhenCompleteAndRemovedOtherwise) {
    Engine engine, other;
    std::vector<std::string> written, writtenElsewhere;
    engine.GetService<Storage>().fileWritten.Subscribe(
        [&](const std::string& path) { written.push_back(path); });
    other.GetService<Storage>().fileWritten.Subscribe(
        [&](const std::string& path) { writtenElsewhere.push_back(path); });
    {
        PartialFile partial(In("clip.mp4"));
        EXPECT_TRUE(PartialFile::IsPartialName(fs::path(partial.path()).filename().string()));
        // The stream is a temporary that closes at the end of this statement, so all 8 bytes are
        // in the file when its size is read.
        std::ofstream(partial.path()) << "streamed";
        EXPECT_EQ(partial.size(), 8u);
        EXPECT_FALSE(FileSystem::FileExists(In("clip.mp4")));
        // Moves the file to its final name and announces that name, not the temporary one. The
        // PartialFile still goes out of scope just after, and its destructor must leave the kept
        // file alone.
        engine.GetService<Storage>().Keep(partial);
    }
    { PartialFile dropped(In("other.mp4")); } // its writer went midway
    engine.GetService<Storage>().WriteAllText(In("notes.txt"), "text");
    EXPECT_EQ(FileSystem::ReadAllText(In("clip.mp4")), "streamed");
    EXPECT_THAT(Entries(folder.path()), ::testing::ElementsAre("clip.mp4", "notes.txt"));
    EXPECT_THAT(written, ::testing::ElementsAre(In("clip.mp4"), In("notes.txt")));
    EXPECT_THAT(writtenElsewhere, ::testing::IsEmpty()); // each engine hears of its own writes only
    EXPECT_THROW(PartialFile(In("missing/clip.mp4")), IOException);
}

// A data folder may be a home folder: of everything in it, only the partial files of the
// app's own naming go, only in the folders the app writes in, and each is logged.
TEST(StorageTest, AChosenDataFolderLosesOnlyTheAppsOwnPartialFilesInTheFoldersItWrites) {
    TemporaryFolder root;
    const std::string data = Path::Join(root.path(), "home");
    const auto in = [&](const std::string& name) { return Path::Join(data, name); };
    FileSystem::CreateDirectory(in("Video"));
    FileSystem::CreateDirectory(in("Documents/deep/er"));
    // Near misses of the naming, which is a dot, the file's name, a dot, six characters and the
    // suffix. One has no six-character part, one has eight characters there ("toolong1"), others
    // lack the suffix. The last one fits in full but lies in "Documents", a folder this run does
    // not write in.
    const std::vector<std::string> users = {".bashrc.backup",
                                            "Documents/deep/er/.thesis.draft2",
                                            ".notes.txt.Ab12Cd", // an rsync temporary
                                            "Video/.embankment-dawn.mp4.a1B2c3",
                                            "Video/gulls.mp4",
                                            "Video/.x.zelvane-partial",
                                            "Video/.x.mp4.toolong1.zelvane-partial",
                                            "Documents/.film.mp4.Qw12Er.zelvane-partial"};
    for (const std::string& name : users) FileSystem::WriteAllText(in(name), "the user's");
    for (const char* name :
         {"Video/.embankment-dawn.mp4.a1B2c3.zelvane-partial", ".settings.txt.Zz9yY8.zelvane-partial"})
        FileSystem::WriteAllText(in(name), "a killed run's");
    // A link named as ours is not followed to the user's file it points at.
    fs::create_symlink(in(".bashrc.backup"), in("Video/.link.mp4.Ab12Cd.zelvane-partial"));

    Engine engine;
    std::vector<std::string> logged;
    engine.log().setEchoToStderr(false);
    engine.log().lineWritten.Subscribe([&](const LogEntry& entry) { logged.push_back(entry.message); });
    Storage& storage = engine.GetService<Storage>();
    // Choosing the folder removes nothing; clearing waits until a folder is about to be written
    // in.
    storage.setDataFolder(data);
    EXPECT_TRUE(FileSystem::FileExists(in(".settings.txt.Zz9yY8.zelvane-partial")))
        << "nothing goes before a write";
    storage.PrepareFolder(in("Video"));
    // This write clears the top of the data folder, where the old settings partial lies. Only that
    // level is cleared, not the folders below it.
    storage.WriteAllText(in("settings.txt"), "not_first_launch = 1\n");
    storage.PrepareFolder(in("Documents/deep")); // a folder this run writes in, with nothing of ours
    const std::string beside = Path::Join(root.path(), ".y.mp4.Ab12Cd.zelvane-partial");
    FileSystem::WriteAllText(beside, "a recording beside its output, not in the data folder");
    // The parent of the data folder: preparing a folder outside it must not clear anything there.
    storage.PrepareFolder(root.path());
    EXPECT_TRUE(fs::exists(beside));

    // The contents are compared too, so a file emptied or rewritten would fail as well as one
    // removed.
    for (const std::string& name : users) EXPECT_EQ(FileSystem::ReadAllText(in(name)), "the user's") << name;
    EXPECT_TRUE(fs::is_symlink(in("Video/.link.mp4.Ab12Cd.zelvane-partial")));
    EXPECT_FALSE(fs::exists(in("Video/.embankment-dawn.mp4.a1B2c3.zelvane-partial")));
    EXPECT_FALSE(fs::exists(in(".settings.txt.Zz9yY8.zelvane-partial")));
    // The list is exact, so a third removal, or any other line logged, fails the test. Order is
    // left open.
    EXPECT_THAT(logged, ::testing::UnorderedElementsAre(
                            "Removed '" + in("Video/.embankment-dawn.mp4.a1B2c3.zelvane-partial") +
                                "', a partial file an earlier run left",
                            "Removed '" + in(".settings.txt.Zz9yY8.zelvane-partial") +
                                "', a partial file an earlier run left"));
}

TEST(StorageTest, AFolderIsClearedOnceSoThePartialFilesOfThisRunStay) {
    TemporaryFolder data;
    Engine engine;
    Storage& storage = engine.GetService<Storage>();
    storage.setDataFolder(data.path());
    const std::string video = Path::Join(data.path(), "Video");
    // "Video" does not exist yet. BeginFile makes it, where a bare PartialFile would throw, and
    // this counts as the run's one clearing of the folder.
    PartialFile downloading = storage.BeginFile(Path::Join(video, "clip.mp4"));
    EXPECT_TRUE(PartialFile::IsPartialName(fs::path(downloading.path()).filename().string()));
    // The download's name fits the pattern of leftovers, so a second clearing would delete it in
    // mid-write.
    storage.PrepareFolder(video); // a second playlist wakes while the first one downloads
    EXPECT_TRUE(fs::exists(downloading.path()));
}

TEST(StorageTest, ADataFolderServesOneRunAtATime) {
    TemporaryFolder root;
    const std::string data = Path::Join(root.path(), "data");
    {
        // The hold belongs to an engine, not to the process, so two engines in one test are enough
        // to collide.
        Engine first, second;
        first.GetService<Storage>().setDataFolder(data);
        first.GetService<Storage>().setDataFolder(data); // chosen again by the same run
        try {
            second.GetService<Storage>().setDataFolder(data);
            FAIL() << "two runs share a data folder";
        } catch (const DataFolderInUse& error) {
            EXPECT_EQ(std::string(error.what()), "The data folder '" + data + "' is in use by another run");
        }
        // A run that moves to another folder lets the first one go.
        first.GetService<Storage>().setDataFolder(Path::Join(root.path(), "other"));
        // Also shows that the refusal left the second engine able to choose again.
        second.GetService<Storage>().setDataFolder(data);
    }
    Engine later;
    // Would throw DataFolderInUse if an engine's end did not release its folder.
    later.GetService<Storage>().setDataFolder(data); // the engines that held it are gone
    EXPECT_EQ(later.GetService<Storage>().dataFolder(), data);
}

TEST(StorageTest, WithoutAChoiceTheDataFolderIsFreshAndGoesWithTheEngine) {
    std::string first;
    {
        Engine engine;
        first = engine.GetService<Storage>().dataFolder();
        EXPECT_TRUE(FileSystem::DirectoryExists(first));
        EXPECT_TRUE(fs::is_empty(first));
        // With a file inside, the folder can go at the engine's end only if its contents are
        // removed too.
        FileSystem::WriteAllText(Path::Join(first, "file"), "x");
        Engine other;
        // Compared while both engines live, so the two folders exist at the same time.
        EXPECT_NE(other.GetService<Storage>().dataFolder(), first);
    }
    EXPECT_FALSE(fs::exists(first));
}

TEST(StorageTest, AChosenDataFolderIsCreatedAndKept) {
    TemporaryFolder root;
    // Two levels that do not exist yet, so the parent has to be created as well.
    const std::string chosen = Path::Join(root.path(), "app/data");
    {
        Engine engine;
        Storage& storage = engine.GetService<Storage>();
        storage.setDataFolder(chosen);
        storage.setAssetsFolder("/pack/assets");
        EXPECT_EQ(storage.dataFolder(), chosen);
        EXPECT_EQ(storage.assetsFolder(), "/pack/assets");
    }
    // Unlike the fresh folder of the test above, a chosen one outlives its engine.
    EXPECT_TRUE(FileSystem::DirectoryExists(chosen));
}

} // namespace
