// Positions under a language that writes its own hemisphere letters (West "O", South "Z"),
// under one whose hemisphere words begin with the fixed letters of other hemispheres (North
// "Sever"), under one whose two hemispheres of an axis begin with one letter (North
// "Sever", South "Sud"), and under ones that write a longitude's hemisphere with a
// latitude's letter (East "S..." beside South "S"; Welsh "G" for North and West): in every
// window with position boxes, a south-western and a north-eastern position entered with the
// language's letters, saved and opened again, gives back the position typed, as in English,
// and a map saved under the language opens right in English; the demo map reads where it
// lies; and the Map Region's hemispheres, under languages that write the region names and
// letters their own way, start the boxes in the region's half of the world.
#include "app/ui/config_form.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "data/calibration_points.h"
#include "data/map_opening.h"
#include "data/map_pixel.h"
#include "data/object_tables.h"
#include "data/place_names.h"
#include "geodesy/ui/edit_position_window.h"
#include "geodesy/ui/user_grid_window.h"
#include "mapmaking/calibration_mode.h"
#include "mapview/position_markers.h"
#include "mapview/view_reads.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapmaking/ui/projection_windows.h"
#include "mapmaking/ui/waypoint_picker.h"
#include "platform/profile_file.h"
#include "platform/ui/qt_text.h"
#include "tests/support/hemisphere_words_language.h"
#include "tests/support/long_text_language.h"
#include "tests/support/map_data_text.h"
#include "tests/support/program_fixture.h"
#include "tests/support/pseudo_translation.h"
#include "windows/ui/add_edit_waypoint_dialog.h"
#include "windows/ui/adv_name_search_window.h"
#include "windows/ui/name_search_window.h"
#include "windows/ui/waypoint_list_window.h"
#include "windows/ui/waypoint_properties_window.h"

#include "ui_fmAddEditWp.h"
#include "ui_fmConfig.h"
#include "ui_fmNameSearch.h"
#include "ui_fmWpView.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <string>
#include <utility>

namespace {

struct Position {
    double lat, lon;
};
std::ostream& operator<<(std::ostream& out, const Position& p) { return out << p.lat << ", " << p.lon; }

// The made-up languages the program runs under here.
enum class Language { LongText, Pseudo, CollidingLetters, SharedLetters, EastWithSouthsLetter, WelshLetters };

// The hemisphere words of a language that writes only those its own way; null for the others.
const testsupport::HemisphereWords* WordsOf(Language l)
{
    switch (l) {
        case Language::CollidingLetters:
            return &testsupport::CollidingLetters;
        case Language::SharedLetters:
            return &testsupport::SharedLetters;
        case Language::EastWithSouthsLetter:
            return &testsupport::EastWithSouthsLetter;
        case Language::WelshLetters:
            return &testsupport::WelshLetters;
        default:
            return nullptr;
    }
}

std::ostream& operator<<(std::ostream& out, Language l)
{
    switch (l) {
        case Language::LongText:
            return out << "LongText";
        case Language::Pseudo:
            return out << "Pseudo";
        case Language::CollidingLetters:
            return out << "CollidingLetters";
        case Language::SharedLetters:
            return out << "SharedLetters";
        case Language::EastWithSouthsLetter:
            return out << "EastWithSouthsLetter";
        case Language::WelshLetters:
            return out << "WelshLetters";
    }
    return out;
}

// The letter a user of the language picks for a fixed hemisphere letter: the first of the
// language's text, or the fixed letter where the language begins both hemispheres of the
// axis with one letter, as each axis of the shared-letters language does.
QString Letter(Language language, const char* english)
{
    if (language == Language::SharedLetters) return QString::fromLatin1(english);
    const QString shown = language == Language::LongText ? testsupport::LongTextTranslated(english)
                          : language == Language::Pseudo ? testsupport::PseudoTranslated(english)
                          : testsupport::HemisphereWordsTranslated(*WordsOf(language), english);
    return shown.left(1);
}

// The names of one window's degree, minute and hemisphere boxes.
struct PositionBoxes {
    const char *latDeg, *latMin, *latHemisphere, *lonDeg, *lonMin, *lonHemisphere;
};

template <class Box>
Box* Child(const QObject& window, const char* name)
{
    auto* box = window.findChild<Box*>(name);
    EXPECT_NE(box, nullptr) << name;
    return box;
}

void Pick(const QObject& window, const char* name, const QString& item)
{
    auto* box = Child<QComboBox>(window, name);
    if (!box) return;
    const int at = box->findText(item);
    ASSERT_GE(at, 0) << name << " offers no " << item.toStdString();
    box->setCurrentIndex(at);
}

// Types the position as a user of the language does: whole degrees, decimal minutes and the
// language's letters.
void TypePosition(Language language, const QObject& window, const PositionBoxes& boxes, Position p)
{
    const auto type = [&window](const char* name, double value) {
        const double whole = std::trunc(std::fabs(value));
        Child<QLineEdit>(window, name)->setText(QString::number(whole));
        return (std::fabs(value) - whole) * 60;
    };
    Child<QLineEdit>(window, boxes.latMin)->setText(QString::number(type(boxes.latDeg, p.lat)));
    Child<QLineEdit>(window, boxes.lonMin)->setText(QString::number(type(boxes.lonDeg, p.lon)));
    Pick(window, boxes.latHemisphere, Letter(language, p.lat < 0 ? "S" : "N"));
    Pick(window, boxes.lonHemisphere, Letter(language, p.lon < 0 ? "W" : "E"));
}

constexpr PositionBoxes kDegreeBoxes{"LatDeg", "LatMin", "LatNS", "LongDeg", "LongMin", "LongEW"};

// The fields of a map file's calibration point line n (1..9), trimmed.
std::vector<std::string> PointFields(const std::string& mapFile, int n)
{
    std::ifstream in(mapFile, std::ios::binary);
    const std::string head = "Point0" + std::to_string(n) + ",";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(head, 0) != 0) continue;
        std::vector<std::string> fields;
        for (const QString& f : QString::fromStdString(line).split(',')) fields.push_back(f.trimmed().toStdString());
        return fields;
    }
    ADD_FAILURE() << "no " << head << " in " << mapFile;
    return {};
}

