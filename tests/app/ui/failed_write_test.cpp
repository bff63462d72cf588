// A write that fails never ends the program: with the settings file unable to take a write
// and files saved into a folder that does not exist, each action shows why it failed and the
// program goes on (the windows that keep their place or unit as they close among them).
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "data/data_file_fields.h"
#include "data/elevation_source.h"
#include "data/object_stores.h"
#include "data/lowrance_usr_file.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "elevation/map_3d_export.h"
#include "elevation/ui/elevation_control_window.h"
#include "elevation/ui/map_3d_window.h"
#include "geodesy/datums.h"
#include "geodesy/ui/datum_dialog.h"
#include "mapmaking/import_defaults.h"
#include "mapmaking/ui/import_defaults_window.h"
#include "navigation/ui/vehicle_window.h"
#include "navigation/program_interface_commands.h"
#include "navigation/vehicle_tracking.h"
#include "platform/com_ports.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/answer_when_shown.h"
#include "tests/support/event_waits.h"
#include "tests/support/no_room_for_files.h"
#include "tests/support/program_fixture.h"
#include "tests/support/shown_path.h"
#include "windows/ui/event_windows.h"
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/text_file_option_windows.h"
#include "windows/ui/waypoint_list_window.h"

#include "ui_fmElevControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct FailedWrites : testsupport::DemoMapTest {
    // Every settings write fails from here on: the settings file's place holds a folder.
    void MakeSettingsUnwritable()
    {
        const std::string settings = core::SettingsFilePath();
        std::filesystem::remove(settings);
        std::filesystem::create_directory(settings);
    }
    // How many messages said that the settings file cannot be written.
    std::size_t SettingsFailuresShown() const
    {
        std::size_t n = 0;
        for (const std::string& text : dialogs.Texts())
            n += text.find(core::UnableToWriteText(core::SettingsFilePath())) != std::string::npos;
        return n;
    }
    bool Shown(const std::string& part) const
    {
        for (const std::string& text : dialogs.Texts())
            if (text.find(part) != std::string::npos) return true;
        return false;
    }
    // The program goes on: its main window shows and a command still runs.
    void ExpectAlive()
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(core::RunCommand("Zoom1001Click"));
    }
    // Closes the window as the window manager does: by its close event, not a button.
    static void CloseAsTheWindowManager(QWidget& window)
    {
        window.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A click as the user makes it: dispatched by the program's event loop.
    static void Click(QAbstractButton& button)
    {
        QMetaObject::invokeMethod(&button, &QAbstractButton::click, Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents(&button, QEvent::MetaCall);
    }
    // The settings as each test starts with them.
    void ResetSettings()
    {
        std::ofstream(core::SettingsFilePath(), std::ios::binary | std::ios::trunc)
            << "[Help]\r\nShow Start=0\r\nGetting Started=0\r\n";
    }
    static void Trigger(const char* item)
    {
        QAction* action = core::MainWindowItem(item);
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
};

TEST_F(FailedWrites, WaypointPlusSavesIntoAMissingFolderShowTheFilesMessage)
{
    ASSERT_TRUE(data::ReadTrackFile(1, std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.plt", false));
    const std::string missing = Path("no such folder");
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"Save Waypoints to WP+ Text File", [] { Trigger("SaveWaypointstoTextFile1"); }},
        {"Save Track to WP+ Text File", [] { Trigger("SaveTracktoTextFile1"); }},
        {"Export Waypoints to Text File as Waypoint+",
         [] {
             OnNext<windows::TfmExportWp>([](windows::TfmExportWp& options) {
                 options.cbFormat->setCurrentText("Waypoint+");
                 options.bOK->click();
             });
             ASSERT_TRUE(core::RunCommand("ExportWaypointstoTextFile1Click"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.asked.clear();
        form->SetStatusText(0, "");
        const std::string path = missing + "/out.txt";
        dialogs.AcceptFile(path);
        c.run();
        EXPECT_TRUE(Shown(testsupport::ShownInMessage(path))) << "the file's own message names it, in letters";
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(form->StatusText(0).find("Saved"), std::string::npos) << "no success after a failure";
        ExpectAlive();
    }
}

TEST_F(FailedWrites, AlmanacWithoutAReceiverWritesNothing)
{
    core::TheSettings().GpsMake = "garmin";
    core::TheSettings().GpsComPort = 1;
    platform::ClearComPortDevices();
    platform::SetComPortDevice(1, Path("no receiver here"));
    for (const std::string& file : {Path("almanac.txt"), Path("no such folder/almanac.txt")}) {
        SCOPED_TRACE(file);
        dialogs.asked.clear();
        dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
        dialogs.AcceptFile(file);
        ASSERT_TRUE(core::RunCommand("GetAlmanac1Click"));
        EXPECT_FALSE(dialogs.asked.empty());
        EXPECT_FALSE(std::filesystem::exists(file));
        ExpectAlive();
    }
    platform::ClearComPortDevices();
}

// Each action that keeps a setting, with the settings file unable to take it: the failure
// is shown and the program goes on; a dialog whose Save failed stays open.
TEST_F(FailedWrites, SettingsWritesThatFailAreShown)
{
    MakeSettingsUnwritable();

    // Elevation Configuration: Save shows the failure and the dialog stays open.
    bool openAfterSave = false;
    OnNext<QDialog>([&openAfterSave](QDialog& dialog) {
        QTimer::singleShot(0, [&openAfterSave, &dialog] {
            openAfterSave = dialog.isVisible();
            dialog.reject();
        });
        dialog.findChild<QPushButton*>("bSave")->click();
    });
    ASSERT_TRUE(core::RunCommand("ElevationConfigurationClick"));
    EXPECT_GE(SettingsFailuresShown(), 1u);
    EXPECT_TRUE(openAfterSave);
    ExpectAlive();

    // Windows that keep a setting as they open, and as they close by the window manager:
    // each closes all the same.
    for (const char* name :
         {"fmAreaCalc", "fmPOI", "fmRangeRings", "fmMMsimulator", "fmGPSfix", "fmProjectWp", "fmMarkControl"}) {
        SCOPED_TRACE(name);
        dialogs.asked.clear();
        QPointer<QWidget> window = core::GetForm(name);
        ASSERT_NE(window, nullptr);
        window->show();
        QCoreApplication::processEvents();
        CloseAsTheWindowManager(*window);
        EXPECT_GE(SettingsFailuresShown(), 1u);
        EXPECT_TRUE(!window || !window->isVisible());
        ExpectAlive();
    }

    // The waypoint and event lists: a datum chosen is shown in the list although it cannot be
    // kept, and the lists close (the waypoint list keeps its grid as it closes).
    for (const auto& [command, keepsAtClose] : {std::pair{"WaypointList1Click", true}, {"EventList1Click", false}}) {
        SCOPED_TRACE(command);
        dialogs.asked.clear();
        std::size_t afterDatum = 0;
        bool listedInTheDatum = false, openAfterClose = false;
        OnNext<QDialog>([&](QDialog& list) {
            auto* datum = list.findChild<QComboBox*>("cDatum");
            ASSERT_NE(datum, nullptr);
            ASSERT_GT(datum->count(), 2);
            const int chosen = geodesy::FindDatumIndex(datum->itemText(2).toStdString());
            ASSERT_NE(chosen, core::TheMapSession().SourceDatumIndex);
            datum->setCurrentIndex(2);
            emit datum->activated(2);
            afterDatum = SettingsFailuresShown();
            listedInTheDatum = chosen == (command == std::string("WaypointList1Click")
                                              ? dynamic_cast<windows::TfmWpView&>(list).ListDatumIndex
                                              : dynamic_cast<windows::TfmEvView&>(list).ListDatumIndex);
            Click(*list.findChild<QPushButton*>("bClose"));
            openAfterClose = list.isVisible();
            if (openAfterClose) list.reject();
        });
        ASSERT_TRUE(core::RunCommand(command));
        EXPECT_EQ(afterDatum, 1u);
        EXPECT_TRUE(listedInTheDatum);
        EXPECT_FALSE(openAfterClose);
        EXPECT_EQ(SettingsFailuresShown(), afterDatum + (keepsAtClose ? 1 : 0));
        ExpectAlive();
    }

    // Track Filter: Save and Load keep the folder of their file.
    QWidget* filter = core::GetForm("fmTrackFilter");
    ASSERT_NE(filter, nullptr);
    filter->show();
    for (const char* button : {"bSave", "bLoad"}) {
        SCOPED_TRACE(button);
        dialogs.asked.clear();
        dialogs.AcceptFile(Path("setup.flt"));
        Click(*filter->findChild<QPushButton*>(button));
        EXPECT_GE(SettingsFailuresShown(), 1u);
        ExpectAlive();
    }
    filter->close();
}

// The file commands that remember the folder of their file (and the shape-file export its
// options), with the settings file unable to take a write: the export or load the user asked
// for is done, the busy cursor and the text of work under way are gone afterwards, and one
// box says the settings file, however many of the command's side writes failed.
TEST_F(FailedWrites, FileCommandsWorkAndSayTheSettingsOnce)
{
    ASSERT_TRUE(data::ReadTrackFile(1, std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.plt", false));
    const int demoPoints = data::TrackTable[1].PointCount;
    ASSERT_GT(demoPoints, 1);
    // 45.2998403 N 29.4999071 W on WGS 84 is 26T 304000 5019300 (PROJ cs2cs).
    data::WayPoints& camp = data::WaypointTable[1];
    camp.Name = "CAMP", camp.Lat = 45.2998403, camp.Lon = -29.4999071;
    const std::string files = Path("files");
    std::filesystem::create_directory(files);
    const std::string igcOut = files + "/track.igc", shp = files + "/camp.shp", usr = files + "/all.usr";
    const std::string igcIn = files + "/flight.igc", trk = files + "/crossing.trk";
    const std::string wpText = files + "/camp.txt", trackText = files + "/track.txt";
    // B records: time, 45 18.000 N 29 30.000 W, then 45 18.500 N 29 29.500 W.
    std::ofstream(igcIn, std::ios::binary) << "AXXX001\r\nHFDTE170726\r\n"
                                              "B1011124518000N02930000WA0010000100\r\n"
                                              "B1011134518500N02929500WA0010000100\r\n";
    std::ofstream(trk, std::ios::binary) << "G  WGS 84\r\nP  Crossing\r\nT  26T 304000 5019300 21-OCT-05 10:11:12 s 100\r\n";

    // The options window of the shape file: UTM zone 26 N on WGS 84.
    const testsupport::AnswerWhenShown<mapmaking::TfmDRGdefaults> options([](mapmaking::TfmDRGdefaults& window) {
        window.cMapDatum->setCurrentIndex(window.cMapDatum->findText("WGS 84"));
        window.cDrgProjection->setCurrentIndex(mapmaking::UtmGrid);
        window.cZone->setText("26");
        window.bOK->click();
    });
    const testsupport::AnswerWhenShown<geodesy::TfmDatumDialog> datum([](geodesy::TfmDatumDialog& dialog) {
        dialog.findChild<QPushButton*>("bContinue")->click();
    });
    // The text exports' options window: one Save, which keeps its format. Should the window
    // stay after it, Cancel closes it, as the user would.
    const auto saveText = [](windows::TextExportWindow& window) {
        if (window.property("answered").toBool()) return;  // its Show may come twice
        window.setProperty("answered", true);
        QTimer::singleShot(0, &window, [&window] {
            if (window.isVisible()) window.bCancel->click();
        });
        window.bOK->click();
    };
    const testsupport::AnswerWhenShown<windows::TfmExportWp> waypointTextOptions(saveText);
    const testsupport::AnswerWhenShown<windows::TfmExportTrack> trackTextOptions(saveText);
    const auto shpCoordinate = [](const std::string& path, std::size_t at) {
        const std::string bytes = FileText(path);
        double value = 0;
        if (bytes.size() >= at + sizeof value) std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    };

    struct Case {
        const char* command;
        std::string file;
        std::function<void()> done;  // the checks of the work
    };
    const std::vector<Case> cases = {
        {"ToIGCTrackFile1Click", igcOut,
         [&] {
             const std::string text = FileText(igcOut);
             int fixes = 0;
             for (std::size_t at = 0; (at = text.find("\r\nB", at)) != std::string::npos; at += 3) ++fixes;
             EXPECT_EQ(fixes, demoPoints);
         }},
        {"ExportWaypointstoTextFile1Click", wpText,
         [&] {
             const std::string text = FileText(wpText);
             EXPECT_EQ(text.rfind("Datum,WGS 84\r\n", 0), 0u) << text;
             EXPECT_NE(text.find("\r\nWP,"), std::string::npos) << text;
             EXPECT_NE(text.find(",CAMP,"), std::string::npos) << text;
         }},
        {"ExportTrackstoTextFile1Click", trackText,
         [&] {
             const std::string text = FileText(trackText);
             int points = 0;
             for (std::size_t at = 0; (at = text.find("\r\nTP,", at)) != std::string::npos; at += 5) ++points;
             EXPECT_EQ(points, demoPoints);
         }},
        {"WaypointstoPoints1Click", shp,
         [&] {
             // The first record's point: X and Y after the 100-byte header, the record header
             // and the shape type.
             EXPECT_NEAR(shpCoordinate(shp, 112), 304000, 1.0);
             EXPECT_NEAR(shpCoordinate(shp, 120), 5019300, 1.0);
             EXPECT_TRUE(std::filesystem::exists(files + "/camp.shx"));
             EXPECT_TRUE(std::filesystem::exists(files + "/camp.dbf"));
         }},
        {"LowranceSaveUSRFile1Click", usr,
         [&] {
             data::UsrFile file;
             std::string error;
             ASSERT_TRUE(data::ParseUsrFile(FileText(usr), file, error)) << error;
             ASSERT_FALSE(file.Waypoints.empty());
             EXPECT_EQ(file.Waypoints[0].Name, "CAMP");
             EXPECT_EQ(form->StatusText(0), "USR File Saved");
             data::ClearWaypoints(true);
             data::ClearAllTracks(false);
         }},
        {"LowranceLoadUSRFile1Click", usr,
         [&] {
             EXPECT_EQ(data::WaypointTable[1].Name, "CAMP");
             EXPECT_EQ(data::TrackTable[1].PointCount, demoPoints);
             EXPECT_EQ(form->StatusText(0), "USR File Loaded");
         }},
        {"FromIGCTrackFiles1Click", igcIn,
         [&] {
             ASSERT_EQ(data::TrackTable[1].PointCount, 2);
             EXPECT_NEAR(data::TrackTable[1].Head->Lat, 45.3, 1e-9);
             EXPECT_NEAR(data::TrackTable[1].Head->Lon, -29.5, 1e-9);
         }},
        {"FromCompeGpsTrackFiles1Click", trk,
         [&] {
             ASSERT_EQ(data::TrackTable[1].PointCount, 1);
             EXPECT_EQ(data::TrackTable[1].TrackName, "Crossing");
             EXPECT_NEAR(data::TrackTable[1].Head->Lat, 45.2998403, 2e-5);
         }},
    };
    MakeSettingsUnwritable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        dialogs.asked.clear();
        dialogs.AcceptFile(c.file);
        ASSERT_TRUE(core::RunCommand(c.command));
        EXPECT_TRUE(std::filesystem::exists(c.file));
        c.done();
        EXPECT_EQ(SettingsFailuresShown(), 1u) << testing::PrintToString(dialogs.Texts());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor is off";
        ExpectAlive();
    }
}

// The windows that keep their place or unit as they close: every way of closing keeps them
// (a button, the window manager, the program's end), and none that fails ends the program.
TEST_F(FailedWrites, WindowsKeepTheirSettingsAsTheyCloseAndShowAFailure)
{
    const std::vector<const char*> names = {"fmLegDistance", "fmElevationDisplay", "fmTrackGraph", "fmMapProfile",
                                            "fmTrackFilter", "fmElevControl",      "fmTrackMove",  "fmEditPosition",
                                            "fmNavControl",  "fmMovingMapControl"};
    const auto open = [](const char* name) {
        QWidget* window = core::GetForm(name);
        if (window) window->show();
        QCoreApplication::processEvents();
        return window;
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string before = FileText(core::SettingsFilePath());
        QWidget* window = open(name);
        ASSERT_NE(window, nullptr);
        if (!window->isWindow()) continue;  // docked in the main window: no place of its own
        CloseAsTheWindowManager(*window);
        EXPECT_NE(FileText(core::SettingsFilePath()), before) << "closing keeps the window's settings";
    }
    // Open as the program ends: its end closes them, and they keep their settings.
    ResetSettings();
    for (const char* name : names) ASSERT_NE(open(name), nullptr) << name;
    Restart();
    const std::string kept = FileText(core::SettingsFilePath());
    for (const char* section : {"[Leg Distance]", "[Track Move]"}) EXPECT_NE(kept.find(section), std::string::npos) << section;

    // Turned off by their tool buttons, the index map and the distance windows close and keep
    // their settings.
    for (const auto& [button, section] :
         {std::pair{"bIndexMap", "[Index Map]"}, {"bDistanceDisplay", "[Leg Distance]"}}) {
        SCOPED_TRACE(button);
        ResetSettings();
        QAbstractButton* b = form->Button(button);
        ASSERT_NE(b, nullptr);
        b->click();
        QCoreApplication::processEvents();
        b->click();
        EXPECT_NE(FileText(core::SettingsFilePath()).find(section), std::string::npos);
    }

    // The Track Point Properties dialog keeps its altitude unit however it closes.
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "Cancel" : "window manager");
        ResetSettings();
        windows::TfmTpProperties dialog(form);
        dialog.show();
        dialog.cAltUnit->setCurrentIndex(1);
        if (byButton)
            dialog.bCancel->click();
        else
            CloseAsTheWindowManager(dialog);
        EXPECT_NE(FileText(core::SettingsFilePath()).find("Altitude Unit="), std::string::npos);
    }

    // With the settings file unable to take a write, each close shows the failure.
    MakeSettingsUnwritable();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        dialogs.asked.clear();
        QWidget* window = open(name);
        ASSERT_NE(window, nullptr);
        if (!window->isWindow()) continue;
        CloseAsTheWindowManager(*window);
        EXPECT_GE(SettingsFailuresShown(), 1u);
        ExpectAlive();
    }
    {
        dialogs.asked.clear();
        windows::TfmTpProperties dialog(form);
        dialog.show();
        Click(*dialog.bCancel);
        EXPECT_GE(SettingsFailuresShown(), 1u);
        EXPECT_TRUE(dialog.isVisible()) << "a dialog stays open after the message";
        Click(*dialog.bCancel);
        EXPECT_FALSE(dialog.isVisible());
    }
    ExpectAlive();
}

// Distance & Bearing Display closes its leg window with it; with the settings file unable
// to take a write, the places and the unit the two keep fail in one action, which says so once,
// whether the tool button or the window manager closes it.
TEST_F(FailedWrites, DistanceDisplaySaysTheSettingsOnceAsItCloses)
{
    QAbstractButton* button = form->Button("bDistanceDisplay");
    ASSERT_NE(button, nullptr);
    MakeSettingsUnwritable();
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "tool button" : "window manager");
        if (!button->isChecked()) Click(*button);
        QCoreApplication::processEvents();
        const QPointer<QWidget> display = core::FindForm("fmDistanceDisplay"), legs = core::FindForm("fmLegDistance");
        ASSERT_TRUE(display && display->isVisible());
        ASSERT_TRUE(legs && legs->isVisible());
        dialogs.asked.clear();
        if (byButton)
            Click(*button);
        else
            CloseAsTheWindowManager(*display);
        EXPECT_EQ(SettingsFailuresShown(), 1u) << testing::PrintToString(dialogs.Texts());
        EXPECT_TRUE(!display || !display->isVisible());
        EXPECT_TRUE(!legs || !legs->isVisible());
        ExpectAlive();
    }
}

// Quit with windows open and the settings file unable to take a write: the failure is said
// once, however many of the windows fail the same way as the program ends them, and the
// program ends as it ends, not by a crash; the next Quit says it again.
TEST_F(FailedWrites, QuitSaysTheFailureOnceAndEnds)
{
    for (const int quit : {1, 2}) {
        SCOPED_TRACE(quit);
        for (const char* name : {"fmRangeRings", "fmMMsimulator", "fmLegDistance", "fmTrackMove"})
            if (QWidget* window = core::GetForm(name)) window->show();
        QCoreApplication::processEvents();
        MakeSettingsUnwritable();
        dialogs.asked.clear();
        Trigger("ExitItem");
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->isVisible());
        Restart([this] {
            std::filesystem::remove_all(core::SettingsFilePath());
            ResetSettings();
        });
        EXPECT_EQ(SettingsFailuresShown(), 1u);
        ExpectAlive();
    }
}

// The session ends (SIGTERM) and the user answers No to "Do you really want to Quit": the
// program runs on as it was, so a failure after it shows its box instead of going to
// standard error, and the next end of the session asks again.
TEST_F(FailedWrites, AfterASessionEndTheUserRefusedAFailureShowsItsBox)
{
    core::TheSettings().AskBeforeQuitting = true;
    const auto refuseSessionEnd = [this] {
        dialogs.asked.clear();
        dialogs.messageAnswers.push_back(platform::ModalResult::No);
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_TRUE(testsupport::ProcessUntil([this] { return Shown("Do you really want to Quit"); }));
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->isVisible());
    };
    refuseSessionEnd();
    MakeSettingsUnwritable();
    dialogs.asked.clear();
    testing::internal::CaptureStderr();
    QPointer<QWidget> window = core::GetForm("fmRangeRings");
    window->show();
    QCoreApplication::processEvents();
    CloseAsTheWindowManager(*window);
    const std::string standardError = testing::internal::GetCapturedStderr();
    EXPECT_GE(SettingsFailuresShown(), 1u);
    EXPECT_EQ(standardError.find("Unable to write"), std::string::npos) << standardError;
    refuseSessionEnd();
    ExpectAlive();
}

