// Through the main window: a number box holding no number (a lone point or sign, an emptied
// box) is not read as 0. A box applied while typing applies nothing until a number is
// typed; a window with a Save, OK or Filter step refuses it with a message and keeps what
// was stored; a window applied as it closes keeps the value before. A number still works.
#include "app/ui/config_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "core/unknown_values.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "data/shapefile_export.h"
#include "elevation/ui/track_filter_window.h"
#include "geodesy/ui/user_grid_window.h"
#include "mapmaking/import_defaults.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapmaking/ui/datum_shift_window.h"
#include "mapmaking/ui/import_defaults_window.h"
#include "mapview/ui/range_rings_window.h"
#include "navigation/ui/moving_map_control_window.h"
#include "platform/profile_file.h"
#include "tests/support/answer_when_shown.h"
#include "tests/support/program_fixture.h"
#include "tests/support/typed_keys.h"
#include "windows/ui/add_edit_waypoint_dialog.h"
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/shp_file_wp_window.h"
#include "windows/ui/track_control_window.h"
#include "windows/ui/track_point_list_window.h"
#include "windows/ui/waypoint_list_window.h"
#include "windows/ui/waypoint_properties_window.h"

#include "ui_fmAddEditWp.h"
#include "ui_fmConfig.h"
#include "ui_fmShpFileWp.h"
#include "ui_fmWpView.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The texts that hold no number, typed as the keyboard does.
constexpr const char* kNoNumber[] = {".", "-", ""};

std::string Refused(const std::string& label, const std::string& text)
{
    return label + ": '" + text + "' is not a valid floating point value";
}

class NumberlessBoxes : public testsupport::DemoMapTest {
protected:
    static int FirstWaypoint()
    {
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::IsUsedSlot(data::WaypointTable[n])) return n;
        return 0;
    }
    std::string LastMessage() const { return dialogs.Texts().empty() ? "" : dialogs.Texts().back(); }
};

// Range Rings' radius and Moving Map Control's Store Track Point Interval take effect as
// they are typed: a text without a number leaves the value of the number before. The interval
// box left with such a text shows that value again, naming a text that is not blank.
TEST_F(NumberlessBoxes, ValuesAppliedWhileTypingWaitForANumber)
{
    form->Item("RangeRingsSetup1")->trigger();
    auto* rings = core::GetForm<mapview::TfmRangeRings>("fmRangeRings");
    ASSERT_NE(rings, nullptr);
    rings->cRadiusUnit->setCurrentText("Kilometers");
    const std::string kept = core::ReadSetting(core::keys::RingRadius);
    ASSERT_TRUE(core::RunCommand("MovingMapControl1Click"));
    auto* control = dynamic_cast<navigation::TfmMovingMapControl*>(core::FindForm("fmMovingMapControl"));
    ASSERT_NE(control, nullptr);
    for (const char* none : kNoNumber) {
        SCOPED_TRACE(std::string("'") + none + "'");
        testsupport::Retype(rings->cRingRadius, "2");
        testsupport::Retype(control->cbTrackUpdateDistance, "30");
        ASSERT_EQ(core::TheSettings().RangeRings.RadiusMetres, 2000);
        ASSERT_EQ(core::TheSettings().TrackLogDistance, 30);
        testsupport::Retype(rings->cRingRadius, none);
        testsupport::Retype(control->cbTrackUpdateDistance, none);
        EXPECT_EQ(core::TheSettings().RangeRings.RadiusMetres, 2000);
        EXPECT_EQ(core::TheSettings().TrackLogDistance, 30);
        dialogs.asked.clear();
        emit control->cbTrackUpdateDistance->lineEdit()->editingFinished();
        EXPECT_EQ(control->cbTrackUpdateDistance->currentText(), "30");
        EXPECT_EQ(LastMessage(), *none ? Refused("Track Update Interval", none) : "");
        EXPECT_EQ(core::TheSettings().TrackLogDistance, 30);
        rings->cRadiusUnit->setCurrentText("Meters");  // a unit chosen converts no radius either
        EXPECT_EQ(core::TheSettings().RangeRings.RadiusMetres, 2000);
        rings->cRadiusUnit->setCurrentText("Kilometers");
    }
    // Closed with no number, the radius kept for the next start is not written over.
    testsupport::Retype(rings->cRingRadius, "-");
    rings->close();
    EXPECT_EQ(core::ReadSetting(core::keys::RingRadius), kept);
    control->close();
}