// The position of calibration point n as the map file stores it, read by the file's fixed
// letters.
Position StoredPoint(const std::string& mapFile, int n)
{
    const std::vector<std::string> f = PointFields(mapFile, n);
    if (f.size() < 12) return {NAN, NAN};
    const auto angle = [&f](std::size_t at, const char* negative, const char* positive) {
        const double value =
            QString::fromStdString(f[at]).toDouble() + QString::fromStdString(f[at + 1]).toDouble() / 60;
        return f[at + 2] == negative ? -value : f[at + 2] == positive ? value : NAN;
    };
    return {angle(6, "S", "N"), angle(9, "W", "E")};
}

// The origin latitude and central meridian of a map file's projection set-up line.
Position StoredOriginAndMeridian(const std::string& mapFile)
{
    std::ifstream in(mapFile, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Projection Setup,", 0) != 0) continue;
        const QStringList f = QString::fromStdString(line).split(',');
        if (f.size() < 3) break;
        return {f[1].trimmed().toDouble(), f[2].trimmed().toDouble()};
    }
    ADD_FAILURE() << "no projection set-up in " << mapFile;
    return {NAN, NAN};
}

class PositionsUnderALanguage : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        Use(language);
        DemoMapTest::SetUp();
    }
    void TearDown() override
    {
        DemoMapTest::TearDown();
        Use(std::nullopt);
    }
    // The language in force from now on; none for English.
    void Use(std::optional<Language> next)
    {
        longText_.reset();
        pseudo_.reset();
        hemisphereWords_.reset();
        if (next == Language::LongText) longText_.emplace();
        if (next == Language::Pseudo) pseudo_.emplace();
        if (next && WordsOf(*next)) hemisphereWords_.emplace(*WordsOf(*next));
        if (next) language = *next;
        core::FreeFileDialogs();  // made again under the language, as at start-up
    }
    // The program started again with these [Maps] and [System] settings, under the language
    // given.
    void RestartWith(const std::map<std::string, std::string>& maps, const std::map<std::string, std::string>& system,
                     std::optional<Language> next)
    {
        Restart([&] {
            auto ini = platform::ProfileDocument::Load(core::SettingsFilePath());
            for (const auto& [key, value] : maps) ini.WriteString("Maps", key, value);
            for (const auto& [key, value] : system) ini.WriteString("System", key, value);
            ini.Save(core::SettingsFilePath());
            Use(next);
        });
    }
    QString Letter(const char* english) const { return ::Letter(language, english); }
    void TypePosition(const QObject& window, const PositionBoxes& boxes, Position p) const
    {
        ::TypePosition(language, window, boxes, p);
    }

    static int SlotNamed(const std::string& name)
    {
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::IsUsedSlot(data::WaypointTable[n]) && data::WaypointTable[n].Name == name) return n;
        return 0;
    }
    static Position WaypointAt(int slot) { return {data::WaypointTable[slot].Lat, data::WaypointTable[slot].Lon}; }

    // In the Waypoint List, with the list's window open.
    void InWaypointList(std::function<void(windows::TfmWpView&)> act)
    {
        bool opened = false;
        OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
            opened = true;
            list.DisplayMode = "DEG";
            act(list);
            list.close();
        });
        ASSERT_TRUE(core::RunCommand("WaypointList1Click"));
        EXPECT_TRUE(opened);
    }
    static QTreeWidgetItem* RowOf(windows::TfmWpView& list, int slot)
    {
        auto* view = list.findChild<QTreeWidget*>("WpView");
        for (int i = 0; view && i < view->topLevelItemCount(); ++i)
            if (view->topLevelItem(i)->text(0).toInt() == slot) return view->topLevelItem(i);
        ADD_FAILURE() << "waypoint " << slot << " is not listed";
        return nullptr;
    }
    // The waypoint opened with Edit in the Waypoint List and saved unchanged.
    void SaveWaypointUnchanged(int slot)
    {
        InWaypointList([&](windows::TfmWpView& list) {
            QTreeWidgetItem* row = RowOf(list, slot);
            ASSERT_NE(row, nullptr);
            list.findChild<QTreeWidget*>("WpView")->clearSelection();
            row->setSelected(true);
            OnNext<windows::TfmAddEditWp>([](windows::TfmAddEditWp& d) { d.ui->bSave->click(); });
            list.bEditClick();
        });
    }
    // A new waypoint added in the Waypoint List with only what act types.
    int AddWaypoint(const std::string& name, std::function<void(windows::TfmAddEditWp&)> act)
    {
        InWaypointList([&](windows::TfmWpView& list) {
            OnNext<windows::TfmAddEditWp>([&](windows::TfmAddEditWp& dialog) {
                dialog.ui->Name->setText(QString::fromStdString(name));
                act(dialog);
                dialog.ui->bSave->click();
            });
            list.bAddClick();
        });
        return SlotNamed(name);
    }

    // The User Grid window, reached from the configuration window, which is then saved.
    void InUserGrid(std::function<void(geodesy::TfmPjUser&)> act)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* config = qobject_cast<app::TfmConfig*>(QApplication::activeModalWidget());
            ASSERT_NE(config, nullptr);
            OnNext<geodesy::TfmPjUser>([&](geodesy::TfmPjUser& grid) {
                opened = true;
                act(grid);
                Child<QPushButton>(grid, "bClose")->click();
            });
            config->ui->bUserSetup->click();
            config->bSaveClick();
        });
        ASSERT_TRUE(core::RunCommand("Configuration1Click"));
        EXPECT_TRUE(opened);
    }

    // A plain picture in calibration, its first two points at its corners.
    void CalibratePicture()
    {
        QImage picture(600, 500, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const std::string image = Path("plain.png");
        ASSERT_TRUE(picture.save(QString::fromStdString(image)));
        dialogs.AcceptFile(image);
        ASSERT_TRUE(core::RunCommand("LoadBitmap1Click"));
        ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
        for (const auto& [name, text] : {std::pair{"x1", "0"}, {"y1", "0"}, {"x2", "599"}, {"y2", "499"}})
            PanelEdit(name)->setText(text);
    }
    static QLineEdit* PanelEdit(const char* name)
    {
        auto* edit = qobject_cast<QLineEdit*>(mapmaking::CalibrationPanel()->Control(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit;
    }
    static void PanelPick(const char* name, const QString& item)
    {
        auto* box = qobject_cast<QComboBox*>(mapmaking::CalibrationPanel()->Control(name));
        ASSERT_NE(box, nullptr) << name;
        const int at = box->findText(item);
        ASSERT_GE(at, 0) << name << " offers no " << item.toStdString();
        box->setCurrentIndex(at);
    }
    void PickProjection(const char* projection)
    {
        auto* combo = qobject_cast<QComboBox*>(mapmaking::CalibrationPanel()->Control("xcbMapProjection"));
        ASSERT_NE(combo, nullptr);
        int index = combo->findText(platform::ToQString(core::ResourceString(projection)));
        if (index < 0) index = combo->findText(projection);  // a name the language keeps
        ASSERT_GE(index, 0) << projection;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // The open calibration saved as the map file, and the map file opened and its
    // calibration checked again.
    void SaveCalibration(const std::string& mapFile)
    {
        dialogs.AcceptFile(mapFile);
        mapmaking::CalibrationPanel()->bCalibrateOK->click();
        ASSERT_EQ(mapmaking::CalibrationPanel(), nullptr) << testing::PrintToString(dialogs.Texts());
    }
    void CheckCalibrationOf(const std::string& mapFile)
    {
        ASSERT_EQ(data::OpenMap(mapFile), data::MapOpened);
        form->Item("CheckCalibration1")->trigger();
        ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
    }

    Language language = Language::LongText;
    std::optional<testsupport::LongTextLanguage> longText_;
    std::optional<testsupport::PseudoLanguage> pseudo_;
    std::optional<testsupport::HemisphereWordsLanguage> hemisphereWords_;
};

// The same under each language that writes the hemispheres its own way.
class PositionWalk : public PositionsUnderALanguage, public ::testing::WithParamInterface<Language> {
protected:
    PositionWalk() { language = GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Languages, PositionWalk,
                         ::testing::Values(Language::LongText, Language::CollidingLetters, Language::SharedLetters,
                                           Language::EastWithSouthsLetter, Language::WelshLetters),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return testing::PrintToString(info.param);
                         });

const Position kPositions[] = {{-33.5, -29.5}, {45.25, 29.75}};

void ExpectSame(Position stored, Position typed, const char* when)
{
    EXPECT_NEAR(stored.lat, typed.lat, 1e-6) << when;
    EXPECT_NEAR(stored.lon, typed.lon, 1e-6) << when;
}

// Each window: enter puts the typed position into its boxes and saves it, again opens it
// with what it stored and saves it unchanged; both give back what was stored. The map
// calibrated last opens in English with its corners where they were typed and its boxes
// showing the fixed letters.
TEST_P(PositionWalk, EveryPositionBoxKeepsItsHemisphere)
{
    int waypoint = 0;
    const std::string calibrated = Path("picked.map");
    struct Window {
        const char* what;
        std::function<void()> prepare;
        std::function<Position(Position)> enter;
        std::function<Position()> again;
    };
    const Window kWindows[] = {
        {"Waypoint List: Add, then Edit", {},
         [&](Position p) {
             waypoint = AddWaypoint(p.lat < 0 ? "PSW" : "PNE", [&](windows::TfmAddEditWp& d) { TypePosition(d, kDegreeBoxes, p); });
             EXPECT_GT(waypoint, 0);
             return waypoint > 0 ? WaypointAt(waypoint) : Position{NAN, NAN};
         },
         [&] {
             SaveWaypointUnchanged(waypoint);
             return WaypointAt(waypoint);
         }},
        {"Waypoint Properties: Edit Position", {},
         [&](Position p) {
             InWaypointList([&](windows::TfmWpView& list) {
                 QTreeWidgetItem* row = RowOf(list, waypoint);
                 ASSERT_NE(row, nullptr);
                 OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& properties) {
                     OnNext<geodesy::TfmEditPosition>([&](geodesy::TfmEditPosition& editor) {
                         editor.DegreesItem->click();
                         TypePosition(editor, kDegreeBoxes, p);
                         editor.bSave->click();
                     });
                     Child<QPushButton>(properties, "bEditPosition")->click();
                     Child<QPushButton>(properties, "bSave")->click();
                 });
                 list.ShowWaypointProperties(*row);
             });
             return WaypointAt(waypoint);
         },
         [&] {
             InWaypointList([&](windows::TfmWpView& list) {
                 QTreeWidgetItem* row = RowOf(list, waypoint);
                 ASSERT_NE(row, nullptr);
                 OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& properties) {
                     bool saved = false;
                     OnNext<geodesy::TfmEditPosition>([&](geodesy::TfmEditPosition& editor) {
                         editor.DegreesItem->click();
                         editor.bSave->click();
                         saved = !editor.isVisible();
                         if (!saved) editor.bCancel->click();
                     });
                     Child<QPushButton>(properties, "bEditPosition")->click();
                     EXPECT_TRUE(saved) << "Edit Position refused its own position";
                     Child<QPushButton>(properties, "bSave")->click();
                 });
                 list.ShowWaypointProperties(*row);
             });
             return WaypointAt(waypoint);
         }},
        {"User Grid", [&] { RestartWith({{"Use Map User Grid", "0"}}, {{"Alternate Grid", "5"}}, language); },
         [&](Position p) {
             InUserGrid([&](geodesy::TfmPjUser& grid) {
                 TypePosition(grid, {"latDeg1", "LatMin1", "LatNS1", "LongDeg1", "LongMin1", "LongEW1"}, p);
             });
             return Position{core::TheMapSession().UserGridLat0, core::TheMapSession().UserGridLon0};
         },
         [&] {
             InUserGrid([](geodesy::TfmPjUser&) {});
             return Position{core::TheMapSession().UserGridLat0, core::TheMapSession().UserGridLon0};
         }},
        {"Advanced Name Search centre", {},
         [&](Position p) {
             EXPECT_TRUE(core::RunCommand("NameSearch1Click"));
             auto* search = dynamic_cast<windows::TfmNameSearch*>(core::FindForm("fmNameSearch"));
             if (!search) return Position{NAN, NAN};
             search->ui->bAdvancedSearch->click();
             auto* advanced = search->findChild<windows::TfmAdvNameSearch*>("fmAdvNameSearch");
             if (!advanced) return Position{NAN, NAN};
             TypePosition(*advanced, kDegreeBoxes, p);
             Child<QLineEdit>(*advanced, "cDistance")->setText("5");
             Child<QPushButton>(*advanced, "bProject")->click();
             return Position{data::SearchCircleState().Lat, data::SearchCircleState().Lon};
         },
         [&] {
             auto* search = dynamic_cast<windows::TfmNameSearch*>(core::FindForm("fmNameSearch"));
             if (!search) return Position{NAN, NAN};
             search->ui->bAdvancedSearch->click();  // shows the centre searched round
             auto* advanced = search->findChild<windows::TfmAdvNameSearch*>("fmAdvNameSearch");
             if (!advanced) return Position{NAN, NAN};
             data::SearchCircleState().Lat = data::SearchCircleState().Lon = 0;
             Child<QPushButton>(*advanced, "bProject")->click();
             const Position centre{data::SearchCircleState().Lat, data::SearchCircleState().Lon};
             search->close();
             return centre;
         }},
        {"Projection set-up: origin latitude and central meridian", {},
         [&](Position p) {
             CalibratePicture();
             bool opened = false;
             OnNext<mapmaking::TfmProjectionSetup>([&](mapmaking::TfmProjectionSetup& window) {
                 opened = true;
                 TypePosition(window, {"LatDeg1", "LatMin1", "LatNS1", "LongDeg1", "LongMin1", "LongEW1"}, p);
                 Child<QPushButton>(window, "bClose")->click();
             });
             PickProjection("Transverse Mercator");
             EXPECT_TRUE(opened);
             const data::CalPanelProjection& params = mapmaking::CalibrationMode().CalPanel.Params;
             return Position{data::CalPanelAngleValue(core::Axis::Latitude, params.OriginLat),
                             data::CalPanelAngleValue(core::Axis::Longitude, params.CentralMeridian)};
         },
         [&] {
             bool opened = false;
             OnNext<mapmaking::TfmProjectionSetup>([&](mapmaking::TfmProjectionSetup& window) {
                 opened = true;
                 Child<QPushButton>(window, "bClose")->click();
             });
             qobject_cast<QPushButton*>(mapmaking::CalibrationPanel()->Control("bProjOptions"))->click();
             EXPECT_TRUE(opened);
             const data::CalPanelProjection& params = mapmaking::CalibrationMode().CalPanel.Params;
             const Position stored{data::CalPanelAngleValue(core::Axis::Latitude, params.OriginLat),
                                   data::CalPanelAngleValue(core::Axis::Longitude, params.CentralMeridian)};
             mapmaking::CalibrationPanel()->bCalibrateCancel->click();
             return stored;
         }},
        {"Calibration points from a waypoint (Wp)",
         [&] {
             for (const auto& [name, p] : {std::pair{"CSW", kPositions[0]}, {"CNE", kPositions[1]}}) {
                 const int slot = AddWaypoint(name, [&](windows::TfmAddEditWp& d) { TypePosition(d, kDegreeBoxes, p); });
                 ASSERT_GT(slot, 0);
             }
         },
         [&](Position p) {
             CalibratePicture();
             mapmaking::TfmCalpanel& panel = *mapmaking::CalibrationPanel();
             // Both corners from waypoints: the one typed, and the other one beside it.
             const std::string names[] = {p.lat < 0 ? "CSW" : "CNE", p.lat < 0 ? "CNE" : "CSW"};
             for (int n = 1; n <= 2; ++n) {
                 panel.caltabs1->setCurrentIndex(n);
                 OnNext<mapmaking::TfmWpSelect>([&](mapmaking::TfmWpSelect& picker) {
                     for (int i = 0; i < picker.cWpName->topLevelItemCount(); ++i)
                         if (picker.cWpName->topLevelItem(i)->text(0).toStdString() == names[n - 1]) {
                             picker.cWpName->setCurrentItem(picker.cWpName->topLevelItem(i));
                             picker.cWpName->topLevelItem(i)->setSelected(true);
                         }
                     picker.bSelectClick();
                 });
                 auto* wp = qobject_cast<QPushButton*>(panel.Control("bWp" + QString::number(n)));
                 EXPECT_NE(wp, nullptr);
                 if (wp) wp->click();
             }
             SaveCalibration(calibrated);
             return StoredPoint(calibrated, 1);
         },
         [&] {
             CheckCalibrationOf(calibrated);
             SaveCalibration(calibrated);
             return StoredPoint(calibrated, 1);
         }},
    };
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.what);
        if (w.prepare) w.prepare();
        for (const Position& p : kPositions) {
            SCOPED_TRACE(testing::PrintToString(p));
            ExpectSame(w.enter(p), p, "entered");
            ExpectSame(w.again(), p, "opened again");
        }
    }

    // Point 1 at the top left holds the last position typed, point 2 at the bottom right the other.
    const Position topLeft = kPositions[1], bottomRight = kPositions[0];
    RestartWith({}, {}, std::nullopt);
    ASSERT_EQ(data::OpenMap(calibrated), data::MapOpened);
    ExpectSame({data::MapPixelToLat(0, 0), data::MapPixelToLon(0, 0)}, topLeft, "top left in English");
    ExpectSame({data::MapPixelToLat(599, 499), data::MapPixelToLon(599, 499)}, bottomRight, "bottom right in English");
    form->Item("CheckCalibration1")->trigger();
    ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
    const auto shown = [](const char* box) {
        auto* combo = qobject_cast<QComboBox*>(mapmaking::CalibrationPanel()->Control(box));
        return combo ? combo->currentText().toStdString() : std::string("no box");
    };
    EXPECT_EQ(shown("LatNS1") + shown("LongEW1") + shown("latns2") + shown("longew2"), "NESW");
    mapmaking::CalibrationPanel()->bCalibrateCancel->click();
}

