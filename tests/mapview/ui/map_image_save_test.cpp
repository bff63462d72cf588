// The map saved as an image: the PNG and BMP files equal the renderer's 100 % paint pixel for
// pixel (ImageMagick's compare), strips and padding of a narrow tall image, and the
// two-colour output 1 bit deep (ImageMagick's identify).
#include "mapview/ui/map_image_save.h"

#include "core/globals.h"
#include "images/map_image_loader.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_renderer.h"
#include "tests/support/demo_map_fixture.h"

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <filesystem>

namespace mapview {
namespace {

std::string RunTool(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

class MapImageSave : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        app::TLatLonGridSettings& g = app::LatLonGridSettings;
        g.GridOn = true;
        g.LineInterval = 0.1;
        g.LabelInterval = 0.2;
    }
};

TEST_F(MapImageSave, FilesEqualTheRenderersFullSizePaint)
{
    app::ZoomPercent = 25;  // the file is written at 100 % whatever the zoom
    const int W = app::MapImageWidth, H = app::MapImageHeight;
    QImage reference(W, H, QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QPainter painter(&reference);
        ASSERT_TRUE(pane->Renderer().PaintImageArea(painter, 0, 0, W, H));
    }
    ASSERT_TRUE(reference.save(QString::fromStdString(Path("reference.png"))));
    for (const char* name : {"map.png", "map.bmp"}) {
        EXPECT_EQ(WriteMapImageFile(pane->Renderer(), Path(name), 250, 0, 0, 0, 0), (H + 249) / 250);
        const std::string ae =
            RunTool("compare -metric AE '" + Path(name) + "' '" + Path("reference.png") + "' null: 2>&1");
        EXPECT_EQ(ae.substr(0, 1), "0") << name << ": " << ae;
    }
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(MapImageSave, NarrowTallImageInFiveStripsWithPaddedRows)
{
    images::LoadedImageState().reader.reset();
    images::MapImageBitmap = images::CreateGreyDib(3, 1001);
    EXPECT_EQ(WriteMapImageFile(pane->Renderer(), Path("narrow.bmp"), 250, 0, 0, 0, 0), 5);
    EXPECT_EQ(CurrentMapFrame()->StatusText(0), "Saving Finished - 5 Strips");
    EXPECT_EQ(std::filesystem::file_size(Path("narrow.bmp")), 54u + 12u * 1001u);
    EXPECT_EQ(RunTool("identify -format '%w %h' '" + Path("narrow.bmp") + "'"), "3 1001");
}

TEST_F(MapImageSave, TwoColourFilesAreOneBitDeep)
{
    for (const char* name : {"mono.png", "mono.bmp"}) {
        WriteMapImageFile(pane->Renderer(), Path(name), 250, 0, 0, 0, 0, true);
        EXPECT_EQ(RunTool("identify -format '%[bit-depth] %w %h' '" + Path(name) + "'"),
                  "1 " + std::to_string(app::MapImageWidth) + " " + std::to_string(app::MapImageHeight))
            << name;
    }
}

TEST_F(MapImageSave, UnknownKindIsRefusedBeforeRendering)
{
    EXPECT_EQ(WriteMapImageFile(pane->Renderer(), Path("map.jpg"), 250, 0, 0, 0, 0), 0);
    EXPECT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(Path("map.jpg")));
    EXPECT_NE(CurrentMapFrame()->StatusText(0).rfind("Saving Finished", 0), 0u);
}

}  // namespace
}  // namespace mapview
