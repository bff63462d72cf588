// Library lines, region grids, reading one cell and rewriting one cell of region data files
// built by a test-only writer from the layout.
#include "mapmaking/mapcreate_region.h"

#include "platform/cp1252.h"
#include "tests/mapmaking/mapcreate_test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace mapmaking {
namespace {

using namespace mapcreatetest;
namespace fs = std::filesystem;

TEST(LibraryLines, KeywordsAndWords)
{
    const LibraryLine text = ParseLibraryLine("TEXT  Kiv Major Roads \r");
    EXPECT_EQ(text.keyword, LibraryKeyword::Text);
    // Blanks around the text and the carriage return are dropped, while blanks between its words
    // stay.
    EXPECT_EQ(text.text, "Kiv Major Roads");
    EXPECT_EQ(ParseLibraryLine("path c:\\data\\").text, "c:\\data\\");
    // The fraction is cut off, not rounded.
    EXPECT_EQ(ParseLibraryLine("RESOLUTION 19.9").resolution, 19);
    EXPECT_EQ(ParseLibraryLine("TYPE  line").text, "LINE");
    const LibraryLine layer = ParseLibraryLine("LAYER HWYS .hwy_long_suffix x line");
    // The code is cut to three characters and the suffix to ten, counting its dot. The kind is put
    // in capitals, and the word before it is passed over.
    EXPECT_EQ(layer.layerCode, "HWY");
    EXPECT_EQ(layer.layerSuffix, ".hwy_long_");
    EXPECT_EQ(layer.layerKind, "LINE");
    const LibraryLine region = ParseLibraryLine("REGION r01  100 200  3100 1200 100 50");
    EXPECT_EQ(region.regionName, "R01");
    EXPECT_EQ(region.x1, 3100);
    EXPECT_EQ(region.dy, 50);
    EXPECT_EQ(ParseLibraryLine("; comment").keyword, LibraryKeyword::Other);

    // Version "1.0" keeps 20 x 20 whatever the extent says; later versions count the cells.
    const RegionGrid old = MakeRegionGrid(region, "1.0");
    EXPECT_EQ(old.rows, 20);
    EXPECT_EQ(old.cols, 20);
    // 400 bytes plus an index entry of 8 bytes for each of the 20 x 20 cells.
    EXPECT_EQ(old.HeaderSize(), 3600);
    const RegionGrid counted = MakeRegionGrid(region, "1.2");
    // The extent gives (3100 - 100) / 100 = 30 columns and (1200 - 200) / 50 = 20 rows. The rows
    // match the fixed grid, so only the columns tell the two versions apart.
    EXPECT_EQ(counted.cols, 30);
    EXPECT_EQ(counted.rows, 20);
    EXPECT_EQ(counted.CellEast(2), 300);
    EXPECT_EQ(counted.CellNorth(3), 350);
    int row = -1, col = -1;
    // Northing comes first: (375 - 200) / 50 = 3.5 lies in row 3, and (305 - 100) / 100 = 2.05 in
    // column 2.
    ASSERT_TRUE(FindCell(counted, 375.0, 305.0, row, col));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 2);
    // Northing 100 lies below the region's lower edge at 200.
    EXPECT_FALSE(FindCell(counted, 100.0, 305.0, row, col));
}

// Gives each test its own folder with a 3 x 3 region file in which five of the nine cells have a
// block. The process id and test name in the folder's name keep runs side by side apart.
class RegionFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("trovim_region_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = (folder / "R01.lin").string();
        blocks = {{{0, 0}, {1, 2, 3}}, {{0, 2}, {4, 5}}, {{1, 1}, {6, 7, 8, 9}}, {{2, 0}, {10}}, {{2, 2}, {11, 12}}};
        // The writer stores the last cell first, so cell (1, 1) begins at offset 3, after the two
        // bytes of (2, 2) and the one of (2, 0).
        original = RegionFileBytes(3, 3, blocks);
        WriteBytes(file, original);
    }
    void TearDown() override
    {
        // The owner's rights are put back first, since files cannot be removed from a folder that
        // may not be written.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }

    fs::path folder;
    std::string file;
    CellBlocks blocks;
    Bytes original;
    static constexpr int kHeader = 400 + 9 * 8;
};

TEST_F(RegionFileTest, ReadsCellsWithinTheFileOnly)
{
    Bytes block;
    EXPECT_EQ(ReadCellBytes(file, kHeader, 3, 1, 1, 256000, block), CellReadStatus::Read);
    EXPECT_EQ(block, (Bytes{6, 7, 8, 9}));
    EXPECT_EQ(ReadCellBytes(file, kHeader, 3, 1, 0, 256000, block), CellReadStatus::Empty);
    // The limit is 3 bytes and the block has 4.
    EXPECT_EQ(ReadCellBytes(file, kHeader, 3, 1, 1, 3, block), CellReadStatus::TooLarge);
    EXPECT_EQ(ReadCellBytes(file, kHeader, 3, 3, 0, 256000, block), CellReadStatus::Damaged);  // past the index
    EXPECT_EQ(ReadCellBytes((folder / "none.lin").string(), kHeader, 3, 0, 0, 256000, block), CellReadStatus::NoFile);

    Bytes damaged = original;
    // Cell (1, 1) is entry 1 * 3 + 1 = 4 of the index. The size follows the four bytes of the
    // offset.
    PutBE32(damaged, 400 + 8 * 4 + 4, 1000);  // the middle block's size runs past the end
    WriteBytes(file, damaged);
    EXPECT_EQ(ReadCellBytes(file, kHeader, 3, 1, 1, 256000, block), CellReadStatus::Damaged);
    EXPECT_TRUE(block.empty());
}

