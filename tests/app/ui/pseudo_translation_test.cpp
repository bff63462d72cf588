// The program under a language that changes every text (testsupport::PseudoLanguage): each
// choice box still does its job, and no text a window shows is left in English.
#include "app/ui/tool_bars.h"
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
#include "data/track_store.h"
#include "elevation/track_profile.h"
#include "elevation/ui/elevation_display_window.h"
#include "elevation/ui/track_graph_window.h"
#include "geodesy/datums.h"
#include "gps/garmin_symbols.h"
#include "mapmaking/import_defaults.h"
#include "mapmaking/ui/import_defaults_window.h"
#include "navigation/ui/compass_rose.h"
#include "navigation/ui/navigation_windows.h"
#include "navigation/ui/track_tool_windows.h"
#include "navigation/ui/vehicle_window.h"
#include "platform/ui/qt_text.h"
#include "tests/support/form_walk.h"
#include "tests/support/program_fixture.h"
#include "tests/support/pseudo_translation.h"
#include "ui_fmNameSearch.h"
#include "ui_fmTrackGraph.h"
#include "windows/ui/adv_name_search_window.h"
#include "windows/ui/area_calc_window.h"
#include "windows/ui/name_search_window.h"
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/project_waypoint_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// Names outside the program's tables: the program's own, the fields of the place-name
// files, the receivers' symbol sets and the receiver the demo start is set up for.
const char* const kOtherNames[] = {"Trovimapper", "NAME", "FULL_CODE", "Garmin eTrex", "Garmin eMap",
                                   "Garmin Symbols", "Garmin Street Pilot", "Garmin III+", "Garmin 12Map",
                                   "Magellan"};

// Texts no language changes: the names of datums, ellipsoids, grids and receiver symbols,
// of the map and of its objects, and those above.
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

class PseudoTranslation : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        language_.emplace();
        core::FreeFileDialogs();  // made again under the language, as at start-up
        DemoMapTest::SetUp();
    }
    void TearDown() override
    {
        DemoMapTest::TearDown();
        language_.reset();
        core::FreeFileDialogs();
    }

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

private:
    std::optional<testsupport::PseudoLanguage> language_;
};

TEST_F(PseudoTranslation, EveryWindowShowsItsTextsInTheLanguage)
{
    names_ = ProgramNames();
    testsupport::WalkBuiltForms(form, [this](const std::string& name, QWidget& window) { CollectEnglish(name, window); });
    CollectMessages();
    for (const auto& [text, where] : english_)
        ADD_FAILURE() << "left in English: \"" << text.toStdString() << "\" in " << where;
}

// Each choice box whose handler reads its choice, with its choice made under the language or
// kept in the settings by an earlier run (in English or in the language): the choice acts.
TEST_F(PseudoTranslation, ChoiceBoxesStillDoTheirJob)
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
         [] {
             auto* legs = dynamic_cast<navigation::TfmLegDistance*>(core::GetForm("fmLegDistance"));
             ASSERT_TRUE(legs);
             legs->show();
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
        {"Set Active Route: Set with no route loaded does nothing", [] { data::ClearRouteTable(0); },
         [this] {
             auto* routes = dynamic_cast<navigation::TfmSetActiveRoute*>(core::GetForm("fmSetActiveRoute"));
             ASSERT_TRUE(routes);
             dialogs.asked.clear();
             routes->bSet->click();
             EXPECT_EQ(dialogs.asked.size(), 0u) << dialogs.asked[0].text;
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

}  // namespace
