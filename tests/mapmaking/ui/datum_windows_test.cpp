// The datum windows of calibration offscreen: the waypoint picker (its list, datum and a
// fresh pick per showing), the datum shift values, and the waypoint datum shift there
// and back.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

#include "core/globals.h"
#include "core/ui/labelled_controls.h"
#include "data/map_object_control.h"
#include "data/object_tables.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/ui/datum_shift_window.h"
#include "mapmaking/ui/waypoint_picker.h"
#include "mapmaking/ui/waypoint_shift_window.h"
#include "platform/scripted_dialogs.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {
namespace {

// Runs the waypoint picker, the datum shift values and the waypoint shift against the global
// waypoint table. This class stands in for a waypoint's mark on the map: it gives fixed answers
// and keeps only the hint it is given. The picker lists a copy made by LoadWaypointPicker in
// CalibrationMode().SelWaypointList, while the shift window changes the table itself and passes
// over waypoints without a control. The table is emptied before and after each test, and exec(),
// which blocks, is driven by zero-delay timers set up beforehand.
class FakeControl final : public data::MapObjectControl {
public:
    explicit FakeControl(int slot) : slot_(slot) {}
    data::MapObjectKind Kind() const override { return data::MapObjectKind::Waypoint; }
    int Tag() const override { return slot_; }
    void SetHint(const std::string& h) override { hint = h; }
    void SetVisible(bool) override {}
    bool Visible() const override { return true; }
    int Width() const override { return 10; }
    int Height() const override { return 10; }
    void SetPosition(int, int) override {}
    void SetCaptionVisible(bool) override {}
    void RefreshCaption() override {}
    data::TTrackPointRec* TrackPoint() const override { return nullptr; }
    data::PointRecord* Point() const override { return nullptr; }
    void Release() override {}
    std::string hint;

private:
    int slot_;
};

class DatumWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto& w : data::WaypointTable) w = data::WayPoints{};
        // The waypoint positions below are read as being in this datum, so it is the starting
        // point of both the picker's conversion and the shift.
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheMapSession().LatLonFormat = "d";
    }
    void TearDown() override
    {
        // Emptying the table also drops any control pointer still in it, since such a control
        // lives on the stack of a test that has ended.
        for (auto& w : data::WaypointTable) w = data::WayPoints{};
    }
    static void Waypoint(int slot, const char* name, double lat, double lon)
    {
        data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(slot)];
        w.Name = name, w.Lat = lat, w.Lon = lon, w.Description = std::string(name) + " desc";
    }
    platform::ScriptedDialogs dialogs;
};

TEST_F(DatumWindowsTest, PickerOffersNamedWaypointsAndForgetsOldPicks)
{
    TfmWpSelect picker;
    // The timer fires only once the event loop of exec() runs, so the click reaches a window that
    // is already showing.
    QTimer::singleShot(0, &picker, [&] { picker.CancelClick(); });
    picker.exec();
    // An empty table gives one row that holds only a notice, in column 2.
    ASSERT_EQ(picker.cWpName->topLevelItemCount(), 1);
    EXPECT_EQ(platform::FromQString(picker.cWpName->topLevelItem(0)->text(2)), "No Waypoints Loaded");

    Waypoint(3, "Tower", 51.5, -0.1);
    // A position of exactly 0,0 counts as no position.
    Waypoint(4, "Nowhere", 0, 0);  // never offered
    Waypoint(5, "", 10, 10);       // nameless: never offered
    LoadWaypointPicker();
    for (auto& w : data::WaypointTable) w = data::WayPoints{};
    // Loading from an empty table leaves the earlier copy alone, so Tower can still be picked
    // after the table has been cleared.
    LoadWaypointPicker();  // no waypoints now: the copy stays
    ASSERT_EQ(CalibrationMode().SelWaypointList.size(), 1u);

    const int osgb = geodesy::FindDatumIndex("Ord Srvy Grt Britn");
    // The picked position is handed back in this datum, not in the one the waypoint was stored in.
    picker.TargetDatum = osgb;
    QTimer::singleShot(0, &picker, [&] {
        ASSERT_EQ(picker.cWpName->topLevelItemCount(), 1);
        picker.cWpName->setCurrentItem(picker.cWpName->topLevelItem(0));
        picker.bSelectClick();
    });
    picker.exec();
    double lat = 51.5, lon = -0.1;
    // ConvertDatum works in place. The expected values come from the same conversion the picker
    // should make, so they can be compared almost to the last bit.
    geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, osgb, lat, lon);
    EXPECT_DOUBLE_EQ(picker.PickedLatitude, lat);
    EXPECT_DOUBLE_EQ(picker.PickedLongitude, lon);

    // The next showing starts without a pick; Cancel leaves none.
    QTimer::singleShot(0, &picker, [&] {
        // -777 lies outside the range of both latitude and longitude, so it cannot be mistaken for
        // a picked position. It is checked before the click, to show that opening the window
        // cleared the last pick.
        EXPECT_EQ(picker.PickedLatitude, -777);
        picker.CancelClick();
    });
    picker.exec();
    EXPECT_EQ(picker.PickedLatitude, -777);
    EXPECT_EQ(picker.PickedLongitude, -777);
}

