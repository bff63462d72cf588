// The elevation windows offscreen: settings saved and applied, the read-out under the mouse
// in both units, and the profile's start and end picked by map clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>

#include "app/ui/map_image_commands.h"
#include "app/program_state.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/box_label.h"
#include "core/ui/labelled_controls.h"
#include "data/elevation_source.h"
#include "data/track_store.h"
#include "elevation/dem_files.h"
#include "elevation/elevation_lookup.h"
#include "elevation/ui/elevation_config_window.h"
#include "elevation/ui/elevation_display_window.h"
#include "elevation/ui/elevation_install.h"
#include "elevation/ui/map_profile_window.h"
#include "elevation/ui/track_filter_window.h"
#include "elevation/ui/track_graph_window.h"
#include "elevation/ui/elevation_control_window.h"
#include "elevation/ui/map_3d_window.h"
#include "elevation/map_3d_export.h"
#include "ui_fmElevControl.h"
#include "mapview/map_click_actions.h"
#include "platform/scripted_dialogs.h"
#include "ui_fmElevConfig.h"
#include "ui_fmMapProfile.h"
#include "ui_fmTrackFilter.h"
#include "tests/support/store_window_stand_ins.h"

namespace {

using namespace elevation;

// Drives the elevation windows through their controls and click handlers and checks what reaches
// the settings file, the global settings, the tracks and the drawing. Each test works in a
// temporary program folder, with scripted dialogs that supply answers and record the messages
// shown. Windows and tests share global state such as the click hooks, the 3D section and the
// track lists, so SetUp resets it before a window is made and TearDown undoes the joins before the
// final reset.
struct ElevationWindowsTest : ::testing::Test {
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
    void SetUp() override
    {
        app::ResetAllState();
        // The settings file and the 3D Maps folder are created under the program folder, so
        // pointing it at the temporary directory keeps the test's files there.
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        testsupport::JoinStoresWithoutWindows();
        // The export's section image is the main window's map, as the program joins it;
        // without a main window here, no section image is drawn.
        app::RegisterMapImageCommands();
        data::InitTrackLists();
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        // A static member, which would outlive this test if it were not cleared.
        elevation::TfmElevMapCreate::WriteSectionImage = nullptr;
        testsupport::LeaveStoresWithoutWindows();
        app::ResetAllState();
    }
    // Reads the file anew at each call, so a check sees what the last save wrote. A missing file
    // gives an empty string.
    std::string Ini() const
    {
        std::ifstream in(dir.filePath("trovim.ini").toStdString());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(ElevationWindowsTest, SavingWritesAppliesAndRescans)
{
    // A Gtopo30 folder with one 2 x 2 tile of 100 m.
    const std::string folder = dir.filePath("dem").toStdString();
    std::filesystem::create_directories(folder);
    // M means high byte first, so the two bytes 00 64 in the data file are 100.
    std::ofstream(folder + "/t.hdr") << "BYTEORDER M\nNROWS 2\nNCOLS 2\nULXMAP 6\nULYMAP 50\nXDIM 1\nYDIM 1\n";
    // The length is passed because the data contains zero bytes, at which a plain string would
    // end.
    std::ofstream(folder + "/t.dem", std::ios::binary).write("\0\x64\0\x64\0\x64\0\x64", 8);

    auto* window = new TfmElevConfig;
    window->ui->cUseElevation->setChecked(true);
    window->ui->cFilterElevation->setChecked(false);
    // Above the limit on purpose: the file keeps 3000000 as entered, while the applied setting
    // below is 2000000.
    window->ui->cMaxVertices->setValue(3000000);
    // The spaces around the number must be accepted and must not reach the file.
    window->ui->cElevationAdjust->setText(" 5 ");
    window->ui->cGtopo30Path->setText(QString::fromStdString(folder));
    window->ui->cGtopo30Active->setChecked(true);
    window->bSaveClick();

    EXPECT_NE(Ini().find("Max Vertices=3000000"), std::string::npos);
    EXPECT_NE(Ini().find("Elevation Adjust=5"), std::string::npos);
    // A new settings file takes the keys in the order they are written.
    std::vector<std::size_t> at;
    for (const char* key : {"Use Elevation=", "Elevation Display=", "Small Image Section=", "Filter Elevation=",
                            "Exclude Neat Line=", "Elevation Adjust=", "Max Vertices=", "DTED Path=", "DTED Active=",
                            "Gtopo30 Path=", "Gtopo30 Active=", "Globe Path=", "Globe Active=", "UsaDem250 Path=",
                            "UsaDem250 Active=", "UsaDem24K Path=", "UsaDem24K Active=", "GridAscii Path=",
                            "GridAscii Active="})
        at.push_back(Ini().find(key));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << Ini();
    // A missing key is recorded as npos, the largest value, and at the end of the list it would
    // still pass as sorted. This count rules that out.
    EXPECT_EQ(std::count(at.begin(), at.end(), std::string::npos), 0);
    EXPECT_EQ(core::TheSettings().ElevationSettings.MaxVertices, 2000000);
    EXPECT_EQ(core::TheSettings().ElevationSettings.Adjust, 5);
    EXPECT_TRUE(elevation::Dem().DemScanDone);  // the scan window ran
    ASSERT_EQ(elevation::Dem().DemFileList.size(), 1u);
    int kind = 0;
    std::string file, resolution;
    // The tile's 100 m plus the adjustment of 5. The tile is flat, so the position inside it does
    // not affect the result.
    EXPECT_EQ(elevation::GetElevation(kind, 118, 'm', 49.6, 6.4, file, resolution, true), 105.0f);
}

TEST_F(ElevationWindowsTest, ANonNumericAdjustmentIsRefusedAndNothingApplied)
{
    auto* window = new TfmElevConfig;
    window->ui->cUseElevation->setChecked(true);
    window->ui->cElevationAdjust->setText("abc");
    window->bSaveClick();
    // Asserted first, since back() on an empty list is undefined.
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(), "Elevation Adjust: 'abc' is not a valid integer value");
    // The box was ticked, yet the setting stays off: the number is checked before any setting is
    // applied or written.
    EXPECT_FALSE(core::TheSettings().ElevationSettings.UseElevation);
    EXPECT_EQ(Ini().find("Use Elevation"), std::string::npos);
    delete window;
}

TEST_F(ElevationWindowsTest, ReadOutInMetresFeetAndOff)
{
    auto* display = new TfmElevationDisplay;
    // The window makes itself known when it is built and withdraws when it is deleted, as the null
    // at the end of the test shows.
    ASSERT_EQ(ElevationDisplay(), display);
    core::TheSettings().ElevationSettings.UseElevation = true;
    display->ShowElevation("/data/dem/w020n40.hdr", "30 secs", 1000.4);
    EXPECT_EQ(display->cElevation->Caption(), "1000");
    // The folder is cut from the path, leaving the file's name.
    EXPECT_EQ(display->cFileName->Caption(), "w020n40.hdr");
    display->cUnit->setCurrentIndex(1);
    display->ShowElevation("w020n40.hdr", "30 secs", 1000.4);
    // 1000.4 m is 3282.15 ft. Rounding to whole metres before converting would give 3281, so the
    // conversion has to come first.
    EXPECT_EQ(display->cElevation->Caption(), "3282");
    // -777 is the mark for no elevation and must not be shown as a height.
    display->ShowElevation("", "", -777);
    EXPECT_EQ(display->cElevation->Caption(), "???");
    EXPECT_EQ(display->cResolution->Caption(), "");
    core::TheSettings().ElevationSettings.UseElevation = false;
    // A valid height is passed, but the switched-off setting takes precedence over it.
    display->ShowElevation("w020n40.hdr", "30 secs", 12);
    EXPECT_EQ(display->cElevation->Caption(), "Off");
    display->close();  // closing keeps the unit
    delete display;
    EXPECT_EQ(ElevationDisplay(), nullptr);
    EXPECT_NE(Ini().find("Unit=Feet"), std::string::npos);
}

TEST_F(ElevationWindowsTest, ProfilePointsComeFromMapClicks)
{
    auto* window = new TfmMapprofile;
    window->ui->spTrackNo->setValue(4);
    // Building the window installs the hook through which map clicks reach it; the last line of
    // the test checks that deleting it removes the hook. Returning false hands the click back to
    // the map.
    ASSERT_TRUE(mapview::ClickHooks().PickProfilePoint);
    EXPECT_FALSE(mapview::ClickHooks().PickProfilePoint(10, 20));  // "None": the click is the map's

    // A track with points of the user's is cleared only after a Yes.
    data::AddTrackPoint(4, 1, 0, 0, 1, 1);
    data::TrackTable[4].PointCount = 1;
    window->ui->cPoint1->setChecked(true);
    // Answers are queued before the click that raises the question.
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    // True even after a No: the click was meant for the profile and must not act on the map too,
    // although neither the track nor the start changes.
    EXPECT_TRUE(window->SetProfilePoint(10, 20));
    EXPECT_EQ(data::TrackTable[4].PointCount, 1);
    EXPECT_EQ(window->StartLat, 0);

    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    EXPECT_TRUE(window->SetProfilePoint(10, 20));
    // Once the start is placed the choice moves on to the end point by itself, so the next click
    // needs no button in between.
    EXPECT_EQ(window->PointChoice(), 2);
    EXPECT_EQ(data::TrackTable[4].Head->Lat, 10);
    // One point makes no profile yet. The second click puts the choice back to 0 and enables the
    // button.
    EXPECT_FALSE(window->ui->bCreate->isEnabled());
    EXPECT_TRUE(window->SetProfilePoint(10.01, 20));
    EXPECT_EQ(window->PointChoice(), 0);
    EXPECT_EQ(data::TrackTable[4].PointCount, 2);
    EXPECT_TRUE(window->ui->bCreate->isEnabled());

    window->ui->cDistance->setText("0");
    window->bCreateClick();
    EXPECT_EQ(dialogs.Texts().back(), "Distance not specified");
    window->ui->cDistance->setText("100");
    window->bCreateClick();
    // The profile replaces the two picked points instead of being added to them.
    EXPECT_EQ(data::TrackTable[4].PointCount, 13);  // 1112 m: twelve steps and the end
    EXPECT_TRUE(window->ui->bView->isEnabled());
    delete window;
    EXPECT_FALSE(mapview::ClickHooks().PickProfilePoint);
}

TEST_F(ElevationWindowsTest, TrackFilterSetUpRoundTripAndSettings)
{
    auto* window = new TfmTrackFilter;
    // Both numbers are equal, so the filter must refuse before it touches a track.
    window->ui->cFromTrack->setValue(3);
    window->ui->cToTrack->setValue(3);
    window->bFilterClick();
    EXPECT_EQ(dialogs.Texts().back(), "The From Track and the To Track cannot be the same number");

    window->ui->cMaxDistance->setText("1,5");
    window->ui->cMaxUnit->setCurrentText("Kilometers");
    // A "\\" of the file's name is no folder separator: the folder kept is the file's own.
    const std::string file = dir.filePath("sub/a\\b.flt").toStdString();
    std::filesystem::create_directories(dir.filePath("sub").toStdString());
    // Queues the file that the next file dialog will return. The load further down needs its own
    // entry.
    dialogs.AcceptFile(file);
    window->bSaveClick();
    EXPECT_EQ(window->FilterFolder, dir.filePath("sub").toStdString());

    // Other values go into the window first, so that the checks after loading can't pass on what
    // was still there from the save.
    window->ui->cMaxDistance->setText("9");
    window->ui->cMaxUnit->setCurrentText("Feet");
    dialogs.AcceptFile(file);
    window->bLoadClick();
    EXPECT_EQ(window->ui->cMaxDistance->text(), "1.5");  // kept as the number read, in the program's form
    EXPECT_EQ(window->ui->cMaxUnit->currentText(), "Kilometers");
    // The title is the part after the last slash; the backslash belongs to the name and stays.
    EXPECT_EQ(window->windowTitle(), "a\\b.flt");
    window->close();  // closing keeps the set-up
    delete window;
    EXPECT_NE(Ini().find("Max Distance=1.5"), std::string::npos);
    EXPECT_NE(Ini().find("From Track=3"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ElevationWindowsTest, TrackGraphDrawsAxesAndPointsAndPicksTheNearest)
{
    // The expected positions rest on spherical distances, so this is set before the graph builds
    // its profile.
    core::TheMapSession().SphericalDistances = true;
    for (int i = 0; i < 5; ++i) {
        // Points one second apart, each 1000 m higher than the one before. Tracks hold feet, hence
        // the division by 0.3048.
        data::AddTrackPoint(3, i == 0, 45000 + i / 86400.0, float(i * 1000 / 0.3048), i * 0.001, 0);
        ++data::TrackTable[3].PointCount;
    }
    auto* graph = new elevation::TfmTrackGraph;
    graph->resize(600, 400);
    graph->ShowTrack(3);
    // Lets pending resize and layout events run, so that the size of pb read below is final.
    QApplication::processEvents();
    ASSERT_EQ(graph->Profile.Points.size(), 5u);
    QWidget* pb = graph->findChild<QWidget*>("pb");
    QImage image(pb->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        graph->Paint(painter);
    }
    // The X axis is drawn 32 pixels above the lower edge and the Y axis at x = 50; these margins
    // return in the conversion of the dot below.
    const int bottom = pb->height() - 32;
    EXPECT_EQ(QColor(image.pixel(200, bottom)), QColor(Qt::red));     // X axis
    EXPECT_EQ(QColor(image.pixel(50, bottom / 2)), QColor(Qt::red));  // Y axis
    // The dot of the third point (2000 m high) lies where the scales put it.
    const auto& p = graph->Profile.Points[2];
    // The scales are units per pixel, so a value is divided by them. Altitude is subtracted from
    // the bottom because image rows count downwards.
    const int x = int(std::round((p.Distance - graph->OriginX) / graph->ScaleX)) + 50;
    const int y = bottom - int(std::round((p.Altitude - graph->OriginY) / graph->ScaleY));
    int blue = 0;  // the lines of later points cross the dot
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) blue += QColor(image.pixel(x + dx, y + dy)) == QColor(Qt::blue);
    // Of the nine pixels around the centre at least four must be blue, which leaves room for the
    // lines drawn over the dot.
    EXPECT_GE(blue, 4);
    EXPECT_EQ(p.Altitude, 2000);

    // Two pixels beside the dot still picks the third point. Highlighted counts from 0 and the PID
    // in the text from 1, hence 2 and 3.
    const QString text = graph->PickPoint(QPoint(x + 2, y));
    EXPECT_EQ(graph->Highlighted, 2);
    EXPECT_TRUE(text.contains("PID : 3")) << text.toStdString();
    EXPECT_TRUE(graph->PickPoint(QPoint(10, 10)).isEmpty());  // left of the plot
    delete graph;
}

}  // namespace

namespace {

// The grid spacing is picked from the list; only in developer mode can any be typed.
TEST_F(ElevationWindowsTest, GridSpacingIsTypedOnlyInDeveloperMode)
{
    auto* control = new TfmElevControl;
    EXPECT_FALSE(control->ui->cDelta->isEditable());
    delete control;
    // The flag is set before the second window is built, which is when the list becomes editable.
    core::TheProgramFiles().DeveloperMode = true;
    control = new TfmElevControl;
    ASSERT_TRUE(control->ui->cDelta->isEditable());
    control->ui->cDelta->setEditText("12");
    // Typing alone is enough to change the shared section, with no button pressed. The 12 is
    // stored although Create3DMap accepts powers of two from 2 to 256.
    EXPECT_EQ(elevation::Section3D().GridDelta, 12);
    delete control;
}

TEST_F(ElevationWindowsTest, SectionFromTheControlWindowAndTheExportCommand)
{
    core::TheMapSession().MapImageWidth = 200;
    core::TheMapSession().MapImageHeight = 100;
    core::TheMapSession().MapLoaded = true;
    // Refusals before anything is written.
    elevation::Create3DMap();
    // Neither the setting nor the limits are in place yet; the switched-off setting is reported
    // first. Once it is on, the missing limits come up.
    EXPECT_EQ(dialogs.Texts().back(), "[Use Elevation Data] is turned off in Trovimapper3D Configuration.");
    core::TheSettings().ElevationSettings.UseElevation = true;
    elevation::Create3DMap();
    EXPECT_EQ(dialogs.Texts().back(), "The 3D map Limits have not been selected.");

    auto* control = new TfmElevControl;
    control->ui->cDelta->setCurrentText("16");
    // Takes the whole image as the section. Its limits are pixel positions that include the last
    // one, so 200 x 100 pixels end at (199, 99).
    control->SpeedButton1Click();
    // A reference to the shared section, so the later checks through s see what the export and the
    // end of the selection changed.
    const auto& s = elevation::Section3D();
    EXPECT_TRUE(s.SectionSelectMode);
    EXPECT_EQ(std::tie(s.Left, s.Top, s.Right, s.Bottom), std::make_tuple(0, 0, 199, 99));
    EXPECT_EQ(control->ui->cNumVertices->Caption(), "78");  // 200/16 x 100/16 = 78.1

    // The outline on the map at 50 %, scrolled by (10, 5).
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        DrawElevationSection(painter, 10, 5, 50);
    }
    // The right side lies at 199 x 0.5 - 10 = 90 (rounded to even), dotted.
    int right = 0, beyond = 0;
    // The left and top sides fall at -10 and -5, outside the image, so the red pixels come from
    // the right and bottom sides. Those near x = 90 and the rest up to x = 92 and y = 47 count as
    // right; anything farther out counts as beyond.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 50)
                ++(std::abs(x - 90) <= 1 && y <= 46 ? right : (x > 92 || y > 47 ? beyond : right));
    // More than a handful of pixels is enough, because the dotted line leaves gaps.
    EXPECT_GT(right, 10);
    EXPECT_EQ(beyond, 0);

