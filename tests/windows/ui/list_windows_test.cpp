// The waypoint and event windows offscreen with the dialog service scripted: adding,
// editing, deleting and sorting in the waypoint list, the edit dialog's blank minutes and
// 0,0 refusal, bulk changes through their dialogs, the event property defaults and the
// Selection Control window.
#include "windows/ui/add_edit_waypoint_dialog.h"
#include "core/ui/form_registry.h"
#include "core/unknown_values.h"
#include "windows/ui/bulk_value_dialogs.h"
#include "windows/ui/event_windows.h"
#include "windows/ui/icons_window.h"
#include "windows/ui/mark_control_window.h"
#include "windows/ui/merge_events_dialog.h"
#include "windows/ui/symbol_picker_window.h"
#include "windows/ui/project_waypoint_window.h"
#include "windows/ui/waypoint_distance_window.h"
#include "windows/ui/waypoint_properties_window.h"
#include "windows/ui/waypoint_list_window.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/labelled_controls.h"
#include "data/object_tables.h"
#include "tests/support/object_store_fixture.h"
#include "windows/bulk_changes.h"
#include "windows/list_hooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <limits>

#include "ui_fmAddEditWp.h"
#include "ui_fmEvView.h"
#include "ui_fmWpProperties.h"
#include "ui_fmWpView.h"

namespace windows {
namespace {

// Runs the waypoint and event windows against the object tables and checks the tables, the visible
// lists, the messages and the ini file. A modal dialog blocks its caller, so OnNextDialog is
// called first: it leaves a task that fills in the dialog once its event loop runs. Message boxes
// are answered from the queue messageAnswers, and bulk changes by a runner that is handed the
// dialog. The list tests fill the tables before making a window, which builds its list from them.
class ListWindows : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheProgramFiles().ProgramFolder = folder.string();
        core::TheSettings().SymbolSetName = "lei15";
        core::TheSettings().WaypointCapacity = 1000;
        core::TheMapSession().PositionFormat = "utm";
        core::TheSettings().AltitudeUnit = "Feet";
    }
    void TearDown() override
    {
        // The runner is kept outside the fixture, so it must be emptied or it would go on
        // answering the bulk dialogs of the next test.
        SetBulkValueRunner({});
        // The pointers are dropped before the base fixture takes its state down.
        for (auto& w : data::WaypointTable) w.Control = nullptr;
        ObjectStoreTest::TearDown();
    }
    // Runs fill on the next modal dialog, as the user would while it is shown.
    static void OnNextDialog(std::function<void(QDialog&)> fill)
    {
        // A delay of zero runs the task at the next turn of the event loop, which is the one
        // inside the modal dialog. The function object is copied, since OnNextDialog has returned
        // by then.
        QTimer::singleShot(0, [fill] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            fill(*dialog);
        });
    }
    static void Put(int n, const std::string& name, double lat, double lon)
    {
        data::WaypointTable[n].Name = name;
        data::WaypointTable[n].Lat = lat;
        data::WaypointTable[n].Lon = lon;
    }
    static QStringList Column(const QTreeWidget& list, int column)
    {
        QStringList texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(column);
        return texts;
    }
};