// The demo map, which lies north and west of zero, opened under the language at start-up:
// the corners its file gives, the position read-out over it and a demo waypoint saved
// unchanged from Waypoint Edit all lie north and west.
TEST_P(PositionWalk, TheDemoMapReadsWhereItLies)
{
    ExpectSame({data::MapPixelToLat(0, 0), data::MapPixelToLon(0, 0)}, {45.6, -30}, "top left");
    ExpectSame({data::MapPixelToLat(1200, 900), data::MapPixelToLon(1200, 900)}, {45, -29}, "bottom right");

    // The mouse over the middle of the map (45 18' N 29 30' W).
    const mapview::PaneView view = pane->View();
    const double scale = core::TheMapSession().ZoomPercent / 100.0;
    pane->MouseMove(Qt::NoButton, Qt::NoModifier,
                    QPoint(int(std::lround(600 * scale)) - view.h, int(std::lround(450 * scale)) - view.v));
    const auto readOut = [this](const char* name) {
        const auto* label = form->findChild<QLabel*>(name);
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text().trimmed() : QString();
    };
    const QString latitude = readOut("LatDegPanel"), longitude = readOut("LongDegPanel");
    EXPECT_TRUE(latitude.startsWith("45") && latitude.endsWith(Letter("N"))) << latitude.toStdString();
    EXPECT_TRUE(longitude.startsWith("29") && longitude.endsWith(Letter("W"))) << longitude.toStdString();

    const int harbour = SlotNamed("Harbour");
    ASSERT_GT(harbour, 0);
    SaveWaypointUnchanged(harbour);
    ExpectSame(WaypointAt(harbour), {45.235, -29.48}, "the demo waypoint saved unchanged");
}