    // Without elevation data the export writes the file, says so, and no viewer starts.
    elevation::Section3D().GridDelta = 3;
    elevation::Create3DMap();
    EXPECT_EQ(dialogs.Texts().back(), "The Grid spacing must be 2,4,8,16,32,64,128 or 256");
    elevation::Section3D().GridDelta = 64;
    // A box drawn from the bottom right is stored as drawn; the export puts it in order.
    SetElevationSection(199, 99, 0, 0);
    // Passes the checks this time and writes the file, with the missing heights reported
    // afterwards.
    elevation::Create3DMap();
    EXPECT_EQ(dialogs.Texts().back().rfind("No Height Data was found", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir.filePath("3D Maps/kiv_temp_0001.3d1").toStdString()));
    EXPECT_EQ(std::tie(s.Left, s.Top, s.Right, s.Bottom), std::make_tuple(0, 0, 199, 99));

    // Leaves the selection mode and releases the button, while the limits remain until the window
    // is gone, as the check after the delete shows.
    control->EndElevationSectionSelect();
    EXPECT_FALSE(s.SectionSelectMode);
    EXPECT_FALSE(control->ui->bSelect3DmapSection->isChecked());
    control->close();  // closing keeps the grid spacing
    delete control;
    EXPECT_FALSE(elevation::Section3D().IsSet());
    // The list was last set to 16 and 64 was put into the shared section directly, so the value
    // saved on closing is the section's.
    EXPECT_NE(Ini().find("Grid Delta=64"), std::string::npos);
}

}  // namespace