TEST_F(ListWindows, AddEditDeleteAndSortInTheWaypointList)
{
    Put(3, "Zulu", 50, 10);
    Put(8, "Alpha", 51, 11);
    data::RouteTable[1].Wprr[1].WaypointNumber = 3;  // the route leads to Zulu
    TfmWpView view;
    view.show();
    EXPECT_EQ(Column(*view.ui->WpView, 2), (QStringList{"Zulu", "Alpha"}));

    // Add in degrees: blank minutes beside a degrees value count as 0.
    view.DisplayMode = "DEG";
    OnNextDialog([](QDialog& d) {
        auto& dialog = static_cast<TfmAddEditWp&>(d);
        dialog.ui->Name->setText("Camp");
        dialog.ui->LatDeg->setText("45");
        dialog.ui->LongDeg->setText("7");
        dialog.ui->LongMin->setText("30");
        dialog.ui->LongEW->SetText("E");
        dialog.ui->bSave->click();
    });
    // Returns once the task above has saved the dialog. The waypoint goes to slot 1, the lowest
    // free one, while its row is added at the end of the list; 7 degrees 30 minutes east is stored
    // as 7.5.
    view.bAddClick();
    EXPECT_EQ(data::WaypointTable[1].Name, "Camp");
    EXPECT_DOUBLE_EQ(data::WaypointTable[1].Lat, 45.0);
    EXPECT_DOUBLE_EQ(data::WaypointTable[1].Lon, 7.5);
    ASSERT_EQ(view.ui->WpView->topLevelItemCount(), 3);
    EXPECT_TRUE(view.ui->WpView->topLevelItem(2)->isSelected());

    // A new waypoint at 0,0 is refused and its slot stays free.
    OnNextDialog([](QDialog& d) {
        auto& dialog = static_cast<TfmAddEditWp&>(d);
        dialog.ui->LatDeg->setText("0");
        dialog.ui->LongDeg->setText("0");
        dialog.ui->bSave->click();
    });
    view.bAddClick();
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[2]));
    EXPECT_EQ(dialogs.Texts().back(), "A Waypoint cannot be placed at Latitude 0, Longitude 0");
    EXPECT_EQ(view.ui->WpView->topLevelItemCount(), 3);

    // Edit in UTM: the zone shows its number, a new easting moves the waypoint.
    view.DisplayMode = "Alt";
    view.ui->WpView->clearSelection();
    view.ui->WpView->topLevelItem(0)->setSelected(true);  // Zulu, number 3
    OnNextDialog([](QDialog& d) {
        auto& dialog = static_cast<TfmAddEditWp&>(d);
        // Longitude 10 lies in zone 32: (10 + 180) / 6 is 31.67, and zones count from 1.
        EXPECT_EQ(dialog.ui->zone->text(), "32");
        dialog.ui->Description->setText("moved");
        dialog.ui->easting->setText(QString::number(dialog.ui->easting->text().toInt() + 1000));
        dialog.ui->bSave->click();
    });
    view.bEditClick();
    EXPECT_EQ(data::WaypointTable[3].Description, "moved");
    // At latitude 50 a degree of longitude is about 71.6 km, so 1000 m east adds about 0.014
    // degrees.
    EXPECT_GT(data::WaypointTable[3].Lon, 10.01);
    EXPECT_EQ(view.ui->WpView->topLevelItem(0)->text(6), "moved");

    // Sort: Alpha, Camp, Zulu; the route still leads to Zulu.
    view.ui->bSortbyName->click();
    EXPECT_EQ(Column(*view.ui->WpView, 2), (QStringList{"Alpha", "Camp", "Zulu"}));
    // Looked up through the route's number, which the sort has to keep in step with the slots.
    EXPECT_EQ(data::WaypointTable[data::RouteTable[1].Wprr[1].WaypointNumber].Name, "Zulu");

    // Delete asks first; closing the question deletes nothing.
    view.ui->WpView->clearSelection();
    view.ui->WpView->topLevelItem(0)->setSelected(true);
    // With no answer queued the question counts as closed.
    view.bDeleteClick();
    EXPECT_TRUE(data::IsUsedSlot(data::WaypointTable[1]));
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    view.bDeleteClick();
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[1]));
    // The row stays, marked Deleted, so the rows below keep their places.
    EXPECT_EQ(view.ui->WpView->topLevelItem(0)->text(1), "Deleted");
    EXPECT_TRUE(view.ListChanged);
}

