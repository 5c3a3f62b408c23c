/*
 * Checks that a text file is read whole up to a byte cap, and that a path which cannot be read so
 * is refused with an error holding both the bare reason and a full message built from path and
 * reason. The test makes its own folder, walks a table of refused paths through one try block, and
 * removes the folder at the end.
 */
#include "app/support/TextFile.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Zelvane::App;
namespace fs = std::filesystem;

namespace {

TEST(TextFileTest, ReadsAWholeFileUpToItsCapAndRefusesWhatIsNoFileOrTooLong) {
    const fs::path folder = fs::temp_directory_path() / ("zelvane-text-" + std::to_string(::getpid()));
    // The process id in the name keeps test runs at the same time out of each other's folder.
    fs::create_directories(folder);
    std::ofstream(folder / "ten.txt", std::ios::binary) << "0123456789";
    // The cap is inclusive: ten bytes pass a cap of 10, and the first row below refuses them at 9.
    EXPECT_EQ(ReadTextFile(folder / "ten.txt", 10), "0123456789");
    const struct {
        fs::path file;
        std::size_t cap;
        const char* reason;
    } refused[] = {
        {folder / "ten.txt", 9, "it is larger than 9 bytes"},
        {folder / "missing.txt", 10, "No such file or directory"},
        {folder, 10, "it is a folder"},
        {"/dev/zero", std::size_t{1} << 20, "it is not a regular file but a character device"},
        {folder / "fifo", 10,
         "it is not a regular file but a FIFO"}, // no writer: an open would wait for ever
    };
    // The table holds only paths, so the FIFO can be made after it, but it must exist before the
    // loop reaches its row.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    for (const auto& [file, cap, reason] : refused) {
        try {
            ReadTextFile(file, cap);
            ADD_FAILURE() << file << " was read";
        } catch (const TextFileError& error) {
            EXPECT_EQ(error.reason(), reason) << file;
            EXPECT_EQ(std::string(error.what()), file.string() + ": cannot be read (" + reason + ")");
        }
    }
    fs::remove_all(folder);
}

} // namespace