// The vehicle list ("MultiTrack.ini") and the vehicles' daily logs that cannot be written:
// each report, Delete, Stop and the program's close show the failure, and tracking goes on
// or stops as asked.
TEST_F(FailedWrites, VehicleListAndLogFailuresAreShown)
{
    navigation::TMultiTrackState& tracking = navigation::MultiTrackStateOf();
    tracking.LoadVehicleList = false;
    tracking.LogVehiclesToFile = false;
    const std::string list = navigation::MultiTrackIniPath();
    const std::string listFailure = core::UnableToWriteText(list);
    const auto report = [](const std::string& id, double lat) {
        navigation::UpdateVehicle(id + "\tDelivery\tdefault.bmp\t" + std::to_string(lat) + "\t-29.3\t20\t-777");
    };
    const auto running = [] { return navigation::MultiTrackStateOf().MultiTrackRunning; };

    // Written: Stop keeps the vehicle in the list.
    ASSERT_TRUE(core::RunCommand("Start1Click"));
    report("Van", 45.3);
    ASSERT_TRUE(core::RunCommand("Stop1Click"));
    EXPECT_NE(FileText(list).find("[Van]"), std::string::npos);
    EXPECT_TRUE(dialogs.asked.empty());

    std::filesystem::remove(list);
    std::filesystem::create_directory(list);
    ASSERT_TRUE(core::RunCommand("Start1Click"));
    auto* window = dynamic_cast<navigation::TfmMultiTrack*>(core::FindForm("fmMultiTrack"));
    ASSERT_NE(window, nullptr);

    // A new vehicle is tracked although the list cannot keep it.
    report("Bus", 45.25);
    EXPECT_TRUE(Shown(listFailure));
    const int bus = navigation::FindVehicleById("Bus");
    ASSERT_GT(bus, 0);
    EXPECT_NEAR(tracking.Vehicles[std::size_t(bus)].Lat, 45.25, 1e-6);
    ASSERT_EQ(window->VehicleList->topLevelItemCount(), 1);

    // Its log cannot be written either: shown, and the report still moves it.
    tracking.LogVehiclesToFile = true;
    const std::string log = navigation::VehicleLogFileName(bus);
    std::filesystem::create_directory(log);
    dialogs.asked.clear();
    report("Bus", 45.2);
    EXPECT_TRUE(Shown(core::UnableToWriteText(log)));
    EXPECT_NEAR(tracking.Vehicles[std::size_t(bus)].Lat, 45.2, 1e-6);
    tracking.LogVehiclesToFile = false;

    // Delete: the section cannot be erased, so the vehicle stays, and the list is sorted again.
    dialogs.asked.clear();
    QTreeWidgetItem* row = window->VehicleList->topLevelItem(0);
    window->VehicleList->setCurrentItem(row);
    row->setSelected(true);
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    Click(*window->bDelete);
    EXPECT_TRUE(Shown(listFailure));
    EXPECT_EQ(row->text(0).toStdString(), "Bus");
    EXPECT_EQ(navigation::FindVehicleById("Bus"), bus);
    EXPECT_TRUE(window->VehicleList->isSortingEnabled());

    // Stop: shown, and tracking stops.
    dialogs.asked.clear();
    ASSERT_TRUE(core::RunCommand("Stop1Click"));
    EXPECT_TRUE(Shown(listFailure));
    EXPECT_FALSE(running());

    // The program's close while tracking: shown, and the program ends.
    ASSERT_TRUE(core::RunCommand("Start1Click"));
    report("Bus", 45.1);
    dialogs.asked.clear();
    Trigger("ExitItem");
    QCoreApplication::processEvents();
    EXPECT_TRUE(Shown(listFailure));
    EXPECT_FALSE(running());
    EXPECT_FALSE(form->isVisible());
    Restart([&list] { std::filesystem::remove(list); });
    ExpectAlive();
}