// The Finnish caption of "Use Wp" is long: only that language narrows the button's font.
TEST_F(DatumWindowsTest, PickerNarrowsUseWpForFinnishOnly)
{
    for (const char* language : {"ENG", "FIN", "ESP"}) {
        core::TheProgramFiles().LanguageCode = language;
        // A new window for each language, since the font is settled when the window is built.
        TfmWpSelect picker;
        const auto* select = picker.findChild<QPushButton*>("bSelect");
        ASSERT_NE(select, nullptr);
        // One comparison covers both directions: the narrow font must be there for FIN and must be
        // absent for ENG and ESP.
        EXPECT_EQ(select->font().family() == "Arial Narrow", std::string(language) == "FIN") << language;
    }
    core::TheProgramFiles().LanguageCode = "ENG";
}

TEST_F(DatumWindowsTest, ShiftValuesGiveTheUserDatumItsEllipsoid)
{
    // Set before the window is built, which then shows the value with five decimals.
    core::TheMapSession().AutoShiftLatSeconds = 1.5;
    TfmDatumShift window;
    EXPECT_EQ(platform::FromQString(window.lat->text()), "1.50000");
    window.Lon->setText("-2.25");
    window.datum->setText("  My Datum  ");
    window.ellipsoid->setEditText("Airy 1830");
    // This call stores the edited fields; the blanks around the datum name are trimmed on the way.
    window.ApplyDatumShiftFields();
    EXPECT_EQ(core::TheMapSession().AutoShiftLonSeconds, -2.25);
    EXPECT_EQ(core::TheMapSession().ShiftDatumName, "My Datum");
    EXPECT_EQ(core::TheMapSession().ShiftEllipsoidName, "Airy 1830");
    // Applying also changes the datum table: the user datum's entry now refers to the chosen
    // ellipsoid, so later conversions through it use that one.
    EXPECT_STREQ(geodesy::DatumEllipsoid(geodesy::UserDatumIndex).Name, "Airy 1830");
}

TEST_F(DatumWindowsTest, WaypointShiftThereAndBackReturnsWithinMillimetres)
{
    FakeControl shown(1);
    Waypoint(1, "Shown", 51.5, -0.1);
    // The shift moves only waypoints that have a control, and this pointer is what separates entry
    // 1 from entry 2.
    data::WaypointTable[1].Control = &shown;
    Waypoint(2, "Hidden", 52.0, 1.0);  // no control: not moved
    TfmDshift window;
    window.cDatum->setEditText("Ord Srvy Grt Britn");
    window.bWpShiftClick();
    // Two shifts out and two back let the rounding left by each step add up before it is measured.
    window.bWpShiftClick();
    // Shows that the waypoint really moved, by more than about 7 metres at this latitude; without
    // it, a shift that did nothing would pass the checks on the way back.
    EXPECT_GT(std::fabs(data::WaypointTable[1].Lon + 0.1), 1e-4);
    window.Reverse->setChecked(true);
    window.bWpShiftClick();
    window.bWpShiftClick();
    const double metresPerDegree = 111200;
    // The one-step datum shift is not its own exact inverse: a few millimetres remain.
    EXPECT_NEAR(data::WaypointTable[1].Lat, 51.5, 0.005 / metresPerDegree);
    // A degree of longitude shrinks with the cosine of the latitude, to about 69200 metres here,
    // so the same 5 millimetres allow a wider angle than for latitude.
    EXPECT_NEAR(data::WaypointTable[1].Lon, -0.1, 0.005 / (metresPerDegree * std::cos(51.5 * M_PI / 180)));
    EXPECT_EQ(data::WaypointTable[2].Lat, 52.0);
    EXPECT_FALSE(shown.hint.empty());
    // The control is a local variable, so the table must let go of it before the test returns.
    data::WaypointTable[1].Control = nullptr;
}

}  // namespace
}  // namespace mapmaking
