// A MrSID map loaded from the main window: drawn window by window without scroll bars, or,
// with the marker file "sidscrollbar.dat" beside the program, over a bitmap of the image's
// width that the map's scroll bars move.
#include "core/command_registry.h"
#include "core/globals.h"
#include "images/map_image_loader.h"
#include "images/mrsid.h"
#include "mapview/ui/map_scroll_box.h"
#include "tests/support/map_data_text.h"
#include "tests/support/program_fixture.h"

#include <QScrollBar>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// A decoder library holding one 4000 x 3000 image.
struct FakeSid : images::MrSidBackend {
    // Any name opens, so the contents of the .sid file on disk don't matter; the size goes back
    // through w and h, and the comma expression ends in true.
    bool Open(const std::string&, int& w, int& h) override { return w = 4000, h = 3000, true; }
    // Gives a 24-bit bitmap of exactly the size asked for, whatever the position or the scale.
    images::Bitmap LoadStrip(int, int, int w, int h, int) override
    {
        images::Bitmap b;
        b.Create(w, h, 24);
        return b;
    }
    images::Bitmap LoadImage(const std::string&, int) override { return {}; }
    void Close() override {}
};

struct MrSidMapTest : testsupport::ProgramTest {
    FakeSid sid;
    void SetUp() override
    {
        ProgramTest::SetUp();
        images::InstallMrSidBackend(&sid);
        std::ofstream(Path("wave.sid")) << "wavelets";
        using testsupport::LatLonPointLine;
        // Two calibration points pin opposite corners: pixel (0, 0), and (3999, 2999), the last
        // pixel of the 4000 x 3000 image.
        std::ofstream(Path("wave.map"), std::ios::binary) << testsupport::MapDataText(
            "wave.sid", "WGS 84", "Latitude/Longitude",
            {LatLonPointLine(1, 0, 0, 50, 10), LatLonPointLine(2, 3999, 2999, 49, 11), testsupport::kEndOfCalibration});
    }
    // The backend is taken out only after the program is torn down, and before sid, a member of
    // this fixture, is destroyed; otherwise the installed pointer would dangle.
    void TearDown() override
    {
        ProgramTest::TearDown();
        images::InstallMrSidBackend(nullptr);
    }
    void LoadMap()
    {
        // The answer is queued first, because the command asks for the file while it runs.
        dialogs.AcceptFile(Path("wave.map"));
        ASSERT_TRUE(core::RunCommand("LoadMapClick"));
        // A failed ASSERT leaves only this helper, so the tests check the reader again before
        // using it.
        ASSERT_EQ(core::TheMapSession().MapImageWidth, 4000);
        QCoreApplication::processEvents();
    }
    // True only with both bars visible.
    bool BarsShown() const
    {
        return form->ScrollBox1->horizontalScrollBar()->isVisible() && form->ScrollBox1->verticalScrollBar()->isVisible();
    }
};

TEST_F(MrSidMapTest, WithoutTheMarkerTheMapIsDrawnViewByView)
{
    LoadMap();
    ASSERT_TRUE(images::LoadedImageState().reader);
    EXPECT_EQ(images::LoadedImageState().reader->ReadMode(), images::ImageReadMode::View);
    EXPECT_TRUE(form->ScrollBox1->NoScroll());
    EXPECT_FALSE(BarsShown());
}

TEST_F(MrSidMapTest, TheMarkerFileGivesTheMapScrollBars)
{
    // An empty file is enough, but it must exist before Restart for the setting to be on.
    std::ofstream(Path("sidscrollbar.dat")) << "";
    Restart();
    ASSERT_TRUE(core::TheSettings().SidScrollBar);
    LoadMap();
    ASSERT_TRUE(images::LoadedImageState().reader);
    EXPECT_EQ(images::LoadedImageState().reader->ReadMode(), images::ImageReadMode::Regions);
    EXPECT_EQ(images::LoadedImageState().bitmap.width, 4000);  // the image's width, not the screen's
    EXPECT_FALSE(form->ScrollBox1->NoScroll());
    EXPECT_TRUE(BarsShown());
}

}  // namespace