// Two vehicles reporting in turn (code 503 of the program interface) with the vehicle list
// and their daily logs unwritable, each report coming while the box of the one before waits
// for a click: a failure whose box is up is not shown again, and a log that keeps failing is
// said once until a line gets through again.
TEST_F(FailedWrites, VehicleFailuresThatComeBackWhileTheirBoxIsUpAreNotShownAgain)
{
    navigation::TMultiTrackState& tracking = navigation::MultiTrackStateOf();
    tracking.LoadVehicleList = false;
    tracking.LogVehiclesToFile = true;
    const std::string list = navigation::MultiTrackIniPath();
    std::filesystem::remove(list);
    std::filesystem::create_directory(list);
    ASSERT_TRUE(core::RunCommand("Start1Click"));
    int reports = 0;
    const auto report = [&reports](const char* id) {
        ++reports;
        navigation::RunApiCommand(503, std::string(id) + "\tDelivery\tdefault.bmp\t" +
                                           std::to_string(45.3 - reports * 0.001) + "\t-29.3\t20\t-777");
    };
    report("Van");
    report("Bus");
    const int van = navigation::FindVehicleById("Van"), bus = navigation::FindVehicleById("Bus");
    ASSERT_GT(van, 0);
    ASSERT_GT(bus, 0);
    const std::string vanLog = navigation::VehicleLogFileName(van), busLog = navigation::VehicleLogFileName(bus);
    std::filesystem::remove(vanLog);
    std::filesystem::remove(busLog);
    std::filesystem::create_directory(vanLog);
    std::filesystem::create_directory(busLog);

    // The first box stays up while eighteen more reports come, the two vehicles in turn.
    dialogs.asked.clear();
    dialogs.whileAsked.push_back([&] {
        for (int i = 0; i < 18; ++i) report(i % 2 ? "Bus" : "Van");
    });
    report("Bus");
    std::map<std::string, int> shown;
    for (const std::string& text : dialogs.Texts()) ++shown[text];
    EXPECT_EQ(shown, (std::map<std::string, int>{{core::UnableToWriteText(vanLog), 1},
                                                 {core::UnableToWriteText(busLog), 1}}));
    EXPECT_NEAR(tracking.Vehicles[std::size_t(van)].Lat, 45.3 - 0.020, 1e-9);
    EXPECT_NEAR(tracking.Vehicles[std::size_t(bus)].Lat, 45.3 - 0.021, 1e-9);

    // A line that gets through ends the log's failure: its next failure is said again.
    std::filesystem::remove(vanLog);
    report("Van");
    std::filesystem::remove(vanLog);
    std::filesystem::create_directory(vanLog);
    dialogs.asked.clear();
    report("Van");
    report("Van");
    shown.clear();
    for (const std::string& text : dialogs.Texts()) ++shown[text];
    EXPECT_EQ(shown[core::UnableToWriteText(vanLog)], 1);
    ASSERT_TRUE(core::RunCommand("Stop1Click"));
    std::filesystem::remove_all(list);
}

