// A name typed into an editable choice box acts as the same name picked from its list, once
// the box is left (Tab, a click on a button of the window) or Return is pressed; typing alone
// acts on nothing.
#include "app/ui/config_form.h"
#include "core/command_registry.h"
#include "core/settings_store.h"
#include "core/ui/form_registry.h"
#include "data/text_exchange_file.h"
#include "elevation/map_3d_export.h"
#include "geodesy/datums.h"
#include "geodesy/ui/edit_position_window.h"
#include "tests/support/program_fixture.h"

#include "ui_fmConfig.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <fstream>
#include <functional>
#include <string>

namespace {

enum class Leave { Tab, Return, Button };
const char* Name(Leave how) { return how == Leave::Tab ? "Tab" : how == Leave::Return ? "Return" : "button"; }

void Key(Qt::Key key, const QString& text)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Empties the box and types text into it as the user does, key by key.
void Type(QComboBox& box, const QString& text)
{
    box.window()->activateWindow();
    box.window()->raise();
    QCoreApplication::processEvents();
    box.setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &box) << "the window takes no focus";
    box.lineEdit()->selectAll();
    Key(Qt::Key_Backspace, "");
    for (const QChar c : text) Key(static_cast<Qt::Key>(c.toUpper().unicode()), QString(c));
    ASSERT_EQ(box.currentText(), text);
}

// A click moves the focus to the button as it is pressed, then the button acts.
void LeaveBox(Leave how, QPushButton* button)
{
    switch (how) {
    case Leave::Tab:
        Key(Qt::Key_Tab, "\t");
        break;
    case Leave::Return:
        Key(Qt::Key_Return, "\r");
        break;
    case Leave::Button:
        button->setFocus(Qt::MouseFocusReason);
        button->click();
        break;
    }
    QCoreApplication::processEvents();
}

// One editable box with a change handler: the window the main window opens it in, the text
// typed, and what the handler does with it.
struct Case {
    const char* box;
    const char* command;
    const char* form;
    const char* button;  // harmless, the window stays open; none in a window without one
    std::function<void(QWidget&)> prepare;
    QString typed;
    std::function<void(QWidget&)> check;
    std::function<void()> beforeOpening = [] {};
};

using geodesy::TfmEditPosition;
TfmEditPosition& EditPosition(QWidget& w) { return dynamic_cast<TfmEditPosition&>(w); }
app::TfmConfig& Config(QWidget& w) { return dynamic_cast<app::TfmConfig&>(w); }

void Pick(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

struct TypedChoice : testsupport::DemoMapTest {
    // Runs act in the window the command opens (in its own loop when it is modal), then
    // closes it without saving.
    void InWindow(const char* command, const char* name, const std::function<void(QWidget&)>& act)
    {
        bool acted = false;
        QTimer modalLoop;  // stopped with this call, whichever way the window opens
        modalLoop.setSingleShot(true);
        QObject::connect(&modalLoop, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->objectName() == name) {
                acted = true;
                act(*modal);
                modal->close();
            }
        });
        modalLoop.start(0);
        ASSERT_TRUE(core::RunCommand(command)) << command;
        if (acted) return;
        QWidget* window = core::FindForm(name);
        ASSERT_TRUE(window && window->isVisible()) << name;
        act(*window);
        window->close();
        QCoreApplication::processEvents();
    }
};

