// The grids on the demo map as the renderer paints them, and the grid settings window:
// defaults for a map without a grid, red Save captions, a failed save reported.
#include "mapview/ui/grid_config_window.h"

#include "core/keyword_translation.h"
#include "core/settings_store.h"
#include "core/ui/color_combo.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "tests/support/program_fixture.h"
#include "tests/support/pseudo_translation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace mapview {
namespace {

// Checks the lat/lon grid and a second grid measured in metres through the session's grid
// settings, as painted pixels, control states and stored defaults. Render paints the pane's
// current view into a new image, so a changed setting shows only after another call. TfmGridConfig
// takes session values and stored defaults when it is constructed, so the tests put both in place
// first. After that, a change to a control reaches the session at once and marks that grid
// unsaved.
class GridWindows : public testsupport::DemoMapTest {
protected:
    // The view as the pane shows it, grids included.
    QImage Render()
    {
        // One state serves both the image size and the painting, so the two cannot disagree.
        // QImage leaves its pixels uninitialised, so only pixels the renderer has painted mean
        // anything to a test.
        const MapViewState state = pane->ViewState();
        QImage image(state.view.clientWidth, state.view.clientHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        pane->Renderer().Paint(painter, state);
        return image;
    }
};

TEST_F(GridWindows, RendererDrawsTheGridWhereTheCalibrationPlacesIt)
{
    // Demo map: pixel (0, 0) = 45.6 N 30 W, (1200, 900) = 45.0 N 29 W.
    core::TLatLonGridSettings& g = core::TheMapSession().LatLonGridSettings;
    g.GridOn = true;
    g.LineInterval = 0.1;  // 6 minutes: the minute colour
    g.MinuteLineColour = core::clBlue;
    const MapViewState state = pane->ViewState();
    const QImage image = Render();
    const QRgb blue = qRgb(0, 0, 255);
    auto at = [&](double x, double y) {
        // Scales an image pixel by the zoom, rounds it, then takes off the view's offset. At 50 %
        // column 120 becomes 60, less view.h.
        return QPoint(int(std::lround(x * state.zoomPercent / 100)) - state.view.h,
                      int(std::lround(y * state.zoomPercent / 100)) - state.view.v);
    };
    // The meridian at 29.9 W is image column 120, the parallel at 45.5 N row 150.
    EXPECT_EQ(image.pixel(at(120, 310)), blue);
    // The probes keep clear of the crossing lines. Parallels lie 150 rows apart, so row 310 is 10
    // below the one at 300; meridians lie 120 columns apart, so column 310 falls between 240 and
    // 360.
    EXPECT_EQ(image.pixel(at(310, 150)), blue);
    EXPECT_NE(image.pixel(at(120, 310) + QPoint(3, 0)), blue);

    // The same pixel without the grid shows that the blue came from the line and not from the map
    // picture.
    g.GridOn = false;
    EXPECT_NE(Render().pixel(at(120, 310)), blue);
}

TEST_F(GridWindows, ZoomParsesTheIntervalsAgain)
{
    core::TLatLonGridSettings& g = core::TheMapSession().LatLonGridSettings;
    g.LineIntervalText = "1 Min";
    g.LabelIntervalText = "5 Min";
    g.AutoScale = false;
    // 99 matches neither text, so the checks pass only if the zoom change parses both texts again:
    // 1 Min is 1/60 degree, 5 Min is 5/60.
    g.LineInterval = g.LabelInterval = 99;  // stale values
    ASSERT_TRUE(pane->SelectZoomText("50"));
    pane->ZoomComboChange();
    EXPECT_DOUBLE_EQ(g.LineInterval, 1.0 / 60);
    EXPECT_DOUBLE_EQ(g.LabelInterval, 5.0 / 60);
}

TEST_F(GridWindows, SettingsStartFromTheDefaultsAndMarkChangesUnsaved)
{
    core::TheMapSession().LatLonGridSettings.LineIntervalText = core::ResourceString("No Grid");
    core::WriteIniString("Map Grid Defaults", "LL Grid Spacing", "10 Min");
    core::WriteIniInteger("Map Grid Defaults", "LL Label Size", 12);
    TfmGridConfig window;
    EXPECT_EQ(window.cLLGridSpacing->currentText(), "10 Min");
    EXPECT_EQ(window.cLLFontSize->value(), 12);
    EXPECT_DOUBLE_EQ(core::TheMapSession().LatLonGridSettings.LineInterval, 10.0 / 60);
    EXPECT_EQ(window.cGRlabelSpacing->currentText(), "No Labels");
    // Filling the controls from the defaults must not count as a change by the user.
    EXPECT_FALSE(window.LatLonUnsaved());
    EXPECT_FALSE(window.OtherUnsaved());

    // Inverts whatever state the box has, because Qt sends no toggled signal when the state stays
    // the same.
    window.cLLgridOn->setChecked(!window.cLLgridOn->isChecked());
    EXPECT_TRUE(window.LatLonUnsaved());
    EXPECT_FALSE(window.OtherUnsaved());
    EXPECT_EQ(core::TheMapSession().LatLonGridSettings.GridOn, window.cLLgridOn->isChecked());

    window.cGRgridSpacing->setCurrentText("1 Km");
    EXPECT_TRUE(window.OtherUnsaved());
    // This grid's interval is in metres, the lat/lon grid's in degrees.
    EXPECT_DOUBLE_EQ(core::TheMapSession().OtherGridSettings.LineInterval, 1000);

    // The number styles exclude each other.
    window.cFormat->button(1)->click();
    EXPECT_TRUE(core::TheMapSession().OtherGridSettings.LabelNoMetres);
    // button() looks up a group id, not a position. The second click has to clear the first
    // style's flag as well as set its own.
    window.cFormat->button(2)->click();
    EXPECT_FALSE(core::TheMapSession().OtherGridSettings.LabelNoMetres);
    EXPECT_TRUE(core::TheMapSession().OtherGridSettings.LabelLast3Digits);
}

// Under a language: grid texts set before the language was chosen and defaults an earlier
// run kept in English show as the language's items, and each item picked gives its interval.
TEST_F(GridWindows, UnderALanguageTheListsShowAndReadTheLanguagesItems)
{
    // A named object, so it lasts until the test ends; a temporary would be gone before the window
    // is built.
    const testsupport::PseudoLanguage language;
    const auto shown = [](const char* english) { return testsupport::PseudoTranslated(english); };
    core::MapSession& session = core::TheMapSession();
    session.LatLonGridSettings.LineIntervalText = session.OtherGridSettings.LineIntervalText = "No Grid";
    session.LatLonGridSettings.LabelIntervalText = session.OtherGridSettings.LabelIntervalText = "No Labels";
    core::WriteIniString("Map Grid Defaults", "LL Grid Spacing", "10 Min");
    core::WriteIniBool("Map Grid Defaults", "LL Auto Scale", false);
    core::WriteIniBool("Map Grid Defaults", "GR Auto Scale", false);
    TfmGridConfig window;
    EXPECT_EQ(window.cLLGridSpacing->currentText(), shown("10 Min"));
    EXPECT_DOUBLE_EQ(session.LatLonGridSettings.LineInterval, 10.0 / 60);
    EXPECT_EQ(window.cLLlabelSpacing->currentText(), shown("No Labels"));
    EXPECT_EQ(window.cGRgridSpacing->currentText(), shown("No Grid"));
    EXPECT_EQ(window.cGRlabelSpacing->currentText(), shown("No Labels"));

    // findText gives -1 for an absent item, and index -1 selects nothing, so a missing translation
    // fails the interval check.
    window.cGRgridSpacing->setCurrentIndex(window.cGRgridSpacing->findText(shown("2 Km")));
    EXPECT_DOUBLE_EQ(session.OtherGridSettings.LineInterval, 2000);
    window.cLLlabelSpacing->setCurrentIndex(window.cLLlabelSpacing->findText(shown("30 Sec")));
    EXPECT_DOUBLE_EQ(session.LatLonGridSettings.LabelInterval, 30.0 / 3600);
    window.cLLGridSpacing->setCurrentIndex(0);
    EXPECT_EQ(session.LatLonGridSettings.LineInterval, 0);
    // Compared in canonical form, so the check holds whether the session keeps the English or the
    // translated text.
    EXPECT_EQ(core::TranslateGridIntervalToCanonical(session.LatLonGridSettings.LineIntervalText), "No Grid");
}

TEST_F(GridWindows, FailedSaveIsReportedAndStaysUnsaved)
{
    TfmGridConfig window;
    // A spin box clamps at its maximum, where adding 1 would change nothing; the assertion below
    // stops the test in that case.
    window.cLLFontSize->setValue(window.cLLFontSize->value() + 1);
    ASSERT_TRUE(window.LatLonUnsaved());
    // The parent folders do not exist, so the map file cannot be created there.
    core::TheMapSession().MapFileName = dir.path().toStdString() + "/missing/folder/demo.map";
    window.BitBtn1Click();
    EXPECT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_TRUE(window.LatLonUnsaved());

    // The Default button writes the settings file only.
    window.bDefaultClick();
    // The map file name is still the unusable one, so this write does not depend on it. A missing
    // key would read as the fallback 0.
    EXPECT_EQ(core::ReadIniInteger("Map Grid Defaults", "LL Label Size", 0), window.cLLFontSize->value());
}

}  // namespace
}  // namespace mapview
