// The Garmin windows offscreen with scripted clicks: the merge options and their
// command, the track choice and the symbol set creator's file.
#include "gps/ui/garmin_symbol_set_window.h"
#include "gps/ui/garmin_track_window.h"
#include "gps/ui/merge_waypoints_window.h"

#include "core/garmin_symbol_sets_file.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "gps/garmin_link.h"
#include "gps/garmin_symbols.h"
#include "gps/serial_link.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/garmin_receiver.h"
#include "tests/sim/sim_serial_port.h"
#include "ui_fmGarminSymbolCreate.h"
#include "ui_fmGarminTrack.h"
#include "ui_fmMergeWp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Runs the action on the modal window once it is up.
void WhenModal(std::function<void(QWidget*)> action)
{
    // The action is copied into the timer because this function returns before it runs. The
    // zero-delay timer fires only when an event loop turns, which is the loop the modal window
    // runs inside the call under test. So arm it before that call.
    QTimer::singleShot(0, [action] { action(QApplication::activeModalWidget()); });
}

// Each test gets a simulated receiver on an in-process wire, a fixed clock, scripted dialogs and
// its own program folder. The globals keep pointers to these members, so whatever SetUp installs
// must be taken out in TearDown, before the members are destroyed.
class GarminWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "garmin";
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
        platform::InstallClock(&clock);
        platform::InstallDialogs(&dialogs);
        // What the link writes goes to the receiver, and what Feed returns is the reply. The
        // lambda holds the fixture's address, so it must not be called after the fixture is gone.
        wire->device = [this](std::string_view b) { return receiver.Feed(b); };
        savedFolder = core::TheProgramFiles().ProgramFolder;
        // The process id keeps test processes running side by side apart, so one's remove_all
        // cannot delete another's files.
        folder = std::filesystem::temp_directory_path() / ("garmin_windows_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        core::TheProgramFiles().ProgramFolder = folder.string();
    }
    void TearDown() override
    {
        // Closed first, while the wire and the receiver behind the port still exist.
        gps::CloseGpsSerial();
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = false;
        core::TheProgramFiles().ProgramFolder = savedFolder;
        // Removed only after ProgramFolder is restored, so the global never names a deleted
        // folder.
        std::filesystem::remove_all(folder);
        platform::InstallDialogs(nullptr);
        platform::InstallClock(nullptr);
    }

    platform::FakeClock clock;
    platform::ScriptedDialogs dialogs;
    sim::GarminReceiver receiver{sim::ModernProduct()};
    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    // Built from the wire, so it must stay declared after it: members are initialised in
    // declaration order.
    sim::SimPortInstall install{wire};
    std::filesystem::path folder;
    std::string savedFolder;
};

TEST_F(GarminWindowsTest, MergeCancelRunsNoMergeAndOpensNoPort)
{
    WhenModal([](QWidget* w) { w->findChild<QPushButton*>("bCancel")->click(); });
    gps::MergeWaypointsFromGps(nullptr);
    EXPECT_EQ(wire->opens, 0);

    receiver.waypoints = {{35, sim::D108("NEW", 1, 1, "", 18, 0, 0)}};
    WhenModal([](QWidget* w) {
        // The button is picked by its place among the group's children, so reordering the radio
        // buttons in the form changes which choice is tested.
        w->findChild<QGroupBox*>("rgGarmin")->findChildren<QRadioButton*>()[1]->setChecked(true);
        w->findChild<QPushButton*>("bOK")->click();
    });
    gps::MergeWaypointsFromGps(nullptr);
    // The counter runs on from the cancelled call, which left it at 0, so 1 means the confirmed
    // merge opened the port exactly once.
    EXPECT_EQ(wire->opens, 1);
}

TEST_F(GarminWindowsTest, MergeChoiceFollowsTheMake)
{
    for (const char* make : {"garmin", "magellan", "lowrance"}) {
        core::TheSettings().GpsMake = make;
        gps::TfmMergeWp window;
        const bool garminChoice = core::TheSettings().GpsMake != "lowrance";
        // isHidden is asked instead of isVisible because the window is never shown: isVisible
        // would be false for both groups.
        EXPECT_EQ(!window.ui->rgGarmin->isHidden(), garminChoice) << make;
        EXPECT_EQ(!window.ui->rgLowrance->isHidden(), !garminChoice) << make;
        window.ui->NotonMap->setChecked(true);
        window.ui->MFwaypoint->setChecked(true);
        const gps::MergeChoice c = gps::MergeChoiceOf(window, make);
        EXPECT_EQ(c.options, "map mf");
        // Magellan shares Garmin's group of buttons but gets an empty key, so the key cannot be
        // derived from which group is showing.
        EXPECT_EQ(c.key, core::TheSettings().GpsMake == "garmin"     ? "name"
                         : core::TheSettings().GpsMake == "lowrance" ? "number"
                                                                    : "");
    }
}

