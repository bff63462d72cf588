// The program under a language that changes every text (testsupport::PseudoLanguage): no text
// a window shows is left in English. Under it and under a language that changes single
// letters and makes every other text longer than any cut (testsupport::LongTextLanguage):
// each choice box still does its job, every choice of every window keeps what the same choice
// keeps in English, and what is stored under the language reads right in English.
#include "app/settings_keys.h"
#include "app/ui/config_form.h"
#include "app/ui/tool_bars.h"
#include "app/ui/toolbar_customise_form.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/receiver_tables.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/box_label.h"
#include "core/ui/form_registry.h"
#include "data/object_tables.h"
#include "data/place_names.h"
#include "data/point_sets.h"
#include "data/shapefile_export.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "elevation/track_profile.h"
#include "elevation/ui/elevation_display_window.h"
#include "elevation/ui/track_graph_window.h"
#include "geodesy/datums.h"
#include "gps/garmin_symbols.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/import_defaults.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapmaking/ui/import_defaults_window.h"
#include "mapmaking/ui/projection_windows.h"
#include "mapview/distance_tool.h"
#include "mapview/ui/grid_config_window.h"
#include "navigation/navigation.h"
#include "navigation/ui/compass_rose.h"
#include "navigation/ui/compass_rose_window.h"
#include "navigation/ui/navigation_windows.h"
#include "navigation/ui/track_tool_windows.h"
#include "navigation/ui/vehicle_window.h"
#include "platform/profile_file.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_text.h"
#include "tests/support/form_walk.h"
#include "tests/support/long_text_language.h"
#include "tests/support/program_fixture.h"
#include "tests/support/pseudo_translation.h"
#include "ui_fmConfig.h"
#include "ui_fmNameSearch.h"
#include "ui_fmTrackGraph.h"
#include "windows/ui/adv_name_search_window.h"
#include "windows/ui/area_calc_window.h"
#include "windows/ui/name_search_window.h"
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/project_waypoint_window.h"
#include "windows/ui/text_file_option_windows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QTimer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Names outside the program's tables: the program's own, a text file format's, the fields of
// the place-name files, the receivers' symbol sets and the receiver the demo start is set up
// for.
const char* const kOtherNames[] = {"Trovimapper", "Waypoint+", "NAME", "FULL_CODE", "Garmin eTrex", "Garmin eMap",
                                   "Garmin Symbols", "Garmin Street Pilot", "Garmin III+", "Garmin 12Map",
                                   "Magellan"};

