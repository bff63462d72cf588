// Track commands reached as the user reaches them: a point edited from the track point
// list of any track, Track Reverse from Track Control, and Delete Selected Objects on
// marked points of track 1; the GDM clipboard exchange wants a map.
#include "app/object_commands.h"
#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "core/string_helpers.h"
#include "core/ui/labelled_controls.h"
#include "data/object_stores.h"
#include "data/track_store.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "mapview/ui/cursors.h"
#include "platform/dialogs.h"
#include "navigation/ui/track_tool_windows.h"
#include "tests/support/picker_entry.h"
#include "tests/support/program_fixture.h"
#include "tests/support/refresh_spies.h"
#include "tests/support/time_zone.h"
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/track_dialogs.h"
#include "windows/ui/text_file_option_windows.h"
#include "windows/ui/track_control_window.h"
#include "windows/ui/track_dialogs.h"
#include "platform/clock.h"
#include "windows/ui/track_point_list_window.h"
#include "ui_fmEditDate.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::ModalResult;

// Track Control from the main menu, with the track's row selected.
windows::TfmTrackControl* TrackControlOn(int track)
{
    EXPECT_TRUE(core::RunCommand("TrackControl1Click"));
    auto* control = dynamic_cast<windows::TfmTrackControl*>(core::FindForm("fmTrackControl"));
    if (!control) return nullptr;
    control->TrackList->setCurrentItem(control->TrackList->topLevelItem(track - 1));
    return control;
}