// A vehicle's daily log whose first line met a full disk is not left empty: the lines that
// get through afterwards follow a whole header, and the vehicle's log loads every one.
TEST_F(FailedWrites, AVehicleLogWhoseFirstLineFailedLoadsEveryLaterPoint)
{
    navigation::TMultiTrackState& tracking = navigation::MultiTrackStateOf();
    tracking.LoadVehicleList = false;
    tracking.LogVehiclesToFile = true;
    ASSERT_TRUE(core::RunCommand("Start1Click"));
    const auto report = [](double lat) {
        navigation::RunApiCommand(503, "Van\tDelivery\tdefault.bmp\t" + std::to_string(lat) + "\t-29.3\t20\t-777");
    };
    report(45.30);
    const int van = navigation::FindVehicleById("Van");
    ASSERT_GT(van, 0);
    const std::string log = navigation::VehicleLogFileName(van);
    for (const rlim_t room : {rlim_t(0), rlim_t(50)}) {
        SCOPED_TRACE(room);
        std::filesystem::remove(log);
        dialogs.asked.clear();
        {
            testsupport::NoRoomForFiles noRoom(room);
            report(45.31);
        }
        EXPECT_TRUE(Shown(core::UnableToWriteText(log)));
        report(45.32);
        report(45.33);
        ASSERT_TRUE(data::ReadTrackFile(40, log, false));
        std::vector<double> lats;
        for (const data::TTrackPointRec* p = data::TrackTable[40].Head; p; p = p->Next) lats.push_back(p->Lat);
        ASSERT_EQ(lats.size(), 2u);
        EXPECT_NEAR(lats[0], 45.32, 1e-6);
        EXPECT_NEAR(lats[1], 45.33, 1e-6);
    }
    ASSERT_TRUE(core::RunCommand("Stop1Click"));
}

