// The symbol picture store: one picture per entry of the selected set, the set's picture
// files winning over the program's drawings when they are there.
#include "mapview/ui/symbol_store.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "mapview/ui/object_symbols.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace mapview {
namespace {

class SymbolStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        folder = std::filesystem::temp_directory_path() / ("symbols_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        core::TheProgramFiles().ProgramFolder = folder.string();
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        app::ResetAllState();
    }
    std::filesystem::path folder;
};

TEST_F(SymbolStoreTest, EachSetHasOneDrawingPerEntry)
{
    for (const auto& [set, count] : {std::pair{"lei15", 22}, {"garmin", 119}, {"magellan42", 42}, {"mlr10", 10}}) {
        core::TheSettings().SymbolSetName = set;
        const SymbolPictures& store = CurrentSymbolPictures();
        EXPECT_EQ(store.pictures.size(), std::size_t(count)) << set;
        EXPECT_FALSE(store.fromFiles);
    }
    // The drawings differ from one another across the whole garmin list.
    EXPECT_NE(DrawnSymbol(3), DrawnSymbol(67));
    EXPECT_NE(DrawnSymbol(8), DrawnSymbol(0));
}

TEST_F(SymbolStoreTest, ThePictureFileOfASetWins)
{
    // A strip of sixteen 17 x 17 pictures, picture n filled with grey level 10 n.
    QImage strip(16 * 17, 17, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (int n = 0; n < 16; ++n) painter.fillRect(n * 17, 0, 17, 17, QColor(10 * n, 10 * n, 10 * n));
    painter.end();
    ASSERT_TRUE(strip.save(QString::fromStdString((folder / "garmin16.bmp").string()), "BMP"));
    core::TheSettings().SymbolSetName = "garmin16";
    const SymbolPictures& store = CurrentSymbolPictures();
    ASSERT_TRUE(store.fromFiles);
    ASSERT_EQ(store.pictures.size(), 16u);
    EXPECT_EQ(SymbolBitmap(5).pixel(8, 8), qRgb(50, 50, 50));
    SymbolCellArray cells{};
    BuildSymbolCells(cells, "waypoint", 3, 0, 0);
    EXPECT_EQ(cells[4][4], TColorFromColor(QColor(30, 30, 30)));
}

// The Garmin strips hold the pictures by the table's icon numbers: each offered symbol
// shows its own picture, not the one at its place in the list.
TEST_F(SymbolStoreTest, GarminSymbolsShowThePictureOfTheirIcon)
{
    // Three strips of forty pictures, icon n filled with red n and green 255 - n.
    for (int file = 0; file < 3; ++file) {
        QImage strip(40 * 17, 17, QImage::Format_RGB32);
        QPainter painter(&strip);
        for (int i = 0; i < 40; ++i) painter.fillRect(i * 17, 0, 17, 17, QColor(40 * file + i, 255 - (40 * file + i), 7));
        painter.end();
        const std::string name = "garmin" + std::to_string(file + 1) + ".bmp";
        ASSERT_TRUE(strip.save(QString::fromStdString((folder / name).string()), "BMP"));
    }
    core::TheSettings().SymbolSetName = "garmin";
    ASSERT_TRUE(CurrentSymbolPictures().fromFiles);
    // Symbol number, icon: Airport 0/107, Marina (Anchor) 35/0, Zoo 116/88, Waypoint 70/18.
    for (const auto& [symbol, icon] : {std::pair{0, 107}, {35, 0}, {116, 88}, {70, 18}}) {
        EXPECT_EQ(SymbolBitmap(symbol).pixel(8, 8), qRgb(icon, 255 - icon, 7)) << symbol;
        SymbolCellArray cells{};
        BuildSymbolCells(cells, "waypoint", symbol, 0, 0);
        EXPECT_EQ(cells[4][4], TColorFromColor(QColor(icon, 255 - icon, 7))) << symbol;
    }
}

}  // namespace
}  // namespace mapview
