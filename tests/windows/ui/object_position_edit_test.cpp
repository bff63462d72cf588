// The property windows of waypoints, events, points, track points and map features edit
// their object's position in the Edit Position window, and waypoints and track points their
// date in the date window: the typed value reaches the object on the property window's Save,
// and the editor's Cancel keeps the old one.
#include "core/globals.h"
#include "core/ui/labelled_controls.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "geodesy/ui/edit_position_window.h"
#include "tests/support/object_store_fixture.h"
#include "windows/ui/event_windows.h"
#include "windows/ui/map_object_dialogs.h"
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/track_dialogs.h"
#include "windows/ui/waypoint_properties_window.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ui_fmEditDate.h"
#include "ui_fmWpProperties.h"

namespace {

using geodesy::TfmEditPosition;

// Runs each property window against a real edit chain: the window is filled from an object in a
// table or a local record, a button in it opens a modal editor, the editor's Save hands the value
// back to the property window, and that window's own Save writes it to the object. The modal
// editor blocks the test inside the click, so every test queues the user's actions with OnNext
// first and clicks afterwards. The fixture sets the program folder, the ini name and the WGS 84
// source datum that the tests share.
class ObjectPositionEditTest : public testsupport::ObjectStoreTest {
protected:
    // The base SetUp runs first, since the lines after it fill in the state for this test and use
    // the inherited folder.
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheProgramFiles().ProgramFolder = folder.string();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
    }
    // Runs act on the next modal dialog of the class, as the user would while it shows.
    template <class Dialog>
    static void OnNext(std::function<void(Dialog&)> act)
    {
        // The zero timer does not fire here but in the event loop the modal dialog starts, when
        // that dialog is already the active modal widget. Queued after the click it would come too
        // late, because the click returns only once the dialog has closed.
        QTimer::singleShot(0, [act] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda, not the test. With another dialog on top
            // act does not run, and nothing closes that dialog.
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    }
    // Types 47 30 N, 8 15 E in degrees and minutes and saves, or cancels after typing.
    static void TypePosition(bool save)
    {
        // Only queues the typing, so call it before the click that opens the editor. The lambda
        // copies save because it runs after TypePosition has returned.
        OnNext<TfmEditPosition>([save](TfmEditPosition& editor) {
            // The degree form is chosen before its fields are typed. 47 30 then gives 47 + 30 / 60
            // = 47.5, and 8 15 gives 8 + 15 / 60 = 8.25.
            editor.DegreesItem->click();
            editor.LatDeg->setText("47");
            editor.LatMin->setText("30");
            editor.LatNS->SetText("N");
            editor.LongDeg->setText("8");
            editor.LongMin->setText("15");
            editor.LongEW->SetText("E");
            (save ? editor.bSave : editor.bCancel)->click();
        });
    }
};

// Takes every window through the same two rounds, first with a cancelled edit and then with a
// saved one. The start longitude is west (-29) and the typed one east, so the saved round also
// proves that the hemisphere is taken over.
TEST_F(ObjectPositionEditTest, EveryPropertyWindowEditsItsPositionInTheEditor)
{
    data::WaypointTable[4].Name = "MILL";
    data::WaypointTable[4].Lat = 45, data::WaypointTable[4].Lon = -29;
    data::EventTable[6].Lat = 45, data::EventTable[6].Lon = -29;
    data::MapFeatureTable[2].Lat = 45, data::MapFeatureTable[2].Lon = -29;
    // The point and the track point live in no table here. The cases below capture them by
    // reference, so they have to outlive the loop.
    data::PointRecord point;
    point.Lat = 45, point.Lon = -29;
    data::TTrackPointRec trackPoint;
    trackPoint.Lat = 45, trackPoint.Lon = -29;

    struct Case {
        const char* window;
        std::function<std::unique_ptr<QDialog>()> open;  // the window filled from its object
        // Reads the object anew at each call, which lets the loop compare the state before and
        // after a Save.
        std::function<std::pair<double, double>()> stored;
    };
    const Case cases[] = {
        {"waypoint",
         [] {
             auto w = std::make_unique<windows::TfmWpProperties>();
             w->Fill(4);
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [] { return std::pair{data::WaypointTable[4].Lat, data::WaypointTable[4].Lon}; }},
        {"event",
         [] {
             auto w = std::make_unique<windows::TfmEvProperties>();
             w->Fill(6);
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [] { return std::pair{data::EventTable[6].Lat, data::EventTable[6].Lon}; }},
        {"map feature",
         [] {
             auto w = std::make_unique<windows::TfmMfProperties>();
             w->Load(2);
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [] { return std::pair{data::MapFeatureTable[2].Lat, data::MapFeatureTable[2].Lon}; }},
        {"point",
         [&point] {
             auto w = std::make_unique<windows::TfmPtProperties>();
             w->Load(data::HeldSetPoint(1, &point));
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [&point] { return std::pair{point.Lat, point.Lon}; }},
        {"track point",
         [&trackPoint] {
             auto w = std::make_unique<windows::TfmTpProperties>();
             w->Load(data::HeldTrackPoint(1, &trackPoint));
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [&trackPoint] { return std::pair{trackPoint.Lat, trackPoint.Lon}; }},
    };
    for (const Case& c : cases) {
        // Adds the window's name to a failure message, as all cases share the same expectations.
        SCOPED_TRACE(c.window);
        {
            // Cancel in the editor, then Save: the object keeps its place.
            const std::unique_ptr<QDialog> window = c.open();
            // The windows are held as plain QDialogs, so their buttons are found by object name.
            // The name must be the same in all five windows.
            auto* edit = window->findChild<QPushButton*>("bEditPosition");
            ASSERT_NE(edit, nullptr);
            TypePosition(false);
            edit->click();
            window->findChild<QPushButton*>("bSave")->click();
            // The second round relies on this result too, since it starts from the same 45, -29.
            EXPECT_EQ(c.stored(), (std::pair{45.0, -29.0}));
        }
        // A fresh window, filled again from the object, so nothing typed in the cancelled round
        // can carry over.
        const std::unique_ptr<QDialog> window = c.open();
        TypePosition(true);
        window->findChild<QPushButton*>("bEditPosition")->click();
        // The editor has been saved by now, but its value is held in the property window alone.
        EXPECT_EQ(c.stored(), (std::pair{45.0, -29.0})) << "before the property window's Save";
        window->findChild<QPushButton*>("bSave")->click();
        EXPECT_DOUBLE_EQ(c.stored().first, 47.5);
        EXPECT_DOUBLE_EQ(c.stored().second, 8.25);
    }
    // No window may have put up a message on the way. The streamed front() is evaluated only if
    // the expectation fails, which means there is a text to show.
    EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts().front();
}

// 15 March 2024 12:30:00 is day 45366 + 12.5 / 24 after 30 December 1899.
TEST_F(ObjectPositionEditTest, WaypointAndTrackPointDatesInTheDateWindow)
{
    // 12.5 / 24 is 0.520833, so the value is about 45366.520833: whole days before the point, the
    // time of day after it.
    const double picked = 45366 + 12.5 / 24;
    auto pick = [] {
        OnNext<windows::TfmEditDate>([](windows::TfmEditDate& editor) {
            // The first picker carries the date and the second the time. Both are set, as the
            // stored value joins them in one number.
            editor.ui->DateTimePicker1->setDate(QDate(2024, 3, 15));
            editor.ui->DateTimePicker2->setTime(QTime(12, 30, 0));
            editor.ui->bSave->click();
        });
    };
    data::WaypointTable[4].Name = "MILL";
    data::WaypointTable[4].Lat = 45, data::WaypointTable[4].Lon = -29;
    // 45000 is 15 March 2023, a year before the picked day, so an unchanged date cannot pass for
    // the new one.
    data::WaypointTable[4].Date = 45000;
    {
        windows::TfmWpProperties window;
        window.Fill(4);
        pick();
        window.ui->bEditDate->click();
        // The date window has closed with Save, yet the table keeps the old date until the
        // property window is saved.
        EXPECT_EQ(data::WaypointTable[4].Date, 45000);
        window.ui->bSave->click();
    }
    // The tolerance of 1e-9 day is under a tenth of a millisecond, enough for the rounding of the
    // fraction.
    EXPECT_NEAR(data::WaypointTable[4].Date, picked, 1e-9);

    // The track lists show the stored time less the time zone offset; so does the editor.
    core::TheProgramFiles().TimeZoneOffset = 60;
    data::TTrackPointRec point;
    point.Lat = 45, point.Lon = -29, point.Date = 45000;
    windows::TfmTpProperties window;
    window.Load(data::HeldTrackPoint(1, &point));
    OnNext<windows::TfmEditDate>([](windows::TfmEditDate& editor) {
        // With an offset of 60 minutes, 45000 is shown as 23:00 of the day before.
        EXPECT_EQ(editor.ui->DateTimePicker2->time(), QTime(23, 0));  // 45000 is midnight UTC
        editor.ui->DateTimePicker1->setDate(QDate(2024, 3, 15));
        editor.ui->DateTimePicker2->setTime(QTime(12, 30, 0));
        editor.ui->bSave->click();
    });
    window.bEditDate->click();
    window.bSave->click();
    // The offset taken off for display is added back on saving: 12:30 in the editor is stored as
    // 13:30, or 45366 + 13.5 / 24 = 45366.5625.
    EXPECT_NEAR(point.Date, picked + 1.0 / 24, 1e-9);
}

}  // namespace