TEST_F(RegionFileTest, RewritingTheMiddleCellKeepsEveryOtherBlockPackedInIndexOrder)
{
    // Seven bytes take the place of four, so the blocks after this cell must move and their index
    // entries change.
    const Bytes replacement{20, 21, 22, 23, 24, 25, 26};
    const RewriteOutcome outcome = RewriteRegionCell(file, kHeader, 3, 3, 1, 1, replacement);
    ASSERT_EQ(outcome.step, RewriteStep::Done);
    EXPECT_EQ(ReadBytes(ChangeFileExtension(file, ".bak")), original);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);  // the file and ".bak"

    const Bytes rewritten = ReadBytes(file);
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + 400, rewritten.begin()));
    // Packed in index order, the blocks start at 0, 3, 5, 12 and 13 and end at 15, which makes the
    // file 472 + 15 = 487 bytes long.
    std::uint32_t expectedOffset = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const Bytes block = BlockOf(rewritten, 3, kHeader, r, c);
            const auto it = blocks.find({r, c});
            if (r == 1 && c == 1)
                EXPECT_EQ(block, replacement);
            else
                EXPECT_EQ(block, it == blocks.end() ? Bytes{} : it->second) << r << "," << c;
            // An empty cell's offset is not checked, as its size of zero already says that it has
            // no block.
            if (block.empty()) continue;
            EXPECT_EQ(GetBE32(rewritten, 400 + std::size_t(r * 3 + c) * 8), expectedOffset) << r << "," << c;
            expectedOffset += std::uint32_t(block.size());
        }
    EXPECT_EQ(rewritten.size(), kHeader + expectedOffset);

    // Emptying the cell leaves no bytes for it.
    ASSERT_EQ(RewriteRegionCell(file, kHeader, 3, 3, 1, 1, {}).step, RewriteStep::Done);
    EXPECT_TRUE(BlockOf(ReadBytes(file), 3, kHeader, 1, 1).empty());
    EXPECT_EQ(ReadBytes(file).size(), kHeader + expectedOffset - replacement.size());
}

TEST_F(RegionFileTest, AFailedFileStepLeavesTheDataFileAndNoTemporaryFile)
{
    // A ".bak" that cannot be replaced (a folder with a file in it) stops the rewrite.
    fs::create_directories(folder / "R01.bak" / "keep");
    // The backup step fails before the data file is replaced, so the file must still hold its old
    // bytes.
    const RewriteOutcome outcome = RewriteRegionCell(file, kHeader, 3, 3, 1, 1, Bytes{1, 2});
    EXPECT_EQ(outcome.step, RewriteStep::WriteBackup);
    EXPECT_EQ(outcome.file, (folder / "R01.bak").string());
    EXPECT_NE(outcome.message.find(platform::PathInMessage((folder / "R01.bak").string()) + ": "), std::string::npos)
        << outcome.message;
    EXPECT_EQ(ReadBytes(file), original);
    fs::remove_all(folder / "R01.bak");
    // With the blocking folder removed, the data file must be the only entry; a temporary file
    // left by the failed rewrite would show here.
    for (const auto& entry : fs::directory_iterator(folder)) EXPECT_EQ(entry.path(), fs::path(file));

    EXPECT_EQ(RewriteRegionCell((folder / "none.lin").string(), kHeader, 3, 3, 1, 1, Bytes{1}).step,
              RewriteStep::CannotOpen);
    // A data file whose read fails (even for the superuser) is not rewritten from what was
    // read, and gets no ".bak".
    const fs::path unreadable = folder / "R02.lin";
    // On Linux this file can be opened, but a read at its start fails because nothing is mapped at
    // address 0. The failure therefore comes from the read and not from the open.
    fs::create_symlink("/proc/self/mem", unreadable);
    EXPECT_EQ(RewriteRegionCell(unreadable.string(), kHeader, 3, 3, 1, 1, Bytes{1}).step, RewriteStep::CannotOpen);
    // Renaming a new file over the link would have turned it into a plain file.
    EXPECT_TRUE(fs::is_symlink(unreadable));
    EXPECT_FALSE(fs::exists(folder / "R02.bak"));
    fs::remove(unreadable);
    Bytes damaged = original;
    // The damage is in another cell than the one rewritten. It still stops the rewrite, because
    // every other block has to be copied into the new file.
    PutBE32(damaged, 400, 5000);  // cell (0, 0) points past the end
    WriteBytes(file, damaged);
    EXPECT_EQ(RewriteRegionCell(file, kHeader, 3, 3, 1, 1, Bytes{1}).step, RewriteStep::Damaged);
    EXPECT_EQ(ReadBytes(file), damaged);
}

}  // namespace
}  // namespace mapmaking
