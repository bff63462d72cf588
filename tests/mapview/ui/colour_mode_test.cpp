// Night vision applied by the renderer at paint time: for a paletted whole image and for
// 24-bit views of KVF2, ECW and MrSID images, the painted map stays red through zooms and
// map loads, follows a mode change, and is the normal paint again after restoring.
#include "mapview/night_vision.h"

#include "images/image_reader.h"
#include "images/map_image_loader.h"
#include "data/map_opening.h"
#include "platform/state_reset.h"
#include "tests/support/program_fixture.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace mapview {
namespace {

// A view reader that draws the whole image in one colour, as a 24-bit view.
class FakeViewReader final : public images::ImageReader {
public:
    explicit FakeViewReader(images::ImageKind kind, images::ImageReadMode mode = images::ImageReadMode::View)
        : kind_(kind), mode_(mode)
    {
    }
    images::ImageKind Kind() const override { return kind_; }
    bool Open(const images::ImageOpenRequest&, images::Bitmap&) override { return true; }
    images::ImageReadMode ReadMode() const override { return mode_; }
    bool DrawView(images::Bitmap& map, const images::ImageViewWindow&, const images::ColourMode&) override
    {
        map.Create(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight, 24);
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x) {
                std::uint8_t* p = map.Row(y) + 3 * x;
                p[0] = 200;  // blue
                p[1] = 150;
                p[2] = 100;
            }
        return true;
    }
    images::Bitmap ReadWhole(int) const override { return {}; }
    // Only views are drawn.
    bool ReadRegion(images::Bitmap&, int, int, int, int, double, const images::ColourMode&) override { return false; }
    void CompleteMapBitmap(images::Bitmap&) override {}  // views draw their own bitmaps
    std::vector<double> Levels() const override { return {}; }
    bool ReadFileInfo(const std::string&, images::ImageFileInfo&) const override { return false; }
    void Close() override {}

private:
    images::ImageKind kind_;
    images::ImageReadMode mode_;
};

enum class Kind { Paletted, Kvf2, Ecw, MrSid };

class ColourMode : public testsupport::DemoMapTest, public testing::WithParamInterface<Kind> {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        Load();
    }
    void TearDown() override
    {
        RestoreNormalColours();
        DemoMapTest::TearDown();
    }
    // The map of the kind under test, as a new load gives it.
    void Load()
    {
        if (GetParam() == Kind::Paletted) {
            ASSERT_EQ(data::OpenMap(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map"), data::MapOpened);
        } else {
            const images::ImageKind kinds[] = {images::ImageKind::Kvf2, images::ImageKind::Ecw,
                                               images::ImageKind::MrSid};
            images::LoadedImageState().reader = std::make_unique<FakeViewReader>(kinds[int(GetParam()) - 1]);
            images::LoadedImageState().bitmap.Clear();
        }
        pane->ForgetPaintKey();
    }
    // The sea near the map's top-left corner.
    QRgb Pixel()
    {
        pane->ScrollMapTo(0, 0);
        const MapViewState state = pane->ViewState();
        QImage image(state.view.clientWidth, state.view.clientHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        pane->Renderer().PaintImage(painter, state);
        return image.pixel(40, 40);
    }
    void Zoom(const char* percent)
    {
        ASSERT_TRUE(pane->SelectZoomText(percent));
        pane->ZoomComboChange();
    }
};

bool RedOnly(QRgb c) { return qGreen(c) == 0 && qBlue(c) == 0 && qRed(c) > 0; }

TEST_P(ColourMode, KeptThroughZoomsAndLoadsUntilRestored)
{
    Zoom("100");
    const QRgb normal = Pixel();
    ASSERT_FALSE(RedOnly(normal));
    SetNightVisionMode(0);
    EXPECT_TRUE(RedOnly(Pixel()));
    Zoom("50");
    EXPECT_TRUE(RedOnly(Pixel())) << "zoom";
    Load();
    EXPECT_TRUE(RedOnly(Pixel())) << "map load";
    SetNightVisionMode(2);
    const QRgb grey = Pixel();
    EXPECT_TRUE(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey)) << "mode change";
    RestoreNormalColours();
    Zoom("100");
    EXPECT_EQ(Pixel(), normal) << "restore";
    EXPECT_TRUE(dialogs.Texts().empty());  // no true-colour warning for these kinds
}

INSTANTIATE_TEST_SUITE_P(ViewKinds, ColourMode, testing::Values(Kind::Paletted, Kind::Kvf2, Kind::Ecw, Kind::MrSid));

// A mode left on when the program's state is reset leaves no watch behind: a window made
// afterwards keeps the sheet it is given.
class ColourModeReset : public testsupport::DemoMapTest {};

TEST_F(ColourModeReset, LeavesTheSheetsOfLaterWindowsAsTheyAreSet)
{
    SetNightVisionMode(0);
    platform::ResetRegisteredState();
    QWidget widget;
    widget.setStyleSheet("color: red");
    widget.ensurePolished();
    EXPECT_EQ(widget.styleSheet().toStdString(), "color: red");
}

// An ECW or MrSID image loaded whole ("ecwfull.dat", "sidfull.dat") is a true-colour bitmap
// like any other: night vision warns and the map keeps its colours.
class WholeLoadedColourMode : public testsupport::DemoMapTest, public testing::WithParamInterface<images::ImageKind> {
};

TEST_P(WholeLoadedColourMode, WarnsAndKeepsTheColours)
{
    images::LoadedImageState().reader = std::make_unique<FakeViewReader>(GetParam(), images::ImageReadMode::Whole);
    images::Bitmap& whole = images::LoadedImageState().bitmap;
    ASSERT_TRUE(whole.Create(core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight, 24));
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < 3 * whole.width; ++x) whole.Row(y)[x] = std::uint8_t(100 + 50 * (x % 3));
    pane->ForgetPaintKey();
    pane->ScrollMapTo(0, 0);
    const auto pixel = [&] {
        const MapViewState state = pane->ViewState();
        QImage image(state.view.clientWidth, state.view.clientHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        pane->Renderer().PaintImage(painter, state);
        return image.pixel(40, 40);
    };
    const QRgb normal = pixel();
    SetNightVisionMode(0);
    EXPECT_EQ(pixel(), normal);
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(), kNightVisionPaletteOnly);
    RestoreNormalColours();
}

INSTANTIATE_TEST_SUITE_P(WholeKinds, WholeLoadedColourMode,
                         testing::Values(images::ImageKind::Ecw, images::ImageKind::MrSid));

}  // namespace
}  // namespace mapview
