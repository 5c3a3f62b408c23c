/*
 * Checks the file layer under the app's storage: joining paths, writing files whole, streaming
 * into partial files, and the lifetime of the data folder. New content appears under its final
 * name when it is complete, and a failure leaves neither a temporary file nor a damaged old one.
 * The tests list whole folders to prove this, so an unexpected extra file fails them. The last
 * tests contrast a folder the engine made, which goes with it, and a chosen one, which stays.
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

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The order in which a directory is iterated is unspecified, so the names are sorted to make
    // exact comparisons possible.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PathTest, JoinPutsOneSeparatorBetweenParts) {
    struct Case {
        const char* first;
        const char* second;
        const char* joined;
    };
    // An empty part adds no separator, and an absolute second part replaces the first altogether.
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
    // Works on the text alone: a trailing slash gives an empty segment, and a query such as "?v=1"
    // stays in the result.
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
    FileSystem::WriteAllText(file, "first version, longer than the second");
    // Shorter than the first text on purpose, so that writing over the old bytes without replacing
    // the file would leave a visible tail.
    FileSystem::WriteAllText(file, "second");
    EXPECT_EQ(FileSystem::ReadAllText(file), "second");
    EXPECT_THAT(Entries(folder.path()), ::testing::ElementsAre("clip.mp4"));
    EXPECT_TRUE(FileSystem::FileExists(file));
    EXPECT_FALSE(FileSystem::DirectoryExists(file));
}

TEST_F(FileSystemTest, AFailedWriteRaisesAnErrorNamingThePathAndCleansUp) {
    FileSystem::CreateDirectory(In("taken"));
    try {
        FileSystem::WriteAllText(In("taken"), "bytes"); // a folder stands at the path
        FAIL() << "no error";
    } catch (const IOException& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(In("taken")));
    }
    // The failed write must remove its temporary file and leave the folder that blocked it in
    // place.
    EXPECT_THAT(Entries(folder.path()), ::testing::ElementsAre("taken"));
    EXPECT_TRUE(FileSystem::DirectoryExists(In("taken")));

    EXPECT_THROW(FileSystem::WriteAllText(In("missing/clip.mp4"), "bytes"), IOException);
    EXPECT_THROW(FileSystem::ReadAllBytes(In("absent")), IOException);
}

TEST_F(FileSystemTest, CreateDirectoryMakesParentsAndAcceptsAnExistingFolder) {
    const std::string nested = In("a/b/c");
    FileSystem::CreateDirectory(nested);
    // The second call finds the folder there and must succeed without an error.
    FileSystem::CreateDirectory(nested);
    EXPECT_TRUE(FileSystem::DirectoryExists(nested));
    EXPECT_FALSE(FileSystem::FileExists(nested));
}

TEST_F(FileSystemTest, APartialFileIsMovedIntoPlaceWhenCompleteAndRemovedOtherwise) {
    // Two engines, to show that the event belongs to the storage of one engine and is not shared
    // across the process.
    Engine engine, other;
    std::vector<std::string> written, writtenElsewhere;
    engine.GetService<Storage>().fileWritten.Subscribe(
        [&](const std::string& path) { written.push_back(path); });
    other.GetService<Storage>().fileWritten.Subscribe(
        [&](const std::string& path) { writtenElsewhere.push_back(path); });
    {
        PartialFile partial(In("clip.mp4"));
        EXPECT_TRUE(PartialFile::IsPartialName(fs::path(partial.path()).filename()));
        // The unnamed stream closes at the end of the statement, so the 8 bytes of "streamed" are
        // in the file before its size is read.
        std::ofstream(partial.path()) << "streamed";
        EXPECT_EQ(partial.size(), 8u);
        EXPECT_FALSE(FileSystem::FileExists(In("clip.mp4")));
        // Moves the file to its final name and announces it. When the partial file then goes out
        // of scope, the kept file must stay, unlike the one dropped below.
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

TEST(StorageTest, AChosenDataFolderLosesThePartialFilesAKilledRunLeft) {
    TemporaryFolder root;
    const std::string data = Path::Join(root.path(), "data");
    FileSystem::CreateDirectory(Path::Join(data, "Video"));
    // A leftover is recognised by its shape: a leading dot, a name, and a last part of six
    // characters after another dot. Two names match and are removed, one of them in a subfolder.
    // The others each miss something: ".x.short" ends in five characters, and "notes.txt.ABCDEF"
    // has no leading dot.
    for (const char* name : {"Video/.embankment-dawn.mp4.a1B2c3", ".settings.txt.Zz9yY8", "Video/gulls.mp4",
                             ".hidden", "Video/.notes.txt", "notes.txt.ABCDEF", ".x.short"})
        FileSystem::WriteAllText(Path::Join(data, name), "x");
    Engine engine;
    engine.GetService<Storage>().setDataFolder(data);
    EXPECT_THAT(Entries(data), ::testing::ElementsAre(".hidden", ".x.short", "Video", "notes.txt.ABCDEF"));
    EXPECT_THAT(Entries(Path::Join(data, "Video")), ::testing::ElementsAre(".notes.txt", "gulls.mp4"));
}

TEST(StorageTest, WithoutAChoiceTheDataFolderIsFreshAndGoesWithTheEngine) {
    std::string first;
    {
        Engine engine;
        first = engine.GetService<Storage>().dataFolder();
        EXPECT_TRUE(FileSystem::DirectoryExists(first));
        EXPECT_TRUE(fs::is_empty(first));
        // Puts a file in the folder, so that its removal with the engine has to cover the contents
        // too.
        FileSystem::WriteAllText(Path::Join(first, "file"), "x");
        // Lives at the same time as the first engine, so the two folders must have different
        // paths.
        Engine other;
        EXPECT_NE(other.GetService<Storage>().dataFolder(), first);
    }
    EXPECT_FALSE(fs::exists(first));
}

TEST(StorageTest, AChosenDataFolderIsCreatedAndKept) {
    TemporaryFolder root;
    // Neither "app" nor "data" exists yet, so choosing the folder has to create the parent as
    // well.
    const std::string chosen = Path::Join(root.path(), "app/data");
    {
        Engine engine;
        Storage& storage = engine.GetService<Storage>();
        storage.setDataFolder(chosen);
        storage.setAssetsFolder("/pack/assets");
        EXPECT_EQ(storage.dataFolder(), chosen);
        EXPECT_EQ(storage.assetsFolder(), "/pack/assets");
    }
    EXPECT_TRUE(FileSystem::DirectoryExists(chosen));
}

} // namespace
