// Zoom lists by image kind and size, the zoom a box text settles to, zoom steps and the
// centre kept by a zoom.
#include "mapview/zoom_steps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mapview {
namespace {

TEST(ZoomSettle, TextsGiveTheirZoom)
{
    struct Case {
        const char* text;
        bool integerStep;
        double percent;
        double scale;
        bool reset;
    } cases[] = {
        {"100", false, 100, 1, false},       {"33", false, 33.33333, 100 / 33.33333, false},
        {"33", true, 100.0 / 3, 3, false},   {"75", true, 100, 1, false},
        {"75", false, 75, 100.0 / 75, false}, {"66", true, 50, 2, false},
        {"12.5", false, 12.5, 8, false},     {"12.7", false, 12.5, 8, false},     {"40.7", false, 40, 2.5, false},
        {"2.5", false, 2.5, 40, false},      {"6.25", false, 6.25, 16, false},
        {"3.125", false, 3.125, 32, false},  {"3000", false, 100, 1, true},
        {"abc", false, 1, 100, false},       {"0.5", false, 1, 100, false},
        {"250", true, 250, 0.4, false},
    };
    for (const Case& c : cases) {
        const ZoomSetting z = SettleZoom(c.text, c.integerStep);
        EXPECT_DOUBLE_EQ(z.percent, c.percent) << c.text << " " << c.integerStep;
        EXPECT_DOUBLE_EQ(z.scaleFactor, c.scale) << c.text;
        EXPECT_EQ(z.textReset, c.reset) << c.text;
    }
    // "33" gives 33.33333 exactly as written, not 100 / 3.
    EXPECT_NEAR(SettleZoom("33", false).scaleFactor, 3.0000003, 1e-9);
}

using Texts = std::vector<std::string>;

TEST(ZoomList, LargeZoomsFollowTheImageSize)
{
    ZoomListSource tiff;
    tiff.bandImage = true;
    tiff.imageWidth = 5000;
    tiff.imageHeight = 3000;
    EXPECT_EQ(ZoomListTexts(tiff), (Texts{"2.5", "5", "10", "20", "25", "33", "50", "100", "125", "150", "175",
                                         "200", "250", "300", "400", "500"}));
    tiff.imageWidth = 7000;
    const Texts seven = ZoomListTexts(tiff);
    EXPECT_EQ(Texts(seven.end() - 4, seven.end()), (Texts{"200", "250", "300", "400"}));
    tiff.imageWidth = 40000;
    EXPECT_EQ(ZoomListTexts(tiff).back(), "200");
}

TEST(ZoomList, EachImageKind)
{
    ZoomListSource sid;
    sid.mrsid = true;
    sid.imageWidth = sid.imageHeight = 20000;
    EXPECT_EQ(ZoomListTexts(sid), (Texts{"6.25", "12.5", "25", "50", "100", "125", "150", "175", "200"}));

    ZoomListSource nz;
    nz.nzOrRik = true;
    EXPECT_EQ(ZoomListTexts(nz),
              (Texts{"25", "33", "50", "75", "100", "125", "150", "175", "200", "250", "300", "400", "500"}));

    ZoomListSource jpeg;
    jpeg.imageWidth = 4000;
    jpeg.imageHeight = 3000;
    EXPECT_EQ(ZoomListTexts(jpeg), (Texts{"2.5", "5", "10", "20", "25", "33", "50", "75", "100", "125", "150",
                                         "175", "200", "250", "300", "400", "500", "750"}));

    ZoomListSource kvf;
    kvf.fromKvfLevels = true;
    kvf.kvfLevels = {100, 50, 25, 12.5, 2.5};
    kvf.imageWidth = kvf.imageHeight = 20000;
    EXPECT_EQ(ZoomListTexts(kvf), (Texts{"2.5", "12", "25", "50", "100", "125", "150", "175", "200"}));

    ZoomListSource kvf2;
    kvf2.fromKvf2Levels = true;
    kvf2.kvf2Levels = {100, 75, 50, 33.3, 2.5};  // level 0 is never offered
    const Texts k2 = ZoomListTexts(kvf2);
    EXPECT_EQ(Texts(k2.begin(), k2.begin() + 3), (Texts{"2.5", "33", "40"}));
    EXPECT_EQ(k2.back(), "750");
}

TEST(ZoomStep, StepsWithinTheList)
{
    const Texts items{"25", "50", "100", "200"};
    EXPECT_EQ(ZoomStepIndex(items, 2, true), 3);
    EXPECT_EQ(ZoomStepIndex(items, 3, true), -1);   // at the last item nothing changes
    EXPECT_EQ(ZoomStepIndex(items, 0, false), -1);  // at the first likewise
    EXPECT_EQ(ZoomStepIndex(items, 1, false), 0);
    // A text that is not in the list: the step starts from "100".
    EXPECT_EQ(ZoomStepIndex(items, -1, true), 3);
    EXPECT_EQ(ZoomStepIndex(items, -1, false), 1);
}

TEST(ZoomCentre, CentrePointStaysWithinOnePixel)
{
    // A 10000-pixel image in an 800-pixel window: zoom through a series and back; the
    // image pixel at the window centre stays the same within one pixel of the zoom.
    const int image = 10000, client = 800;
    double zoom = 100;
    int range = image, pos = 3000;
    const double centre = (pos + client / 2) * 100.0 / zoom;
    for (double next : {200.0, 50.0, 33.33333, 125.0, 100.0}) {
        const int newRange = int(std::trunc(image * next / 100));
        pos = CentredPositionAfterZoom(pos, range, newRange, client);
        range = newRange;
        zoom = next;
        EXPECT_NEAR((pos + client / 2) * 100.0 / zoom, centre, 1.0 + 100.0 / zoom) << next;
    }
    EXPECT_EQ(CentredPositionAfterZoom(10, 0, 500, 100), 0);  // no old range: top-left
}

}  // namespace
}  // namespace mapview
