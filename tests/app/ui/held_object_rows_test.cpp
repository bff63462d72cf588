// Rows and slot numbers held across a dialog, a question or a popup menu in the running
// program: a map feature's attachment that is a map never replaces the map under the
// feature dialog, every map loaded from an attachment asks about unsaved map changes
// first, and a window whose objects were replaced meanwhile (another map loaded, the
// objects cleared) acts on nothing when it comes back: no write into the new objects'
// slots, no refresh of a row of a list filled anew.
#include "app/attachments.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/labelled_controls.h"
#include "data/elevation_source.h"
#include "data/map_opening.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/route_table.h"
#include "data/track_store.h"
#include "navigation/ui/vehicle_target_dialogs.h"
#include "navigation/ui/vehicle_window.h"
#include "navigation/vehicle_tracking.h"
#include "tests/support/program_fixture.h"
#include "windows/bulk_changes.h"
#include "windows/ui/add_edit_waypoint_dialog.h"
#include "windows/ui/bulk_value_dialogs.h"
#include "windows/ui/event_windows.h"
#include "windows/ui/map_object_dialogs.h"
#include "windows/ui/map_object_lists.h"
#include "windows/ui/point_control_window.h"
#include "windows/ui/point_set_properties_dialog.h"
#include "windows/ui/route_properties_dialog.h"
#include "windows/ui/track_control_window.h"
#include "windows/ui/track_dialogs.h"
#include "windows/ui/waypoint_list_window.h"
#include "windows/ui/waypoint_properties_window.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::ModalResult;

const char* const kUnsavedMap = "The current Map File has changes which have not been Saved";

// What the desktop was asked to open.
class RecordingDesktop final : public app::DesktopHooks {
public:
    bool OpenDocument(const std::string& path) override
    {
        opened.push_back(path);
        return true;
    }
    bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
    bool ShowPicture(const std::string&) override { return false; }
    bool PlaySound(const std::string&) override { return false; }
    std::vector<std::string> opened;
};

// A control of a window by its name; the run stops, loudly, when the window has none.
template <class Control>
Control* Child(QWidget& window, const char* name)
{
    auto* control = window.findChild<Control*>(name);
    if (!control) {
        ADD_FAILURE() << "no control " << name;
        std::abort();
    }
    return control;
}

bool Asked(const platform::ScriptedDialogs& dialogs, const std::string& start)
{
    for (const auto& a : dialogs.asked)
        if (a.text.rfind(start, 0) == 0) return true;
    return false;
}

// The demo map with its feature "Old Mill" (slot 1) and comment (slot 1); beside it "bare.map",
// the same image and calibration without features, comments or data files.
class HeldObjectRows : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        if (HasFatalFailure()) return;
        demoMap = core::TheMapSession().CurrentMapFile;
        ASSERT_TRUE(data::IsUsedSlot(data::MapFeatureTable[1]));
        ASSERT_TRUE(data::IsUsedSlot(data::MapCommentTable[1]));
        bareMap = Path("demo/bare.map");
        std::ifstream in(demoMap, std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        std::string text, line;
        bool objects = false;
        while (std::getline(whole, line)) {
            if (line.rfind("Track File = TF", 0) == 0) objects = false;
            if (objects || line.rfind("TF,", 0) == 0) continue;
            text += line + "\n";
            if (line.rfind("Map Feature = MF", 0) == 0) objects = true;
        }
        std::ofstream(bareMap, std::ios::binary) << text;
        app::InstallDesktopHooks(&desktop);
    }
    void TearDown() override
    {
        app::InstallDesktopHooks(nullptr);
        DemoMapTest::TearDown();
    }

    // Map Feature List (or Map Comment List) with the row of slot 1 selected; act runs in it.
    void InObjectList(const char* command, const std::function<void(windows::TfmMapObjectList&)>& act)
    {
        bool ran = false;
        OnNext<windows::TfmMapObjectList>([&](windows::TfmMapObjectList& list) {
            ran = true;
            int row = 0;
            while (row < list.Model->rowCount() && list.Model->Rows()[std::size_t(row)].Slot != 1) ++row;
            ASSERT_LT(row, list.Model->rowCount());
            list.List->setCurrentIndex(list.Model->index(row, 0));
            act(list);
            list.reject();
        });
        ASSERT_TRUE(core::RunCommand(command));
        EXPECT_TRUE(ran);
    }

    void MarkMapChanged() { data::UpdateMapFileButton(false); }

    RecordingDesktop desktop;
    std::string demoMap, bareMap;
};

