// The compass rose on offscreen images: the one-degree marks of sizes 150 and 200, the
// doubled lines of printing, a ring turned to the course, circles without lines, and the
// turn chosen by the direction text; the settings window takes its values on closing.
#include "navigation/ui/compass_rose.h"
#include "navigation/ui/compass_rose_window.h"

#include "app/program_state.h"
#include "core/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPointer>
#include <QSpinBox>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The rose's settings live in the shared map session, so SetUp resets them before each test and a
// test changes them there before calling Draw. The tests then probe single pixels of the returned
// image by bearing and distance from its centre.
class CompassRose : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TCompassRose& rose = core::TheMapSession().CompassRose;
        rose.Size = 150;
        rose.LineColor = 0xFF0000;  // blue
        // Colours hold blue in the high byte and red in the low one, so this is red.
        rose.CircleColor = 0x0000FF;
        rose.LineWidth = 1;
        // Width 0 draws no circles, which leaves the lines and the lettering as the only marks on
        // the white ground.
        rose.CircleWidth = 0;
        rose.CrossLength = 0;
        rose.Direction = "True North";
    }
    QImage Draw(const navigation::CompassRosePlace& place)
    {
        QImage image(600, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        navigation::DrawCompassRose(p, place);
        return image;
    }
    static navigation::CompassRosePlace AtCentre()
    {
        navigation::CompassRosePlace place;
        place.mode = "mm";
        place.x = place.y = 300;
        return place;
    }
    // The pixel at distance d along bearing b (degrees clockwise from up) from the centre.
    static QColor At(const QImage& image, double b, double d)
    {
        // Image rows grow downwards, hence the minus for y. Bearing 90 at distance 130 gives pixel
        // (430, 300), and bearing 0 gives (300, 170).
        const double t = b * std::numbers::pi / 180.0;
        return image.pixelColor(static_cast<int>(std::lround(300 + d * std::sin(t))),
                                static_cast<int>(std::lround(300 - d * std::cos(t))));
    }
};

TEST_F(CompassRose, OneDegreeMarksOnlyFromSize200)
{
    for (const int size : {150, 200}) {
        core::TheMapSession().CompassRose.Size = size;
        const QImage image = Draw(AtCentre());
        EXPECT_EQ(At(image, 2, size - 5), QColor(Qt::blue)) << size;
        // Compares two truth values: the odd degree must be blue at size 200 and must not be blue
        // at size 150.
        EXPECT_EQ(At(image, 1, size - 5) == QColor(Qt::blue), size >= 200) << size;
        EXPECT_EQ(At(image, 5, size - 20), QColor(Qt::white)) << size;  // only the 30-degree lines reach inside
        EXPECT_EQ(At(image, 30, size - 20), QColor(Qt::blue)) << size;
    }
}

TEST_F(CompassRose, PrintingDoublesTheLines)
{
    core::TheMapSession().CompassRose.Size = 100;
    for (const bool print : {false, true}) {
        navigation::CompassRosePlace place = AtCentre();
        if (print) place.mode = "print";
        const QImage image = Draw(place);
        int width = 0;
        // Counts blue pixels along one row, 20 inside the ring of size 100, where only the
        // 30-degree lines reach. The neighbouring lines cross this row about 46 pixels to either
        // side, outside the 20 columns scanned, so the count is the width of the 0 line alone.
        for (int x = 290; x < 310; ++x) width += image.pixelColor(x, 300 - 80) == QColor(Qt::blue);
        EXPECT_EQ(width, print ? 2 : 1);
    }
}

TEST_F(CompassRose, CourseTurnsTheRingAndCirclesStandAlone)
{
    core::TheMapSession().CompassRose.Direction = "Course";
    navigation::CompassRosePlace place = AtCentre();
    place.course = 90;
    QImage image = Draw(place);
    // The 0 line points right of the centre, the 270 line up.
    EXPECT_EQ(At(image, 90, core::TheMapSession().CompassRose.Size - 20), QColor(Qt::blue));
    EXPECT_EQ(At(image, 0, core::TheMapSession().CompassRose.Size - 20), QColor(Qt::blue));
    // Bearing 45 falls between the lines at 30 and 60, so this far inside the ring it stays white.
    EXPECT_EQ(At(image, 45, core::TheMapSession().CompassRose.Size - 20), QColor(Qt::white));
    int blueRight = 0;  // the "0" written right of the ring, level with the centre
    for (int x = 300 + 165; x < 300 + 185; ++x)
        for (int y = 290; y < 310; ++y) blueRight += image.pixelColor(x, y) == QColor(Qt::blue);
    // The number of pixels in a glyph depends on the font, so only a small minimum is asked for.
    EXPECT_GT(blueRight, 3);

    // With line width 0 the circles stand alone. They are probed at radius 150 and 140, and the
    // last check finds white at bearing 30, where a line would otherwise reach.
    core::TheMapSession().CompassRose.LineWidth = 0;
    core::TheMapSession().CompassRose.CircleWidth = 2;
    image = Draw(AtCentre());
    EXPECT_EQ(At(image, 33, core::TheMapSession().CompassRose.Size), QColor(Qt::red));
    EXPECT_EQ(At(image, 33, core::TheMapSession().CompassRose.Size - 10), QColor(Qt::red));
    EXPECT_EQ(At(image, 30, core::TheMapSession().CompassRose.Size - 20), QColor(Qt::white));
}

// With course 90, a course text gives 90 - 10 = 80, a magnetic one 5 - 10 = -5 and a true one -10.
// Where two words occur, their order in the text does not matter: both mixes of True and Magnetic
// give -5, and Course wins over True. A text with none of the words gives 0, without the 10 being
// subtracted.
TEST(CompassRoseTurn, TheLastWordOfTheSearchOrderDecides)
{
    const struct {
        const char* direction;
        double turn;
    } cases[] = {
        {"True North", -10}, {"Magnetic North", 5 - 10}, {"Course", 90 - 10}, {"Course True", 90 - 10}, {"True Magnetic", 5 - 10},
        {"Magnetic True", 5 - 10}, {"Northwards", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(navigation::CompassRoseTurn(c.direction, 90, 5, 10), c.turn) << c.direction;
}

}  // namespace

namespace {

TEST(CompassRoseWindow, ClosingTakesTheValues)
{
    app::ResetAllState();
    core::TheMapSession().CompassRose.Direction = "True North";
    // QPointer turns null if the window is destroyed on closing, so the delete at the end is valid
    // whether or not the window still exists.
    QPointer<navigation::TfmCompassRose> window = new navigation::TfmCompassRose;
    EXPECT_EQ(window->cbmmCompassTrMg->currentText(), "True North");
    // A spin box clamps to its range, so 200 must stay within that range for the size check below
    // to hold.
    window->SpinmmCompassSize->setValue(200);
    window->cbmmShowCompass->setChecked(true);
    window->cbmmCompassTrMg->setCurrentText("Course direction of travel");
    EXPECT_EQ(core::TheMapSession().CompassRose.Size, core::TCompassRose{}.Size);  // nothing until closing
    // Rejecting the dialog stores the values rather than discarding them.
    window->reject();
    EXPECT_EQ(core::TheMapSession().CompassRose.Size, 200);
    EXPECT_TRUE(core::TheMapSession().CompassRose.Shown);
    // The text set has 26 characters; the cut after 20 drops "travel" and keeps the space before
    // it.
    EXPECT_EQ(core::TheMapSession().CompassRose.Direction, "Course direction of ");  // 20 characters at most
    delete window.data();
}

}  // namespace