TEST_F(ListWindows, BulkChangesGoThroughTheirDialogsAndCancelChangesNothing)
{
    Put(4, "A", 50, 10);
    Put(5, "B", 50, 11);
    data::WaypointTable[4].FontStyle = 1;
    TfmWpView view;
    view.show();
    // Nothing is selected, so the call ends at the message and needs no runner.
    view.BulkChange("fmChangeFBold", static_cast<int>(WaypointValue::FontStyle));
    EXPECT_EQ(dialogs.Texts().back(), "There are no Waypoints Selected");

    view.ui->WpView->selectAll();
    // The runner gets the finished dialog and presses Cancel; both the waypoint and ListChanged
    // stay as they were.
    SetBulkValueRunner([](TfmChangeValue& dialog) { dialog.bCancel->click(); });
    view.BulkChange("fmChangeFBold", static_cast<int>(WaypointValue::FontStyle));
    EXPECT_EQ(data::WaypointTable[4].FontStyle, 1);
    EXPECT_FALSE(view.ListChanged);

    SetBulkValueRunner([](TfmChangeValue& dialog) {
        // One dialog class serves several kinds of bulk change, so the pointer to this kind's
        // control is checked before use.
        ASSERT_NE(dialog.wpBold, nullptr);
        dialog.wpBold->setChecked(false);
        dialog.bChange->click();
    });
    view.BulkChange("fmChangeFBold", static_cast<int>(WaypointValue::FontStyle));
    EXPECT_EQ(data::WaypointTable[4].FontStyle, 0);
    EXPECT_TRUE(view.ListChanged);

    // An empty distance is a value and means 0, unlike the combo further down, where nothing
    // chosen leaves the waypoints alone.
    SetBulkValueRunner([](TfmChangeValue& dialog) {
        dialog.cProximity->clear();
        dialog.bChange->click();
    });
    data::WaypointTable[5].ProximityDistance = 300;
    view.BulkChange("fmChangeProximity", static_cast<int>(WaypointValue::ProximityDistance));
    EXPECT_EQ(data::WaypointTable[5].ProximityDistance, 0);

    // A combo dialog closed with Change but nothing chosen gives no change.
    SetBulkValueRunner([](TfmChangeValue& dialog) { dialog.bChange->click(); });
    data::WaypointTable[5].DisplayFormat = 2;
    view.BulkChange("fmChangeDformat", static_cast<int>(WaypointValue::DisplayFormat));
    EXPECT_EQ(data::WaypointTable[5].DisplayFormat, 2);
}

TEST_F(ListWindows, EventPropertiesSaveAndDefault)
{
    data::EventTable[6].Lat = 48;
    data::EventTable[6].Lon = 9;
    data::EventTable[6].SymbolSize = 20;
    TfmEvProperties dialog;
    dialog.Fill(6);
    // One decimal lets the box hold 17.6; with none it would round to 18 and the dropped fraction
    // could not be told.
    dialog.evSymbolSize->setDecimals(1);
    dialog.evSymbolSize->setValue(17.6);  // the fraction is dropped on save
    dialog.EvIcon->setCurrentIndex(5);
    dialog.bSaveClick();
    EXPECT_EQ(data::EventTable[6].SymbolSize, 17);
    EXPECT_EQ(data::EventTable[6].Symbol, 5);
    EXPECT_EQ(data::EventTable[6].Lat, 48);
    EXPECT_FALSE(core::TheMapSession().EventsSaved);

    // The values just saved become the defaults, both in the settings in memory and in the ini
    // file; the fallback -1 would reveal a missing key.
    dialog.bDefaultClick();
    EXPECT_EQ(core::TheSettings().DefaultEventSymbol, 5);
    EXPECT_EQ(core::ReadIniInteger("Events", "Default Event Icon", -1), 5);
    EXPECT_EQ(core::ReadIniInteger("Events", "Default Symbol Size", -1), 17);
    EXPECT_EQ(core::ReadIniInteger("Events", "Event Fore Color", -1), core::TheSettings().EventForeColor);
    EXPECT_EQ(dialogs.Texts().back(), "Current Settings Saved as the Default");
}

TEST_F(ListWindows, EventListDeletesOnlyOnYesAndShowsTheEvents)
{
    data::EventTable[2].Lat = 47;
    data::EventTable[2].Lon = 8;
    data::EventTable[9].Lat = 46;
    data::EventTable[9].Lon = 7;
    TfmEvView view;
    EXPECT_EQ(Column(*view.ui->EvView, 0), (QStringList{"2", "9"}));
    view.ui->EvView->topLevelItem(1)->setSelected(true);
    // Answers are taken in order: No leaves event 9 in its slot, Yes clears it.
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    view.bDeleteClick();
    EXPECT_TRUE(data::IsUsedSlot(data::EventTable[9]));
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    view.bDeleteClick();
    EXPECT_FALSE(data::IsUsedSlot(data::EventTable[9]));
    EXPECT_EQ(view.ui->EvView->topLevelItem(1)->text(1), "Deleted");
}