class TrackCommands : public testsupport::ProgramTest {
protected:
    // Points 0.01 degree of latitude apart, a minute apart; sections start at the given indexes.
    static void Track(int t, int n, std::initializer_list<int> sections = {}, double lon = 10)
    {
        for (int i = 0; i < n; ++i) {
            bool start = i == 0;
            for (int s : sections) start = start || s == i;
            data::AddTrackPoint(t, start, 45000 + i / 1440.0, -777, lon, 50 + i * 0.01);
            ++data::TrackTable[std::size_t(t)].PointCount;
        }
        data::TrackTable[std::size_t(t)].TrackSaved = true;
    }
    static std::vector<double> Lats(int t)
    {
        std::vector<double> lats;
        for (const data::TTrackPointRec* p = data::TrackTable[std::size_t(t)].Head; p; p = p->Next)
            lats.push_back(p->Lat);
        return lats;
    }
    static std::vector<int> Starts(int t)
    {
        std::vector<int> flags;
        for (const data::TTrackPointRec* p = data::TrackTable[std::size_t(t)].Head; p; p = p->Next)
            flags.push_back(p->NewSegment);
        return flags;
    }
    static QAction* PopupItem(windows::TfmTrackControl& control, const QString& text)
    {
        for (QAction* a : control.PopupMenu1->actions())
            if (a->text() == text) return a;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
};

// The track point list of track 3, its first point given an altitude in the properties
// dialog: track 3 is the one changed, so the exit question offers it (track 1 stays saved).
TEST_F(TrackCommands, APointEditedFromItsListMarksItsOwnTrackForTheExitQuestion)
{
    Track(1, 2);
    Track(3, 4);
    windows::TfmTrackControl* control = TrackControlOn(3);
    ASSERT_NE(control, nullptr);
    control->findChild<QAbstractButton*>("bTrackList")->click();
    windows::TfmTrackList* list = windows::TfmTrackList::Live();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->TrackNumber, 3);
    list->List1->selectionModel()->select(list->List1->model()->index(0, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    testsupport::ProgramTest::OnNext<windows::TfmTpProperties>([](windows::TfmTpProperties& d) {
        d.cAltUnit->setCurrentText("Feet");
        d.cAltitude->setText("120");
        d.bSave->click();
    });
    list->findChild<QPushButton*>("bProperties")->click();
    EXPECT_EQ(data::TrackTable[3].Head->Altitude, 120.0f);
    EXPECT_FALSE(data::TrackTable[3].TrackSaved);
    EXPECT_TRUE(data::TrackTable[1].TrackSaved);

    dialogs.asked.clear();
    dialogs.messageAnswers = {ModalResult::No};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(dialogs.Texts(),
              std::vector<std::string>{"The Track Loaded into Track 3 has changes which have not been Saved\r\n\r\n"
                                       "Are you sure you want to Discard the Changes?"});
}

// A track point's Edit Date shows its UTC stamp as local time and stores the local time
// picked as UTC, in a zone east and one west of Greenwich (the program started there).
TEST_F(TrackCommands, EditDateOfATrackPointWorksInLocalTime)
{
    const struct {
        const char* zone;
        double shown;  // local time of 45000.0 (00:00 UTC)
    } cases[] = {{"EET-2", 45000 + 2 / 24.0}, {"EST5", 45000 - 5 / 24.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        testsupport::ZoneGuard zone(c.zone);
        Restart();
        Track(3, 1);
        windows::TfmTrackControl* control = TrackControlOn(3);
        ASSERT_NE(control, nullptr);
        control->findChild<QAbstractButton*>("bTrackList")->click();
        windows::TfmTrackList* list = windows::TfmTrackList::Live();
        ASSERT_NE(list, nullptr);
        list->List1->selectionModel()->select(list->List1->model()->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        double shown = 0;
        testsupport::ProgramTest::OnNext<windows::TfmTpProperties>([&shown](windows::TfmTpProperties& d) {
            testsupport::ProgramTest::OnNext<windows::TfmEditDate>([&shown](windows::TfmEditDate& e) {
                const QDateTime picked(e.ui->DateTimePicker1->date(), e.ui->DateTimePicker2->time(), Qt::UTC);
                shown = windows::DateTimeToDayNumber(picked);
                e.ui->DateTimePicker2->setTime(picked.time().addSecs(90 * 60));  // 90 minutes later
                e.ui->bSave->click();
            });
            d.bEditDate->click();
            d.bSave->click();
        });
        list->findChild<QPushButton*>("bProperties")->click();
        EXPECT_NEAR(shown, c.shown, 1e-9);
        EXPECT_NEAR(data::TrackTable[3].Head->Date, 45000 + 1.5 / 24, 1e-9);
        list->close();
    }
    data::ClearAllTracks(false);
}

// The program started under a test clock five hours west of Greenwich: the offset the
// lists and Edit Date use from then on, whatever the clock says later.
class TrackPointEditDate : public TrackCommands {
protected:
    void SetUp() override
    {
        clock.utcOffset = 300;
        clock.now = 45361.5;
        platform::InstallClock(&clock);
        TrackCommands::SetUp();
    }
    void TearDown() override
    {
        TrackCommands::TearDown();
        platform::InstallClock(nullptr);
    }
    // Track 3 holding one point at the stored time, its list open with that point selected.
    static windows::TfmTrackList* ListOfPointAt(double stored)
    {
        data::ClearAllTracks(false);
        data::AddTrackPoint(3, 1, stored, -777, 10, 50);
        ++data::TrackTable[3].PointCount;
        data::TrackTable[3].TrackSaved = true;
        windows::TfmTrackControl* control = TrackControlOn(3);
        if (!control) return nullptr;
        control->findChild<QAbstractButton*>("bTrackList")->click();
        windows::TfmTrackList* list = windows::TfmTrackList::Live();
        if (list)
            list->List1->selectionModel()->select(list->List1->model()->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return list;
    }
    static QString Cell(const windows::TfmTrackList& list, int column) { return list.Model->Text(0, column); }
    // The point's Properties from its list, `act` on its Edit Date window, then the Properties' Save.
    static void EditDate(windows::TfmTrackList& list, const std::function<void(windows::TfmEditDate&)>& act)
    {
        OnNext<windows::TfmTpProperties>([act](windows::TfmTpProperties& d) {
            OnNext<windows::TfmEditDate>(act);
            d.bEditDate->click();
            d.bSave->click();
        });
        list.findChild<QPushButton*>("bProperties")->click();
    }
    static QDate Date(windows::TfmEditDate& e) { return e.ui->DateTimePicker1->date(); }
    static QTime Time(windows::TfmEditDate& e) { return e.ui->DateTimePicker2->time(); }
    platform::FakeClock clock;
};

// A time read from a file is a few milliseconds off its second (seven decimals of a day
// are up to 4.3 ms off). Edit Date shows it as the list does, to the nearest second (the
// next day for 23:59:59.997); saved unchanged the stored value stays to the last bit, and
// with only the date moved the time keeps the second shown.
TEST_F(TrackPointEditDate, ShowsTheListsSecondAndSavedUnchangedKeepsTheTime)
{
    const double ms = 0.001 / 86400;
    const struct {
        double local;  // day number, local time
        QDate date;    // shown: the nearest second
        QTime time;
        const char* dateText;
    } cases[] = {
        {45361.2708333, QDate(2024, 3, 10), QTime(6, 30, 0), "10-Mar-24"},  // 2.9 ms early
        {45361.5 + 1.0 / 86400 - 4.3 * ms, QDate(2024, 3, 10), QTime(12, 0, 1), "10-Mar-24"},
        {45361.5 + 1.0 / 86400 + 4.3 * ms, QDate(2024, 3, 10), QTime(12, 0, 1), "10-Mar-24"},
        {45361.5 + 59.0 / 86400 - 0.4 * ms, QDate(2024, 3, 10), QTime(12, 0, 59), "10-Mar-24"},
        {45361 + 86399.0 / 86400 - 4.3 * ms, QDate(2024, 3, 10), QTime(23, 59, 59), "10-Mar-24"},
        {45362 - 3 * ms, QDate(2024, 3, 11), QTime(0, 0, 0), "11-Mar-24"},  // 23:59:59.997
        {45361.9999999, QDate(2024, 3, 11), QTime(0, 0, 0), "11-Mar-24"},   // 23:59:59.991
        {45362 + 4.3 * ms, QDate(2024, 3, 11), QTime(0, 0, 0), "11-Mar-24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.toString("HH:mm:ss").toStdString() + " of " + c.dateText);
        const double stored = c.local + 300 / 1440.0;
        windows::TfmTrackList* list = ListOfPointAt(stored);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Cell(*list, windows::TrackListModel::Date), c.dateText);
        EXPECT_EQ(Cell(*list, windows::TrackListModel::Time), c.time.toString("HH:mm:ss"));

        QDateTime shown;
        EditDate(*list, [&shown](windows::TfmEditDate& e) {
            shown = QDateTime(Date(e), Time(e), Qt::UTC);
            e.ui->bSave->click();
        });
        EXPECT_EQ(shown, QDateTime(c.date, c.time, Qt::UTC));
        EXPECT_EQ(data::TrackTable[3].Head->Date, stored);

        EditDate(*list, [](windows::TfmEditDate& e) {
            e.ui->DateTimePicker1->setDate(Date(e).addDays(1));
            e.ui->bSave->click();
        });
        const double nextDay = QDate(1899, 12, 30).daysTo(c.date.addDays(1)) + c.time.msecsSinceStartOfDay() / 86400e3;
        EXPECT_NEAR(data::TrackTable[3].Head->Date, nextDay + 300 / 1440.0, 1e-9);
        list->close();
    }
}

// The clock changes to summer time while the program runs: Edit Date still shows the
// list's time and stores what it shows by the offset taken at start, whether the clock
// changed while it was open or before it opened.
TEST_F(TrackPointEditDate, AClockChangingToSummerTimeMovesNoStoredTime)
{
    const double stored = 45361 + 7.5 / 24;  // 10 Mar 2024 07:30 UTC, 02:30 by the start's offset
    windows::TfmTrackList* list = ListOfPointAt(stored);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Cell(*list, windows::TrackListModel::Time), "02:30:00");
    QTime shown;
    EditDate(*list, [this, &shown](windows::TfmEditDate& e) {
        shown = Time(e);
        clock.utcOffset = 240;  // four hours west now
        e.ui->bSave->click();
    });
    EXPECT_EQ(shown, QTime(2, 30));
    EXPECT_EQ(data::TrackTable[3].Head->Date, stored);

    EditDate(*list, [this, &shown](windows::TfmEditDate& e) {
        shown = Time(e);
        e.ui->DateTimePicker2->setTime(QTime(3, 15));
        clock.utcOffset = 180;
        e.ui->bSave->click();
    });
    EXPECT_EQ(shown, QTime(2, 30));
    EXPECT_NEAR(data::TrackTable[3].Head->Date, 45361 + 8.25 / 24, 1e-9);
    list->close();
}

// The date picker shows the year in four digits, in the locale's order of day, month and
// year, and a year typed in whole is the year stored: a two-digit year kept the century of
// the date shown (1999 typed into 17 Dec 2026 gave 2099, shown as "99").
TEST_F(TrackPointEditDate, TheDatePickerShowsAndTakesAFourDigitYear)
{
    const struct {
        const char* locale;
        const char* shown;  // 17 Dec 2026 as the locale orders it
        const char* typed;  // after 1999 is typed into the year
    } cases[] = {{"en_US", "12/17/2026", "12/17/1999"},
                 {"de_DE", "17.12.2026", "17.12.1999"},
                 {"th_TH", "17/12/2026", "17/12/1999"},
                 {"hi_IN", "17/12/2026", "17/12/1999"}};
    struct DefaultLocaleKept {
        QLocale kept;
        ~DefaultLocaleKept() { QLocale::setDefault(kept); }
    } restore;
    const double time = (5 * 3600 + 24 * 60) / 86400.0;  // 05:24:00 local
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        windows::TfmTrackList* list =
            ListOfPointAt(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 17)) + time + 300 / 1440.0);
        ASSERT_NE(list, nullptr);
        QString shown, typed;
        EditDate(*list, [&](windows::TfmEditDate& e) {
            core::TDateTimePickerLabel* picker = e.ui->DateTimePicker1;
            shown = picker->text();
            picker->setFocus();
            picker->setSelectedSection(QDateTimeEdit::YearSection);
            for (const QChar digit : QStringLiteral("1999")) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
                QApplication::sendEvent(picker, &press);
            }
            typed = picker->text();
            e.ui->bSave->click();
        });
        EXPECT_EQ(shown.toStdString(), c.shown);
        EXPECT_EQ(typed.toStdString(), c.typed);
        EXPECT_NEAR(data::TrackTable[3].Head->Date,
                    QDate(1899, 12, 30).daysTo(QDate(1999, 12, 17)) + time + 300 / 1440.0, 1e-9);
        list->close();
    }
}

