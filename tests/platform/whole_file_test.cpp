// Reading a file before it is written again: a missing file is an empty start, anything
// else that cannot be read whole is a failure, never an empty file.
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using platform::FileRead;

TEST(ReadFileForRewrite, TellsAMissingFileFromOneThatCannotBeRead)
{
    std::string pattern = ::testing::TempDir() + "rewriteXXXXXX";
    const fs::path folder = mkdtemp(pattern.data());
    const fs::path path = folder / "list.dat";
    struct Case {
        const char* what;
        std::function<void()> make;
        FileRead expected;
        std::string bytes;
        const char* below = "";  // read a name in path, taken as a folder
    };
    const std::string big(200000, 'x');
    const Case cases[] = {
        {"no file", [] {}, FileRead::Missing, ""},
        {"no folder on the way", [] {}, FileRead::Missing, "", "/x"},
        {"a file in place of a folder on the way", [&] { std::ofstream(path, std::ios::binary) << "a"; },
         FileRead::Missing, "", "/x"},
        {"an empty file", [&] { std::ofstream(path, std::ios::binary); }, FileRead::Whole, ""},
        {"a file", [&] { std::ofstream(path, std::ios::binary) << "a\r\nb"; }, FileRead::Whole, "a\r\nb"},
        {"a large file", [&] { std::ofstream(path, std::ios::binary) << big; }, FileRead::Whole, big},
        {"a link to a file", [&] {
             std::ofstream(folder / "real", std::ios::binary) << "linked";
             fs::create_symlink(folder / "real", path);
         }, FileRead::Whole, "linked"},
        {"a dangling link", [&] { fs::create_symlink(folder / "gone", path); }, FileRead::Missing, ""},
        {"a folder", [&] { fs::create_directory(path); }, FileRead::Failed, ""},
        {"a link to a folder", [&] { fs::create_symlink(folder, path); }, FileRead::Failed, ""},
        {"a link to itself", [&] { fs::create_symlink(path, path); }, FileRead::Failed, ""},
        {"a FIFO (not waited on)", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, FileRead::Failed, ""},
        // A regular file whose reads fail, for the superuser too.
        {"a file whose read fails", [&] { fs::create_symlink("/proc/self/mem", path); }, FileRead::Failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        fs::remove(folder / "real");
        c.make();
        std::string bytes = "left over";
        EXPECT_EQ(platform::ReadFileForRewrite(path.string() + c.below, bytes), c.expected);
        EXPECT_EQ(bytes, c.bytes);
    }
    fs::remove_all(folder);
}

}  // namespace