// A map written elsewhere with the fixed letters, opened under the language and its
// calibration checked and saved with no change, keeps each point's hemispheres and its
// projection's origin latitude and central meridian: one map south and west of zero, one
// across the equator and the prime meridian, and one on a transverse Mercator projection
// whose origin and central meridian lie south and west.
TEST_P(PositionWalk, CheckedCalibrationSavedUnchangedKeepsItsHemispheres)
{
    QImage picture(600, 500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(QString::fromStdString(Path("written.png"))));
    const struct {
        const char* projection;
        Position topLeft, bottomRight;
        std::optional<Position> originAndMeridian;
    } kMaps[] = {
        {"Latitude/Longitude", {-33.25, -29.75}, {-33.75, -29.25}, std::nullopt},
        {"Latitude/Longitude", {0.25, -0.25}, {-0.25, 0.25}, std::nullopt},
        {"Transverse Mercator", {-33.25, -29.75}, {-33.75, -29.25}, Position{-33.5, -29.5}},
    };
    const std::string mapFile = Path("written.map");
    for (const auto& m : kMaps) {
        SCOPED_TRACE(std::string(m.projection) + " " + testing::PrintToString(m.topLeft));
        std::vector<std::string> body{testsupport::LatLonPointLine(1, 0, 0, m.topLeft.lat, m.topLeft.lon),
                                      testsupport::LatLonPointLine(2, 599, 499, m.bottomRight.lat, m.bottomRight.lon)};
        if (m.originAndMeridian)
            body.push_back("Projection Setup," + std::to_string(m.originAndMeridian->lat) + "," +
                           std::to_string(m.originAndMeridian->lon) + ",0.9996,500000,10000000,,,,,");
        body.push_back(testsupport::kEndOfCalibration);
        std::ofstream(mapFile, std::ios::binary | std::ios::trunc)
            << testsupport::MapDataText("written.png", "WGS 84", m.projection, body);
        CheckCalibrationOf(mapFile);
        SaveCalibration(mapFile);
        ExpectSame(StoredPoint(mapFile, 1), m.topLeft, "point 1");
        ExpectSame(StoredPoint(mapFile, 2), m.bottomRight, "point 2");
        if (m.originAndMeridian) ExpectSame(StoredOriginAndMeridian(mapFile), *m.originAndMeridian, "projection");
    }
}