// What the machine gives a window to show, which no language changes either: the mounted
// volumes (a disk labelled "My Passport" is mounted at ".../My Passport"), the fonts, the
// printers and the user's folders.
std::vector<QString> MachineNames()
{
    std::vector<QString> names = {QDir::homePath(), QDir::tempPath(), QDir::currentPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        names.insert(names.end(), {volume.rootPath(), volume.name(), volume.displayName()});
    for (const QString& family : QFontDatabase::families()) names.push_back(family);
    for (const QString& printer : QPrinterInfo::availablePrinterNames()) names.push_back(printer);
    return names;
}

// Texts no language changes: the names of datums, ellipsoids, grids and receiver symbols,
// of the map and of its objects, those above, and the machine's.
std::vector<QString> ProgramNames()
{
    std::vector<std::string> names(std::begin(kOtherNames), std::end(kOtherNames));
    for (const char* grid : mapmaking::GridKindNames()) names.push_back(grid);
    for (int i = 0; i <= geodesy::DatumCount; ++i) {
        names.push_back(geodesy::DatumTable[i].Name);
        names.push_back(core::UpperCaseText(geodesy::DatumTable[i].Name));
    }
    for (const geodesy::TEllipsoidRec& e : geodesy::EllipsoidTable) names.push_back(e.Name);
    for (const gps::TGarminSymbolRow& row : gps::GarminSymbolTable()) names.push_back(row.Name);
    for (const std::string& set : core::GarminSymbolSetList()) names.push_back(set);
    names.push_back(core::TheMapSession().MapName);
    for (const auto& w : data::WaypointTable) names.insert(names.end(), {w.Name, w.Description});
    for (const auto& r : data::RouteTable) names.insert(names.end(), {r.Name, r.Description});
    for (const auto& f : data::MapFeatureTable) names.insert(names.end(), {f.Name, f.Comment});
    for (const auto& c : data::MapCommentTable) names.push_back(c.Text);
    for (const auto& t : data::TrackTable) names.push_back(t.TrackName);
    std::vector<QString> kept;
    for (const std::string& n : names)
        if (n.size() > 2) kept.push_back(platform::ToQString(n));
    for (const QString& n : MachineNames())
        if (n.size() > 2) kept.push_back(n);
    // The longest first, so that a name is not cut by a shorter one inside it.
    std::sort(kept.begin(), kept.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return kept;
}

// What of a shown text is outside the language: the text without its translated parts (in
// brackets, or cut short before the closing one), names, file names and single letters
// (signs such as a hemisphere's), when a word remains.
QString EnglishPart(const QString& text, const std::vector<QString>& names)
{
    static const QRegularExpression translated(QStringLiteral("\\[[^\\]]*(\\]|$)"));
    static const QRegularExpression path(QStringLiteral("\\S*/\\S*|\\S+\\.[a-z]{3}\\b|\\b[A-Z]:"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QString rest = text;
    rest.remove(translated);
    for (const QString& name : names) rest.remove(name);
    rest.remove(path);
    if (!rest.contains(word)) return {};
    return text.trimmed();
}

// Picks the item as the user does with the arrow keys: the box's change and pick signals run.
void PickWithKeys(QComboBox& box, int index)
{
    const bool down = index > 0;
    {
        const QSignalBlocker quiet(&box);
        box.setCurrentIndex(down ? index - 1 : index + 1);
    }
    QKeyEvent press(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
    ASSERT_EQ(box.currentIndex(), index);
}

// Picks the item as the user does with the arrow keys; in a box that takes no arrow keys, as
// a click in its list does.
void PickItem(QComboBox& box, int index)
{
    {
        const QSignalBlocker quiet(&box);
        box.setCurrentIndex(index > 0 ? index - 1 : std::min(1, box.count() - 1));
    }
    QKeyEvent press(QEvent::KeyPress, index > 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
    if (box.currentIndex() == index) return;
    // Through the event loop, as the click's events come.
    QMetaObject::invokeMethod(
        &box,
        [&box, index] {
            box.setCurrentIndex(index);
            emit box.activated(index);
            emit box.textActivated(box.itemText(index));
        },
        Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(&box, QEvent::MetaCall);
}

// A made-up language the tests run under: its translator, a text of it back in English, and
// an English text as it shows.
struct TestLanguage {
    const char* name;
    std::unique_ptr<QTranslator> (*translator)();
    QString (*toEnglish)(const QString&);
    QString (*translated)(const QString&);
};
const TestLanguage kLanguages[] = {
    {"Pseudo", [] { return std::unique_ptr<QTranslator>(std::make_unique<testsupport::PseudoTranslator>()); },
     testsupport::PseudoToEnglish, testsupport::PseudoTranslated},
    {"LongText", [] { return std::unique_ptr<QTranslator>(std::make_unique<testsupport::LongTextTranslator>()); },
     testsupport::LongTextToEnglish, testsupport::LongTextTranslated},
};
std::string LanguageName(const ::testing::TestParamInfo<TestLanguage>& info) { return info.param.name; }
void PrintTo(const TestLanguage& language, std::ostream* out) { *out << language.name; }

std::string ShownItem(const QComboBox& box) { return platform::FromQString(box.currentText()); }

// The language in force for the life of the object, installed as the language library
// installs the translator of a language file.
class LanguageInForce {
public:
    explicit LanguageInForce(const TestLanguage& language) : translator_(language.translator())
    {
        QCoreApplication::installTranslator(translator_.get());
    }
    ~LanguageInForce() { QCoreApplication::removeTranslator(translator_.get()); }
    LanguageInForce(const LanguageInForce&) = delete;
    LanguageInForce& operator=(const LanguageInForce&) = delete;

private:
    std::unique_ptr<QTranslator> translator_;
};

// The settings file read as start-up reads it: the configuration window made and freed.
void ReadSettingsAsAtStart() { app::TfmConfig config; }

void RunCommandOrFail(const char* command)
{
    if (!core::RunCommand(command)) throw std::runtime_error(std::string("no command ") + command);
}

template <class T>
T& NamedChild(const QWidget& window, const char* name)
{
    T* child = window.findChild<T*>(name);
    if (!child) throw std::runtime_error(std::string("no control ") + name);
    return *child;
}

// The program started under a language.
class StartedUnderALanguage : public testsupport::DemoMapTest {
protected:
    explicit StartedUnderALanguage(const TestLanguage& language) : language(language) {}
    void SetUp() override
    {
        language_.emplace(language);
        core::FreeFileDialogs();  // made again under the language, as at start-up
        DemoMapTest::SetUp();
    }
    void TearDown() override
    {
        DemoMapTest::TearDown();
        language_.reset();
        core::FreeFileDialogs();
    }

    const TestLanguage& language;
    std::optional<LanguageInForce> language_;
};

class PseudoTranslation : public StartedUnderALanguage {
protected:
    PseudoTranslation() : StartedUnderALanguage(kLanguages[0]) {}

    // Each text of the window's shown controls that is left in English, with where it shows.
    void CollectEnglish(const std::string& form, QWidget& window)
    {
        const auto note = [this, &form](const QString& text, const QObject* where) {
            QString shown = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
            for (const QString& line : shown.split('\n'))
                if (const QString english = EnglishPart(line, names_); !english.isEmpty())
                    english_.emplace(english, form + "." + where->objectName().toStdString());
        };
        const auto shows = [&window](const QWidget* w) { return w->isVisibleTo(&window); };
        note(window.windowTitle(), &window);
        for (const QLabel* l : window.findChildren<QLabel*>())
            if (shows(l)) note(l->text(), l);
        for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
            if (shows(b)) note(b->text(), b);
        for (const QGroupBox* g : window.findChildren<QGroupBox*>())
            if (shows(g)) note(g->title(), g);
        for (const QTabBar* t : window.findChildren<QTabBar*>())
            if (shows(t))
                for (int i = 0; i < t->count(); ++i) note(t->tabText(i), t);
        for (const QComboBox* c : window.findChildren<QComboBox*>())
            if (shows(c))
                for (int i = 0; i < c->count(); ++i) note(c->itemText(i), c);
        for (const QHeaderView* h : window.findChildren<QHeaderView*>())
            if (shows(h) && h->model())
                for (int s = 0; s < h->count(); ++s) note(h->model()->headerData(s, h->orientation()).toString(), h);
        for (const QAbstractItemView* v : window.findChildren<QAbstractItemView*>()) {
            if (!shows(v) || qobject_cast<const QHeaderView*>(v) || !v->model()) continue;
            const QAbstractItemModel& m = *v->model();
            for (int r = 0; r < m.rowCount(v->rootIndex()); ++r)
                for (int c = 0; c < m.columnCount(v->rootIndex()); ++c)
                    note(m.index(r, c, v->rootIndex()).data().toString(), v);
        }
    }
    // Each text of a message or dialog asked so far that is left in English.
    void CollectMessages()
    {
        for (const platform::ScriptedDialogs::Asked& a : dialogs.asked)
            if (const QString english = EnglishPart(platform::ToQString(a.text), names_); !english.isEmpty())
                english_.emplace(english, a.kind);
    }

    std::multimap<QString, std::string> english_;  // text left in English, where
    std::vector<QString> names_;
};

TEST_F(PseudoTranslation, EveryWindowShowsItsTextsInTheLanguage)
{
    names_ = ProgramNames();
    testsupport::WalkBuiltForms(form, [this](const std::string& name, QWidget& window) { CollectEnglish(name, window); });
    // The calibration panel shows in the main window's strip, where the walk over windows does
    // not go.
    form->Item("CheckCalibration1")->trigger();
    if (mapmaking::TfmCalpanel* panel = mapmaking::CalibrationPanel()) {
        CollectEnglish("fmCalpanel", *panel->CalibratePanel1);
        panel->bCalibrateCancel->click();
    } else {
        ADD_FAILURE() << "Check Calibration of Map shows no calibration panel";
    }
    CollectMessages();
    // The filters of the shared file dialogs, and of those the walk asked, as a file dialog
    // shows them.
    core::FileDialogSet& shared = core::FileDialogs();
    for (const platform::FileDialog* d :
         {&shared.OpenBitmap, &shared.SaveBitmap, &shared.GarminTrackSaveDialog, &shared.SaveGarminTextFile,
          &shared.SavePlotFile, &shared.SaveEvFile, &shared.GarminTrackReadDialog, &shared.ImportDRG,
          &shared.LoadMapFile, &shared.SaveWpFile, &shared.OpenGarminTextFile, &shared.LoadWpFile, &shared.LoadEvFile,
          &shared.SaveMapFile, &shared.LoadPlotFile, &shared.SaveRouteFile, &shared.LoadRouteFile, &shared.LoadWs1File,
          &shared.SaveWS1File, &shared.LoadRegMapFile, &shared.LoadPCX5File, &shared.SavePCX5file, &shared.ImportBSB,
          &shared.SaveShpFile, &shared.LoadPointFile, &shared.SavePointFile, &shared.SaveIGCtrack,
          &shared.LoadIGCtrack, &shared.LoadCompeGpsTrack, &shared.LoadUsrFile, &shared.SaveUsrFile})
        dialogs.filters.push_back(d->Filter);
    for (const std::string& filter : dialogs.filters)
        for (const QString& shown : platform::QtNameFilters(filter)) {
            // The patterns after the description are the file system's.
            const QString description = shown.left(shown.lastIndexOf(QStringLiteral(" (")));
            if (const QString english = EnglishPart(description, names_); !english.isEmpty())
                english_.emplace(english, "file dialog filter");
        }
    for (const auto& [text, where] : english_)
        ADD_FAILURE() << "left in English: \"" << text.toStdString() << "\" in " << where;
}

class UnderALanguage : public StartedUnderALanguage, public ::testing::WithParamInterface<TestLanguage> {
protected:
    UnderALanguage() : StartedUnderALanguage(GetParam()) {}
};
INSTANTIATE_TEST_SUITE_P(Languages, UnderALanguage, ::testing::ValuesIn(kLanguages), LanguageName);

// Each choice box whose handler reads its choice, with its choice made under the language or
// kept in the settings by an earlier run (in English or in the language): the choice acts.
TEST_P(UnderALanguage, ChoiceBoxesStillDoTheirJob)
{
    const auto shown = [](const char* english) { return core::ResourceString(english); };
    struct Case {
        const char* what;
        std::function<void()> prepare;  // the settings an earlier run left
        std::function<void()> check;
    };
    const Case kCases[] = {
        {"Advanced Name Search: a radius of 2 miles", {},
         [this] {
             ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
             auto* search = dynamic_cast<windows::TfmNameSearch*>(core::FindForm("fmNameSearch"));
             ASSERT_TRUE(search);
             search->ui->bAdvancedSearch->click();
             auto* advanced = search->findChild<windows::TfmAdvNameSearch*>("fmAdvNameSearch");
             ASSERT_TRUE(advanced);
             advanced->ShowPosition(45.4, -29.7);
             NamedChild<QLineEdit>(*advanced, "cDistance").setText("2");
             PickWithKeys(NamedChild<QComboBox>(*advanced, "cDistanceUnit"), 4);  // "Miles"
             NamedChild<QPushButton>(*advanced, "bProject").click();
             EXPECT_DOUBLE_EQ(data::SearchCircleState().RadiusMetres, 3218.688);
             EXPECT_EQ(dialogs.asked.size(), 0u) << dialogs.asked[0].text;
         }},
        {"Advanced Name Search: the unit kept in English", [] { core::WriteIniString("Advanced Name Search", "Units", "Yards"); },
         [] {
             windows::TfmAdvNameSearch advanced(nullptr);
             NamedChild<QLineEdit>(advanced, "cDistance").setText("10");
             EXPECT_DOUBLE_EQ(advanced.GetSearchRadiusMetres(false), 9.144);
         }},
        {"Track point: the altitude unit kept in the language", [shown] {
             core::WriteIniString("Track Point Properties", "Altitude Unit", shown("Feet"));
         },
         [] {
             windows::TfmTpProperties dialog;
             EXPECT_EQ(dialog.cAltUnit->currentIndex(), 1);
             dialog.cAltitude->setText("1000");
             PickWithKeys(*dialog.cAltUnit, 0);  // to metres
             EXPECT_EQ(dialog.cAltitude->text(), "304.8");
             PickWithKeys(*dialog.cAltUnit, 1);
             EXPECT_EQ(dialog.cAltitude->text(), "1000.0");
         }},
        {"Leg distance: the unit kept in English", [] { core::WriteIniString("Leg Distance", "Units", "Miles"); },
         [shown] {
             auto* legs = dynamic_cast<navigation::TfmLegDistance*>(core::GetForm("fmLegDistance"));
             ASSERT_TRUE(legs);
             legs->show();
             EXPECT_EQ(ShownItem(NamedChild<QComboBox>(*legs, "cUnit")), shown("Miles"));
             legs->AddLeg(1609.344);
             EXPECT_TRUE(legs->Memo1->toPlainText().contains("= 1.000 ")) << legs->Memo1->toPlainText().toStdString();
         }},
        {"Track profile: the time unit at its default, hours", {},
         [shown] {
             auto* graph = dynamic_cast<elevation::TfmTrackGraph*>(core::GetForm("fmTrackGraph"));
             ASSERT_TRUE(graph);
             EXPECT_EQ(graph->ui->cTimeUnit->currentIndex(), 2);
             data::ClearTrack(1, false);
             for (double hour : {0, 1}) {
                 ASSERT_NE(data::AddTrackPoint(1, hour == 0, 45000 + hour / 24, 100, -29.5, 45.3), nullptr);
                 ++data::TrackTable[1].PointCount;
             }
             elevation::ProfileUnits units;
             units.Time = shown("Minutes");
             EXPECT_NEAR(elevation::BuildTrackProfile(1, 0, units, {}).TimeMax, 60, 1e-6);
         }},
        {"Elevation display: the unit kept in English",
         [] {
             core::WriteIniString("Elevation Display", "Unit", "Feet");
             core::TheSettings().ElevationSettings.UseElevation = true;
         },
         [] {
             elevation::TfmElevationDisplay display;
             EXPECT_EQ(display.cUnit->currentIndex(), 1);
             display.ShowElevation("dem.hgt", "1", 100);
             EXPECT_EQ(display.cElevation->Caption().trimmed(), "328");
         }},
        {"Area calculation: the unit kept in the language", [shown] {
             core::WriteIniString("Area", "Units", shown("Square Km"));
         },
         [] {
             auto* area = dynamic_cast<windows::TfmAreaCalc*>(core::GetForm("fmAreaCalc"));
             ASSERT_TRUE(area);
             area->SetArea(2.5e6);
             EXPECT_EQ(area->Area1->text(), "2.5");
         }},
        {"Project waypoint: the bearing kind kept in English", [] { core::WriteIniString("Project Wp", "True or Mag", "Mag"); },
         [] {
             auto* project = dynamic_cast<windows::TfmProjectWp*>(core::GetForm("fmProjectWp"));
             ASSERT_TRUE(project);
             EXPECT_EQ(project->cMT->currentIndex(), 1);
         }},
        {"Shape file import: points chosen", {},
         [this] {
             ASSERT_TRUE(data::WritePointSetShapefile(Path("p.shp"), {}));
             data::PointSetTable[1].SetShown = false;
             QWidget* window = core::GetForm("fmShpFileWp");
             ASSERT_TRUE(window);
             PickWithKeys(NamedChild<QComboBox>(*window, "cType"), 0);  // "Points"
             dialogs.AcceptFile(Path("p.shp"));
             // An import into the point set shows the set; the import options are declined.
             OnNext<mapmaking::TfmDRGdefaults>([](mapmaking::TfmDRGdefaults& options) { options.reject(); });
             NamedChild<QPushButton>(*window, "bOpen").click();
             EXPECT_TRUE(data::PointSetTable[1].SetShown);
         }},
        {"Compass rose: the direction chosen in the language", {},
         [shown] { EXPECT_DOUBLE_EQ(navigation::CompassRoseTurn(shown("Magnetic North"), 90, 5, 10), 5 - 10); }},
        {"E00 import: the track colour picked in the language is kept as its colour", {},
         [this, shown] {
             RunCommandOrFail("FromArcInfoE00Files1Click");
             QWidget* window = core::FindForm("fmE00File");
             ASSERT_TRUE(window);
             auto& colour = NamedChild<QComboBox>(*window, "cTrackColor");
             PickWithKeys(colour, 9);
             EXPECT_EQ(colour.currentText(), platform::ToQString(shown("Red")));
             NamedChild<QPushButton>(*window, "bClose").click();
             RunCommandOrFail("FromArcInfoE00Files1Click");
             window = core::FindForm("fmE00File");
             ASSERT_TRUE(window);
             EXPECT_EQ(NamedChild<QComboBox>(*window, "cTrackColor").currentData().toInt(), 0x0000FF);
         }},
        {"Vehicle tracking: the first vehicle replaces the language's \" -None-\"", {},
         [] {
             auto* vehicles = dynamic_cast<navigation::TfmMultiTrack*>(core::GetForm("fmMultiTrack"));
             ASSERT_TRUE(vehicles);
             vehicles->ResetLists();
             EXPECT_TRUE(vehicles->AddActiveVehicle("A7"));
             EXPECT_EQ(NamedChild<QComboBox>(*vehicles, "ActiveVehicleId").currentText(), "A7");
         }},
        {"User tool bar: the position kept in English", [] { core::WriteIniString("Toolbar", "Position", "Right"); },
         [this] {
             app::BuildUserToolbar(*form);
             EXPECT_EQ(form->toolBarArea(form->toolbar1Bar), Qt::RightToolBarArea);
         }},
        {"Transverse Mercator set-up: a standard grid picked in the language fills its numbers", {},
         [] {
             mapmaking::TfmProjectionSetup setup("Trans");
             ASSERT_TRUE(setup.cSelectGrid);
             PickWithKeys(*setup.cSelectGrid, 5);  // "German Grid Zone 3"
             EXPECT_EQ(mapmaking::CalibrationMode().CalPanel.Params.FalseEasting, "3500000.00");
         }},
        {"Calibration panel: the projection picked in the language is kept by its name", {},
         [this] {
             form->Item("CheckCalibration1")->trigger();
             mapmaking::TfmCalpanel* panel = mapmaking::CalibrationPanel();
             ASSERT_TRUE(panel);
             // The projection's set-up window opens with the choice.
             OnNext<mapmaking::TfmProjectionSetup>([](mapmaking::TfmProjectionSetup& setup) { setup.close(); });
             PickWithKeys(*panel->xcbMapProjection, 2);  // "Transverse Mercator"
             EXPECT_EQ(mapmaking::CalibrationMode().CalPanel.Projection, "Transverse Mercator");
             panel->bCalibrateCancel->click();
         }},
        {"Text export: the Waypoint+ format, a format's name, keeps the datum at WGS 84", {},
         [] {
             windows::TfmExportWp options;
             const int plus = options.cbFormat->findText("Waypoint+");
             ASSERT_GE(plus, 0);
             PickWithKeys(*options.cbFormat, plus);
             EXPECT_EQ(options.ImportDatumCombo->currentText(), "WGS 84");
             EXPECT_FALSE(options.ImportDatumCombo->isEnabled());
         }},
        {"Set Active Route: Set with no route loaded does nothing", [] { data::ClearRouteTable(0); },
         [this] {
             auto* routes = dynamic_cast<navigation::TfmSetActiveRoute*>(core::GetForm("fmSetActiveRoute"));
             ASSERT_TRUE(routes);
             dialogs.asked.clear();
             routes->bSet->click();
             EXPECT_EQ(dialogs.asked.size(), 0u) << dialogs.asked[0].text;
         }},
        {"Navigation: the distance unit kept in English, miles", [] { core::WriteIniString("Maps", "Map Distance", "Miles"); },
         [shown] {
             app::TfmConfig config;
             EXPECT_EQ(ShownItem(*config.ui->cbMapDistance), shown("Miles"));
             EXPECT_DOUBLE_EQ(navigation::ToProximityUnits(1), 5280);  // feet in a mile
         }},
        {"Navigation: nautical miles picked in the language", {},
         [] {
             {
                 app::TfmConfig config;
                 PickWithKeys(*config.ui->cbMapDistance, 2);  // "Nautical Miles"
                 config.ui->bSave->click();
             }
             EXPECT_NEAR(navigation::ToProximityUnits(1), 1852 / 0.3048, 1e-6);
             ReadSettingsAsAtStart();  // and at the next start
             EXPECT_NEAR(navigation::ToProximityUnits(1), 1852 / 0.3048, 1e-6);
         }},
        {"Bearings: the unit at its default, true", {},
         [shown] {
             ReadSettingsAsAtStart();
             EXPECT_NE(mapview::DistanceLabelText({45.3, -29.5}, {45.4, -29.4}).find(shown("Tr")), std::string::npos);
         }},
        {"Bearings: the unit kept in English, true", [] { core::WriteIniString("Maps", "Bearing Unit", "True"); },
         [shown] {
             ReadSettingsAsAtStart();
             EXPECT_NE(mapview::DistanceLabelText({45.3, -29.5}, {45.4, -29.4}).find(shown("Tr")), std::string::npos);
         }},
        {"Distances: spherical kept in English", [] { core::WriteIniString("Maps", "Distance Calc", "Spherical"); },
         [shown] {
             app::TfmConfig config;
             EXPECT_EQ(ShownItem(*config.ui->sphereORellipse), shown("Spherical"));
             EXPECT_TRUE(core::TheMapSession().SphericalDistances);
         }},
        {"Positions: the lat/long format kept in English",
         [] { core::WriteIniString("Maps", "Lat/Long Display Format", "Deg, Min, Sec"); },
         [shown] {
             app::TfmConfig config;
             EXPECT_EQ(ShownItem(*config.ui->cbLLdisplayFormat), shown("Deg, Min, Sec"));
             EXPECT_EQ(core::TheMapSession().LatLonFormat, "dms");
         }},
        {"Receiver and autopilot lines: the parity kept in English",
         [] {
             core::WriteIniString("GPS Communication", "Parity", "Even");
             core::WriteIniString("AutoPilot Communication", "Parity", "Odd");
         },
         [] {
             ReadSettingsAsAtStart();
             EXPECT_EQ(core::TheSettings().GpsParity, 1);
             EXPECT_EQ(core::TheSettings().ApParity, 2);
         }},
        {"Receiver: the make, model and symbol set kept in English",
         [] {
             core::WriteIniString("GPS", "GPS Make", "NMEA only");
             core::WriteIniString("GPS", "GPS Model", "All Makes");
             core::WriteIniString("GPS", "GPS Symbol Set", "Default");
         },
         [shown] {
             app::TfmConfig config;
             EXPECT_EQ(core::TheSettings().GpsMake, "nmea");
             EXPECT_EQ(ShownItem(*config.ui->cGpsMake), shown("NMEA only"));
             EXPECT_EQ(ShownItem(*config.ui->cGPSModel), shown("All Makes"));
             EXPECT_EQ(ShownItem(*config.ui->cGpsSymbolSet), shown("Default"));
             EXPECT_EQ(core::TheSettings().SymbolSetName, "garmin");
         }},
        {"Compass rose: the direction kept in English",
         [] { core::WriteIniString("Navigation", "Compass Rose Direction", "Magnetic North"); },
         [shown] {
             ReadSettingsAsAtStart();
             navigation::TfmCompassRose rose;
             EXPECT_EQ(ShownItem(*rose.cbmmCompassTrMg), shown("Magnetic North"));
         }},
        {"Track filter: the unit boxes start with the language's metres, a unit kept in English shows as the "
         "language's",
         [] { core::WriteIniString("Track Filter", "Min Distance Units", "Feet"); },
         [shown] {
             RunCommandOrFail("TrackFilterControl1Click");
             QWidget* filter = core::FindForm("fmTrackFilter");
             ASSERT_TRUE(filter);
             for (const char* box : {"cMaxUnit", "cDevUnit"}) {
                 EXPECT_EQ(ShownItem(NamedChild<QComboBox>(*filter, box)), shown("Meters"));
                 EXPECT_FALSE(NamedChild<QComboBox>(*filter, box).isEditable());
             }
             EXPECT_EQ(ShownItem(NamedChild<QComboBox>(*filter, "cMinUnit")), shown("Feet"));
             filter->close();
         }},
        {"Elevation profile: the unit kept in English", [] { core::WriteIniString("Elevation Profile", "Units", "Feet"); },
         [shown] {
             QWidget* profile = core::GetForm("fmMapProfile");
             ASSERT_TRUE(profile);
             EXPECT_EQ(ShownItem(NamedChild<QComboBox>(*profile, "cUnit")), shown("Feet"));
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.prepare) c.prepare();
        dialogs.asked.clear();
        try {
            c.check();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        testsupport::CloseAllBut(form);
    }
}

// A map's grids set and saved under the language: the map file holds the fixed keywords, and
// the map opened in English has its grids. A grid set to none is saved as none.
TEST_P(UnderALanguage, MapGridsSavedUnderTheLanguageReadInEnglish)
{
    struct Grids {
        const char *latLonLines, *latLonLabels, *metricLines, *metricLabels;
    };
    const auto setAndSave = [this](const Grids& g) {
        OnNext<mapview::TfmGridConfig>([g](mapview::TfmGridConfig& grids) {
            const auto pick = [](QComboBox* box, const char* english) {
                const int item = box->findText(platform::ToQString(core::ResourceString(english)));
                ASSERT_GE(item, 0) << english;
                PickItem(*box, item);
            };
            grids.cLLgridOn->setChecked(true);
            grids.cLLautoScale->setChecked(false);
            pick(grids.cLLGridSpacing, g.latLonLines);
            pick(grids.cLLlabelSpacing, g.latLonLabels);
            grids.BitBtn1->click();
            grids.cGRgridOn->setChecked(true);
            grids.cGRAutoScale->setChecked(false);
            pick(grids.cGRgridSpacing, g.metricLines);
            pick(grids.cGRlabelSpacing, g.metricLabels);
            grids.BitBtn2->click();
            grids.close();
        });
        RunCommandOrFail("Grids1Click");
        std::ifstream file(core::TheMapSession().MapFileName, std::ios::binary);
        const std::string map{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const QString text = platform::ToQString(map);
        EXPECT_EQ(language.toEnglish(text), text) << "a text of the language in the map file:\n" << map;
        return map;
    };
    std::string map = setAndSave({"10 Min", "No Labels", "No Grid", "No Labels"});
    EXPECT_NE(map.find("LLGRID,Yes,10 Min,No,255,16711680,0,No Labels,"), std::string::npos) << map;
    EXPECT_EQ(map.find("GRGRID"), std::string::npos) << "a metric grid of none is kept:\n" << map;
    map = setAndSave({"30 Sec", "5 Min", "500 m", "No Labels"});
    EXPECT_NE(map.find("LLGRID,Yes,30 Sec,No,255,16711680,0,5 Min,"), std::string::npos) << map;
    EXPECT_NE(map.find("GRGRID,Yes,500 m,No,16711680,255,No Labels,"), std::string::npos) << map;

    Restart([this] {
        language_.reset();
        core::FreeFileDialogs();
    });
    ASSERT_TRUE(core::TheMapSession().MapLoaded);
    const core::TLatLonGridSettings& latLon = core::TheMapSession().LatLonGridSettings;
    EXPECT_TRUE(latLon.GridOn);
    EXPECT_EQ(latLon.LineIntervalText, "30 Sec");
    EXPECT_DOUBLE_EQ(latLon.LineInterval, 30.0 / 3600);
    EXPECT_DOUBLE_EQ(latLon.LabelInterval, 5.0 / 60);
    const core::TOtherGridSettings& metric = core::TheMapSession().OtherGridSettings;
    EXPECT_TRUE(metric.GridOn);
    EXPECT_EQ(metric.LineIntervalText, "500 m");
    EXPECT_DOUBLE_EQ(metric.LineInterval, 500);
    EXPECT_EQ(metric.LabelIntervalText, "No Labels");
    EXPECT_EQ(metric.LabelInterval, 0);
}

// The user tool bar placed in Customize Toolbar under the language: it goes there, stays when
// the window is opened and closed unchanged, and after a start under the language and one in
// English.
TEST_P(UnderALanguage, UserToolbarPlaceChosenUnderTheLanguageStays)
{
    const auto customise = [this](int place) {
        bool opened = false;
        OnNext<app::TfmCustToolbar>([&](app::TfmCustToolbar& window) {
            opened = true;
            if (place >= 0) PickItem(*window.cTbPosition, place);
            window.accept();
        });
        RunCommandOrFail("CustomizeToolbar1Click");
        EXPECT_TRUE(opened);
    };
    const auto area = [this] { return form->toolBarArea(form->toolbar1Bar); };
    const std::pair<int, Qt::ToolBarArea> places[] = {
        {1, Qt::BottomToolBarArea}, {3, Qt::RightToolBarArea}, {0, Qt::TopToolBarArea}, {2, Qt::LeftToolBarArea}};
    for (const auto& [item, placed] : places) {
        SCOPED_TRACE(item);
        customise(item);
        EXPECT_EQ(area(), placed);
        customise(-1);
        EXPECT_EQ(area(), placed);
    }
    Restart();
    EXPECT_EQ(area(), Qt::LeftToolBarArea);
    Restart([this] {
        language_.reset();
        core::FreeFileDialogs();
    });
    EXPECT_EQ(area(), Qt::LeftToolBarArea);
}

// A track filter set-up saved under the language: opened in English, its units read as the
// units chosen (1 km is 1000 m, not a number without a unit), the boxes show them in English,
// and the filter keeps what a filter of the same distances in metres keeps.
TEST_P(UnderALanguage, TrackFilterSetUpSavedUnderTheLanguageReadsInEnglish)
{
    const auto pick = [this](QWidget& filter, const char* box, const char* unit) {
        auto& combo = NamedChild<QComboBox>(filter, box);
        const int item = combo.findText(language.translated(unit));
        ASSERT_GE(item, 0) << unit;
        PickItem(combo, item);
    };
    RunCommandOrFail("TrackFilterControl1Click");
    QWidget* filter = core::FindForm("fmTrackFilter");
    ASSERT_TRUE(filter);
    for (const auto& [edit, text] :
         {std::pair{"cMaxDistance", "1"}, {"cMinDistance", "100"}, {"cMaxDeviation", "0,02"}, {"cMaxAngle", "10"}})
        NamedChild<QLineEdit>(*filter, edit).setText(text);
    pick(*filter, "cMaxUnit", "Kilometers");
    pick(*filter, "cMinUnit", "Feet");
    pick(*filter, "cDevUnit", "Nautical Miles");
    const std::string file = Path("set-up.flt");
    dialogs.AcceptFile(file);
    NamedChild<QPushButton>(*filter, "bSave").click();
    filter->close();

    Restart([this] {
        language_.reset();
        core::FreeFileDialogs();
    });
    ASSERT_TRUE(data::ReadTrackFile(1, Path("demo/demo.plt"), false));
    RunCommandOrFail("TrackFilterControl1Click");
    filter = core::FindForm("fmTrackFilter");
    ASSERT_TRUE(filter);
    dialogs.AcceptFile(file);
    NamedChild<QPushButton>(*filter, "bLoad").click();
    EXPECT_EQ(ShownItem(NamedChild<QComboBox>(*filter, "cMaxUnit")), "Kilometers");
    EXPECT_EQ(ShownItem(NamedChild<QComboBox>(*filter, "cMinUnit")), "Feet");
    EXPECT_EQ(ShownItem(NamedChild<QComboBox>(*filter, "cDevUnit")), "Nautical Miles");
    NamedChild<QPushButton>(*filter, "bFilter").click();
    filter->close();
    const auto points = [](int track) {
        int n = 0;
        for (const auto* p = data::TrackTable[std::size_t(track)].Head; p; p = p->Next) ++n;
        return n;
    };
    data::FilterTrack(1, 3, 1000, 100 * 0.3048, 0.02 * 1852, 10);
    const int kept = points(3);
    data::FilterTrack(1, 3, 1, 100, 0.02, 10);  // the distances taken without their units
    EXPECT_NE(points(3), kept);
    EXPECT_EQ(points(2), kept);
    EXPECT_LT(kept, points(1));
}

// ---- every choice of every window, in English and in the language

std::string ToEnglish(const TestLanguage& language, const std::string& text)
{
    return platform::FromQString(language.toEnglish(platform::ToQString(text)));
}

// The lines of a settings text, each key under its section; a window's place is left out
// (a window centres itself by its size, which its texts set).
void AddSettingLines(const std::string& text, const std::string& source, std::set<std::string>& lines)
{
    static const QRegularExpression place(QStringLiteral("^(Left|Top|Width|Height)="));
    std::string section, line;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[')
            section = line;
        else if (!platform::ToQString(line).contains(place))
            lines.insert(source + section + " " + line);
    }
}

// What the program keeps, one line each, in English: the settings file, the settings the configuration
// holds, the tracks' records and the grid set-ups (the map's grids and the user grid).
std::set<std::string> StoredState(const TestLanguage& language)
{
    std::set<std::string> lines;
    std::string settings;  // none where a folder stands in the file's place
    if (std::filesystem::is_regular_file(core::SettingsFilePath())) {
        std::ifstream file(core::SettingsFilePath(), std::ios::binary);
        settings.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    AddSettingLines(settings, "file ", lines);
    app::ConfigBoxes boxes;
    platform::ProfileDocument held;
    for (const app::SettingKey& key : app::ConfigurationKeys(boxes)) app::WriteKey(held, key);
    AddSettingLines(held.Text(), "held ", lines);
    for (int t = 1; t <= data::TrackCount; ++t) {
        const data::TTrackSlot& s = data::TrackTable[std::size_t(t)];
        lines.insert("track " + std::to_string(t) + ": " + s.TrackName + " style " + std::to_string(s.TrackStyle) +
                     " colour " + std::to_string(s.TrackColor) + " width " + std::to_string(s.TrackWidth) + " fill " +
                     std::to_string(s.FillColor) + "/" + std::to_string(s.FillStyle) + " shown " +
                     std::to_string(s.TrackShown));
    }
    const core::TLatLonGridSettings& l = core::TheMapSession().LatLonGridSettings;
    const core::TOtherGridSettings& o = core::TheMapSession().OtherGridSettings;
    const auto number = [](double v) { return core::FormatGeneral(v, 15, 4); };
    lines.insert("lat/lon grid " + l.LineIntervalText + " " + number(l.LineInterval) + " labels " +
                 l.LabelIntervalText + " " + number(l.LabelInterval));
    const core::MapSession& m = core::TheMapSession();
    lines.insert("user grid " + number(m.UserGridLat0) + " " + number(m.UserGridLon0) + " " + number(m.UserGridK0) +
                 " " + number(m.UserGridX0) + " " + number(m.UserGridY0));
    lines.insert("other grid " + o.LineIntervalText + " " + number(o.LineInterval) + " labels " + o.LabelIntervalText +
                 " " + number(o.LabelInterval));
    std::set<std::string> english;  // the texts of the language back in English
    for (const std::string& line : lines) english.insert(ToEnglish(language, line));
    return english;
}

// Whether the control can be reached by the user: it and the widgets around it are shown,
// but for the pages of a stack (a tab's pages) that are not in front.
bool Reachable(const QWidget* control, const QWidget* window)
{
    for (const QWidget* w = control; w && w != window; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget())) return false;
    return control->isEnabled();
}

// One choice made: where, and what it changed of what the program keeps.
struct Choice {
    std::string item;  // the item's text (back in English)
    std::set<std::string> added, removed;
};

class ChoicesUnderALanguage : public testsupport::DemoMapTest, public ::testing::WithParamInterface<TestLanguage> {
protected:
    void TearDown() override
    {
        DemoMapTest::TearDown();
        language_.reset();
        core::FreeFileDialogs();
    }

    // A track shown in the track windows (their boxes work on a loaded track).
    static void GiveTrackOnePoints()
    {
        data::ClearTrack(1, false);
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(data::AddTrackPoint(1, i == 0, 45000 + i / 24.0, 100, -29.5 + i / 10.0, 45.3), nullptr);
            ++data::TrackTable[1].PointCount;
        }
    }

    // Makes every choice of every window the program makes by name and notes what each
    // changed under "form.control#item": the window shown, each item of a box picked in turn
    // as the user picks it, then the window closed with the last one (what a window keeps
    // when it closes); each radio button clicked in the window shown anew and closed. The
    // items chosen are those a language changes; the run in the language takes those it
    // shows translated.
    std::map<std::string, Choice> MakeEveryChoice(bool inLanguage)
    {
        GiveTrackOnePoints();
        const std::vector<QString> names = ProgramNames();
        const TestLanguage& language = GetParam();
        const auto chosen = [&names, &language, inLanguage](const QString& item) {
            if (inLanguage) return language.toEnglish(item) != item;
            return language.translated(item) != item && std::find(names.begin(), names.end(), item) == names.end();
        };
        // A window that a choice opens modally is sent away: the choice is what is compared.
        QTimer dismiss;
        QObject::connect(&dismiss, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        dismiss.start(20);
        std::map<std::string, Choice> choices;
        std::set<std::string> state = StoredState(language);
        // What changed since the last note.
        const auto note = [&](const std::string& where) {
            const std::set<std::string> now = StoredState(language);
            Choice& c = choices[where];
            std::set_difference(now.begin(), now.end(), state.begin(), state.end(), std::inserter(c.added, c.added.end()));
            std::set_difference(state.begin(), state.end(), now.begin(), now.end(),
                                std::inserter(c.removed, c.removed.end()));
            state = now;
        };
        const auto show = [](const std::string& name) {
            QWidget* window = core::GetForm(name);
            if (window) window->show();
            QCoreApplication::processEvents();
            return window;
        };
        for (const std::string& name : core::BuiltFormNames()) {
            QWidget* window = core::GetForm(name);
            EXPECT_NE(window, nullptr) << name;
            if (!window || !window->isWindow()) continue;
            window = show(name);
            std::vector<QString> boxes, radios;
            for (const QComboBox* c : window->findChildren<QComboBox*>())
                if (!c->objectName().isEmpty() && Reachable(c, window)) boxes.push_back(c->objectName());
            for (const QRadioButton* r : window->findChildren<QRadioButton*>())
                if (!r->objectName().isEmpty() && Reachable(r, window)) radios.push_back(r->objectName());
            state = StoredState(language);
            for (const QString& box : boxes) {
                std::string last;
                for (int i = 0;; ++i) {
                    auto* c = window->findChild<QComboBox*>(box);
                    if (!c || i >= c->count()) break;
                    if (!chosen(c->itemText(i))) continue;
                    last = name + "." + box.toStdString() + "#" + std::to_string(i) + " " +
                           ToEnglish(language, platform::FromQString(c->itemText(i)));
                    PickItem(*c, i);
                    note(last);
                }
                if (last.empty()) continue;
                testsupport::CloseAllBut(form);
                note(last + " closed");
                window = show(name);
                state = StoredState(language);
            }
            for (const QString& radio : radios) {
                auto* r = window->findChild<QRadioButton*>(radio);
                if (!r || r->isChecked()) continue;
                QMetaObject::invokeMethod(r, &QRadioButton::click, Qt::QueuedConnection);  // as the click's events come
                QCoreApplication::sendPostedEvents(r, QEvent::MetaCall);
                testsupport::CloseAllBut(form);
                note(name + "." + radio.toStdString());
                window = show(name);
                state = StoredState(language);
            }
            testsupport::CloseAllBut(form);
        }
        return choices;
    }

    std::optional<LanguageInForce> language_;
};
INSTANTIATE_TEST_SUITE_P(Languages, ChoicesUnderALanguage, ::testing::ValuesIn(kLanguages), LanguageName);

TEST_P(ChoicesUnderALanguage, EveryChoiceKeepsWhatItKeepsInEnglish)
{
    const std::string settingsAtStart = [] {
        std::ifstream file(core::SettingsFilePath(), std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }();
    const std::map<std::string, Choice> english = MakeEveryChoice(false);
    // The program again from the same start, under the language.
    Restart([this, &settingsAtStart] {
        std::ofstream(core::SettingsFilePath(), std::ios::binary | std::ios::trunc) << settingsAtStart;
        language_.emplace(GetParam());
        core::FreeFileDialogs();
    });
    ASSERT_TRUE(core::TheMapSession().MapLoaded);
    const std::map<std::string, Choice> translated = MakeEveryChoice(true);
    int compared = 0;
    for (const auto& [where, choice] : translated) {
        const auto same = english.find(where);
        if (same == english.end()) continue;  // an item left in English or a window that differs
        ++compared;
        EXPECT_EQ(choice.added, same->second.added) << where;
        EXPECT_EQ(choice.removed, same->second.removed) << where;
    }
    EXPECT_GT(compared, 1000);  // the walk reached the windows
}

// The same walk, in the language, with every settings write failing (the settings file's
// place holds a folder): every window opens, acts and closes, each failure is shown, and the
// program goes on to the end.
TEST_P(ChoicesUnderALanguage, EveryChoiceWithNoSettingsWriteSucceeding)
{
    Restart([this] {
        language_.emplace(GetParam());
        core::FreeFileDialogs();
    });
    const std::string settings = core::SettingsFilePath();
    std::filesystem::remove(settings);
    std::filesystem::create_directory(settings);
    EXPECT_GT(MakeEveryChoice(true).size(), 1000u);  // the walk reached the windows
    const std::string failure = core::UnableToWriteText(settings);
    const std::vector<std::string> shown = dialogs.Texts();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [&failure](const std::string& text) { return text.find(failure) != std::string::npos; }));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(core::RunCommand("Zoom1001Click"));
}

}  // namespace