// Configuration: the Store Track Point Interval and the Route Wp Proximity without a number
// keep the configuration from being saved, with the box named; a number is saved.
TEST_F(NumberlessBoxes, ConfigurationRefusesADecimalBoxWithoutANumber)
{
    core::TheSettings().TrackLogDistance = 50;
    core::TheSettings().RouteWaypointProximity = 300;
    const auto save = [&](const std::function<void(app::TfmConfig&)>& fill, bool& stayed) {
        QTimer::singleShot(0, [&] {
            auto* config = qobject_cast<app::TfmConfig*>(QApplication::activeModalWidget());
            ASSERT_NE(config, nullptr);
            fill(*config);
            config->bSaveClick();
            stayed = config->isVisible();
            if (stayed) config->reject();
        });
        ASSERT_TRUE(core::RunCommand("Configuration1Click"));
    };
    for (const char* none : kNoNumber) {
        SCOPED_TRACE(std::string("'") + none + "'");
        for (const char* label : {"Store Track Point Interval", "Route Wp Proximity"}) {
            SCOPED_TRACE(label);
            std::string typed;
            bool stayed = false;
            dialogs.asked.clear();
            save(
                [&](app::TfmConfig& config) {
                    if (label == std::string("Route Wp Proximity")) {
                        testsupport::Retype(config.ui->txtRouteWpProximity, none);
                        typed = config.ui->txtRouteWpProximity->text().toStdString();
                    } else {
                        testsupport::Retype(config.ui->cTrackUpdateDistance, none);
                        typed = config.ui->cTrackUpdateDistance->currentText().toStdString();
                    }
                },
                stayed);
            EXPECT_TRUE(stayed) << "saved without a number";
            EXPECT_EQ(LastMessage(), Refused(label, typed));
            EXPECT_EQ(core::TheSettings().TrackLogDistance, 50);
            EXPECT_EQ(core::TheSettings().RouteWaypointProximity, 300);
        }
    }
    bool stayed = true;
    save(
        [](app::TfmConfig& config) {
            testsupport::Retype(config.ui->cTrackUpdateDistance, "25");
            testsupport::Retype(config.ui->txtRouteWpProximity, "120");
        },
        stayed);
    EXPECT_FALSE(stayed);
    EXPECT_EQ(core::TheSettings().TrackLogDistance, 25);
    EXPECT_EQ(core::TheSettings().RouteWaypointProximity, 120);
}

