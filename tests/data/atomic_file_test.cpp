// Safe saving: the target holds the old bytes or the new ones, never a part.
#include "data/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("atomic_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    size_t FilesInDir() const { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }
    fs::path dir;
};

TEST_F(AtomicFileTest, ReplaceAndAppendLeaveNoTemporaryBehind)
{
    const auto target = (dir / "a.wpt").string();
    data::WriteFileAtomically(target, "old\r\n");
    {
        data::AtomicFileWriter w(target, data::AtomicFileWriter::Mode::Append);
        w.WriteLine("new");
        w.Commit();
    }
    EXPECT_EQ(ReadAll(target), "old\r\nnew\r\n");
    data::WriteFileAtomically(target, std::string(200000, 'x'));  // larger than the buffer
    EXPECT_EQ(ReadAll(target), std::string(200000, 'x'));
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(AtomicFileTest, AbandonedOrFailedSaveKeepsTheOldFile)
{
    const auto target = (dir / "b.evt").string();
    data::WriteFileAtomically(target, "keep");
    {
        data::AtomicFileWriter w(target);
        w.Write("half a fi");  // an error before Commit: the writer goes out of scope
    }
    EXPECT_EQ(ReadAll(target), "keep");
    EXPECT_EQ(FilesInDir(), 1u);

    EXPECT_THROW(data::WriteFileAtomically((dir / "missing" / "c.rte").string(), "x"), data::FileWriteError);
    EXPECT_THROW(data::AtomicFileWriter((dir / "none.wpt").string(), data::AtomicFileWriter::Mode::Append),
                 data::FileWriteError);
    EXPECT_EQ(FilesInDir(), 1u);
}

}  // namespace