// Every date and time picker stores the value it shows, whatever the locale and however the
// text came (typed, pasted, committed by an input method) and was left (as it stands, after
// Enter, after Tab, or for the focus to move to the button as a mouse click moves it): a
// two-digit year is the year of the window 1930-2029 (05 too, which Qt showed as 0000) and
// shows in four digits, a field typed short is filled out, and a text that is no date or time
// is refused with a message, storing nothing; Enter and Tab refuse it themselves before the
// button does. Qt kept the previous value behind a text it could not take: 99 typed over 2026
// stored 2026 under "12/17/99", a click on Apply put 2026 back over it just before storing it,
// and Tab out of a year typed first (fa_IR) put it back unseen.
TEST_F(TrackPointEditDate, EveryPickerStoresTheValueItShowsOrRefusesTheText)
{
    using testsupport::PickerEntry;
    using testsupport::PickerLeave;
    constexpr int kUnchanged = -1;
    const struct {
        QDateTimeEdit::Section field;
        PickerEntry how;
        QString text;
        PickerLeave leave;
        std::optional<int> stored;  // the year or hour stored, kUnchanged the one shown before; none: refused
    } rows[] = {
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "99", PickerLeave::AsTyped, 1999},
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "29", PickerLeave::Enter, 2029},
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "30", PickerLeave::FocusMoved, 1930},
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "1999", PickerLeave::FocusMoved, 1999},
        {QDateTimeEdit::YearSection, PickerEntry::Pasted, "99", PickerLeave::FocusMoved, 1999},
        {QDateTimeEdit::YearSection, PickerEntry::Pasted, "20", PickerLeave::AsTyped, 2020},
        {QDateTimeEdit::YearSection, PickerEntry::InputMethod, "25", PickerLeave::Enter, 2025},
        {QDateTimeEdit::YearSection, PickerEntry::InputMethod, "2031", PickerLeave::AsTyped, 2031},
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "9", PickerLeave::AsTyped, std::nullopt},
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "199", PickerLeave::FocusMoved, std::nullopt},
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "", PickerLeave::Enter, std::nullopt},
        // A year of this century typed with its leading zero.
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "05", PickerLeave::Tab, 2005},
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "00", PickerLeave::AsTyped, 2000},
        {QDateTimeEdit::YearSection, PickerEntry::Pasted, "09", PickerLeave::Enter, 2009},
        {QDateTimeEdit::YearSection, PickerEntry::InputMethod, "01", PickerLeave::FocusMoved, 2001},
        // A lone 0 is a one-digit year.
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "0", PickerLeave::FocusMoved, std::nullopt},
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "0", PickerLeave::Tab, std::nullopt},
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "9", PickerLeave::Tab, std::nullopt},
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "199", PickerLeave::Tab, std::nullopt},
        {QDateTimeEdit::YearSection, PickerEntry::Typed, "99", PickerLeave::Tab, 1999},
        // The field takes no Devanagari digit: "9" is left, refused.
        {QDateTimeEdit::YearSection, PickerEntry::Typed, QStringLiteral("9\u0966"), PickerLeave::AsTyped, std::nullopt},
        // Texts the field does not take at all: the date shown stays, and is the one stored.
        {QDateTimeEdit::YearSection, PickerEntry::Pasted, QStringLiteral("\u06F4\u06F5\u066B\u06F5"),
         PickerLeave::FocusMoved, kUnchanged},
        {QDateTimeEdit::YearSection, PickerEntry::Pasted, "12/5", PickerLeave::AsTyped, kUnchanged},
        {QDateTimeEdit::HourSection, PickerEntry::Typed, "1", PickerLeave::AsTyped, 1},
        {QDateTimeEdit::HourSection, PickerEntry::InputMethod, "7", PickerLeave::FocusMoved, 7},
        {QDateTimeEdit::HourSection, PickerEntry::Typed, "", PickerLeave::Enter, std::nullopt},
        {QDateTimeEdit::HourSection, PickerEntry::Typed, "", PickerLeave::Tab, std::nullopt},
    };
    struct DefaultLocaleKept {
        QLocale kept;
        ~DefaultLocaleKept() { QLocale::setDefault(kept); }
    } restore;
    const double offset = 300 / 1440.0;  // UTC minus local time when the program started
    // The picker of the row's field given its text, then the button pressed: what was shown
    // then, what was said, and whether the dialog stayed open.
    struct Outcome {
        QString shownText;
        QDateTime shown;
        std::vector<std::string> said;
        bool refused = false;
    };
    const auto enterAndPress = [this](QDialog& dialog, const auto& row, QDateTimeEdit& date, QDateTimeEdit& time,
                                      QAbstractButton& press, QAbstractButton& cancel) {
        QDateTimeEdit& picker = row.field == QDateTimeEdit::YearSection ? date : time;
        Outcome out;
        testsupport::EnterIntoField(picker, row.field, row.how, row.text);
        dialogs.asked.clear();
        testsupport::PressAfter(picker, row.leave, press);
        out.shownText = picker.text();
        out.shown = QDateTime(date.date(), time.time(), Qt::UTC);
        out.said = dialogs.Texts();
        out.refused = dialog.isVisible();
        if (out.refused) cancel.click();
        return out;
    };
    const auto check = [](const auto& row, const Outcome& out, const QDateTime& before, double storedBefore,
                          double storedAfter, const QString& format, double expectedAfterLocal) {
        if (!row.stored) {
            EXPECT_TRUE(out.refused);
            // Said as the key left the field (the dialogs have no default button for Enter), then
            // by the button.
            const size_t times = row.leave == PickerLeave::Enter || row.leave == PickerLeave::Tab ? 2 : 1;
            EXPECT_EQ(out.said, std::vector<std::string>(times, row.field == QDateTimeEdit::YearSection
                                                                    ? "Not a valid date"
                                                                    : "Not a valid time"));
            EXPECT_EQ(storedAfter, storedBefore);
            return;
        }
        EXPECT_FALSE(out.refused);
        EXPECT_TRUE(out.said.empty() || out.said == std::vector<std::string>{"     Done.....     "});
        QDateTime expected = before;
        if (*row.stored != kUnchanged && row.field == QDateTimeEdit::YearSection)
            expected.setDate(QDate(*row.stored, before.date().month(), before.date().day()));
        if (*row.stored != kUnchanged && row.field == QDateTimeEdit::HourSection)
            expected.setTime(QTime(*row.stored, before.time().minute(), before.time().second()));
        EXPECT_EQ(out.shown, expected);
        EXPECT_EQ(out.shownText, QLocale().toString(expected, format));
        EXPECT_NEAR(storedAfter, windows::DateTimeToDayNumber(expected) + expectedAfterLocal, 1e-9);
    };

    core::SetWaitHook([this](int ms) { clock.Sleep(ms); });  // Track Time's pause after the times are given
    // Track 3's one point, its list open for Edit Date and Track Control on it for Track Time.
    const QDateTime point(QDate(2026, 12, 17), QTime(5, 24), Qt::UTC);  // local
    const double pointStored = windows::DateTimeToDayNumber(point) + offset;
    windows::TfmTrackList* list = ListOfPointAt(pointStored);
    ASSERT_NE(list, nullptr);
    windows::TfmTrackControl* control = TrackControlOn(3);
    ASSERT_NE(control, nullptr);
    for (const char* locale : {"en_US", "de_DE", "ja_JP", "th_TH", "fa_IR", "ar_EG"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(locale) + " " + row.text.toStdString() + " into " +
                         (row.field == QDateTimeEdit::YearSection ? "the year" : "the hour") + ", left " +
                         std::to_string(int(row.leave)) + ", entered " + std::to_string(int(row.how)));
            // Edit Date of the point, shown as 17 Dec 2026 05:24:00.
            data::TrackTable[3].Head->Date = pointStored;
            Outcome out;
            QString format;
            EditDate(*list, [&](windows::TfmEditDate& e) {
                format = (row.field == QDateTimeEdit::YearSection ? e.ui->DateTimePicker1 : e.ui->DateTimePicker2)
                             ->displayFormat();
                out =
                    enterAndPress(e, row, *e.ui->DateTimePicker1, *e.ui->DateTimePicker2, *e.ui->bSave, *e.ui->bCancel);
            });
            check(row, out, point, pointStored, data::TrackTable[3].Head->Date, format, offset);

            // Track Time: the pickers offer now, 10 Mar 2024 12:00:00 local; the point gets one
            // second (the interval) past the start.
            const double before = data::TrackTable[3].Head->Date;
            clock.now = 45361.5;  // back from the pause of the run before
            OnNext<windows::TfmTrackTime>([&](windows::TfmTrackTime& d) {
                auto* date = d.findChild<QDateTimeEdit*>("DateTimePicker1");
                auto* time = d.findChild<QDateTimeEdit*>("DateTimePicker2");
                format = (row.field == QDateTimeEdit::YearSection ? date : time)->displayFormat();
                out = enterAndPress(d, row, *date, *time, *d.findChild<QPushButton*>("bSave"),
                                    *d.findChild<QPushButton*>("bCancel"));
            });
            PopupItem(*control, "Add Date/Time to Track Points")->trigger();
            check(row, out, QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC), before,
                  data::TrackTable[3].Head->Date, format, offset + 1 / 86400.0);
        }
    }
    list->close();
    control->close();
}