// Each box with a change handler, typed with an item of its list and with a text that names
// no item (which the handler takes as its rule for unknown names has it).
TEST_F(TypedChoice, TypedTextActsWhenTheBoxIsLeft)
{
    const auto editPosition = [](const char* typed, const char* datum) {
        return Case{"cDatum", "FromEnteredPosition1Click", "fmEditPosition", "bPlotPosition",
                    [](QWidget& w) {
                        EditPosition(w).bMapDatum->click();  // the demo map's datum, WGS 84
                        EditPosition(w).ShowPositionFields(45.3, -29.5);
                    },
                    typed, [typed, datum](QWidget& w) {
                        TfmEditPosition& edit = EditPosition(w);
                        EXPECT_EQ(core::ReadIniString("Edit Position", "Datum", ""), typed);
                        EXPECT_EQ(edit.WindowDatum, geodesy::FindDatumIndex(datum));
                        // The fields show the same point, now in the window's datum.
                        double lat = 0, lon = 0;
                        ASSERT_TRUE(edit.ReadPositionFields(lat, lon));
                        EXPECT_NEAR(lat, 45.3, 1e-5);
                        EXPECT_NEAR(lon, -29.5, 1e-5);
                    }};
    };
    // A Garmin with the upload/download rate given; the autopilot on its own port or on the
    // receiver's.
    const auto config = [](const char* box, const char* typed, const std::function<void(app::TfmConfig&)>& check,
                           const char* uploadRate = "9600", const char* autopilotPort = "2") {
        return Case{box, "Configuration1Click", "fmConfig", "bSavePosition",
                    [uploadRate, autopilotPort](QWidget& w) {
                        app::TfmConfig& c = Config(w);
                        Pick(c.ui->cGpsMake, "Garmin");
                        c.ui->configBaudRate->SetText(uploadRate);
                        c.ui->configComPort->SetText("1");
                        c.ui->cfgapComPort->SetText(autopilotPort);
                        c.config.PortSettingsChanged = false;
                    },
                    typed, [check](QWidget& w) { check(Config(w)); }};
    };
    // Each rate box warns about the upload/download rate a Garmin does not use: once per rate.
    const auto warnedOnce = [this] {
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_NE(dialogs.asked[0].text.find("Garmins always do upload/download at 9600 baud"), std::string::npos);
    };
    const auto grid = [](const char* box, const char* typed, std::string (*stored)()) {
        return Case{box, "Grids1Click", "fmGridConfig", "bDefault", [](QWidget&) {}, typed,
                    [typed, stored](QWidget&) { EXPECT_EQ(stored(), typed); }};
    };
    const auto datumOfFile = [](const char* command, const char* form, const char* typed) {
        return Case{"ImportDatumCombo", command, form, "bCancel", [](QWidget&) {}, typed,
                    [typed](QWidget&) { EXPECT_EQ(data::TextFileState().TextFileDatumName, typed); }};
    };
    const auto movingMap = [](const char* typed) {
        return Case{"cbTrackUpdateDistance", "MovingMapControl1Click", "fmMovingMapControl", nullptr, [](QWidget&) {},
                    typed, [typed](QWidget&) {
                        EXPECT_EQ(core::TheSettings().TrackLogDistance, QString(typed).toDouble());
                    }};
    };
    // A developer may type the 3D grid spacing.
    const auto gridDelta = [](const char* typed) {
        Case c{"cDelta", "ElevationControl1Click", "fmElevControl", nullptr, [](QWidget&) {}, typed,
               [typed](QWidget&) { EXPECT_EQ(elevation::Section3D().GridDelta, QString(typed).toInt()); }};
        c.beforeOpening = [] { core::TheProgramFiles().DeveloperMode = true; };
        return c;
    };
    const Case cases[] = {
        editPosition("NAD27 CONUS", "NAD27 CONUS"),
        editPosition("NO SUCH DATUM", "WGS 84"),  // the loaded map's datum
        config("cGPSModel", "GPSMAP 176",
               [](app::TfmConfig& c) {
                   EXPECT_EQ(core::TheSettings().GpsModel, "GPSMAP 176");
                   EXPECT_EQ(c.ui->NumWp->text(), "3000");
               }),
        config("cGPSModel", "GPSMAP 999",
               [](app::TfmConfig& c) {
                   EXPECT_EQ(core::TheSettings().GpsModel, "GPSMAP 999");
                   EXPECT_EQ(c.ui->NumWp->text(), "500");  // the make's
               }),
        config("cGpsSymbolSet", "Garmin eTrex",
               [](app::TfmConfig&) { EXPECT_EQ(core::TheSettings().SymbolSetName, "garminetrex"); }),
        config("cGpsSymbolSet", "My Own Set",
               [](app::TfmConfig&) { EXPECT_EQ(core::TheSettings().SymbolSetName, "My Own Set"); }),
        config("configBaudRate", "4800", [&](app::TfmConfig&) { warnedOnce(); }),
        config("configBaudRate", "4321", [&](app::TfmConfig&) { warnedOnce(); }),
        config("configNMEAbaudrate", "19200",
               [&](app::TfmConfig& c) {
                   warnedOnce();
                   EXPECT_EQ(c.ui->cfgapBaudRate->currentText(), "19200");  // the shared line's
               },
               "4800", "1"),
        config("configNMEAbaudrate", "4321",
               [&](app::TfmConfig& c) {
                   warnedOnce();
                   EXPECT_EQ(c.ui->cfgapBaudRate->currentText(), "4321");
               },
               "4800", "1"),
        config("cfgapBaudRate", "19200",
               [&](app::TfmConfig& c) {
                   warnedOnce();
                   EXPECT_TRUE(c.config.PortSettingsChanged);
               },
               "4800"),
        config("cfgapBaudRate", "4321",
               [&](app::TfmConfig& c) {
                   warnedOnce();
                   EXPECT_TRUE(c.config.PortSettingsChanged);
               },
               "4800"),
        // Boxes whose handlers act at each change of the text.
        config("configComPort", "2",
               [](app::TfmConfig& c) { EXPECT_FALSE(c.ui->cfgapBaudRate->isEnabled()) << "the line is shared"; }),
        grid("cLLGridSpacing", "5 Deg", [] { return core::TheMapSession().LatLonGridSettings.LineIntervalText; }),
        grid("cLLlabelSpacing", "7 Min", [] { return core::TheMapSession().LatLonGridSettings.LabelIntervalText; }),
        grid("cGRgridSpacing", "200 m", [] { return core::TheMapSession().OtherGridSettings.LineIntervalText; }),
        grid("cGRlabelSpacing", "3 Km", [] { return core::TheMapSession().OtherGridSettings.LabelIntervalText; }),
        datumOfFile("ExportWaypointstoTextFile1Click", "fmExportWp", "NAD27 CONUS"),
        datumOfFile("ExportTrackstoTextFile1Click", "fmExportTrack", "NO SUCH DATUM"),
        [&] {
            Case c = datumOfFile("ImportWaypointsfromTextFile1Click", "fmImportWp", "NO SUCH DATUM");
            c.beforeOpening = [this] {
                const std::string file = Path("points.txt");
                std::ofstream(file) << "Datum,WGS 84\n";
                dialogs.AcceptFile(file);
            };
            return c;
        }(),
        movingMap("30"),
        movingMap("35"),
        gridDelta("32"),
        gridDelta("24"),
    };
    for (const Case& c : cases) {
        for (const Leave how : {Leave::Tab, Leave::Return, Leave::Button}) {
            if (how == Leave::Button && !c.button) continue;
            SCOPED_TRACE(std::string(c.box) + " typed " + c.typed.toStdString() + ", left by " + Name(how));
            c.beforeOpening();
            InWindow(c.command, c.form, [&](QWidget& window) {
                auto* box = window.findChild<QComboBox*>(c.box);
                auto* button = c.button ? window.findChild<QPushButton*>(c.button) : nullptr;
                ASSERT_TRUE(box && (button || !c.button));
                ASSERT_TRUE(box->isEditable());
                for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
                    for (int i = 0; i < tabs->count(); ++i)
                        if (tabs->widget(i)->isAncestorOf(box)) tabs->setCurrentIndex(i);  // as the user does
                c.prepare(window);
                const int items = box->count();
                dialogs.asked.clear();
                Type(*box, c.typed);
                EXPECT_TRUE(dialogs.asked.empty()) << "typing alone acts on nothing";
                LeaveBox(how, button);
                c.check(window);
                EXPECT_EQ(box->count(), items) << "a typed text does not join the list";
                EXPECT_EQ(box->currentText(), c.typed);
            });
        }
    }
}

}  // namespace