TEST_F(ListWindows, SelectionControlRunsTheMainWindowsCommands)
{
    std::vector<std::string> ran;
    // Recorders are registered under the names of the main window's commands. The list is captured
    // by reference and the name by copy, as the loop variable is gone when a button is clicked.
    for (const char* command :
         {"MarkWaypoints1Click", "DeleteMarkedObjects1Click", "SaveMarkedObjects1Click", "InvertMarking1Click"})
        core::RegisterCommand(command, [&ran, command] { ran.push_back(command); });
    TfmMarkControl window;
    window.show();
    // Deleting is barred until a marking mode is on, so the first click below has to be the one
    // that starts it.
    EXPECT_FALSE(window.bDeleteObjects->isEnabled());
    window.bCutWp->click();  // the mode goes on
    EXPECT_TRUE(window.bDeleteObjects->isEnabled());
    window.bDeleteObjects->click();
    window.bSaveObjects->click();
    window.bInvert->click();
    EXPECT_EQ(ran, (std::vector<std::string>{"MarkWaypoints1Click", "DeleteMarkedObjects1Click",
                                             "SaveMarkedObjects1Click", "InvertMarking1Click"}));
    window.close();
    EXPECT_EQ(core::ReadIniString("MarkControl", "Left", ""), std::to_string(window.x()));
    // The recorders refer to the local ran, so they go before it does.
    core::ClearCommands();
}

TEST_F(ListWindows, DistanceWindowShowsTheTwoChosenWaypoints)
{
    core::TheSettings().DistanceUnit = "Nautical Miles";
    // On the sphere one degree along a meridian is 60 nautical miles, which gives the exact
    // 60.0000 between latitudes 10 and 11.
    core::TheMapSession().SphericalDistances = true;
    Put(2, "South", 10, 20);
    Put(7, "North", 11, 20);
    TfmWpDistance window;
    window.show();
    ASSERT_EQ(window.FromWp->rowCount(), 2);
    // Both lists start on the same waypoint: the distance is 0, and the bearing, which has no
    // meaning there, is shown as dashes.
    EXPECT_EQ(window.Label1->text(), "0");
    EXPECT_EQ(window.Label2->text(), "---");
    window.ToWp->selectRow(1);
    EXPECT_EQ(window.Label1->text(), "60.0000 nm");
    EXPECT_EQ(window.Label2->text(), "0.0 Deg");
    window.FromWp->selectRow(1);
    window.ToWp->selectRow(0);
    EXPECT_EQ(window.Label12->text(), "180.0 Deg");
}

TEST_F(ListWindows, ProjectWindowMakesAWaypointAndKeepsItsChoices)
{
    core::TheMapSession().SphericalDistances = true;
    Put(5, "Base", 0.5, 3);
    TfmProjectWp window;
    window.SetWaypoint(5);
    // 60 nautical miles are one degree of arc, and eastward at latitude 0.5 that is 1 / cos(0.5
    // degrees) = 1.00004 degrees of longitude.
    window.cDistance->setText("60");
    window.cUnit->setCurrentText("Nautical Miles");
    window.cBearing->setText("90");
    window.bProjectClick();
    // The fixture's hook records the number of a waypoint that gets a control, so the last entry
    // is the new one.
    const int made = hooks.waypointControlsCreated.back();
    EXPECT_NEAR(data::WaypointTable[made].Lon, 3 + 1 / std::cos(0.5 * M_PI / 180), 1e-3);
    EXPECT_GE(window.cWpName->findText(QString::fromStdString(data::WaypointTable[made].Name)), 0);
    window.close();
    EXPECT_EQ(core::ReadIniString("Project Wp", "Units", ""), "Nautical Miles");
}

