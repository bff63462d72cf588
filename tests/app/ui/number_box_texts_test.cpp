// Through the main window: whatever way a text comes into a number box (typed key by key,
// pasted, dropped, committed by an input method), the box shows the number its reader reads
// and the value stored is that number, or the box refuses it with a message naming it and
// keeps the value before. A Persian "۱۲/۵" ("/" typed for the decimal sign) is refused, not
// read as 12; a pasted "9०" is 90, not 9; a pasted "1,000" shows as the "1.000" it is read
// as, not as a "1,000" stored as 1.
#include "core/command_registry.h"
#include "core/ui/labelled_controls.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "core/unknown_values.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapmaking/ui/datum_shift_window.h"
#include "tests/support/program_fixture.h"
#include "tests/support/typed_keys.h"
#include "windows/ui/project_waypoint_window.h"
#include "windows/ui/waypoint_list_window.h"
#include "windows/ui/waypoint_properties_window.h"

#include "ui_fmWpView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

namespace {

// The number a box shows, as the program writes numbers: ASCII digits, the point, a minus
// sign; nothing else may stand beside the number. None when the text is no number, or is
// not in that form: a box showing a comma, another script's digits or U+066B would show
// something else than its reader reads.
std::optional<double> ShownNumber(const QString& shown)
{
    const std::string ascii = shown.trimmed().toStdString();
    if (ascii.empty() || ascii.find_first_not_of("0123456789.-") != std::string::npos) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return value;
}

// The ways a text comes into a box; each empties the box first.
struct Entry {
    const char* name;
    std::function<void(QLineEdit*, const QString&)> enter;
};
const Entry kEntries[] = {
    {"typed", [](QLineEdit* box, const QString& text) { testsupport::Retype(box, text); }},
    {"pasted",
     [](QLineEdit* box, const QString& text) {
         box->clear();
         QApplication::clipboard()->setText(text);
         box->paste();
     }},
    {"dropped",
     [](QLineEdit* box, const QString& text) {
         box->clear();
         QMimeData data;
         data.setText(text);
         // As a drag ends over the box: it enters, then drops.
         QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(box, &enter);
         QApplication::sendEvent(box, &drop);
     }},
    {"committed",
     [](QLineEdit* box, const QString& text) {
         box->clear();
         QInputMethodEvent commit;
         commit.setCommitString(text);
         QApplication::sendEvent(box, &commit);
     }},
};

// Digits of Extended Arabic-Indic (Persian) and Devanagari keyboards, the Arabic decimal
// separator, the "/" Persian writers use for it, text after the number, no number at all;
// a thousand with digit groups as en_US and de_DE write it, and as the run's locale does.
QStringList Texts()
{
    QLocale grouping = QLocale::system();
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    return {QStringLiteral("۱۲/۵"),
            QStringLiteral("9०"),
            QStringLiteral("۴۵٫۵"),
            "12.5",
            "12 km",
            "",
            ".",
            "-",
            "1,000",
            "1.000,5",
            grouping.toString(1000),
            grouping.toString(1000.5, 'f', 1)};
}

// What one box did with a text: refused (with the messages shown), or the value it stored.
struct Outcome {
    bool refused = false;
    double stored = 0;
};

class NumberBoxTexts : public testsupport::DemoMapTest {
protected:
    // Each text in each way into the box: the value stored is the one shown, or the box
    // refuses with a message naming it and keeps `before`. blank: what an emptied box
    // stores; none when it is refused. whole: the box takes whole numbers only.
    void Check(const char* label, const std::function<Outcome(const std::function<QString(QLineEdit*)>&)>& run,
               double before, std::optional<double> blank, double tolerance, bool whole = false)
    {
        for (const Entry& entry : kEntries) {
            for (const QString& text : Texts()) {
                SCOPED_TRACE(std::string(label) + ", " + entry.name + " '" + text.toStdString() + "'");
                QString shown;
                dialogs.asked.clear();
                const Outcome outcome = run([&](QLineEdit* box) {
                    entry.enter(box, text);
                    return shown = box->text();
                });
                std::optional<double> expected = shown.trimmed().isEmpty() ? blank : ShownNumber(shown);
                if (whole && expected && *expected != std::trunc(*expected)) expected.reset();
                if (expected) {
                    EXPECT_FALSE(outcome.refused) << "refused '" << shown.toStdString() << "'";
                    EXPECT_NEAR(outcome.stored, *expected, tolerance) << "shown '" << shown.toStdString() << "'";
                } else {
                    EXPECT_TRUE(outcome.refused)
                        << "stored " << outcome.stored << " for '" << shown.toStdString() << "'";
                    EXPECT_NEAR(outcome.stored, before, tolerance);
                    ASSERT_FALSE(dialogs.Texts().empty()) << "refused without a message";
                    EXPECT_EQ(dialogs.Texts().back().rfind(label, 0), 0u) << dialogs.Texts().back();
                }
            }
        }
    }