// The 3D export appends the map section as its image writer wrote it: when that write
// fails, no image goes in, not a "3d.$$$" that an earlier export left in the scratch folder.
TEST_F(FailedWrites, A3DExportWhoseSectionImageFailedTakesNoOlderImage)
{
    core::TheSettings().ElevationSettings.UseElevation = true;
    core::TheSettings().ElevationSettings.SmallImageSection = true;
    auto* control = dynamic_cast<elevation::TfmElevControl*>(core::GetForm("fmElevControl"));
    ASSERT_NE(control, nullptr);
    control->show();
    control->findChild<QComboBox*>("cDelta")->setCurrentText("64");
    Click(*control->ui->SpeedButton1);  // the whole map
    const std::string scratch = (core::TheProgramFiles().TempFolder.empty() ? core::TheProgramFiles().ProgramFolder
                                                                           : core::TheProgramFiles().TempFolder) +
                                "/3d.$$$";
    const std::string older = "an older section image, not of this export";
    const std::string written = Path("3D Maps/kiv_temp_0001.3d1");
    const auto writeImage = elevation::TfmElevMapCreate::WriteSectionImage.Filler();
    ASSERT_TRUE(writeImage);
    for (const bool imageFails : {true, false}) {
        SCOPED_TRACE(imageFails ? "image write fails" : "image written");
        std::filesystem::remove_all(Path("3D Maps"));
        std::ofstream(scratch, std::ios::binary) << older;
        dialogs.asked.clear();
        elevation::TfmElevMapCreate::WriteSectionImage = [&](int left, int top, int width, int height,
                                                              const std::string& file) {
            std::optional<testsupport::NoRoomForFiles> noRoom;
            if (imageFails) noRoom.emplace();
            return writeImage(left, top, width, height, file);
        };
        Click(*control->ui->bInvert);
        const std::string bytes = FileText(written);
        ASSERT_GE(bytes.size(), 4u) << testing::PrintToString(dialogs.Texts());
        EXPECT_EQ(bytes.find(older), std::string::npos);
        // The file ends with the size of the image it holds.
        const auto size = std::uint32_t(std::uint8_t(bytes[bytes.size() - 4])) |
                          std::uint32_t(std::uint8_t(bytes[bytes.size() - 3])) << 8 |
                          std::uint32_t(std::uint8_t(bytes[bytes.size() - 2])) << 16 |
                          std::uint32_t(std::uint8_t(bytes[bytes.size() - 1])) << 24;
        EXPECT_EQ(size == 0, imageFails) << size;
        EXPECT_EQ(Shown("Error #112 Saving Image file"), imageFails) << testing::PrintToString(dialogs.Texts());
        ExpectAlive();
    }
    elevation::TfmElevMapCreate::WriteSectionImage = writeImage;
}