// Track Time offers the time now as the lists show times (by the offset taken at start), also
// after the clock changed to summer time, and its default applied starts the track at UTC now:
// the clock's own local time is an hour off in New York's change, half an hour in Lord Howe's.
TEST_F(TrackPointEditDate, TrackTimesDefaultAppliedStoresUtcNowAfterTheClockChanged)
{
    const double utcNow = 45361 + (7 * 3600 + 60 + 39) / 86400.0;  // 10 Mar 2024 07:01:39 UTC
    const struct {
        int atStart, now;  // minutes, UTC minus local time
        QTime shown;       // UTC now by the offset taken at start
    } cases[] = {{300, 240, QTime(2, 1, 39)}, {-630, -660, QTime(17, 31, 39)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atStart);
        clock.utcOffset = c.atStart;
        Restart();
        clock.utcOffset = c.now;
        clock.now = utcNow - c.now / 1440.0;
        Track(3, 3);
        windows::TfmTrackControl* control = TrackControlOn(3);
        ASSERT_NE(control, nullptr);
        QDateTime shown;
        double interval = 0;
        OnNext<windows::TfmTrackTime>([this, &shown, &interval](windows::TfmTrackTime& d) {
            interval = d.findChild<QDoubleSpinBox*>("cSecs")->value();
            shown = QDateTime(d.findChild<QDateTimeEdit*>("DateTimePicker1")->date(),
                              d.findChild<QDateTimeEdit*>("DateTimePicker2")->time(), Qt::UTC);
            // The second Apply waits for the new times to show passes on the test clock.
            QTimer::singleShot(0, [this] { clock.ticks += 1000; });
            d.findChild<QPushButton*>("bSave")->click();
        });
        PopupItem(*control, "Add Date/Time to Track Points")->trigger();
        EXPECT_EQ(shown, QDateTime(QDate(2024, 3, 10), c.shown, Qt::UTC));
        // The first point is one interval past the start.
        EXPECT_NEAR(data::TrackTable[3].Head->Date, utcNow + interval / 86400, 1e-9);
    }
}