TEST_F(GarminWindowsTest, TrackChoiceOffersTodaysDateForASavedTrack)
{
    // The clock counts days: 1 January 2001 is 36892, and 31 + 28 + 4 days later is 36955. The .5
    // is noon, well away from a change of date.
    clock.now = 36955.5;  // 5 March 2001
    gps::TfmGarminTrack window;
    EXPECT_EQ(window.TrackName(), "ACTIVE LOG");
    EXPECT_FALSE(window.ui->cTrackName->isEnabled());
    window.ui->SavedTrack->setChecked(true);
    EXPECT_EQ(window.TrackName(), "05-MAR-01");
    EXPECT_TRUE(window.ui->cTrackName->isEnabled());
    window.ui->ActiveTrack->setChecked(true);
    EXPECT_EQ(window.TrackName(), "ACTIVE LOG");
    EXPECT_FALSE(window.ui->cTrackName->isEnabled());
}

TEST_F(GarminWindowsTest, SymbolSetsAreSavedOnceAndDeleted)
{
    auto* window = new gps::TfmGarminSymbolCreate;
    EXPECT_EQ(window->ui->ListBox1->count(), 119);
    window->ui->cGpsSymbolSet->setCurrentText("Garmin eTrex");
    // The handler is called directly, so the test does not depend on which combo box signal it is
    // connected to.
    window->cGpsSymbolSetChange();
    int ticked = 0;
    for (int i = 0; i < window->ui->ListBox1->count(); ++i) ticked += window->ui->ListBox1->item(i)->checkState() == Qt::Checked;
    EXPECT_EQ(ticked, 29);
    window->ui->cNewName->setText("Boat");
    window->bSaveSetClick();
    // The first save stored the 29 ticked codes. Clearing the ticks and saving under the same name
    // must replace that set, which is why one set without codes is expected below.
    window->bAddNewClick();  // nothing ticked
    window->ui->cNewName->setText("Boat");
    window->bSaveSetClick();
    const std::vector<core::GarminSymbolSet> sets = core::ReadGarminSymbolSets(core::GarminSymbolSetsPath());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].Name, "Boat");
    EXPECT_TRUE(sets[0].Codes.empty());
    std::ifstream file(core::GarminSymbolSetsPath());
    std::stringstream text;
    text << file.rdbuf();
    // The exact bytes pin the format: two comment lines, the name, an empty line where the codes
    // would stand, and the row of hashes that ends the set, with CR LF throughout.
    EXPECT_EQ(text.str(), ";Trovimapper\r\n;Garmin Symbol sets\r\nname = Boat\r\n\r\n########\r\n");
    // The list marks a saved set with a star; the name in the file has none. Deleting below
    // therefore selects "*Boat".
    EXPECT_EQ(window->ui->cGpsSymbolSet->currentText(), "*Boat");

    window->ui->cGpsSymbolSet->setCurrentText("Garmin eMap");
    window->bDeleteClick();
    // The whole list is compared, so this also proves that neither save above raised a dialog.
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Cannot Delete the Standard symbol sets"});
    window->ui->cGpsSymbolSet->setCurrentText("*Boat");
    window->bDeleteClick();
    EXPECT_TRUE(core::ReadGarminSymbolSets(core::GarminSymbolSetsPath()).empty());
    delete window;
}