TEST_F(ListWindows, WaypointPropertiesSaveDefaultsAndAttachments)
{
    // The window works in metres but the table holds feet: 100 m is stored as 328.084.
    core::TheSettings().AltitudeUnit = "Meters";
    Put(4, "Hut", 46, 8);
    data::WaypointTable[4].AttachmentFile = "old.txt";
    TfmWpProperties window;
    window.Fill(4);
    window.ui->Name->setText("Hut  ");
    window.ui->cAltitude->setText("100");
    window.ui->ProximityDistanceTxt->clear();
    window.ui->wpBold->setChecked(true);

    // Cancelling the attachments keeps the held values.
    OnNextDialog([](QDialog& d) {
        auto& attachments = static_cast<TfmWpAttachments&>(d);
        attachments.cAttachment->setText("new.txt");
        attachments.bCancel->click();
    });
    window.ui->bAttachedFiles->click();
    // The attachments are held in the window until its own save, so Cancel in the inner dialog
    // must not touch them.
    EXPECT_EQ(window.AttachmentFile, "old.txt");
    OnNextDialog([](QDialog& d) {
        auto& attachments = static_cast<TfmWpAttachments&>(d);
        // Blanks and quotes round a file name are stripped when the inner dialog saves.
        attachments.cAttachment->setText(" \"guide.html\" ");
        attachments.bSave->click();
    });
    window.ui->bAttachedFiles->click();
    EXPECT_EQ(window.AttachmentFile, "guide.html");

    window.bSaveClick();
    // A reference into the table, so the checks after the later saves see the new values without
    // fetching the waypoint again.
    const data::WayPoints& w = data::WaypointTable[4];
    EXPECT_EQ(w.Name, "Hut");
    EXPECT_NEAR(w.Altitude, 328.084, 1e-3);
    EXPECT_EQ(window.ui->ProximityDistanceTxt->text(), "0");
    EXPECT_EQ(w.ProximityDistance, 0);
    EXPECT_EQ(w.FontStyle, 1);
    EXPECT_EQ(w.AttachmentFile, "guide.html");
    // An empty altitude means none, while an empty distance means 0.
    window.ui->cAltitude->clear();
    window.bSaveClick();
    EXPECT_EQ(w.Altitude, core::NoAltitude);
    // Typed numbers beyond what the waypoint holds: the largest distance, no altitude.
    window.ui->ProximityDistanceTxt->setText("1e300");
    window.ui->cAltitude->setText("1e300");
    window.bSaveClick();
    // 1e300 does not fit an int, and converting it unchecked would be undefined in C++; the
    // distance is held at the largest int.
    EXPECT_EQ(w.ProximityDistance, std::numeric_limits<int>::max());
    EXPECT_EQ(w.Altitude, core::NoAltitude);

    window.ui->wpFontSize->setValue(12);
    window.bDefaultClick();
    EXPECT_EQ(core::TheSettings().DefaultWaypointFontSize, 12);
    EXPECT_EQ(core::ReadIniInteger("Waypoints", "Default Wp Font Size", -1), 12);
    EXPECT_EQ(core::ReadIniInteger("Waypoints", "Default Wp Font Style", -1), 1);
    EXPECT_EQ(core::ReadIniInteger("Waypoints", "Waypoint Back Color", -1), core::TheSettings().WaypointBackColor);
}

TEST_F(ListWindows, MergeEventsPassesTheChosenKeyAndDiscardOption)
{
    // A make without an event merge: the choices are read and nothing more happens.
    core::TheSettings().GpsMake = "garmin";
    // Filled while the dialog is open, as the choices are read from its controls.
    std::vector<std::string> chosen;
    OnNextDialog([&chosen](QDialog& d) {
        auto& dialog = static_cast<TfmMergeEv&>(d);
        EXPECT_EQ(dialog.windowTitle(), "Merge Events from GPS");
        dialog.ByPosition->setChecked(true);
        // With this box off the discard option is the empty string; the button above makes the key
        // position.
        dialog.NotonMap->setChecked(false);
        chosen = {dialog.MergeKey(), dialog.DiscardOption()};
        dialog.bOK->click();
    });
    MergeEventsFromGpsCommand(nullptr);
    EXPECT_EQ(chosen, (std::vector<std::string>{"position", ""}));
    EXPECT_TRUE(dialogs.Texts().empty());
    OnNextDialog([](QDialog& d) { static_cast<TfmMergeEv&>(d).bCancel->click(); });
    MergeEventsFromGpsCommand(nullptr);
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(ListWindows, SymbolPickerListsTheFolderSortedAndKeepsItsResultOnCancel)
{
    QDir(QString::fromStdString(folder.string())).mkdir("symbols");
    // The files are made in reverse order, so a.bmp in row 0 shows a sort and not the order of
    // creation.
    for (const char* name : {"b.bmp", "a.bmp"}) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(QString::fromStdString((folder / "symbols" / name).string()), "BMP");
    }
    TfmSelectSymbol picker;
    ASSERT_EQ(picker.ListView1->count(), 2);
    EXPECT_EQ(picker.ListView1->item(0)->text(), "a.bmp");
    // The row is chosen before the dialog runs; Execute returns when the queued click closes it.
    picker.ListView1->setCurrentRow(1);
    OnNextDialog([](QDialog& d) { static_cast<TfmSelectSymbol&>(d).bSelect->click(); });
    picker.Execute();
    EXPECT_EQ(picker.Result, "b.bmp");
    picker.ListView1->setCurrentRow(0);
    OnNextDialog([](QDialog& d) { static_cast<TfmSelectSymbol&>(d).bCancel->click(); });
    picker.Execute();
    EXPECT_EQ(picker.Result, "b.bmp");
}