// Track Reverse from Track Control's menu opens on the selected track and the next one, and
// Apply reverses that track into the next, leaving tracks 1 and 2 alone; for the last track
// the target is the one before it. The main menu's command still opens on tracks 1 and 2.
TEST_F(TrackCommands, TrackReverseFromTrackControlTakesTheSelectedTrackAndTheNext)
{
    Track(1, 2, {}, 1);
    Track(2, 2, {}, 2);
    Track(5, 4);
    windows::TfmTrackControl* control = TrackControlOn(5);
    ASSERT_NE(control, nullptr);
    std::array<int, 2> shown{};
    testsupport::ProgramTest::OnNext<navigation::TfmTrackReverse>([&shown](navigation::TfmTrackReverse& d) {
        shown = {d.cTrackFrom->value(), d.cTrackTo->value()};
        d.bSave->click();
    });
    PopupItem(*control, "Track Reverse")->trigger();
    EXPECT_EQ(shown, (std::array<int, 2>{5, 6}));
    EXPECT_EQ(Lats(6), (std::vector<double>{50.03, 50.02, 50.01, 50.0}));
    EXPECT_EQ(Lats(5), (std::vector<double>{50.0, 50.01, 50.02, 50.03}));
    EXPECT_EQ(data::TrackTable[1].Head->Lon, 1);
    EXPECT_EQ(data::TrackTable[2].Head->Lon, 2);
    EXPECT_EQ(data::TrackTable[2].PointCount, 2);

    for (const auto& [selected, expected] : {std::pair{75, std::array<int, 2>{75, 74}},
                                             std::pair{1, std::array<int, 2>{1, 2}}}) {
        control->TrackList->setCurrentItem(control->TrackList->topLevelItem(selected - 1));
        testsupport::ProgramTest::OnNext<navigation::TfmTrackReverse>([&shown](navigation::TfmTrackReverse& d) {
            shown = {d.cTrackFrom->value(), d.cTrackTo->value()};
            d.bCancel->click();
        });
        PopupItem(*control, "Track Reverse")->trigger();
        EXPECT_EQ(shown, expected) << selected;
    }

    control->TrackList->setCurrentItem(control->TrackList->topLevelItem(40));
    testsupport::ProgramTest::OnNext<navigation::TfmTrackReverse>([&shown](navigation::TfmTrackReverse& d) {
        shown = {d.cTrackFrom->value(), d.cTrackTo->value()};
        d.bCancel->click();
    });
    form->Item("TrackReverse1")->trigger();
    EXPECT_EQ(shown, (std::array<int, 2>{1, 2}));
}

