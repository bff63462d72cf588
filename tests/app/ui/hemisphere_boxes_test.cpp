// The angle boxes of the user grid window and the projection set-up windows, opened as
// the user opens them: a latitude not yet entered lies in the region of the settings, and
// a stored angle is shown in the lat/lon format the minutes caption names.
#include "app/ui/config_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/labelled_controls.h"
#include "data/calibration_points.h"
#include "geodesy/ui/user_grid_window.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapmaking/ui/projection_windows.h"
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"

#include "ui_fmConfig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

std::string BoxText(const QWidget& window, const char* name)
{
    if (const auto* box = window.findChild<const QComboBox*>(name)) return box->currentText().toStdString();
    if (const auto* edit = window.findChild<const QLineEdit*>(name)) return edit->text().toStdString();
    ADD_FAILURE() << name << " is missing";
    return {};
}

void TypeInto(QWidget& window, const char* name, const char* text)
{
    auto* edit = window.findChild<QLineEdit*>(name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
}

class HemisphereBoxes : public testsupport::DemoMapTest {
protected:
    // The program started again with these [Maps] and [System] settings.
    void RestartWith(const std::map<std::string, std::string>& maps, const std::map<std::string, std::string>& system = {})
    {
        Restart([&] {
            auto ini = platform::ProfileDocument::Load(core::SettingsFilePath());
            for (const auto& [key, value] : maps) ini.WriteString("Maps", key, value);
            for (const auto& [key, value] : system) ini.WriteString("System", key, value);
            ini.Save(core::SettingsFilePath());
        });
    }
    // A plain image in calibration, with a projection picked on the panel as the user picks
    // it (its set-up window opens, and act runs on it).
    void PickProjection(const char* projection, std::function<void(mapmaking::TfmProjectionSetup&)> act)
    {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const std::string image = Path("plain.png");
        ASSERT_TRUE(picture.save(QString::fromStdString(image)));
        dialogs.AcceptFile(image);
        form->Item("LoadBitmap1")->trigger();
        ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
        auto* combo = qobject_cast<QComboBox*>(mapmaking::CalibrationPanel()->Control("xcbMapProjection"));
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(projection);
        ASSERT_GE(index, 0) << projection;
        bool opened = false;
        OnNext<mapmaking::TfmProjectionSetup>([&](mapmaking::TfmProjectionSetup& window) {
            opened = true;
            act(window);
            window.findChild<QPushButton*>("bClose")->click();
        });
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        EXPECT_TRUE(opened);
    }
};

// In a southern region the user grid's origin latitude box shows S, and a latitude typed
// without touching the box is south.
TEST_F(HemisphereBoxes, UserGridOriginLatitudeStartsInTheRegionsHemisphere)
{
    RestartWith({{"Map Region", "New Zealand (SE)"}}, {{"Alternate Grid", "5"}});
    ASSERT_EQ(core::TheSettings().RegionHemisphereNS, "S");
    std::string shown;
    double typed = 0;
    QTimer::singleShot(0, [&] {
        auto* config = qobject_cast<app::TfmConfig*>(QApplication::activeModalWidget());
        ASSERT_NE(config, nullptr);
        OnNext<geodesy::TfmPjUser>([&](geodesy::TfmPjUser& grid) {
            shown = BoxText(grid, "LatNS1");
            EXPECT_EQ(BoxText(grid, "LongEW1"), "E");
            TypeInto(grid, "latDeg1", "41");
            TypeInto(grid, "LatMin1", "17.5");
            TypeInto(grid, "LongDeg1", "173");
            grid.findChild<QPushButton*>("bClose")->click();
        });
        config->ui->bUserSetup->click();
        typed = core::TheMapSession().UserGridLat0;
        config->bCancelClick();
    });
    ASSERT_TRUE(core::RunCommand("Configuration1Click"));
    EXPECT_EQ(shown, "S");
    EXPECT_DOUBLE_EQ(typed, -(41 + 17.5 / 60));
}

// The transverse Mercator and Albers windows of a new calibration in a southern region:
// the origin latitude's box shows S and the typed latitude is read as south.
TEST_F(HemisphereBoxes, ProjectionOriginLatitudeStartsInTheRegionsHemisphere)
{
    RestartWith({{"Map Region", "South & West (SW)"}});
    const struct {
        const char* projection;
        const char* degrees;
        const char* minutes;
        const char* hemisphere;
    } windows[] = {
        {"Transverse Mercator", "LatDeg1", "LatMin1", "LatNS1"},
        {"Albers Equal Area", "LatDeg0", "LatMin0", "LatNS0"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.projection);
        PickProjection(w.projection, [&](mapmaking::TfmProjectionSetup& window) {
            EXPECT_EQ(BoxText(window, w.hemisphere), "S");
            EXPECT_EQ(BoxText(window, "LongEW1"), "W");
            TypeInto(window, w.degrees, "41");
            TypeInto(window, w.minutes, "30");
        });
        EXPECT_DOUBLE_EQ(
            data::CalPanelAngleValue(core::Axis::Latitude, mapmaking::CalibrationMode().CalPanel.Params.OriginLat),
            -41.5);
        mapmaking::CalibrationPanel()->bCalibrateCancel->click();
    }
}

// A map's stored projection angles, in each lat/lon format: the minutes edit shows them as
// its caption says, and what it shows reads back as the stored angle.
TEST_F(HemisphereBoxes, StoredAnglesShowInTheFormatTheCaptionNames)
{
    // 33 30'06" S, central meridian 29 30' W.
    std::ifstream in(Path("demo/demo.map"), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("Map Projection,Latitude/Longitude", "Map Projection,Transverse Mercator");
    replace("Projection Setup,,,,,,,,,,",
            "Projection Setup,-33.501666667,-29.500000000,0.999600000,500000.00,10000000.00,,,,,");
    const std::string map = Path("demo/south.map");
    std::ofstream(map, std::ios::binary) << text;

    const struct {
        const char* setting;
        const char* caption;
        const char* latitudeMinutes;
        const char* meridianMinutes;
    } formats[] = {
        {"Degrees", ".dddddd", ".501667", ".500000"},
        {"Deg, Min", "Minutes.m", "30.1000", "30.0000"},
        {"Deg, Min, Sec", "Min Secs.s", "30 6.0000", "30 0.0000"},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.setting);
        RestartWith({{"Lat/Long Display Format", f.setting}, {"Map Region", "North & East (NE)"}});
        dialogs.AcceptFile(map);
        form->Item("LoadMap")->trigger();
        ASSERT_EQ(core::TheMapSession().CurrentMapFile, map);
        form->Item("CheckCalibration1")->trigger();
        ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
        bool opened = false;
        OnNext<mapmaking::TfmProjectionSetup>([&](mapmaking::TfmProjectionSetup& window) {
            opened = true;
            const auto* minutes = dynamic_cast<const core::LabelledControl*>(window.findChild<QWidget*>("LatMin1"));
            ASSERT_NE(minutes, nullptr);
            EXPECT_EQ(minutes->GetLabelCaption().toStdString(), f.caption);
            EXPECT_EQ(BoxText(window, "LatDeg1"), "33");
            EXPECT_EQ(BoxText(window, "LatMin1"), f.latitudeMinutes);
            EXPECT_EQ(BoxText(window, "LatNS1"), "S");
            EXPECT_EQ(BoxText(window, "LongDeg1"), "29");
            EXPECT_EQ(BoxText(window, "LongMin1"), f.meridianMinutes);
            EXPECT_EQ(BoxText(window, "LongEW1"), "W");
            window.findChild<QPushButton*>("bClose")->click();
        });
        qobject_cast<QPushButton*>(mapmaking::CalibrationPanel()->Control("bProjOptions"))->click();
        EXPECT_TRUE(opened);
        const data::CalPanelProjection& p = mapmaking::CalibrationMode().CalPanel.Params;
        EXPECT_NEAR(data::CalPanelAngleValue(core::Axis::Latitude, p.OriginLat), -33.501666667, 1e-6);
        EXPECT_NEAR(data::CalPanelAngleValue(core::Axis::Longitude, p.CentralMeridian), -29.5, 1e-6);
        mapmaking::CalibrationPanel()->bCalibrateCancel->click();
    }
}

}  // namespace
