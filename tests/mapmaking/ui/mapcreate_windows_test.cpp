// The map-creation settings windows and the map-book finder offscreen: defaults and Save
// of the configuration, the adjustment's "Active" box and its texts, and a reference found
// on the loaded map and one of the wrong length.
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <memory>

#include "app/program_state.h"
#include "core/globals.h"
#include "data/place_names.h"
#include "mapmaking/feature_edit_state.h"
#include "mapmaking/mapcreate_settings.h"
#include "mapmaking/ui/mapcreate_settings_windows.h"
#include "mapmaking/ui/qmb_find_window.h"
#include "mapview/distance_tool.h"
#include "platform/scripted_dialogs.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {
namespace {

// Runs the settings windows and the finder with a temporary program folder, and compares their
// edits with the shared FeatureEdit() state, the settings file and the dialog texts. The program
// folder is set after the reset and before a window is built, so that reading and saving take
// place in the temporary folder. The state and the hooks are global to the process and outlive the
// fixture, which is why TearDown resets them again.
class MapCreateWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
    }
    void TearDown() override
    {
        // The finder test's hook holds a reference to a local variable of that test, so it must
        // not stay installed for a later one.
        data::NameSearchMapHooks().CentreMapOnPosition = nullptr;
        app::ResetAllState();
    }
    static std::string Text(const std::string& path)
    {
        // Binary mode leaves the line ends as stored, which the searches for "\r\n" rely on. A
        // file that cannot be opened gives an empty string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
};

TEST_F(MapCreateWindowsTest, ConfigurationDefaultsAndSave)
{
    TfmMapCrConfig window;
    EXPECT_EQ(window.cmcBufferMemSize->text(), "256000");
    EXPECT_EQ(FeatureEdit().MapCreateBufferSize, 256000);
    window.cmcBufferMemSize->setText("1000");
    window.bSaveClick();
    EXPECT_NE(Text(MapCreateSettingsFile()).find("MapCreate Buffer Size=1000\r\n"), std::string::npos);
    // The file keeps the number as typed, while the size in use is raised: 1000 gives 128000.
    EXPECT_EQ(FeatureEdit().MapCreateBufferSize, 128000);

    // A size that is no integer is refused before anything is written.
    window.cmcBufferMemSize->setText("");
    EXPECT_FALSE(window.StoreSettings());
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Memory Buffer Size: '' is not a valid integer value"});
    EXPECT_NE(Text(MapCreateSettingsFile()).find("MapCreate Buffer Size=1000\r\n"), std::string::npos);
}

TEST_F(MapCreateWindowsTest, ConfigurationKeepsTheCaseOfTheSoftwareFolder)
{
    const std::string folder = dir.path().toStdString() + "/MapCreate Data";
    // Starting from the configuration as read means that only the folder differs when it is
    // stored.
    MapCreateConfig config = ReadMapCreateConfig();
    config.folder = folder;
    ASSERT_TRUE(StoreMapCreateConfig(config));
    TfmMapCrConfig window;
    EXPECT_EQ(window.MapCreatePathEdit->text(), platform::PathToQString(folder));
    window.bSaveClick();  // saved for another field: the folder stays the one that exists
    EXPECT_NE(Text(MapCreateSettingsFile()).find("MapCreate Software Path=" + folder + "\r\n"), std::string::npos);
    EXPECT_EQ(FeatureEdit().MapCreateFolder, folder);
}

TEST_F(MapCreateWindowsTest, AdjustmentActiveBoxAndTexts)
{
    // The texts must be stored before the window is built, since it shows them from the start.
    WriteAdjustTexts("12.9", "-3.5");
    bool shown = false;
    {
        TfmMCadjust window;
        window.AdjustChanged = [&shown](bool active) { shown = active; };
        EXPECT_EQ(window.xAdjust->text(), "12.9");
        // The fraction is cut off towards zero, not rounded: "12.9" gives 12 and "-3.5" gives -3,
        // where rounding down would give -4.
        EXPECT_EQ(FeatureEdit().EastingAdjust, 12);
        EXPECT_EQ(FeatureEdit().NorthingAdjust, -3);
        window.cbAdjust->click();
        EXPECT_TRUE(FeatureEdit().AdjustActive);
        EXPECT_TRUE(shown);
        window.yAdjust->setText("40");
        window.accept();
    }
    // Read after the window's scope has ended, so the 40 comes from the store and not from a live
    // edit.
    std::string easting, northing;
    ReadAdjustTexts(easting, northing);
    EXPECT_EQ(northing, "40");
}

TEST_F(MapCreateWindowsTest, MapBookReferenceCentresAndMarksTheFirstPositionOnTheMap)
{
    core::TheMapSession().CurrentMapFile = "/maps/sheet.map";
    auto window = std::make_unique<TfmQMBfind>();
    // The blanks around the name must be dropped, as the hook below and the last text check both
    // compare with the bare path.
    window->MapFileChange(" /maps/sheet.map ");
    int asked = 0;
    // This hook is a static member and captures a local by reference, so it is cleared at the end
    // of the test. It accepts only a box of 0.2 by 0.2 degrees, because a short grid reference
    // fits more than one place.
    TfmQMBfind::MapHoldsPosition = [&asked](const std::string& file, double lat, double lon, int) {
        ++asked;
        // Zone 54, 345600 E 6123400 N lies at 35.02 S 139.31 E.
        return file == "/maps/sheet.map" && lat < -34.9 && lat > -35.1 && lon > 139.2 && lon < 139.4;
    };
    double centredLat = 0;
    data::NameSearchMapHooks().CentreMapOnPosition = [&centredLat](double lat, double) { centredLat = lat; };

    // Five digits cannot be split into an easting and a northing of equal length, so the search
    // stops before the map is asked.
    window->cPosition->setText("45623");
    window->bFindClick();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Position not found on specified map"});

    // Splits into 456 and 234, which are hundreds of metres: 3 456 00 E and 61 234 00 N.
    window->cPosition->setText("456234");
    window->bFindClick();
    // Still the one message from the failed search, so a successful one shows no dialog.
    EXPECT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_NEAR(centredLat, -35.0, 0.1);
    EXPECT_TRUE(mapview::DistanceTool().MarkedPosition.IsSet());
    EXPECT_EQ(platform::FromQString(window->MapFile->text()), "/maps/sheet.map");
    window->close();
    TfmQMBfind::MapHoldsPosition = nullptr;
}

}  // namespace
}  // namespace mapmaking