// Add Date/Time from Track Control's menu gives the selected track's points the start plus
// one interval each (the entered time is a shown time), pauses a second with the window
// events running, and says it is done; the dialog's caption names the track.
TEST_F(TrackCommands, AddDateTimeFromTrackControlTimesTheSelectedTrack)
{
    Track(1, 2);
    Track(3, 3);
    const double firstOfTrackOne = data::TrackTable[1].Head->Date;
    windows::TfmTrackControl* control = TrackControlOn(3);
    ASSERT_NE(control, nullptr);
    QString caption;
    testsupport::ProgramTest::OnNext<windows::TfmTrackTime>([&caption](windows::TfmTrackTime& d) {
        caption = d.windowTitle();
        d.findChild<QDateTimeEdit*>("DateTimePicker1")->setDate(QDate(2023, 3, 15));
        d.findChild<QDateTimeEdit*>("DateTimePicker2")->setTime(QTime(10, 0, 0));
        d.findChild<QDoubleSpinBox*>("cSecs")->setValue(1.5);
        d.findChild<QPushButton*>("bSave")->click();
    });
    dialogs.asked.clear();
    const std::int64_t before = platform::GetClock().TickCount();
    PopupItem(*control, "Add Date/Time to Track Points")->trigger();
    EXPECT_GE(platform::GetClock().TickCount() - before, 1000);
    EXPECT_EQ(caption, "Set Date & Time for Track 3");
    // 15 March 2023 10:00:00 local time, stored in UTC by the machine's offset.
    const double ten = 45000 + 10.0 / 24 + testsupport::UtcMinusLocalMinutesNow() / 1440.0;
    std::vector<long> halfSeconds;
    for (const data::TTrackPointRec* p = data::TrackTable[3].Head; p; p = p->Next)
        halfSeconds.push_back(std::lround((p->Date - ten) * 86400 * 2));
    EXPECT_EQ(halfSeconds, (std::vector<long>{3, 6, 9}));
    EXPECT_EQ(data::TrackTable[1].Head->Date, firstOfTrackOne);
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked.back().text, "     Done.....     ");
}

// Points of track 1 marked by a box (Select Track Points) and deleted with Delete Selected
// Objects: the sections stay as they were (no gap where a point went; a section whose first
// point went starts at its next point), and the overview and the simulated receiver are
// refreshed.
TEST_F(TrackCommands, DeletingMarkedTrackPointsKeepsTheSectionsAndRefreshes)
{
    // Two sections, points 0..3 and 4..7; points 1, 2 (inside the first section) and 4, 5
    // (the second's start) lie east of the others, where the box marks them.
    for (int i = 0; i < 8; ++i) {
        const bool marked = i == 1 || i == 2 || i == 4 || i == 5;
        data::AddTrackPoint(1, i == 0 || i == 4, 45000 + i / 1440.0, -777, marked ? 10.5 : 10, 50 + i * 0.01);
        ++data::TrackTable[1].PointCount;
    }
    data::TrackTable[1].TrackSaved = true;
    form->Item("SelectTrackPoints1")->trigger();
    ASSERT_TRUE(form->Item("SelectTrackPoints1")->isChecked());
    const std::array<double, 10> outline = {49.9, 10.4, 50.2, 10.4, 50.2, 10.6, 49.9, 10.6, 49.9, 10.4};
    app::MarkObjectsInArea(app::BoxOutlineToArea(outline), 3);
    ASSERT_EQ(app::MarkedObjectKind, 3);

    int overviewRefreshes = 0, simulatorRefreshes = 0;
    {
        testsupport::RefreshSpies spies;
        dialogs.messageAnswers = {ModalResult::Yes};
        EXPECT_TRUE(core::RunCommand("DeleteMarkedObjects1Click"));
        overviewRefreshes = spies.overview.refreshes, simulatorRefreshes = spies.simulator.refreshes;
    }

    EXPECT_EQ(Lats(1), (std::vector<double>{50.0, 50.03, 50.06, 50.07}));
    EXPECT_EQ(Starts(1), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(data::TrackTable[1].PointCount, 4);
    EXPECT_FALSE(data::TrackTable[1].TrackSaved);
    EXPECT_GE(overviewRefreshes, 1);
    EXPECT_GE(simulatorRefreshes, 1);
}

// Track from Text File on the demo map: the import window's OK loads the points into track 1,
// and the overview and the simulated receiver are told.
struct TextTrackImport : testsupport::DemoMapTest {};

TEST_F(TextTrackImport, LoadedTrackRefreshesOverviewAndSimulatedReceiver)
{
    const std::string path = Path("walk.txt");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Datum,WGS 84\r\nTP,D,45.5,-29.5,03/15/2023,12:00:00.000,1,100.0\r\n"
               "TP,D,45.4,-29.4,03/15/2023,12:01:00.000,0,-9999\r\n");
    file.close();
    dialogs.AcceptFile(path);
    testsupport::ProgramTest::OnNext<windows::TfmImportWp>([](windows::TfmImportWp& w) {
        w.findChild<QPushButton*>("bOK")->click();
    });
    testsupport::RefreshSpies spies;
    form->Item("TrackfromTextFile1")->trigger();

    EXPECT_EQ(data::TrackTable[1].PointCount, 2);
    EXPECT_EQ(data::TrackTable[1].TrackName, "walk.txt");
    EXPECT_GE(spies.overview.refreshes, 1);
    EXPECT_GE(spies.simulator.refreshes, 1);
}

