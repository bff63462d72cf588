// "Properties" on a fixed map feature opens its attachment by the attachment rules instead
// of the feature dialog; on a waypoint it opens Waypoint Properties, whose attachments'
// browse buttons offer the files a waypoint can have attached.
#include "app/ui/install_map_window.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/color_combo.h"
#include "windows/ui/symbol_picker_window.h"
#include "windows/ui/waypoint_properties_window.h"
#include "windows/ui/map_object_dialogs.h"
#include "data/map_object_control.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "core/globals.h"
#include "core/unknown_values.h"
#include "core/units.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "mapview/ui/object_items.h"
#include "mapview/ui/object_symbols.h"
#include "windows/bulk_changes.h"
#include "windows/ui/event_windows.h"
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/track_dialogs.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/picker_entry.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QAction>
#include <QLineEdit>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QListWidget>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>
#include <utility>

namespace {

// Runs the Properties command on map features, waypoints, events, track points, points and
// comments, and checks both the stored record and the map control afterwards. Most tests fill a
// slot of a global table, create its control, describe it in a HitResult and hand that to
// SetPopupObject, because Properties1Click acts on the popup's object. A handler given to OnNext
// works the window while the command runs, so it has to be queued before the command or button
// that opens the window. Windows opened from another window get their handler inside the outer
// one. The last test instead makes its points with mouse clicks on the map.
struct ObjectPropertiesCommandTest : testsupport::ProgramTest {
    void TearDown() override
    {
        // The table outlives the test, so slot 3 goes back to a cleared record before the base
        // class takes the program down; otherwise its values would reach the next test.
        data::MapFeatureTable[3] = data::ClearedMapFeature();
        ProgramTest::TearDown();
    }
};

TEST_F(ObjectPropertiesCommandTest, AFixedFeatureOpensItsAttachment)
{
    data::MapFeatures& f = data::MapFeatureTable[3];
    f.Lat = 50, f.Lon = 10, f.Name = "GATE";
    // Locked is what makes the feature a fixed one. The tests below start from a cleared record
    // without setting it, and the same command opens the feature dialog for them.
    f.Locked = 1;
    f.AttachedFile = "gate/notes.txt";  // a name with "/" is a path, not a program and parameters
    pane->Objects().CreateMapFeatureControl(3);
    ASSERT_NE(f.Control, nullptr);
    mapview::HitResult hit;
    hit.Kind = data::MapObjectKind::MapFeature;
    hit.Control = f.Control;
    hit.Slot = 3;
    pane->Objects().SetPopupObject(hit);
    ASSERT_TRUE(core::RunCommand("Properties1Click"));
    // back() on an empty list is undefined, so the test stops here if no message was shown.
    ASSERT_FALSE(dialogs.Texts().empty());
    // No such file exists for the test, so this message is the evidence that the command took the
    // attachment route. No handler is queued for a feature dialog.
    EXPECT_EQ(dialogs.Texts().back(), "File Attachment not found.");
    EXPECT_EQ(f.Name, "GATE");
}

// The feature's waypoint name takes as many characters as the receiver's names; a longer
// name stored before stays whole through the dialog.
TEST_F(ObjectPropertiesCommandTest, TheFeaturesWaypointNameIsAsLongAsTheReceiversNames)
{
    // With a limit of 6, GATEHOUSE typed into an empty name is cut to GATEHO. The stored
    // OLDGATEHOUSE has 12 characters and must come through Save uncut, although it is over the
    // limit.
    core::TheSettings().WaypointNameLength = 6;
    const struct {
        const char* stored;
        const char* typed;
        const char* saved;
    } cases[] = {{"", "GATEHOUSE", "GATEHO"}, {"OLDGATEHOUSE", "", "OLDGATEHOUSE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        data::MapFeatures& f = data::MapFeatureTable[3];
        // f refers to the table slot itself, so this resets the slot in place, and the checks
        // after the command read what the dialog wrote there.
        f = data::ClearedMapFeature();
        f.Lat = 50, f.Lon = 10, f.Name = "GATE", f.WaypointName = c.stored, f.CreateWaypoint = 1;
        pane->Objects().CreateMapFeatureControl(3);
        ASSERT_NE(f.Control, nullptr);
        mapview::HitResult hit;
        hit.Kind = data::MapObjectKind::MapFeature;
        hit.Control = f.Control;
        hit.Slot = 3;
        pane->Objects().SetPopupObject(hit);
        OnNext<windows::TfmMfProperties>([&c](windows::TfmMfProperties& dialog) {
            auto* name = dialog.findChild<QLineEdit*>("WpName");
            ASSERT_NE(name, nullptr);
            // insert() puts the text in at the cursor and keeps to the field's maximum length, as
            // typed keys do, so the cut happens in the field before Save is pressed.
            name->insert(QString::fromLatin1(c.typed));
            dialog.findChild<QPushButton*>("bSave")->click();
        });
        ASSERT_TRUE(core::RunCommand("Properties1Click"));
        EXPECT_EQ(f.WaypointName, c.saved);
        // The next pass overwrites the whole record, Control included, so the control is freed
        // while the record still points to it.
        data::FreeControl(f.Control);
    }
}

// The feature's comment takes at most 255 characters from the user, typed or pasted over
// a selection, a line break counting one; a longer comment stored before is shown and
// kept whole, and typing cannot lengthen it.
TEST_F(ObjectPropertiesCommandTest, TheFeatureCommentTakesAtMost255Characters)
{
    // Pasting goes through the clipboard shared with the whole desktop, so its text is kept here
    // and put back at the end of the test.
    const QString savedClipboard = QApplication::clipboard()->text();
    const std::string long300(300, 'c');
    // The limit is 255 or the length already there, whichever is greater. 252 characters leave
    // room for x, a line break and y, but not for the rest. 250 less the 4 selected leave 246, so
    // 9 of the 20 pasted characters fit. In the 300 character comment the typed text finds no
    // room, and 4 of the 6 pasted characters replace the 4 selected, which keeps it at 300.
    const struct {
        const char* what;
        std::string stored;
        QString typed, pasted;  // typed at the end; pasted over the first four characters
        std::string saved;
    } cases[] = {
        {"typed", "", QString(300, 'a'), {}, std::string(255, 'a')},
        {"typed line breaks", std::string(252, 'b'), "x\ny\nz", {}, std::string(252, 'b') + "x\ny"},
        {"pasted", std::string(250, 'b'), {}, QString(20, 'p'), std::string(9, 'p') + std::string(246, 'b')},
        {"stored longer", long300, "more", QString(6, 'p'), std::string(4, 'p') + std::string(296, 'c')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data::MapFeatures& f = data::MapFeatureTable[3];
        f = data::ClearedMapFeature();
        f.Lat = 50, f.Lon = 10, f.Name = "GATE", f.Comment = c.stored;
        pane->Objects().CreateMapFeatureControl(3);
        ASSERT_NE(f.Control, nullptr);
        mapview::HitResult hit;
        hit.Kind = data::MapObjectKind::MapFeature;
        hit.Control = f.Control;
        hit.Slot = 3;
        pane->Objects().SetPopupObject(hit);
        OnNext<windows::TfmMfProperties>([&c](windows::TfmMfProperties& dialog) {
            auto* memo = dialog.findChild<QPlainTextEdit*>("Comments");
            ASSERT_NE(memo, nullptr);
            // The typed characters belong after the stored text, and the cursor of a freshly
            // opened memo need not be there.
            memo->moveCursor(QTextCursor::End);
            for (QChar ch : c.typed) {
                const bool enter = ch == '\n';
                // A line break is sent as the Return key carrying a carriage return, as a keyboard
                // sends it. The other characters can all share Key_A, because the memo inserts the
                // text of the event and not its key code.
                QKeyEvent key(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_A, Qt::NoModifier,
                              enter ? QString("\r") : QString(ch));
                QApplication::sendEvent(memo, &key);
            }
            // The two typing cases have nothing to paste and skip this step. The others store at
            // least 250 characters, so the first four can always be selected.
            if (!c.pasted.isEmpty()) {
                QApplication::clipboard()->setText(c.pasted);
                // textCursor() returns a copy. The first setPosition moves anchor and cursor to 0,
                // the second moves the cursor alone to 4, and the memo gets the selection only
                // through setTextCursor.
                QTextCursor first = memo->textCursor();
                first.setPosition(0);
                first.setPosition(4, QTextCursor::KeepAnchor);
                memo->setTextCursor(first);
                memo->paste();
            }
            dialog.findChild<QPushButton*>("bSave")->click();
        });
        ASSERT_TRUE(core::RunCommand("Properties1Click"));
        EXPECT_EQ(f.Comment, c.saved);
        data::FreeControl(f.Control);
    }
    QApplication::clipboard()->setText(savedClipboard);
}

// The feature dialog previews the symbol bitmap of the symbols folder: one of up to 18 x 18
// pixels as it is (exactly 18 x 18 cut to 17 x 17), a larger one scaled with its
// proportions into 17 x 17 on the button face (34 x 16 becomes 17 x 8, 4 pixels down).
TEST_F(ObjectPropertiesCommandTest, TheSymbolPreviewShowsTheBitmapAsTheDialogFitsIt)
{
    const std::string folder = core::TheProgramFiles().ProgramFolder + "/symbols";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    // Each red point is the last or first pixel the bitmap should cover, so a picture cut or
    // placed wrongly by one pixel fails. For wide.bmp the 8 rows start at row (17 - 8) / 2 = 4,
    // which makes (8, 4) the first red pixel and (8, 3) the last of the face above it.
    const struct {
        const char* file;
        QSize bitmap, shown;
        QPoint red, face;  // a pixel of the bitmap and one of the face around it (-1: none)
    } cases[] = {
        {"small.bmp", {16, 16}, {16, 16}, {15, 15}, {-1, -1}},
        {"edge.bmp", {18, 18}, {17, 17}, {16, 16}, {-1, -1}},
        {"wide.bmp", {34, 16}, {17, 17}, {8, 4}, {8, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QImage bitmap(c.bitmap, QImage::Format_RGB32);
        bitmap.fill(Qt::red);
        const QString path = QString::fromStdString(folder + "/" + c.file);
        // BMP stores the pixels without loss, so the preview can be compared with pure red
        // exactly.
        ASSERT_TRUE(bitmap.save(path, "BMP"));
        data::MapFeatures& f = data::MapFeatureTable[3];
        f = data::ClearedMapFeature();
        f.Lat = 50, f.Lon = 10, f.Name = "GATE", f.SymbolFile = c.file;
        pane->Objects().CreateMapFeatureControl(3);
        ASSERT_NE(f.Control, nullptr);
        mapview::HitResult hit;
        hit.Kind = data::MapObjectKind::MapFeature;
        hit.Control = f.Control;
        hit.Slot = 3;
        pane->Objects().SetPopupObject(hit);
        QImage shown;
        QColor face;
        OnNext<windows::TfmMfProperties>([&](windows::TfmMfProperties& dialog) {
            // The picture and the face colour are copied out while the dialog exists; the checks
            // run after the command has returned.
            shown = dialog.findChild<QLabel*>("Image2")->pixmap().toImage();
            // The button face differs between styles and palettes, so the expected colour comes
            // from the dialog and not from a constant.
            face = dialog.palette().color(QPalette::Button);
            // Nothing is to be saved here, so the dialog is closed by rejecting it.
            dialog.reject();
        });
        ASSERT_TRUE(core::RunCommand("Properties1Click"));
        EXPECT_EQ(shown.size(), c.shown);
        EXPECT_EQ(shown.pixelColor(c.red), QColor(Qt::red));
        // A negative x marks the cases in which the bitmap fills the whole preview and leaves no
        // face to look at.
        if (c.face.x() >= 0) {
            EXPECT_EQ(shown.pixelColor(c.face), face);
        }
        data::FreeControl(f.Control);
        QFile::remove(path);
    }
}

// Starts from the demo map, which supplies the waypoints. The tests of events, track points,
// points and comments use it too, but add their own objects to it.
struct WaypointPropertiesCommandTest : testsupport::DemoMapTest {
    // The slot of the first waypoint the demo map shows, made the map popup's object; 0
    // when it shows none.
    int PopupOnAWaypoint()
    {
        // Waypoint slots count from 1, which leaves 0 free to mean none found. The loop checks the
        // bound before it reads the table, so it never looks past the last slot.
        int slot = 1;
        while (slot <= data::WaypointSlots && !data::WaypointTable[slot].Control) ++slot;
        if (slot > data::WaypointSlots) return 0;
        mapview::HitResult hit;
        hit.Kind = data::MapObjectKind::Waypoint;
        hit.Control = data::WaypointTable[slot].Control;
        hit.Slot = slot;
        pane->Objects().SetPopupObject(hit);
        return slot;
    }
};

TEST_F(WaypointPropertiesCommandTest, AttachmentBrowseButtonsOfferTheAttachmentFiles)
{
    ASSERT_NE(PopupOnAWaypoint(), 0) << "the demo map shows no waypoint";

    const std::string attachments =
        "All files (*.*)|*.*|Html Files (*.htm;*.html)|*.htm;*.html|Image Files (*.bmp,*.jpg)|*.bmp;*.jpg|"
        "Image Files (*.gif,*.bmp,*.jpg,*.tif,*.png)|*.gif;*.bmp;*.jpg;*.tif;*.png|Doc Files (*.doc)|*.doc|"
        "Text Files (*.txt)|*.txt|Wav Files (*.wav)|*.wav";
    // The checks on the browse buttons sit in the inner handler. Were that window never to open,
    // they would be skipped without a failure, so the flag is tested at the end.
    bool seen = false;
    OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& properties) {
        // This handler has to be queued before bAttachedFiles is clicked below, because the click
        // opens the attachments window.
        OnNext<windows::TfmWpAttachments>([&](windows::TfmWpAttachments& window) {
            // The table is built inside the handler because it points at the edits of the window
            // that has just opened. The two attachments share the long filter, while the proximity
            // symbol takes bitmaps only.
            const std::pair<core::TFilenameEditLabel*, std::string> cases[] = {
                {window.cAttachment, attachments},
                {window.cProximity, attachments},
                {window.cProximitySymbol, "BMP Files (*.bmp)|*.bmp"},
            };
            for (const auto& [edit, filter] : cases) {
                SCOPED_TRACE(edit->objectName().toStdString());
                EXPECT_EQ(edit->BrowseButton->toolTip(), "Press to select File");
                edit->BrowseButton->trigger();
                ASSERT_FALSE(dialogs.filters.empty());
                // The scripted dialogs keep the filter of each file dialog asked for, and the last
                // entry belongs to the button just triggered.
                EXPECT_EQ(dialogs.filters.back(), filter);
            }
            seen = true;
            window.bCancel->click();
        });
        auto* attach = properties.findChild<QPushButton*>("bAttachedFiles");
        ASSERT_NE(attach, nullptr);
        attach->click();
        properties.reject();
    });
    ASSERT_TRUE(core::RunCommand("Properties1Click"));
    EXPECT_TRUE(seen);
}

// A waypoint's Edit Date from the map's Properties shows its time to the nearest second (a
// file's seven decimals leave this one 2.9 ms short of 06:30:00), and saved unchanged the
// waypoint keeps its date to the last bit.
TEST_F(WaypointPropertiesCommandTest, EditDateSavedUnchangedKeepsTheDate)
{
    const int slot = PopupOnAWaypoint();
    ASSERT_NE(slot, 0) << "the demo map shows no waypoint";
    // Day 45361 counted from 30 Dec 1899 is 10 March 2024, and 0.2708333 of a day is 06:29:59.997.
    // Cutting off the fraction of a second would show 06:29:59, so the picker has to round.
    data::WaypointTable[slot].Date = 45361.2708333;
    QDateTime shown;
    OnNext<windows::TfmWpProperties>([&shown](windows::TfmWpProperties& properties) {
        OnNext<windows::TfmEditDate>([&shown](windows::TfmEditDate& editor) {
            // Date and time sit in two pickers and are joined here. UTC keeps the time zone and
            // summer time of the machine out of the comparison.
            shown = QDateTime(editor.findChild<QDateTimeEdit*>("DateTimePicker1")->date(),
                              editor.findChild<QDateTimeEdit*>("DateTimePicker2")->time(), Qt::UTC);
            editor.findChild<QPushButton*>("bSave")->click();
        });
        properties.findChild<QPushButton*>("bEditDate")->click();
        // The date editor has closed by now, and the properties window is saved as well before the
        // stored date is checked.
        properties.findChild<QPushButton*>("bSave")->click();
    });
    ASSERT_TRUE(core::RunCommand("Properties1Click"));
    EXPECT_EQ(shown, QDateTime(QDate(2024, 3, 10), QTime(6, 30), Qt::UTC));
    // The comparison is exact on purpose. A date rebuilt from the 06:30:00 on show would be
    // 45361.27083333..., which differs from the stored number and fails here.
    EXPECT_EQ(data::WaypointTable[slot].Date, 45361.2708333);
}

// A waypoint's Edit Date saves the date it shows: 99 typed over the year of 1 Jan 2025 saves
// 1 Jan 1999, shown in four digits, where the previous year 2025 was saved under "1/1/99";
// a year typed short is refused with a message and the date stays.
TEST_F(WaypointPropertiesCommandTest, EditDateSavesTheYearItShowsOrRefusesTheText)
{
    // Dates are days from 30 Dec 1899 with the time as a fraction, so noon on 1 Jan 2025 is
    // 45658.5.
    const double noonJan1 = QDate(1899, 12, 30).daysTo(QDate(2025, 1, 1)) + 0.5;
    const struct {
        const char* typed;
        std::optional<QDate> saved;  // none: refused
    } cases[] = {{"99", QDate(1999, 1, 1)}, {"9", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int slot = PopupOnAWaypoint();
        ASSERT_NE(slot, 0) << "the demo map shows no waypoint";
        data::WaypointTable[slot].Date = noonJan1;
        QString shown, format;
        std::vector<std::string> said;
        bool refused = false;
        OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& properties) {
            OnNext<windows::TfmEditDate>([&](windows::TfmEditDate& editor) {
                auto* date = editor.findChild<QDateTimeEdit*>("DateTimePicker1");
                testsupport::EnterIntoField(*date, QDateTimeEdit::YearSection, testsupport::PickerEntry::Typed,
                                            c.typed);
                // Messages recorded so far are dropped, so that said holds only what pressing Save
                // brings up.
                dialogs.asked.clear();
                testsupport::PressAfter(*date, testsupport::PickerLeave::FocusMoved,
                                        *editor.findChild<QPushButton*>("bSave"));
                shown = date->text();
                format = date->displayFormat();
                said = dialogs.Texts();
                // A refused date leaves the editor open after Save, so its visibility tells the
                // two outcomes apart.
                refused = editor.isVisible();
                // An editor that refused the date is still open and has to be cancelled before the
                // properties window can go on.
                if (refused) editor.findChild<QPushButton*>("bCancel")->click();
            });
            properties.findChild<QPushButton*>("bEditDate")->click();
            // The properties window is saved in the refused case too, which shows that the
            // rejected year does not reach the waypoint by that way either.
            properties.findChild<QPushButton*>("bSave")->click();
        });
        ASSERT_TRUE(core::RunCommand("Properties1Click"));
        if (!c.saved) {
            EXPECT_TRUE(refused);
            EXPECT_EQ(said, std::vector<std::string>{"Not a valid date"});
            EXPECT_EQ(data::WaypointTable[slot].Date, noonJan1);
            continue;
        }
        EXPECT_FALSE(refused);
        // The expected text is made with the picker's own format and the current locale, so the
        // check holds under any regional setting.
        EXPECT_EQ(shown, QLocale().toString(*c.saved, format));
        // Only the year was typed over, so noon stays: 1 Jan 1999 is day 36161 and the stored
        // value should be 36161.5.
        EXPECT_NEAR(data::WaypointTable[slot].Date, QDate(1899, 12, 30).daysTo(*c.saved) + 0.5, 1e-9);
    }
}

// After Properties the hover hint of an event, a track point and a point tells what the
// window changed: the position, the name, the altitude.
TEST_F(WaypointPropertiesCommandTest, HintsTellWhatThePropertiesWindowChanged)
{
    data::TEventRec& ev = data::EventTable[1];
    ev.Lat = 45.3, ev.Lon = -29.5, ev.SymbolSize = 17;
    // The position is passed longitude first here and in AddPoint below, while the event's fields
    // above are set latitude first.
    data::TTrackPointRec* tp = data::AddTrackPoint(1, 1, 46000.0, core::NoAltitude, -29.4, 45.2);
    ++data::TrackTable[1].PointCount;
    data::PointRecord* pt = data::AddPoint(1, "", "", 0, core::NoAltitude, "", "", -29.6, 45.4);
    ++data::PointSetTable[1].PointCount;
    ASSERT_TRUE(tp && pt);
    // Points and track points are found through their held record and not through a slot, so their
    // calls pass slot 0. The held pointer that does not fit the kind is null, and for an event
    // both are.
    const auto open = [&](data::MapObjectKind kind, data::MapObjectControl* control, int slot) {
        ASSERT_NE(control, nullptr);
        mapview::HitResult hit;
        hit.Kind = kind;
        hit.Control = control;
        hit.Slot = slot;
        hit.TrackPoint = data::HeldTrackPoint(1, kind == data::MapObjectKind::TrackPoint ? tp : nullptr);
        hit.Point = data::HeldSetPoint(1, kind == data::MapObjectKind::Point ? pt : nullptr);
        pane->Objects().SetPopupObject(hit);
        ASSERT_TRUE(core::RunCommand("Properties1Click"));
    };
    const auto hint = [](data::MapObjectControl* control) {
        // The hint is asked of the control at each call, so a call after Save sees the control's
        // current state. The cast is unchecked, so the control must be an ObjectItem.
        return static_cast<mapview::ObjectItem*>(control)->Hint();
    };

    data::MapObjectControl* event = pane->Objects().CreateEventControl(1);
    OnNext<windows::TfmEvProperties>([](windows::TfmEvProperties& window) {
        window.Lat = 45.25;  // 45 15.000 N
        window.bSaveClick();
    });
    open(data::MapObjectKind::Event, event, 1);
    // The old position, 45.3 N and 29.5 W, has 18 and 30 minutes, so 15.000 can only come from the
    // latitude given in the window.
    EXPECT_NE(hint(event).find("15.000"), std::string::npos) << hint(event);

    core::TheSettings().AltitudeUnit = "Feet";
    data::MapObjectControl* trackPoint = pane->Objects().CreateTrackPointControl(tp, "visible");
    // The track point starts with no altitude, and its hint must not mention one yet. Otherwise
    // the check after Save would prove little.
    ASSERT_EQ(hint(trackPoint).find("Alt"), std::string::npos) << hint(trackPoint);
    OnNext<windows::TfmTpProperties>([](windows::TfmTpProperties& window) {
        window.cAltUnit->setCurrentText("Feet");
        window.cAltitude->setText("1234");
        window.bSaveClick();
    });
    open(data::MapObjectKind::TrackPoint, trackPoint, 0);
    EXPECT_NE(hint(trackPoint).find("1234ft"), std::string::npos) << hint(trackPoint);

    data::MapObjectControl* point = pane->Objects().CreatePointControl(pt, "visible");
    OnNext<windows::TfmPtProperties>([](windows::TfmPtProperties& window) {
        window.cName->setText("Harbour Light");
        window.bSaveClick();
    });
    open(data::MapObjectKind::Point, point, 0);
    EXPECT_NE(hint(point).find("Harbour Light"), std::string::npos) << hint(point);
}

// An event's new symbol and colours show on the map at once: after Properties -> Save and
// after the event list's bulk changes its control carries the picture of what it now holds.
TEST_F(WaypointPropertiesCommandTest, EventControlTakesItsNewSymbolAndColours)
{
    data::TEventRec& ev = data::EventTable[1];
    ev.Lat = 45.3, ev.Lon = -29.5, ev.SymbolSize = 17, ev.Symbol = 0, ev.ForeColor = 0, ev.BackColor = 0xFFFFFF;
    data::MapObjectControl* control = pane->Objects().CreateEventControl(1);
    ASSERT_NE(control, nullptr);
    auto* item = static_cast<mapview::EventItem*>(control);
    // ev is captured by reference, so each call builds the picture from what the record holds at
    // that moment and can be used again after each change.
    const auto expected = [&ev] {
        mapview::SymbolCellArray cells{};
        mapview::BuildSymbolCells(cells, "event", ev.Symbol, ev.ForeColor, ev.BackColor);
        return cells;
    };
    // This is a copy and not a reference, so it still holds the old picture after the control has
    // taken a new one.
    const mapview::SymbolCellArray before = item->SymbolImage();

    OnNext<windows::TfmEvProperties>([](windows::TfmEvProperties& window) {
        window.EvIcon->setCurrentIndex(5);
        window.evBackColor->SetSelectedColor(0x0000FF);
        window.bSaveClick();
    });
    mapview::HitResult hit;
    hit.Kind = data::MapObjectKind::Event;
    hit.Control = control;
    hit.Slot = 1;
    pane->Objects().SetPopupObject(hit);
    ASSERT_TRUE(core::RunCommand("Properties1Click"));
    // The expected picture is built from the record, so an unsaved colour would let an unchanged
    // control pass the second check. This line and the comparison with the earlier picture rule
    // that out.
    ASSERT_EQ(ev.BackColor, 0x0000FF);
    EXPECT_NE(item->SymbolImage(), before);
    EXPECT_EQ(item->SymbolImage(), expected());

    // Each value differs from the one the event holds at that point, so each of the three changes
    // must alter the picture by itself.
    for (const auto& [what, value] : {std::pair{windows::EventValue::Symbol, 2}, {windows::EventValue::ForeColor, 0x00FF00},
                                      {windows::EventValue::BackColor, 0x808080}}) {
        const mapview::SymbolCellArray previous = item->SymbolImage();
        ASSERT_TRUE(windows::ChangeEvents({1}, what, value));
        EXPECT_NE(item->SymbolImage(), previous) << int(what);
        EXPECT_EQ(item->SymbolImage(), expected()) << int(what);
    }
}

// The pixels a feature's or comment's control paints, as the map shows it.
QImage PaintedControl(data::MapObjectControl* control)
{
    auto* item = static_cast<mapview::ObjectItem*>(control);
    QImage image(item->Bounds().size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The item paints at its place on the map. Shifting by its top left corner brings it to (0,
    // 0), so pixel positions in the image count from the control's own corner.
    painter.translate(-item->Bounds().topLeft());
    item->Paint(painter);
    return image;
}

// After Save a comment's box on the map shows the text, colours and size the dialog wrote,
// and a feature the symbol it wrote (a bitmap of the symbols folder, then none: the disc in
// the feature's fill colour again), as printing and image saving draw them from the record.
TEST_F(WaypointPropertiesCommandTest, CommentAndFeatureControlsShowWhatSaveWrote)
{
    data::MapComments& mc = data::MapCommentTable[9];
    mc.Lat = 45.3, mc.Lon = -29.5, mc.Text = "Old text", mc.TextColor = 0x000000, mc.BoxColor = 0x00FFFF;
    mc.Width = 130, mc.Height = 22, mc.FontSize = 7, mc.FontStyle = 0;
    data::MapObjectControl* comment = pane->Objects().CreateMapCommentControl(9);
    ASSERT_NE(comment, nullptr);
    const auto open = [&](data::MapObjectKind kind, data::MapObjectControl* control, int slot) {
        mapview::HitResult hit;
        hit.Kind = kind;
        hit.Control = control;
        hit.Slot = slot;
        pane->Objects().SetPopupObject(hit);
        ASSERT_TRUE(core::RunCommand("Properties1Click"));
    };
    OnNext<windows::TfmMcProperties>([](windows::TfmMcProperties& dialog) {
        dialog.findChild<QLineEdit*>("Comment")->setText("Harbour office");
        dialog.findChild<core::TFnpComboColor*>("ForeColorCombo")->SetSelectedColor(0xFFFFFF);
        dialog.findChild<core::TFnpComboColor*>("BackColorCombo")->SetSelectedColor(0x800000);  // navy
        dialog.findChild<QDoubleSpinBox*>("McWidth")->setValue(150);
        dialog.findChild<QPushButton*>("bSave")->click();
    });
    open(data::MapObjectKind::MapComment, comment, 9);
    // The record is checked first, so that a failure further down points at the control and not at
    // the dialog's Save.
    ASSERT_EQ(mc.Text, "Harbour office");
    ASSERT_EQ(mc.BoxColor, 0x800000);
    auto* box = static_cast<mapview::MapCommentItem*>(comment);
    EXPECT_EQ(box->Text, QString("Harbour office"));
    // The width is given for 100 percent zoom and scales with the map: 150 becomes 300 at 200
    // percent.
    EXPECT_EQ(box->Bounds().width(), core::RoundHalfEven(150 * core::TheMapSession().ZoomPercent / 100));
    const QImage shownComment = PaintedControl(comment);
    // Record colours hold blue in the high byte and red in the low one, so 0x800000 is expected as
    // red 0, green 0, blue 0x80.
    EXPECT_EQ(shownComment.pixel(2, 2), qRgb(0, 0, 0x80));  // inside the frame: the new back colour

    const std::string symbols = core::TheProgramFiles().ProgramFolder + "/symbols";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(symbols)));
    QImage flag(12, 12, QImage::Format_RGB32);
    flag.fill(QColor(0, 0, 255));
    ASSERT_TRUE(flag.save(QString::fromStdString(symbols + "/flag.bmp"), "BMP"));
    data::MapFeatures& mf = data::MapFeatureTable[9];
    mf = data::ClearedMapFeature();
    mf.Lat = 45.3, mf.Lon = -29.4, mf.Name = "GATE", mf.FillColor = 0x0000FF, mf.TextColor = 0xFFFFFF;  // red disc
    data::MapObjectControl* feature = pane->Objects().CreateMapFeatureControl(9);
    ASSERT_NE(feature, nullptr);
    const QPoint middle(8, 8);
    // The pixel at (3, 8) is read before and after each Save. It must be red from the disc at
    // first, so that the blue of the bitmap counts as a change.
    ASSERT_EQ(PaintedControl(feature).pixel(middle + QPoint(-5, 0)), qRgb(255, 0, 0));
    // The order matters, as the second pass clears the symbol that the first one picked. The same
    // control serves both passes and is never created anew, so Save itself has to refresh it.
    for (const bool pick : {true, false}) {
        SCOPED_TRACE(pick ? "a symbol picked" : "the symbol cleared");
        OnNext<windows::TfmMfProperties>([pick](windows::TfmMfProperties& dialog) {
            if (pick) {
                OnNext<windows::TfmSelectSymbol>([](windows::TfmSelectSymbol& picker) {
                    // flag.bmp has to be the only entry, since the next line picks row 0 without
                    // looking at its name.
                    ASSERT_EQ(picker.ListView1->count(), 1);
                    picker.ListView1->setCurrentRow(0);
                    picker.bSelect->click();
                });
                dialog.findChild<QPushButton*>("bSymbol")->click();
            } else {
                dialog.findChild<QPushButton*>("bClearSymbol")->click();
            }
            dialog.findChild<QPushButton*>("bSave")->click();
        });
        open(data::MapObjectKind::MapFeature, feature, 9);
        ASSERT_EQ(mf.SymbolFile, pick ? "flag.bmp" : "");
        EXPECT_EQ(static_cast<mapview::MapFeatureItem*>(feature)->SymbolName, mf.SymbolFile);
        EXPECT_EQ(PaintedControl(feature).pixel(middle + QPoint(-5, 0)), pick ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
    }
}

// A point and a track point made on the map with "Open Properties" and "All New ... Active"
// down: their hints tell what was given in the window that opened.
TEST_F(WaypointPropertiesCommandTest, NewPointsHintsTellWhatTheirWindowGave)
{
    core::TheSettings().AltitudeUnit = "Feet";
    const struct {
        const char* open;
        const char* form;
        const char* tool;
    } kinds[] = {{"PointControl1Click", "fmPointControl", "bCreatePoint"},
                 {"TrackControl1Click", "fmTrackControl", "bTrackPoint"}};
    int y = 300;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.form);
        ASSERT_TRUE(core::RunCommand(kind.open));
        QWidget* window = core::FindForm(kind.form);
        ASSERT_NE(window, nullptr);
        // Both switches have to be down before the map is clicked: one makes the new point active,
        // the other opens its properties window.
        for (const char* button : {"bNewTpActive", std::string(kind.form) == "fmPointControl" ? "bOpenPointProp"
                                                                                         : "bOpenTrackProp"}) {
            auto* b = window->findChild<QAbstractButton*>(button);
            ASSERT_NE(b, nullptr) << button;
            b->setChecked(true);
        }
        form->Button(kind.tool)->click();
        // The window opens from the click on the map, so its handler is queued before the mouse
        // events are sent.
        if (std::string(kind.form) == "fmPointControl")
            OnNext<windows::TfmPtProperties>([](windows::TfmPtProperties& dialog) {
                dialog.cName->setText("Beacon");
                dialog.bSaveClick();
            });
        else
            OnNext<windows::TfmTpProperties>([](windows::TfmTpProperties& dialog) {
                dialog.cAltUnit->setCurrentText("Feet");
                dialog.cAltitude->setText("4321");
                dialog.bSaveClick();
            });
        // The clicks fall at heights 360 and 420, so the second one does not land on the point
        // made by the first.
        const QPoint at(400, y += 60);
        pane->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
        pane->MouseUp(Qt::LeftButton, Qt::NoModifier, at);
        // The tool button is clicked again to let the tool go before the next kind takes its turn.
        form->Button(kind.tool)->click();
        // A new point is added at the end of set 1 or track 1, so the tail is the one just made.
        const data::MapObjectControl* control = std::string(kind.form) == "fmPointControl"
                                                    ? data::PointSetTable[1].Tail->Control
                                                    : data::TrackTable[1].Tail->Control;
        ASSERT_NE(control, nullptr);
        const std::string hint = static_cast<const mapview::ObjectItem*>(control)->Hint();
        EXPECT_NE(hint.find(std::string(kind.form) == "fmPointControl" ? "Beacon" : "4321ft"), std::string::npos)
            << hint;
    }
}

}  // namespace