TEST_F(ListWindows, IconsRefillTheSymbolCombosOfTheOpenWindowsForTheSet)
{
    TfmEvProperties properties;
    properties.setObjectName("fmEvProperties");
    // FillSymbolLists reaches the open windows through the form registry, so the window needs its
    // name and its entry there first.
    core::AddForm(&properties);
    EXPECT_EQ(properties.EvIcon->count(), 22);  // lei15
    TfmIcons icons;
    core::TheSettings().SymbolSetName = "mlr20";
    icons.FillSymbolLists();
    EXPECT_EQ(properties.EvIcon->count(), 20);
    EXPECT_EQ(properties.EvIcon->ImageList().size(), 20);
    // The combo is 60 wide for a set listed by number and 120 for one listed by name.
    EXPECT_EQ(properties.EvIcon->width(), 60);  // numbers
    core::TheSettings().SymbolSetName = "garmin3";
    icons.FillSymbolLists();
    EXPECT_EQ(properties.EvIcon->width(), 120);  // names
}

TEST_F(ListWindows, NameEditTakesOnlyTheReceiversCharacters)
{
    for (char c = 'A'; c <= 'Z'; ++c) core::TheSettings().WaypointNameChars.set(static_cast<unsigned char>(c));
    for (char c = '0'; c <= '9'; ++c) core::TheSettings().WaypointNameChars.set(static_cast<unsigned char>(c));
    TfmAddEditWp dialog;
    // The letters a and b are turned into the capitals the set holds, # is refused, and the blank
    // passes though the loops above do not add it.
    for (const char* key : {"a", "7", "#", " ", "b"}) {
        // The key code is 0, so the edit has to go by the text of the event. sendEvent delivers at
        // once, and no event loop is needed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        QCoreApplication::sendEvent(dialog.ui->Name, &press);
    }
    EXPECT_EQ(dialog.ui->Name->text(), "A7 B");
}

TEST_F(ListWindows, WaypointListFitsItsButtonsToTheLanguage)
{
    struct Case {
        const char* language;
        bool deleteMapNarrow, sortNarrow, sortSmall, addEditNarrow, datumNarrowed;
    };
    // The flags follow the order of the struct; Finnish is the case that also narrows the datum
    // combo, from 160 to 136.
    const Case cases[] = {
        {"ENG", false, false, false, false, false}, {"ITA", true, false, false, false, false},
        {"DUT", false, true, false, true, false},   {"ESP", false, true, true, false, false},
        {"FIN", false, true, true, false, true},    {"SWE", true, true, true, false, false},
    };
    auto narrow = [](const QWidget* w) { return w->font().family() == "Arial Narrow"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The fonts are chosen when the window is built, so the language is set first and each
        // case gets a window of its own.
        core::TheProgramFiles().LanguageCode = c.language;
        TfmWpView view;
        EXPECT_EQ(narrow(view.ui->bDeleteMap), c.deleteMapNarrow);
        EXPECT_EQ(narrow(view.ui->bSortbyName), c.sortNarrow);
        EXPECT_EQ(view.ui->bSortbyName->font().pointSize() == 7, c.sortSmall);
        EXPECT_EQ(narrow(view.ui->bAdd) && narrow(view.ui->bEdit), c.addEditNarrow);
        EXPECT_EQ(view.ui->cDatum->minimumWidth(), c.datumNarrowed ? 136 : 160);
    }
    core::TheProgramFiles().LanguageCode = "ENG";
}

}  // namespace
}  // namespace windows