// Without a map, both GDM commands from the "Lowrance " menu say a map is wanted and change
// nothing: track 1 keeps its points and the clipboard what it held.
TEST_F(TrackCommands, GdmExchangeWantsAMap)
{
    Track(1, 3);
    for (const char* handler : {"TracktoGDMviaClipboard1Click", "TrackfromGDMviaClipboard1Click"}) {
        SCOPED_TRACE(handler);
        QApplication::clipboard()->setText("Plot Trail #\r\n1.  \tLat: N 10.5  \tLon: E 20.25\r\n\r\n");
        const QString before = QApplication::clipboard()->text();
        dialogs.asked.clear();
        dialogs.messageAnswers = {ModalResult::Yes};
        ASSERT_TRUE(core::RunCommand(handler));
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"A Map must be Loaded to do this Operation"});
        EXPECT_EQ(QApplication::clipboard()->text(), before);
        EXPECT_EQ(Lats(1), (std::vector<double>{50.0, 50.01, 50.02}));
    }
}

// The messages of a GDM exchange on the demo map come while the "Lowrance " menu is off (and
// the send's warning under the map's hourglass); both come back afterwards, also when the
// command ends early.
struct GdmExchangeMessages : testsupport::DemoMapTest {
    struct Spy final : platform::DialogService {
        app::TfmMainForm* form = nullptr;
        std::vector<std::string> texts;
        std::vector<bool> menuOnAtMessage;
        std::vector<int> cursorAtMessage;
        platform::ModalResult MessageDlg(const std::string& text, platform::MsgDlgType, unsigned,
                                         const std::string&) override
        {
            texts.push_back(text);
            menuOnAtMessage.push_back(form->Item("Lowrance")->isEnabled());
            cursorAtMessage.push_back(form->Map3Cursor());
            return ModalResult::Yes;
        }
        void ShowMessage(const std::string& text) override { texts.push_back(text); }
        platform::FileDialogAnswer RunFileDialog(const platform::FileDialog&) override { return {}; }
        bool SelectFolder(const std::string&, std::string&) override { return false; }
        bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    };
};

TEST_F(GdmExchangeMessages, TheLowranceMenuIsOffAndTheMapBusyUnderThem)
{
    for (int i = 0; i < 1385; ++i) {
        data::AddTrackPoint(1, i == 0, 45000, -777, -29.5, 45.1 + 0.0001 * i);
        ++data::TrackTable[1].PointCount;
    }
    const int cursor = form->Map3Cursor();
    form->ApplyReceiverMenus("lowrance", "");  // a Lowrance receiver: its menu shows
    ASSERT_TRUE(form->Item("Lowrance")->isEnabled());
    Spy spy;
    spy.form = form;
    platform::InstallDialogs(&spy);
    ASSERT_TRUE(core::RunCommand("TracktoGDMviaClipboard1Click"));  // more than 1384 points
    QApplication::clipboard()->setText("no plot trail here\r\n");
    ASSERT_TRUE(core::RunCommand("TrackfromGDMviaClipboard1Click"));  // confirmed, then nothing found
    platform::InstallDialogs(&dialogs);
    ASSERT_EQ(spy.texts.size(), 3u);
    EXPECT_NE(spy.texts[0].find("more than 1384"), std::string::npos);
    EXPECT_EQ(spy.texts[2], "There was no valid track found on the Clipboard");
    EXPECT_EQ(spy.menuOnAtMessage, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(spy.cursorAtMessage[0], mapview::crHourGlass);
    EXPECT_TRUE(form->Item("Lowrance")->isEnabled());
    EXPECT_EQ(form->Map3Cursor(), cursor);
}

// Tracks drawn on the demo map (1200 x 900 pixels from 45.6 N 30 W to 45.0 N 29 W) at 100 %.
class TracksOnTheMap : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        testsupport::DemoMapTest::SetUp();
        ASSERT_TRUE(pane->SelectZoomText("100"));
        pane->ZoomComboChange();
        viewport = form->ScrollBox1->viewport();
        centre = QPoint(viewport->width() / 2, viewport->height() / 2);
    }
    // Appends the point (dx, dy) window pixels from the middle of the window.
    void Add(int t, int dx, int dy, int newSegment)
    {
        const mapview::PaneView v = pane->View();
        const double x = v.h + centre.x() + dx, y = v.v + centre.y() + dy;
        data::AddTrackPoint(t, newSegment, 45000, -777, -30.0 + x / 1200.0, 45.6 - y / 900.0 * 0.6);
        ++data::TrackTable[std::size_t(t)].PointCount;
    }
    QImage Shown() const { return viewport->grab().toImage(); }
    QWidget* viewport = nullptr;
    QPoint centre;
};