// The feature dialog's "Open File Attachment" hands a map attachment to the desktop: the
// loaded map, with its unsaved changes, stays, and Save writes the feature into it.
TEST_F(HeldObjectRows, TheFeatureDialogHandsItsMapAttachmentToTheDesktop)
{
    data::MapFeatureTable[1].AttachedFile = bareMap;
    MarkMapChanged();
    dialogs.messageAnswers = {ModalResult::Yes};  // open it with the desktop's program
    InObjectList("MapFeatureList1Click", [&](windows::TfmMapObjectList& list) {
        OnNext<windows::TfmMfProperties>([&](windows::TfmMfProperties& dialog) {
            Child<QLineEdit>(dialog, "Name")->setText("Renamed Mill");
            Child<QAbstractButton>(dialog, "bShow")->click();
            Child<QAbstractButton>(dialog, "bSave")->click();
        });
        list.bPropertiesClick();
    });
    EXPECT_EQ(desktop.opened, std::vector<std::string>{bareMap});
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, demoMap);
    EXPECT_FALSE(core::TheMapSession().MapFileSaved);
    EXPECT_EQ(data::MapFeatureTable[1].Name, "Renamed Mill");
    EXPECT_FALSE(Asked(dialogs, kUnsavedMap));
}

// Every command that loads a map from an attachment asks about the unsaved changes of the
// loaded map first, as Load Map does: No keeps the map, Yes loads the attachment.
TEST_F(HeldObjectRows, EveryMapLoadedFromAnAttachmentAsksAboutUnsavedChanges)
{
    const struct {
        const char* path;
        std::function<void()> open;
    } paths[] = {
        {"the map popup's Load Attached Map",
         [this] {
             form->PopupObjectMenu(core::PopupObjectKind::MapFeature, 1, QPoint());
             core::RunCommand("ShowAttachment1Click");
         }},
        {"the feature list's Properties on a Fixed feature",
         [this] { InObjectList("MapFeatureList1Click", [](windows::TfmMapObjectList& list) { list.bPropertiesClick(); }); }},
    };
    for (const auto& p : paths) {
        for (const ModalResult answer : {ModalResult::No, ModalResult::Yes}) {
            SCOPED_TRACE(std::string(p.path) + (answer == ModalResult::Yes ? ", Yes" : ", No"));
            if (core::TheMapSession().CurrentMapFile != demoMap) {
                ASSERT_EQ(data::OpenMap(demoMap), 0);
            }
            data::MapFeatureTable[1].AttachedFile = bareMap;
            data::MapFeatureTable[1].Locked = 1;
            MarkMapChanged();
            dialogs.asked.clear();
            dialogs.messageAnswers = {answer};
            p.open();
            EXPECT_TRUE(Asked(dialogs, kUnsavedMap));
            if (answer == ModalResult::No) {
                EXPECT_EQ(core::TheMapSession().CurrentMapFile, demoMap);
                EXPECT_FALSE(core::TheMapSession().MapFileSaved);
            } else {
                EXPECT_EQ(core::TheMapSession().CurrentMapFile, bareMap);
            }
        }
    }
    // A saved map is replaced without the question.
    ASSERT_EQ(data::OpenMap(demoMap), 0);
    data::MapFeatureTable[1].AttachedFile = bareMap;
    dialogs.asked.clear();
    form->PopupObjectMenu(core::PopupObjectKind::MapFeature, 1, QPoint());
    core::RunCommand("ShowAttachment1Click");
    EXPECT_FALSE(Asked(dialogs, kUnsavedMap));
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, bareMap);
    EXPECT_TRUE(desktop.opened.empty());
}

// A map loaded while the popup menu is open (the moving map) leaves the popup's commands
// nothing to act on: the new map's feature in the same slot is not opened.
TEST_F(HeldObjectRows, ThePopupActsOnNothingOnceItsStoreWasReplaced)
{
    data::MapFeatureTable[1].AttachedFile = bareMap;
    form->PopupObjectMenu(core::PopupObjectKind::MapFeature, 1, QPoint());
    ASSERT_EQ(data::OpenMap(demoMap), 0);  // the same map again: its features read anew
    data::MapFeatureTable[1].AttachedFile = bareMap;
    core::RunCommand("ShowAttachment1Click");
    EXPECT_EQ(core::TheMapSession().CurrentMapFile, demoMap);
}