// UTM calibration points typed with the language's letter of each hemisphere: the map file
// stores the fixed letter, the map opened again is calibrated in that hemisphere and its
// boxes show the language's letter; a UTM position typed in Edit Position with the letter
// lies in that hemisphere.
TEST_P(PositionWalk, UtmPositionsKeepTheirHemisphere)
{
    for (const char* hemisphere : {"S", "N"}) {
        SCOPED_TRACE(hemisphere);
        const double sign = hemisphere == std::string("S") ? -1 : 1;
        CalibratePicture();
        PickProjection("(UTM) Universal Transverse Mercator");
        // Zone 35: 500 000 E, 6 300 000 N and 20 km east and south of it.
        const std::pair<const char*, const char*> fields[] = {
            {"zone1", "35"}, {"easting1", "500000"}, {"northing1", "6300000"},
            {"zone2", "35"}, {"easting2", "520000"}, {"northing2", "6280000"},
        };
        for (const auto& [name, text] : fields) PanelEdit(name)->setText(text);
        for (const char* name : {"utmns1", "utmns2"}) PanelPick(name, Letter(hemisphere));
        const std::string mapFile = Path("utm.map");
        SaveCalibration(mapFile);
        for (int n = 1; n <= 2; ++n) {
            const std::vector<std::string> f = PointFields(mapFile, n);
            ASSERT_GE(f.size(), 17u);
            EXPECT_EQ(f[16], hemisphere) << "point " << n;
        }
        ASSERT_EQ(data::OpenMap(mapFile), data::MapOpened);
        EXPECT_GT(sign * data::MapPixelToLat(0, 0), 30);
        EXPECT_GT(sign * data::MapPixelToLat(599, 499), 30);
        form->Item("CheckCalibration1")->trigger();
        ASSERT_NE(mapmaking::CalibrationPanel(), nullptr);
        auto* box = qobject_cast<QComboBox*>(mapmaking::CalibrationPanel()->Control("utmns1"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->currentText(), Letter(hemisphere));
        mapmaking::CalibrationPanel()->bCalibrateCancel->click();

        core::TheMapSession().PositionFormat = "utm";
        core::RunCommand("FromEnteredPosition1Click");
        auto* window = dynamic_cast<geodesy::TfmEditPosition*>(core::FindForm("fmEditPosition"));
        ASSERT_NE(window, nullptr);
        window->GridItem->click();
        for (const auto& [edit, text] : {std::pair{"zone", "35"}, {"easting", "500000"}, {"northing", "6300000"}})
            Child<QLineEdit>(*window, edit)->setText(text);
        Pick(*window, "utmns", Letter(hemisphere));
        window->bPlotPosition->click();
        window->close();
        EXPECT_GT(sign * mapview::ThePositionMarkers().PlottedLat, 30);
    }
}

// The Map Region stored as the language shows it: in each window that starts its hemisphere
// boxes in the region's hemispheres, 10 30' and 20 15' typed without touching the boxes
// lie in the region's half of the world, under a language that changes the letters and one
// that changes the region names' letters ("(NE)" -> "(NÉ)").
TEST_F(PositionsUnderALanguage, NewPositionsStartInTheRegionsHemispheres)
{
    const auto typeDegrees = [](const QObject& window, const PositionBoxes& boxes) {
        for (const auto& [name, text] : {std::pair{boxes.latDeg, "10"}, {boxes.latMin, "30"}, {boxes.lonDeg, "20"},
                                         {boxes.lonMin, "15"}})
            Child<QLineEdit>(window, name)->setText(text);
    };
    const PositionBoxes angleBoxes{"LatDeg1", "LatMin1", "LatNS1", "LongDeg1", "LongMin1", "LongEW1"};
    struct Window {
        const char* what;
        std::function<Position()> typeAndSave;
    };
    const Window kWindows[] = {
        {"a new waypoint",
         [&] {
             const int slot = AddWaypoint("REGION", [&](windows::TfmAddEditWp& d) { typeDegrees(d, kDegreeBoxes); });
             return slot > 0 ? WaypointAt(slot) : Position{NAN, NAN};
         }},
        {"User Grid",
         [&] {
             InUserGrid([&](geodesy::TfmPjUser& grid) {
                 typeDegrees(grid, {"latDeg1", "LatMin1", "LatNS1", "LongDeg1", "LongMin1", "LongEW1"});
             });
             return Position{core::TheMapSession().UserGridLat0, core::TheMapSession().UserGridLon0};
         }},
        {"Edit Position (Plot)",
         [&] {
             core::RunCommand("FromEnteredPosition1Click");
             auto* window = dynamic_cast<geodesy::TfmEditPosition*>(core::FindForm("fmEditPosition"));
             if (!window) return Position{NAN, NAN};
             window->DegreesItem->click();
             typeDegrees(*window, kDegreeBoxes);
             window->bPlotPosition->click();
             window->close();
             return Position{mapview::ThePositionMarkers().PlottedLat, mapview::ThePositionMarkers().PlottedLon};
         }},
        {"projection set-up",
         [&] {
             CalibratePicture();
             OnNext<mapmaking::TfmProjectionSetup>([&](mapmaking::TfmProjectionSetup& window) {
                 typeDegrees(window, angleBoxes);
                 Child<QPushButton>(window, "bClose")->click();
             });
             PickProjection("Transverse Mercator");
             const data::CalPanelProjection& params = mapmaking::CalibrationMode().CalPanel.Params;
             const Position typed{data::CalPanelAngleValue(core::Axis::Latitude, params.OriginLat),
                                  data::CalPanelAngleValue(core::Axis::Longitude, params.CentralMeridian)};
             mapmaking::CalibrationPanel()->bCalibrateCancel->click();
             return typed;
         }},
        {"calibration points",
         [&] {
             CalibratePicture();
             const std::pair<const char*, const char*> fields[] = {
                 {"latdeg1", "10"}, {"latmin1", "30"}, {"longdeg1", "20"}, {"longmin1", "15"},
                 {"latdeg2", "11"}, {"latmin2", "30"}, {"longdeg2", "21"}, {"longmin2", "15"},
             };
             for (const auto& [name, text] : fields) PanelEdit(name)->setText(text);
             const std::string mapFile = Path("region.map");
             SaveCalibration(mapFile);
             return StoredPoint(mapFile, 1);
         }},
    };
    const struct {
        const char* region;
        double latSign, lonSign;
    } kRegions[] = {
        {"Australia (SE)", -1, 1}, {"Peru (SW)", -1, -1}, {"Japan (NE)", 1, 1}, {"Canada (NW)", 1, -1},
        {" South & East (SE)", -1, 1},
    };
    for (const bool pseudo : {false, true}) {
        for (const auto& r : kRegions) {
            SCOPED_TRACE(std::string(r.region) + (pseudo ? " (pseudo-language)" : " (long-text language)"));
            const QString shown =
                pseudo ? testsupport::PseudoTranslated(r.region) : testsupport::LongTextTranslated(r.region);
            // The user grid in use and not yet set.
            RestartWith({{"Map Region", platform::FromQString(shown)},
                         {"Use Map User Grid", "0"},
                         {"User Grid Lat0", "777"},
                         {"User Grid Lon0", "777"}},
                        {{"Alternate Grid", "5"}}, pseudo ? Language::Pseudo : Language::LongText);
            for (const Window& w : kWindows) {
                SCOPED_TRACE(w.what);
                const Position typed = w.typeAndSave();
                EXPECT_DOUBLE_EQ(typed.lat, r.latSign * 10.5);
                EXPECT_DOUBLE_EQ(typed.lon, r.lonSign * 20.25);
            }
        }
    }
}

}  // namespace