// Only a point that starts a segment (1) breaks a line: the other values a track file may
// carry (3, 4: polygon breaks) are joined, as the track's length joins them.
TEST_F(TracksOnTheMap, LinesBreakOnlyAtASegmentStart)
{
    data::ClearTrack(2, false);
    data::TTrackSlot& track = data::TrackTable[2];
    track.TrackShown = true, track.TrackStyle = 0, track.TrackWidth = 1, track.TrackColor = 0x0000FF;  // red
    Add(2, -150, -60, 1);
    Add(2, -50, -60, 4);
    Add(2, 50, -60, 3);
    Add(2, 50, 60, 1);
    Add(2, 150, 60, 0);
    pane->ForgetPaintKey();
    const QImage shown = Shown();
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(shown.pixel(centre + QPoint(-100, -60)), red);  // into the point marked 4
    EXPECT_EQ(shown.pixel(centre + QPoint(0, -60)), red);     // into the point marked 3
    EXPECT_EQ(shown.pixel(centre + QPoint(100, 60)), red);
    for (int dy = -40; dy <= 40; dy += 20) EXPECT_NE(shown.pixel(centre + QPoint(50, dy)), red) << dy;
    data::ClearTrack(2, false);
}

// The fill type picked in the track's properties (opened from Track Control) hatches a
// polygon track as the window names it. The hatch is recognised by the shifts that leave the
// fill's pixels unchanged: "/" lines by (1, -1), "\" lines by (1, 1), and so on.
TEST_F(TracksOnTheMap, FillTypeHatchesThePolygonAsNamed)
{
    data::ClearTrack(2, false);
    for (auto [dx, dy] : {std::pair{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}) Add(2, dx, dy, 0);
    data::TTrackSlot& track = data::TrackTable[2];
    track.TrackShown = false;
    const QImage before = Shown();
    track.TrackShown = true, track.TrackStyle = 10, track.TrackWidth = 1;
    track.TrackColor = 0xFF0000, track.FillColor = 0x00FF00;  // blue outline, green fill
    const QRgb green = qRgb(0, 255, 0);

    struct Hatch {
        bool any, all, alongX, alongY, down, up, fullRow, fullColumn;
        bool operator==(const Hatch&) const = default;
    };
    // The fill's pixels in a 32-pixel window at the middle of the square.
    const auto hatch = [&](const QImage& shown) {
        const QRect box(centre - QPoint(16, 16), QSize(32, 32));
        const auto filled = [&](int x, int y) {
            return shown.pixel(x, y) == green && before.pixel(x, y) != green;
        };
        const auto keeps = [&](int sx, int sy) {
            for (int y = box.top() + 1; y < box.bottom(); ++y)
                for (int x = box.left() + 1; x < box.right(); ++x)
                    if (filled(x, y) != filled(x + sx, y + sy)) return false;
            return true;
        };
        Hatch h{false, true, keeps(1, 0), keeps(0, 1), keeps(1, 1), keeps(1, -1), false, false};
        for (int y = box.top(); y <= box.bottom(); ++y) {
            bool row = true;
            for (int x = box.left(); x <= box.right(); ++x) {
                h.any = h.any || filled(x, y);
                h.all = h.all && filled(x, y);
                row = row && filled(x, y);
            }
            h.fullRow = h.fullRow || row;
        }
        for (int x = box.left(); x <= box.right(); ++x) {
            bool column = true;
            for (int y = box.top(); y <= box.bottom(); ++y) column = column && filled(x, y);
            h.fullColumn = h.fullColumn || column;
        }
        return h;
    };
    const Hatch solid{true, true, true, true, true, true, true, true};
    const Hatch slash{true, false, false, false, false, true, false, false};
    const Hatch backslash{true, false, false, false, true, false, false, false};
    const Hatch cross{true, false, false, false, false, false, true, true};
    const Hatch diagonalCross{true, false, false, false, false, false, false, false};
    const Hatch horizontal{true, false, true, false, false, false, true, false};
    const Hatch vertical{true, false, false, true, false, false, false, true};
    const Hatch clear{false, false, true, true, true, true, false, false};  // no fill at all

    windows::TfmTrackControl* control = TrackControlOn(2);
    ASSERT_NE(control, nullptr);
    for (const auto& [type, expected] : {std::pair{"Solid", solid}, {"Clear", clear}, {"Diagonal 1", slash},
                                         {"Diagonal 2", backslash}, {"Cross", cross}, {"Diag Cross", diagonalCross},
                                         {"Horizontal", horizontal}, {"Vertical", vertical}}) {
        SCOPED_TRACE(type);
        testsupport::ProgramTest::OnNext<windows::TfmTrackProp>([type](windows::TfmTrackProp& d) {
            d.findChild<QComboBox*>("cFillStyle")->setCurrentText(type);
            d.findChild<QPushButton*>("bClose")->click();
        });
        control->TrackListDblClick();
        EXPECT_EQ(hatch(Shown()), expected);
    }
    // A style the window does not list (from a track file) keeps the "/" hatch.
    track.FillStyle = 9;
    pane->ForgetPaintKey();
    EXPECT_EQ(hatch(Shown()), slash);
    data::ClearTrack(2, false);
}

}  // namespace