// The altitude of a track point (Track Point Properties), of a waypoint (Waypoint
// Properties, Add/Edit Waypoint): a lone point or sign is refused and the altitude stays;
// a blank box is an unknown altitude; a number is stored, in feet.
TEST_F(NumberlessBoxes, AltitudesWithoutANumberAreRefusedAndABlankOneIsUnknown)
{
    core::TheSettings().AltitudeUnit = "Feet";
    const int slot = FirstWaypoint();
    ASSERT_GT(slot, 0) << "the demo map has no waypoint";
    data::TTrackPointRec* point = data::AddTrackPoint(1, 1, 45000, 100.0f, -29.5, 45.2);
    ASSERT_NE(point, nullptr);
    ++data::TrackTable[1].PointCount;

    // Each window, with `typed` in its altitude box, Saved; true when it closed.
    const auto trackPoint = [&](const QString& typed) {
        bool closed = false;
        EXPECT_TRUE(core::RunCommand("TrackControl1Click"));
        auto* control = dynamic_cast<windows::TfmTrackControl*>(core::FindForm("fmTrackControl"));
        if (!control) return false;
        control->TrackList->setCurrentItem(control->TrackList->topLevelItem(0));
        control->findChild<QAbstractButton*>("bTrackList")->click();
        windows::TfmTrackList* list = windows::TfmTrackList::Live();
        if (!list) return false;
        list->List1->selectionModel()->select(list->List1->model()->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        OnNext<windows::TfmTpProperties>([&](windows::TfmTpProperties& d) {
            d.cAltUnit->setCurrentText("Feet");
            testsupport::Retype(d.cAltitude, typed);
            d.bSave->click();
            closed = !d.isVisible();
            if (!closed) d.bCancel->click();
        });
        list->findChild<QPushButton*>("bProperties")->click();
        list->close();
        control->close();
        return closed;
    };
    const auto waypointProperties = [&](const QString& typed) {
        bool closed = false;
        OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
            QTreeWidget* view = list.ui->WpView;
            for (int i = 0; i < view->topLevelItemCount(); ++i)
                if (view->topLevelItem(i)->text(0).toInt() == slot) {
                    OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& properties) {
                        testsupport::Retype(properties.findChild<QLineEdit*>("cAltitude"), typed);
                        properties.findChild<QPushButton*>("bSave")->click();
                        closed = !properties.isVisible();
                        if (!closed) properties.reject();
                    });
                    list.ShowWaypointProperties(*view->topLevelItem(i));
                }
            list.close();
        });
        EXPECT_TRUE(core::RunCommand("WaypointList1Click"));
        return closed;
    };
    // Save closes Add/Edit Waypoint before what it holds is read: a refusal leaves the
    // waypoint as it was.
    const auto addEditWaypoint = [&](const QString& typed) {
        OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
            QTreeWidget* view = list.ui->WpView;
            for (int i = 0; i < view->topLevelItemCount(); ++i)
                if (view->topLevelItem(i)->text(0).toInt() == slot) view->setCurrentItem(view->topLevelItem(i));
            OnNext<windows::TfmAddEditWp>([&](windows::TfmAddEditWp& editor) {
                testsupport::Retype(editor.ui->cAltitude, typed);
                editor.ui->bSave->click();
            });
            list.bEditClick();
            list.close();
        });
        EXPECT_TRUE(core::RunCommand("WaypointList1Click"));
        return true;
    };
    struct Window {
        const char* name;
        std::function<bool(const QString&)> save;
        float& altitude;
        bool staysOpen;
    };
    const Window windows[] = {
        {"Track Point Properties", trackPoint, point->Altitude, true},
        {"Waypoint Properties", waypointProperties, data::WaypointTable[slot].Altitude, true},
        {"Add/Edit Waypoint", addEditWaypoint, data::WaypointTable[slot].Altitude, false},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        for (const char* none : {".", "-"}) {
            SCOPED_TRACE(std::string("'") + none + "'");
            window.altitude = 100.0f;
            dialogs.asked.clear();
            EXPECT_EQ(window.save(none), !window.staysOpen) << "closed on a refusal, or stayed open";
            EXPECT_EQ(LastMessage(), Refused("Altitude", none));
            EXPECT_EQ(window.altitude, 100.0f);
        }
        EXPECT_TRUE(window.save(""));
        EXPECT_EQ(window.altitude, core::NoAltitude);
        EXPECT_TRUE(window.save("-12.5"));
        EXPECT_EQ(window.altitude, -12.5f);
    }
}

// Shape file import options with the Albers projection, whose false easting and northing
// are typed: OK refuses either without a number; Cancel then keeps the defaults as they
// were; a number is taken.
TEST_F(NumberlessBoxes, ImportOptionsRefuseAFalseEastingOrNorthingWithoutANumber)
{
    core::WriteSetting(core::keys::ImportProjection, std::to_string(mapmaking::AlbersGrid));
    ASSERT_TRUE(data::WritePointSetShapefile(Path("p.shp"), {}));
    const double eastingBefore = mapmaking::ImportDefaults().DrgFalseEasting;
    const double northingBefore = mapmaking::ImportDefaults().DrgFalseNorthing;
    bool good = false;
    const testsupport::AnswerWhenShown<mapmaking::TfmDRGdefaults> options([&](mapmaking::TfmDRGdefaults& window) {
        if (good) {
            testsupport::Retype(window.FalseEasting, "1500.5");
            testsupport::Retype(window.FalseNorthing, "-20");
            window.bOK->click();
            EXPECT_FALSE(window.isVisible());
            return;
        }
        for (const auto& [box, label] :
             {std::pair{window.FalseEasting, "False Easting"}, std::pair{window.FalseNorthing, "False Northing"}}) {
            for (const char* none : kNoNumber) {
                SCOPED_TRACE(std::string(label) + " '" + none + "'");
                testsupport::Retype(window.FalseEasting, "0");
                testsupport::Retype(window.FalseNorthing, "0");
                testsupport::Retype(box, none);
                dialogs.asked.clear();
                window.bOK->click();
                EXPECT_TRUE(window.isVisible());
                EXPECT_EQ(LastMessage(), *none ? Refused(label, none) : std::string(label) + " not specified");
            }
        }
        window.bCancel->click();
    });
    // The import that follows asks for the name field: the one offered is taken.
    const testsupport::AnswerWhenShown<QDialog> fields([](QDialog& dialog) {
        if (dialog.objectName() == "fmShpFields") dialog.accept();
    });
    for (bool withNumbers : {false, true}) {
        good = withNumbers;
        ASSERT_TRUE(core::RunCommand("Points1Click"));
        auto* window = dynamic_cast<windows::TfmShpFileWp*>(core::FindForm("fmShpFileWp"));
        ASSERT_NE(window, nullptr);
        window->ui->cType->setCurrentIndex(0);  // Points
        dialogs.AcceptFile(Path("p.shp"));
        window->ui->bOpen->click();
        window->close();
        if (!withNumbers) {
            EXPECT_EQ(mapmaking::ImportDefaults().DrgFalseEasting, eastingBefore);
            EXPECT_EQ(mapmaking::ImportDefaults().DrgFalseNorthing, northingBefore);
        }
    }
    EXPECT_EQ(mapmaking::ImportDefaults().DrgFalseEasting, 1500.5);
    EXPECT_EQ(mapmaking::ImportDefaults().DrgFalseNorthing, -20);
}