// Each window, with its objects replaced while its dialog or question is open, acts on
// nothing when it comes back: the new objects keep their values, the map or data file is
// not marked changed by it, and a list filled anew is not written into (the feature list
// of a map without features crashed on the row it held).
TEST_F(HeldObjectRows, EachWindowActsOnNothingOnceItsStoreWasReplaced)
{
    core::TheMapSession().KeepMapObjects = false;
    const std::function<void()> loadBareMap = [this] { ASSERT_EQ(data::OpenMap(bareMap), 0); };
    int held = 0;  // the waypoint of the list row the window holds
    const struct {
        const char* window;
        std::function<void()> run;    // opens the window and its dialog; replace runs meanwhile
        std::function<void()> check;  // afterwards
    } cases[] = {
        {"Map Feature Properties from the feature list",
         [&] {
             InObjectList("MapFeatureList1Click", [&](windows::TfmMapObjectList& list) {
                 OnNext<windows::TfmMfProperties>([&](windows::TfmMfProperties& dialog) {
                     loadBareMap();
                     Child<QLineEdit>(dialog, "Name")->setText("Stale");
                     Child<QAbstractButton>(dialog, "bSave")->click();
                 });
                 list.bPropertiesClick();
                 EXPECT_EQ(list.Model->rowCount(), 0);
             });
         },
         [] {
             EXPECT_FALSE(data::IsUsedSlot(data::MapFeatureTable[1]));
             EXPECT_TRUE(core::TheMapSession().MapFileSaved);
         }},
        {"Map Feature Properties cancelled",
         [&] {
             InObjectList("MapFeatureList1Click", [&](windows::TfmMapObjectList& list) {
                 OnNext<windows::TfmMfProperties>([&](windows::TfmMfProperties& dialog) {
                     loadBareMap();
                     Child<QAbstractButton>(dialog, "bCancel")->click();
                 });
                 list.bPropertiesClick();
                 EXPECT_EQ(list.Model->rowCount(), 0);
             });
         },
         [] { EXPECT_TRUE(core::TheMapSession().MapFileSaved); }},
        {"Map Comment Properties from the comment list",
         [&] {
             InObjectList("MapCommentList1Click", [&](windows::TfmMapObjectList& list) {
                 OnNext<windows::TfmMcProperties>([&](windows::TfmMcProperties& dialog) {
                     loadBareMap();
                     dialog.bSaveClick();
                 });
                 list.bPropertiesClick();
                 EXPECT_EQ(list.Model->rowCount(), 0);
             });
         },
         [] {
             EXPECT_FALSE(data::IsUsedSlot(data::MapCommentTable[1]));
             EXPECT_TRUE(core::TheMapSession().MapFileSaved);
         }},
        {"the feature list's Delete question",
         [&] {
             dialogs.whileAsked = {[&] { ASSERT_EQ(data::OpenMap(demoMap), 0); }};
             dialogs.messageAnswers = {ModalResult::Yes};
             InObjectList("MapFeatureList1Click", [&](windows::TfmMapObjectList& list) {
                 list.List->selectionModel()->select(list.List->currentIndex(),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
                 list.bDelete->click();
             });
         },
         [this] {
             EXPECT_TRUE(data::IsUsedSlot(data::MapFeatureTable[1]));
             EXPECT_TRUE(core::TheMapSession().MapFileSaved);
             EXPECT_TRUE(Asked(dialogs, "There is no Map Feature Selected"));
         }},
        {"Event Properties from the event list",
         [&] {
             OnNext<windows::TfmEvView>([&](windows::TfmEvView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("EvView");
                 ASSERT_TRUE(view && view->topLevelItemCount() == 1);
                 OnNext<windows::TfmEvProperties>([&](windows::TfmEvProperties& dialog) {
                     loadBareMap();
                     data::EventTable[7].Lat = 45.2, data::EventTable[7].Lon = -29.2;  // another event
                     dialog.evSymbolSize->setValue(40);
                     dialog.bSave->click();
                 });
                 list.ShowEventProperties(*view->topLevelItem(0));
                 list.reject();
             });
             core::RunCommand("EventList1Click");
         },
         [] {
             EXPECT_EQ(data::EventTable[7].SymbolSize, 17);
             EXPECT_TRUE(core::TheMapSession().EventsSaved);
         }},
        {"Waypoint Properties from the waypoint list",
         [&] {
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("WpView");
                 ASSERT_TRUE(view && view->topLevelItemCount() > 0);
                 held = view->topLevelItem(0)->text(0).toInt();
                 OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& dialog) {
                     loadBareMap();
                     data::WaypointTable[std::size_t(held)].Lat = 45.2, data::WaypointTable[std::size_t(held)].Lon = -29.2;
                     data::WaypointTable[std::size_t(held)].Name = "Other";
                     Child<QLineEdit>(dialog, "Name")->setText("Stale");
                     Child<QAbstractButton>(dialog, "bSave")->click();
                 });
                 list.ShowWaypointProperties(*view->topLevelItem(0));
                 list.reject();
             });
             core::RunCommand("WaypointList1Click");
         },
         [&] {
             EXPECT_EQ(data::WaypointTable[std::size_t(held)].Name, "Other");
             EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
         }},
        {"the waypoint list's Edit",
         [&] {
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("WpView");
                 ASSERT_TRUE(view && view->topLevelItemCount() > 0);
                 held = view->topLevelItem(0)->text(0).toInt();
                 view->topLevelItem(0)->setSelected(true);
                 OnNext<windows::TfmAddEditWp>([&](windows::TfmAddEditWp& dialog) {
                     loadBareMap();
                     data::WaypointTable[std::size_t(held)].Lat = 45.2, data::WaypointTable[std::size_t(held)].Lon = -29.2;
                     data::WaypointTable[std::size_t(held)].Name = "Other";
                     Child<QLineEdit>(dialog, "Name")->setText("Stale");
                     Child<QAbstractButton>(dialog, "bSave")->click();
                 });
                 list.bEditClick();
                 list.reject();
             });
             core::RunCommand("WaypointList1Click");
         },
         [&] {
             EXPECT_EQ(data::WaypointTable[std::size_t(held)].Name, "Other");
             EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
         }},
        {"the waypoint list's Delete question",
         [&] {
             dialogs.whileAsked = {[&] {
                 loadBareMap();
                 data::WaypointTable[std::size_t(held)].Lat = 45.2, data::WaypointTable[std::size_t(held)].Lon = -29.2;
             }};
             dialogs.messageAnswers = {ModalResult::Yes};
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("WpView");
                 ASSERT_TRUE(view && view->topLevelItemCount() > 0);
                 held = view->topLevelItem(0)->text(0).toInt();
                 view->selectAll();
                 list.bDeleteClick();
                 list.reject();
             });
             core::RunCommand("WaypointList1Click");
         },
         [&] {
             EXPECT_TRUE(data::IsUsedSlot(data::WaypointTable[std::size_t(held)]));
             EXPECT_TRUE(Asked(dialogs, "There is no Waypoint Selected"));
         }},
        {"the waypoint list's Change Symbol Size",
         [&] {
             windows::SetBulkValueRunner([&](windows::TfmChangeValue& dialog) {
                 loadBareMap();
                 data::WaypointTable[std::size_t(held)].Lat = 45.2, data::WaypointTable[std::size_t(held)].Lon = -29.2;
                 dialog.Result = 40;
             });
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("WpView");
                 ASSERT_TRUE(view && view->topLevelItemCount() > 0);
                 held = view->topLevelItem(0)->text(0).toInt();
                 view->selectAll();
                 list.BulkChange("fmChangeSS", int(windows::WaypointValue::SymbolSize));
                 list.reject();
             });
             core::RunCommand("WaypointList1Click");
             windows::SetBulkValueRunner({});
         },
         [&] {
             EXPECT_EQ(data::WaypointTable[std::size_t(held)].SymbolSize, 17);
             EXPECT_TRUE(Asked(dialogs, "There are no Waypoints Selected"));
         }},
        {"the waypoint list's Add Altitude, the elevation data letting events run",
         [&] {
             // The first reading lets a map load run, which replaces the waypoints.
             struct Ground : data::ElevationSource {
                 std::function<void()> meanwhile;
                 data::ElevationReading Elevation(double, double, int, char) override
                 {
                     if (meanwhile) std::exchange(meanwhile, {})();
                     data::ElevationReading r;
                     r.Elevation = 1234;
                     return r;
                 }
                 bool DisplayOn() const override { return false; }
                 void ShowElevationAt(double, double, int) override {}
             } ground;
             ground.meanwhile = [&] {
                 loadBareMap();
                 data::WaypointTable[std::size_t(held)].Lat = 45.2, data::WaypointTable[std::size_t(held)].Lon = -29.2;
             };
             data::ElevationSource* installed = data::InstalledElevationSource();
             data::InstallElevationSource(&ground);
             core::TheSettings().ElevationSettings.UseElevation = true;
             OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("WpView");
                 ASSERT_TRUE(view && view->topLevelItemCount() > 0);
                 held = view->topLevelItem(0)->text(0).toInt();
                 view->selectAll();
                 list.AddAltitudeClick();
                 list.reject();
             });
             core::RunCommand("WaypointList1Click");
             data::InstallElevationSource(installed);
             EXPECT_FALSE(ground.meanwhile) << "the elevation data was read";
         },
         [&] {
             EXPECT_NE(data::WaypointTable[std::size_t(held)].Altitude, 1234.0f);
             EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
             EXPECT_TRUE(Asked(dialogs, "There are no Waypoints Selected"));
         }},
        {"the event list's Change Symbol Size",
         [&] {
             windows::SetBulkValueRunner([&](windows::TfmChangeValue& dialog) {
                 loadBareMap();
                 data::EventTable[7].Lat = 45.2, data::EventTable[7].Lon = -29.2;
                 dialog.Result = 40;
             });
             OnNext<windows::TfmEvView>([&](windows::TfmEvView& list) {
                 QTreeWidget* view = list.findChild<QTreeWidget*>("EvView");
                 ASSERT_TRUE(view && view->topLevelItemCount() == 1);
                 view->selectAll();
                 list.BulkChange("fmChangeSS", int(windows::EventValue::SymbolSize));
                 list.reject();
             });
             core::RunCommand("EventList1Click");
             windows::SetBulkValueRunner({});
         },
         [&] {
             EXPECT_EQ(data::EventTable[7].SymbolSize, 17);
             EXPECT_TRUE(Asked(dialogs, "There are no Events Selected"));
         }},
        {"Route Properties",
         [&] {
             windows::TfmAddWp2Route dialog(form);
             OnNext<windows::TfmAddWp2Route>([&](windows::TfmAddWp2Route& d) {
                 loadBareMap();
                 Child<QLineEdit>(d, "RouteName")->setText("Stale");
                 d.accept();
             });
             dialog.EditRoute(1);
         },
         [] {
             EXPECT_EQ(data::RouteTable[1].Name, "R1");
             EXPECT_TRUE(core::TheMapSession().RoutesSaved);
         }},
        {"Track Properties from the Track Control",
         [&] {
             held = 2;  // a track of the user's, which a map load clears
             for (int i = 0; i < 3; ++i) {
                 data::AddTrackPoint(held, i == 0, 45000 + i / 1440.0, -777, -29.3, 45.3 + i * 0.01);
                 ++data::TrackTable[std::size_t(held)].PointCount;
             }
             data::TrackTable[std::size_t(held)].TrackName = "Walk";
             data::TrackTable[std::size_t(held)].TrackSaved = true;
             ASSERT_TRUE(core::RunCommand("TrackControl1Click"));
             auto* control = dynamic_cast<windows::TfmTrackControl*>(core::FindForm("fmTrackControl"));
             ASSERT_NE(control, nullptr);
             control->TrackList->setCurrentItem(control->TrackList->topLevelItem(held - 1));
             bool shown = false;
             OnNext<windows::TfmTrackProp>([&](windows::TfmTrackProp& dialog) {
                 shown = true;
                 loadBareMap();
                 Child<QLineEdit>(dialog, "TrackDedit")->setText("Stale");
                 Child<QAbstractButton>(dialog, "bSave1")->click();
                 Child<QAbstractButton>(dialog, "bClose")->click();
             });
             control->TrackListDblClick();
             EXPECT_TRUE(shown);
         },
         [&] {
             EXPECT_EQ(data::TrackTable[std::size_t(held)].PointCount, 0);
             EXPECT_NE(data::TrackTable[std::size_t(held)].TrackName, "Stale");
             EXPECT_TRUE(dialogs.asked.empty());
         }},
        {"Set Track Date & Time from the Track Control",
         [&] {
             held = 2;
             ASSERT_TRUE(core::RunCommand("TrackControl1Click"));
             auto* control = dynamic_cast<windows::TfmTrackControl*>(core::FindForm("fmTrackControl"));
             ASSERT_NE(control, nullptr);
             control->TrackList->setCurrentItem(control->TrackList->topLevelItem(held - 1));
             bool shown = false;
             OnNext<windows::TfmTrackTime>([&](windows::TfmTrackTime& dialog) {
                 shown = true;
                 loadBareMap();
                 data::AddTrackPoint(held, 1, 0, -777, -29.3, 45.3);  // another track, without times
                 ++data::TrackTable[std::size_t(held)].PointCount;
                 Child<QAbstractButton>(dialog, "bSave")->click();
             });
             control->AddDateTimetoTrackPoints1Click();
             EXPECT_TRUE(shown);
         },
         [&] {
             ASSERT_NE(data::TrackTable[std::size_t(held)].Head, nullptr);
             EXPECT_EQ(data::TrackTable[std::size_t(held)].Head->Date, 0);
             EXPECT_TRUE(dialogs.asked.empty());
         }},
        {"Point Set Properties from the Point Control",
         [&] {
             held = 2;  // a set of the user's, which a map load clears
             for (int i = 0; i < 3; ++i) {
                 ASSERT_NE(data::AddPoint(held, "P", "", 0, -777, "", "", -29.3, 45.3 + i * 0.01), nullptr);
                 ++data::PointSetTable[std::size_t(held)].PointCount;
             }
             data::PointSetTable[std::size_t(held)].SetName = "Stations";
             ASSERT_TRUE(core::RunCommand("PointControl1Click"));
             auto* control = dynamic_cast<windows::TfmPointControl*>(core::FindForm("fmPointControl"));
             ASSERT_NE(control, nullptr);
             control->TrackList->setCurrentItem(control->TrackList->topLevelItem(held - 1));
             bool shown = false;
             OnNext<windows::TfmPointProperties>([&](windows::TfmPointProperties& dialog) {
                 shown = true;
                 loadBareMap();
                 dialog.cPointDesc->setText("Stale");
                 dialog.size1->setValue(40);
                 dialog.bSave1->click();
                 dialog.bClose->click();
             });
             control->TrackListDblClick();
             EXPECT_TRUE(shown);
         },
         [&] {
             EXPECT_EQ(data::PointSetTable[std::size_t(held)].PointCount, 0);
             EXPECT_NE(data::PointSetTable[std::size_t(held)].SetName, "Stale");
             EXPECT_NE(data::PointSetTable[std::size_t(held)].SymbolSize, 40);
             EXPECT_TRUE(dialogs.asked.empty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        if (core::TheMapSession().CurrentMapFile != demoMap) {
            ASSERT_EQ(data::OpenMap(demoMap), 0);
        }
        data::EventTable[7] = data::ClearedEvent();
        data::EventTable[7].Lat = 45.3, data::EventTable[7].Lon = -29.3;
        data::UpdateMapFileButton(true);
        dialogs.asked.clear();
        c.run();
        c.check();
        dialogs.whileAsked.clear();
        dialogs.messageAnswers.clear();
    }
}

// Vehicle Properties: tracking restarted while the dialog is open and the vehicle's slot
// taken by another vehicle; Save writes nothing into it and the list is not touched through
// the row it held.
TEST_F(HeldObjectRows, VehiclePropertiesActOnNothingOnceTheVehicleIsGone)
{
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    navigation::MultiTrackStateOf().LoadVehicleList = false;
    const auto report = [](const std::string& id, const std::string& name) {
        navigation::UpdateVehicle(id + "\t" + name + "\tdefault.bmp\t45.3\t-29.3\t20\t-777");
    };
    ASSERT_TRUE(core::RunCommand("Start1Click"));
    auto* window = dynamic_cast<navigation::TfmMultiTrack*>(core::FindForm("fmMultiTrack"));
    ASSERT_NE(window, nullptr);
    report("Van", "Delivery");
    ASSERT_EQ(window->VehicleList->topLevelItemCount(), 1);
    QTreeWidgetItem* row = window->VehicleList->topLevelItem(0);
    window->VehicleList->setCurrentItem(row);
    row->setSelected(true);
    const int slot = navigation::FindVehicleById("Van");
    ASSERT_GT(slot, 0);

    bool shown = false;
    OnNext<navigation::TfmMtProperties>([&](navigation::TfmMtProperties& dialog) {
        shown = true;
        ASSERT_TRUE(core::RunCommand("Stop1Click"));
        ASSERT_TRUE(core::RunCommand("Start1Click"));
        report("Bus", "School");
        ASSERT_EQ(navigation::FindVehicleById("Bus"), slot);
        dialog.cmtName->setText("Stale");
        dialog.bSave->click();
    });
    window->bProperties->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(navigation::MultiTrackStateOf().Vehicles[std::size_t(slot)].Id, "Bus");
    EXPECT_EQ(navigation::MultiTrackStateOf().Vehicles[std::size_t(slot)].Name, "School");
    EXPECT_TRUE(Asked(dialogs, "Vehicle not found"));
    ASSERT_TRUE(core::RunCommand("Stop1Click"));
}

}  // namespace