// Clear Track Log File erases the log and says nothing more; a missing log is already clear.
// A log that cannot be erased (a folder in its place, empty or not) is named with the
// system's reason, and the folder stays.
TEST_F(FailedWrites, ClearTrackLogFileSaysWhenTheLogCannotBeErased)
{
    const std::string folder = Path("logs"), log = folder + "/track log.plt";
    core::TheProgramFiles().AutoTrackLogFileName = log;
    const struct {
        const char* what;
        std::function<void()> make;
        bool fails;
    } cases[] = {
        {"a log", [&] { std::ofstream(log, std::ios::binary) << "log"; }, false},
        {"no log", [] {}, false},
        {"an empty folder in the log's place", [&] { std::filesystem::create_directory(log); }, true},
        {"a folder holding a file in the log's place",
         [&] {
             std::filesystem::create_directory(log);
             std::ofstream(log + "/kept.plt", std::ios::binary) << "kept";
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        c.make();
        dialogs.asked.clear();
        dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
        ASSERT_TRUE(core::RunCommand("ClearTrackLogFile1Click"));
        ASSERT_EQ(dialogs.asked.size(), c.fails ? 2u : 1u) << testing::PrintToString(dialogs.Texts());
        if (c.fails) {
            EXPECT_EQ(dialogs.Texts().back().rfind("Cannot erase file " + testsupport::ShownInMessage(log) + ": ", 0),
                      0u)
                << dialogs.Texts().back();
        }
        EXPECT_EQ(std::filesystem::exists(log), c.fails);
        ExpectAlive();
    }
}

// The 3D export copies the map file on the disk into its map section: when that file can no
// longer be read (deleted, or a folder put in its place, after the map was opened), or the
// blank map's scratch copy is refused at the read-only question, the export says why and
// writes no file and starts no viewer, rather than a file whose map section is empty.
TEST_F(FailedWrites, A3DExportWhoseMapFileCannotBeReadWritesNothing)
{
    core::TheSettings().ElevationSettings.UseElevation = true;
    core::TheSettings().ElevationSettings.SmallImageSection = false;
    const std::string map = core::TheMapSession().MapFileName;
    ASSERT_FALSE(map.empty());
    const std::string kept = FileText(map);
    const std::string scratch = (core::TheProgramFiles().TempFolder.empty() ? core::TheProgramFiles().ProgramFolder
                                                                           : core::TheProgramFiles().TempFolder) +
                                "/blank.$$$";
    const std::string cannotOpen = "Cannot open file " + testsupport::ShownInMessage(map);
    const struct {
        const char* what;
        std::function<void()> unreadable;
        std::string shown;
    } cases[] = {
        {"map file deleted", [&] { std::filesystem::remove(map); }, cannotOpen},
        {"a folder in the map file's place",
         [&] {
             std::filesystem::remove(map);
             std::filesystem::create_directory(map);
         },
         cannotOpen},
        {"the blank map's scratch copy refused",
         [&] {
             ASSERT_TRUE(core::RunCommand("ClearMap1Click"));
             ASSERT_TRUE(core::TheMapSession().MapFileName.empty());
             std::ofstream(scratch, std::ios::binary) << "an older scratch copy";
             std::filesystem::permissions(scratch, std::filesystem::perms::owner_read);
             dialogs.messageAnswers.push_back(platform::ModalResult::Abort);
         },
         "This file has an attribute of Read Only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Path("3D Maps"));
        c.unreadable();
        dialogs.asked.clear();
        auto* control = dynamic_cast<elevation::TfmElevControl*>(core::GetForm("fmElevControl"));
        ASSERT_NE(control, nullptr);
        control->show();
        control->findChild<QComboBox*>("cDelta")->setCurrentText("64");
        Click(*control->ui->SpeedButton1);  // the whole map
        Click(*control->ui->bInvert);
        EXPECT_TRUE(Shown(c.shown)) << testing::PrintToString(dialogs.Texts());
        EXPECT_EQ(dialogs.asked.size(), 1u) << "nothing else, no viewer: " << testing::PrintToString(dialogs.Texts());
        EXPECT_TRUE(!std::filesystem::exists(Path("3D Maps")) || std::filesystem::is_empty(Path("3D Maps")))
            << "no file written";
        ExpectAlive();
        std::filesystem::remove_all(map);
        std::ofstream(map, std::ios::binary) << kept;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch));
}

// The 3D map window closes itself once its file is written, or once Abort ends the export,
// also when its place cannot be kept: the failure is shown and no window is left waiting.
TEST_F(FailedWrites, The3DMapWindowClosesWithItsPlaceUnkept)
{
    struct Ground : data::ElevationSource {
        std::function<void()> first;
        data::ElevationReading Elevation(double, double, int, char) override
        {
            if (first) std::exchange(first, {})();
            data::ElevationReading r;
            r.Elevation = 120;
            return r;
        }
        bool DisplayOn() const override { return false; }
        void ShowElevationAt(double, double, int) override {}
    } ground;
    data::ElevationSource* installed = data::InstalledElevationSource();
    data::InstallElevationSource(&ground);
    const auto restore = qScopeGuard([installed] { data::InstallElevationSource(installed); });
    core::TheSettings().ElevationSettings.UseElevation = true;
    auto* control = dynamic_cast<elevation::TfmElevControl*>(core::GetForm("fmElevControl"));
    ASSERT_NE(control, nullptr);
    control->show();
    Click(*control->ui->SpeedButton1);  // the whole map
    elevation::Section3D().GridDelta = 64;
    MakeSettingsUnwritable();
    const std::string written = Path("3D Maps/kiv_temp_0001.3d1");
    for (const bool abort : {false, true}) {
        SCOPED_TRACE(abort ? "Abort" : "written");
        dialogs.asked.clear();
        std::filesystem::remove_all(Path("3D Maps"));
        if (abort)
            ground.first = [] {
                auto* window = dynamic_cast<elevation::TfmElevMapCreate*>(QApplication::activeModalWidget());
                ASSERT_NE(window, nullptr);
                Click(*window->bAbort);
            };
        // A window left open is closed here, so that the test ends and says so.
        bool leftOpen = false;
        QTimer watch;
        watch.setSingleShot(true);
        QObject::connect(&watch, &QTimer::timeout, [&leftOpen] {
            if (auto* window = dynamic_cast<elevation::TfmElevMapCreate*>(QApplication::activeModalWidget())) {
                leftOpen = true;
                window->reject();
            }
        });
        watch.start(20000);
        Click(*control->ui->bInvert);
        EXPECT_FALSE(leftOpen);
        EXPECT_GE(SettingsFailuresShown(), 1u);
        EXPECT_EQ(std::filesystem::exists(written), !abort);
        ExpectAlive();
    }
}

}  // namespace