// Track Filter: each of its four settings without a number keeps Filter from running (track
// 2 stays empty); with numbers it runs.
TEST_F(NumberlessBoxes, TrackFilterRefusesASettingWithoutANumber)
{
    for (int i = 0; i < 20; ++i) {
        data::AddTrackPoint(1, i == 0, 45000 + i / 1440.0, core::NoAltitude, -29.5, 45 + i * 0.01);
        ++data::TrackTable[1].PointCount;
    }
    ASSERT_TRUE(core::RunCommand("TrackFilterControl1Click"));
    auto* filter = dynamic_cast<elevation::TfmTrackFilter*>(core::FindForm("fmTrackFilter"));
    ASSERT_NE(filter, nullptr);
    const auto box = [filter](const char* name) { return filter->findChild<QLineEdit*>(name); };
    filter->findChild<QDoubleSpinBox*>("cFromTrack")->setValue(1);
    filter->findChild<QDoubleSpinBox*>("cToTrack")->setValue(2);
    const std::pair<QLineEdit*, const char*> boxes[] = {{box("cMaxDistance"), "Max Distance"},
                                                        {box("cMinDistance"), "Min Distance"},
                                                        {box("cMaxDeviation"), "Max Deviation"},
                                                        {box("cMaxAngle"), "Max Angle"}};
    const auto numbers = [&] {
        for (const auto& [setting, label] : boxes) testsupport::Retype(setting, "10");
    };
    for (const auto& [setting, label] : boxes) {
        for (const char* none : kNoNumber) {
            SCOPED_TRACE(std::string(label) + " '" + none + "'");
            numbers();
            testsupport::Retype(setting, none);
            dialogs.asked.clear();
            filter->bFilterClick();
            EXPECT_EQ(LastMessage(), *none ? Refused(label, none) : std::string(label) + " not specified");
            EXPECT_EQ(data::TrackTable[2].PointCount, 0);
        }
    }
    numbers();
    dialogs.asked.clear();
    filter->bFilterClick();
    EXPECT_TRUE(dialogs.Texts().empty());
    EXPECT_GT(data::TrackTable[2].PointCount, 0);
    filter->close();
}