    static int FirstWaypoint()
    {
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::IsUsedSlot(data::WaypointTable[n])) return n;
        return 0;
    }

    // The waypoint's properties opened from the waypoint list, the box filled and Save
    // pressed: true when the window closed, having saved.
    bool SaveWaypointProperties(int slot, const char* boxName, const std::function<QString(QLineEdit*)>& fill)
    {
        bool closed = false;
        OnNext<windows::TfmWpView>([&](windows::TfmWpView& list) {
            QTreeWidget* view = list.ui->WpView;
            for (int i = 0; i < view->topLevelItemCount(); ++i)
                if (view->topLevelItem(i)->text(0).toInt() == slot) {
                    OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& properties) {
                        fill(properties.findChild<QLineEdit*>(boxName));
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
    }
};

constexpr double kRad = std::numbers::pi / 180;
constexpr double kStartLat = 45.0, kStartLon = -29.6;

// On the sphere of the spherical distances (a nautical mile a minute of arc), from the start:
// the initial true bearing of the great circle to a point, and its length in kilometres.
double BearingTo(double lat, double lon)
{
    const double p1 = kStartLat * kRad, p2 = lat * kRad, dl = (lon - kStartLon) * kRad;
    const double b = std::atan2(std::sin(dl) * std::cos(p2),
                                std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
    return std::fmod(b / kRad + 360, 360);
}
double KilometresTo(double lat, double lon)
{
    const double p1 = kStartLat * kRad, p2 = lat * kRad, dl = (lon - kStartLon) * kRad;
    const double h = std::pow(std::sin((p2 - p1) / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
    return 2 * std::asin(std::sqrt(h)) / kRad * 60 * 1.852;
}

// Project Waypoint, whose boxes the issue named: the bearing, then the distance.
TEST_F(NumberBoxTexts, ProjectWaypointProjectsByTheShownNumbersOrRefuses)
{
    core::TheMapSession().SphericalDistances = true;
    data::WaypointTable[30].Name = "Start";
    data::WaypointTable[30].Lat = kStartLat;
    data::WaypointTable[30].Lon = kStartLon;
    ASSERT_TRUE(core::RunCommand("projectNewWaypoint2Click"));
    auto* project = core::GetForm<windows::TfmProjectWp>("fmProjectWp");
    ASSERT_NE(project, nullptr);
    project->FillProjectWpList();
    project->cWpName->setCurrentText("Start");
    project->cUnit->setCurrentText("Kilometers");
    project->cMT->setCurrentText("True");
    project->cProjection->setCurrentText("Lat/Lon");
    // The projected point, read back as a number of the box: none when nothing was made.
    const auto project1 = [&](const std::function<double(const data::WayPoints&)>& read) {
        const int before = project->cWpName->count();
        project->bProjectClick();
        if (project->cWpName->count() == before) return Outcome{true, 0};
        const int made = data::FindWaypointByName(project->cWpName->itemText(before).toStdString());
        EXPECT_GT(made, 0);
        return Outcome{false, made > 0 ? read(data::WaypointTable[made]) : 0};
    };
    testsupport::Retype(project->cDistance, "10");
    Check(
        "Bearing",
        [&](const std::function<QString(QLineEdit*)>& fill) {
            fill(project->cBearing);
            return project1([](const data::WayPoints& w) { return BearingTo(w.Lat, w.Lon); });
        },
        0, std::nullopt, 1e-6);
    testsupport::Retype(project->cBearing, "90");
    Check(
        "Distance",
        [&](const std::function<QString(QLineEdit*)>& fill) {
            fill(project->cDistance);
            return project1([](const data::WayPoints& w) { return KilometresTo(w.Lat, w.Lon); });
        },
        0, std::nullopt, 1e-6);
    project->close();
}

// Waypoint Properties' altitude (a box of the "numeric" picture), in feet: an emptied box is
// an unknown altitude.
TEST_F(NumberBoxTexts, WaypointAltitudeIsTheShownNumberOrRefused)
{
    core::TheSettings().AltitudeUnit = "Feet";
    const int slot = FirstWaypoint();
    ASSERT_GT(slot, 0) << "the demo map has no waypoint";
    Check(
        "Altitude",
        [&](const std::function<QString(QLineEdit*)>& fill) {
            data::WaypointTable[slot].Altitude = 100.0f;
            const bool closed = SaveWaypointProperties(slot, "cAltitude", fill);
            const float altitude = data::WaypointTable[slot].Altitude;
            return Outcome{!closed, altitude == core::NoAltitude ? -1.0 : double(altitude)};
        },
        100, -1.0, 1e-3);
}

// Waypoint Properties' proximity distance (a box of the "posint" picture), in whole metres:
// a pasted "1,000" is the 1 its box shows, a pasted "12.5" is refused rather than stored as
// 13; an emptied box is no proximity.
TEST_F(NumberBoxTexts, WaypointProximityIsTheShownWholeNumberOrRefused)
{
    const int slot = FirstWaypoint();
    ASSERT_GT(slot, 0) << "the demo map has no waypoint";
    Check(
        "Proximity Distance",
        [&](const std::function<QString(QLineEdit*)>& fill) {
            data::WaypointTable[slot].ProximityDistance = 300;
            const bool closed = SaveWaypointProperties(slot, "ProximityDistanceTxt", fill);
            return Outcome{!closed, double(data::WaypointTable[slot].ProximityDistance)};
        },
        300, 0.0, 0, true);
}

// The calibration's Datum Shift: an emptied shift box is no shift; a text that is no number
// keeps the window open (Close or the title bar's close alike) and the shift before.
TEST_F(NumberBoxTexts, DatumShiftIsTheShownNumberOrRefused)
{
    QImage picture(60, 50, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(QString::fromStdString(Path("plain.png"))));
    dialogs.AcceptFile(Path("plain.png"));
    ASSERT_TRUE(core::RunCommand("LoadBitmap1Click"));
    mapmaking::TfmCalpanel* panel = mapmaking::CalibrationPanel();
    ASSERT_NE(panel, nullptr);
    Check(
        "latitude Shift (secs)",
        [&](const std::function<QString(QLineEdit*)>& fill) {
            core::TheMapSession().AutoShiftLatSeconds = 3.5;
            bool stayed = false;
            OnNext<mapmaking::TfmDatumShift>([&](mapmaking::TfmDatumShift& window) {
                fill(window.lat);
                window.reject();
                stayed = window.isVisible();
                if (!stayed) return;
                testsupport::Retype(window.lat, "3.5");  // as it was, to leave
                window.accept();
            });
            panel->bShiftClick();
            return Outcome{stayed, core::TheMapSession().AutoShiftLatSeconds};
        },
        3.5, 0.0, 1e-9);
}

}  // namespace