// The creator ticks a model's own list; the eMap's has no Waypoint and no Zoo, and a set
// copied from it keeps them out.
TEST_F(GarminWindowsTest, CreatorTicksTheModelsOwnList)
{
    auto* window = new gps::TfmGarminSymbolCreate;
    for (const auto& [model, count] : {std::pair{"Garmin eMap", 75}, {"Garmin III+", 74}, {"Garmin Street Pilot", 49}}) {
        window->ui->cGpsSymbolSet->setCurrentText(model);
        window->cGpsSymbolSetChange();
        // Codes are read from the item's user data, not from row numbers, so the check does not
        // depend on the order of the list.
        std::set<int> ticked;
        for (int i = 0; i < window->ui->ListBox1->count(); ++i)
            if (window->ui->ListBox1->item(i)->checkState() == Qt::Checked)
                ticked.insert(window->ui->ListBox1->item(i)->data(Qt::UserRole).toInt());
        EXPECT_EQ(int(ticked.size()), count) << model;
        // Converted to std::string because comparing two char pointers would compare addresses,
        // not text.
        if (std::string(model) == "Garmin eMap") {
            EXPECT_FALSE(ticked.count(18));
            EXPECT_FALSE(ticked.count(8219));
            EXPECT_TRUE(ticked.count(8255));
        }
    }
    delete window;
}

TEST_F(GarminWindowsTest, SymbolRowsShowTheSelectionWhiteOnNavyAndTheNameFromForty)
{
    auto* window = new gps::TfmGarminSymbolCreate;
    QListWidget* list = window->ui->ListBox1;
    window->show();
    list->setCurrentRow(1);
    // Runs the pending show and layout events before the row rectangles are read.
    QApplication::processEvents();
    // The viewport is grabbed, not the whole list, because visualItemRect gives viewport
    // coordinates and these index the image directly.
    const QImage image = list->viewport()->grab().toImage();
    const QRect selected = list->visualItemRect(list->item(1));
    const QRect other = list->visualItemRect(list->item(2));
    // Just before the name's column: past the picture, so only the row's ground shows.
    const auto ground = [&](const QRect& r) {
        // A single navy pixel on the row's middle line marks it as selected; otherwise the pixel
        // near the right edge, beyond the text, stands for the ground.
        for (int x = r.left(); x < r.right(); ++x)
            if (image.pixelColor(x, r.center().y()) == QColor(0, 0, 128)) return QColor(0, 0, 128);
        return image.pixelColor(r.right() - 2, r.center().y());
    };
    EXPECT_EQ(ground(selected), QColor(0, 0, 128));
    EXPECT_EQ(ground(other), QColor(Qt::white));
    // The name starts 40 pixels into the row, after the picture: a gap of plain ground lies between.
    int firstNavy = -1;
    // The selection colour need not begin at the row's left edge, so its first column is searched
    // for and the offsets below count from there. -1 means none was found.
    for (int x = selected.left(); x < selected.right() && firstNavy < 0; ++x)
        if (image.pixelColor(x, selected.top() + 1) == QColor(0, 0, 128)) firstNavy = x;
    ASSERT_GE(firstNavy, 0);
    // The picture must end before column 18 and the name may not start before 40, so columns 18 to
    // 39 are navy over the full height.
    for (int x = firstNavy + 18; x < firstNavy + 40; ++x)
        for (int y = selected.top(); y <= selected.bottom(); ++y)
            EXPECT_EQ(image.pixelColor(x, y), QColor(0, 0, 128)) << x << "," << y;
    bool nameDrawn = false;
    for (int x = firstNavy + 40; x < firstNavy + 120 && !nameDrawn; ++x)
        for (int y = selected.top(); y <= selected.bottom(); ++y) nameDrawn |= image.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(nameDrawn);
    delete window;
}

TEST(GarminSymbolSetFile, CodesAreWrittenSeventyOddCharactersALine)
{
    const std::string path = ::testing::TempDir() + "garmin_sets_lines.dat";
    // Saving keeps the sets already in the file, so one left by an earlier run would change the
    // count.
    std::filesystem::remove(path);
    const std::vector<int> codes = *gps::GarminModelSymbolCodes("Garmin eMap");
    gps::SaveGarminSymbolSet(path, "Map", codes);
    gps::SaveGarminSymbolSet(path, "Other", {1, 2});
    // Saving an existing name drops the old set and appends the new one: Map, Other becomes Other,
    // Map.
    gps::SaveGarminSymbolSet(path, "Map", codes);
    const std::vector<core::GarminSymbolSet> sets = core::ReadGarminSymbolSets(path);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].Name, "Other");
    EXPECT_EQ(sets[1].Codes, codes);
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // getline removes only the LF; the CR would otherwise count towards the line length.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EXPECT_LE(line.size(), 77u);  // written once past 70, a code at most 6 more
    }
    std::filesystem::remove(path);
}

}  // namespace