// Windows applied as they close: the calibration's Datum Shift reads an emptied shift box as
// no shift and refuses to close on a lone point or sign, with the box named, keeping the
// shift before; the User Grid's scale factor and false easting and northing are unset, as
// its blank boxes and angles without a number are, not 0.
TEST_F(NumberlessBoxes, WindowsAppliedAsTheyCloseReadNoNumberAsNone)
{
    QImage picture(60, 50, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(QString::fromStdString(Path("plain.png"))));
    dialogs.AcceptFile(Path("plain.png"));
    ASSERT_TRUE(core::RunCommand("LoadBitmap1Click"));
    mapmaking::TfmCalpanel* panel = mapmaking::CalibrationPanel();
    ASSERT_NE(panel, nullptr);
    for (const char* none : {".", "-"}) {
        SCOPED_TRACE(std::string("'") + none + "'");
        core::TheMapSession().AutoShiftLatSeconds = 1.5;
        core::TheMapSession().AutoShiftLonSeconds = -2.25;
        bool stayed = false;
        OnNext<mapmaking::TfmDatumShift>([&](mapmaking::TfmDatumShift& window) {
            testsupport::Retype(window.Lon, none);
            dialogs.asked.clear();
            window.reject();  // the title bar's close as Close: both apply the boxes
            stayed = window.isVisible();
            EXPECT_EQ(LastMessage(), Refused("Longitude Shift (secs)", none));
            testsupport::Retype(window.Lon, "-2.25");
            window.accept();
        });
        panel->bShiftClick();
        EXPECT_TRUE(stayed) << "closed on a shift that is no number";
        EXPECT_EQ(core::TheMapSession().AutoShiftLatSeconds, 1.5);
        EXPECT_EQ(core::TheMapSession().AutoShiftLonSeconds, -2.25);
    }
    // Emptied, a shift is none: a cleared 1.5" shift no longer moves the calibration.
    OnNext<mapmaking::TfmDatumShift>([&](mapmaking::TfmDatumShift& window) {
        testsupport::Retype(window.lat, "");
        testsupport::Retype(window.Lon, "3.5");
        window.accept();
    });
    panel->bShiftClick();
    EXPECT_EQ(core::TheMapSession().AutoShiftLatSeconds, 0);
    EXPECT_EQ(core::TheMapSession().AutoShiftLonSeconds, 3.5);

    // The User Grid as the alternate grid, the map's own not used: its set-up can be opened.
    Restart([] {
        auto ini = platform::ProfileDocument::Load(core::SettingsFilePath());
        ini.WriteString("Maps", "Use Map User Grid", "0");
        ini.WriteString("System", "Alternate Grid", "5");
        ini.Save(core::SettingsFilePath());
    });
    struct Box {
        const char* name;
        const char* label;
        double core::MapSession::* parameter;
    } const boxes[] = {{"k", "Scale Factor", &core::MapSession::UserGridK0},
                       {"easting1", "False Easting", &core::MapSession::UserGridX0},
                       {"northing1", "False Northing", &core::MapSession::UserGridY0}};
    // fill, then Close: the first box that shows a text but no number is named, the window stays,
    // and with the boxes emptied it goes.
    const auto closeUserGrid = [&](const std::function<void(geodesy::TfmPjUser&)>& fill) {
        QTimer::singleShot(0, [&] {
            auto* config = qobject_cast<app::TfmConfig*>(QApplication::activeModalWidget());
            ASSERT_NE(config, nullptr);
            OnNext<geodesy::TfmPjUser>([&](geodesy::TfmPjUser& grid) {
                fill(grid);
                std::string refusal;
                for (const Box& b : boxes) {
                    const std::string shown = grid.findChild<QLineEdit*>(b.name)->text().toStdString();
                    double number = 0;
                    if (!shown.empty() && !core::TryTextToNumber(shown, number)) {
                        refusal = Refused(b.label, shown);
                        break;
                    }
                }
                dialogs.asked.clear();
                grid.findChild<QPushButton*>("bClose")->click();
                EXPECT_EQ(grid.isVisible(), !refusal.empty());
                EXPECT_EQ(LastMessage(), refusal);
                if (!grid.isVisible()) return;
                for (const Box& b : boxes) testsupport::Retype(grid.findChild<QLineEdit*>(b.name), "");
                grid.findChild<QPushButton*>("bClose")->click();
                EXPECT_FALSE(grid.isVisible());
            });
            config->ui->bUserSetup->click();
            config->bSaveClick();
        });
        ASSERT_TRUE(core::RunCommand("Configuration1Click"));
    };
    for (const char* none : kNoNumber) {
        SCOPED_TRACE(std::string("'") + none + "'");
        closeUserGrid([&](geodesy::TfmPjUser& grid) {
            for (const Box& b : boxes) testsupport::Retype(grid.findChild<QLineEdit*>(b.name), none);
        });
        for (const Box& b : boxes) EXPECT_EQ(core::TheMapSession().*b.parameter, core::ParamUnset) << b.name;
    }
    closeUserGrid([](geodesy::TfmPjUser& grid) {
        testsupport::Retype(grid.findChild<QLineEdit*>("k"), "0.9996");
        testsupport::Retype(grid.findChild<QLineEdit*>("easting1"), "500000.5");
        testsupport::Retype(grid.findChild<QLineEdit*>("northing1"), "-10.25");
    });
    EXPECT_EQ(core::TheMapSession().UserGridK0, 0.9996);
    EXPECT_EQ(core::TheMapSession().UserGridX0, 500000.5);
    EXPECT_EQ(core::TheMapSession().UserGridY0, -10.25);
}

}  // namespace
