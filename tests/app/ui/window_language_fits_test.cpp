// Windows fitted as they are made: the buttons whose captions run long in a language get the
// narrow font (at size 7 where the translation needs it), a spin edit makes room for its
// longer caption, and the map object lists name their alternate grid in its hint. The
// language is the one whose language file lies beside the program when it starts.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/map_object_dialogs.h"
#include "windows/ui/map_object_lists.h"
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/track_control_window.h"
#include "windows/ui/track_point_list_window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

struct WindowLanguageFits : testsupport::DemoMapTest {
    // Starts the program again with the language file of the code beside it (none for "").
    void StartIn(const std::string& code)
    {
        Restart([this, code] {
            for (const QString& old : QDir(dir.path()).entryList({"trovim3952_R.*"}, QDir::Files))
                QFile::remove(dir.filePath(old));
            if (code.empty()) return;
            ASSERT_TRUE(QFile::copy(QStringLiteral(TROVIM_FIXTURES_DIR "/language/trovim3952_R.nor"),
                                    dir.filePath(QString::fromStdString("trovim3952_R." + code))));
            QFile settings(dir.filePath(QString::fromStdString("trovim_" + code + ".ini")));
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write("[Help]\r\nShow Start=0\r\nGetting Started=0\r\n");
        });
    }
    // The font of a button: 'n' Arial Narrow at the usual size, 's' Arial Narrow at 7
    // points, '-' the window's own.
    static char FontOf(const QWidget* w)
    {
        if (!w) return '?';
        if (w->font().family() != "Arial Narrow") return '-';
        return w->font().pointSize() == 7 ? 's' : 'n';
    }
    template <class T>
    static T* Child(QWidget& window, const char* name)
    {
        T* child = window.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void SelectFirstRow(QTreeView& list)
    {
        list.setCurrentIndex(list.model()->index(0, 0));
        list.selectionModel()->select(list.model()->index(0, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // What the map object list opened from its menu item shows, and its property dialog of
    // the first row.
    struct ListSeen {
        char deleteMap = '?', propertiesDefault = '?';
        int fontSizeLeft = -1;  // the comment dialog's size spin edit
        QString gridHint;
    };
    template <class Properties>
    ListSeen OpenList(const char* command)
    {
        ListSeen seen;
        OnNext<windows::TfmMapObjectList>([&seen](windows::TfmMapObjectList& list) {
            seen.deleteMap = FontOf(list.bDeleteMap);
            seen.gridHint = list.bAlternateGrid->toolTip();
            OnNext<Properties>([&seen](QDialog& dialog) {
                seen.propertiesDefault = FontOf(dialog.findChild<QWidget*>("bDefault"));
                if (QWidget* size = dialog.findChild<QWidget*>("mcFontSize")) {
                    dialog.show();
                    QCoreApplication::processEvents();
                    seen.fontSizeLeft = size->x();
                }
                dialog.reject();
            });
            SelectFirstRow(*list.List);
            list.bProperties->click();
            list.reject();
        });
        EXPECT_TRUE(core::RunCommand(command));
        return seen;
    }
    char TrackPointEditPosition()
    {
        data::ClearTrack(1, false);
        EXPECT_NE(data::AddTrackPoint(1, true, 45000, 100, -29.5, 45.3), nullptr);
        ++data::TrackTable[1].PointCount;
        data::TrackHooks().UpdateTrackRow(1);
        auto* control = dynamic_cast<windows::TfmTrackControl*>(core::GetForm("fmTrackControl"));
        control->show();
        control->TrackList->setCurrentItem(control->TrackList->topLevelItem(0));
        control->findChild<QAbstractButton*>("bTrackList")->click();
        QCoreApplication::processEvents();
        windows::TfmTrackList* list = windows::TfmTrackList::Live();
        if (!list) return '?';
        SelectFirstRow(*list->List1);
        char font = '?';
        OnNext<windows::TfmTpProperties>([&font](windows::TfmTpProperties& dialog) {
            font = FontOf(dialog.bEditPosition);
            dialog.reject();
        });
        list->bPropertiesClick();
        list->close();
        data::ClearTrack(1, false);
        return font;
    }
};

TEST_F(WindowLanguageFits, ButtonsWithLongCaptionsTakeTheNarrowFontOfTheirLanguage)
{
    const struct {
        const char* code;
        const char* routeButtons;  // Add Wp, ReLink, Properties of the route editor
        char listsDeleteMap;       // "Select if not on Map" of both map object lists
        char defaults;             // Default of the feature and the comment dialog
        bool sizeMovedRight;       // the comment dialog's font size
        char trackPointPosition;   // Edit Position of Track Point Properties
        bool magVarMovedLeft;      // the calibration panel's "Mag Var"
        char calibrationOptions;   // and its Options button
    } cases[] = {
        {"", "---", '-', '-', false, '-', false, '-'},    {"esp", "nnn", '-', '-', false, '-', false, '-'},
        {"nor", "nnn", '-', '-', false, '-', false, '-'}, {"ita", "nn-", 'n', '-', true, 'n', true, '-'},
        {"dut", "sss", '-', 'n', false, '-', false, '-'}, {"swe", "sss", '-', '-', false, '-', false, 'n'},
        {"fin", "sns", '-', '-', false, '-', false, '-'},
    };
    int englishSizeLeft = -1, englishMagVarLeft = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.code ? c.code : "built-in");
        StartIn(c.code);
        ASSERT_EQ(core::TheProgramFiles().LanguageCode, core::UpperCaseText(*c.code ? c.code : "ENG"))
            << "the language file was not taken";
        ASSERT_TRUE(core::TheMapSession().MapLoaded);

        QWidget* routes = core::FindForm("fmRoutes");
        ASSERT_NE(routes, nullptr);
        const std::string routeFonts{FontOf(Child<QWidget>(*routes, "bWpAdd")),
                                     FontOf(Child<QWidget>(*routes, "bWpLink")),
                                     FontOf(Child<QWidget>(*routes, "bProperties"))};
        EXPECT_EQ(routeFonts, c.routeButtons);

        const ListSeen features = OpenList<windows::TfmMfProperties>("MapFeatureList1Click");
        const ListSeen comments = OpenList<windows::TfmMcProperties>("MapCommentList1Click");
        EXPECT_EQ(features.deleteMap, c.listsDeleteMap);
        EXPECT_EQ(comments.deleteMap, c.listsDeleteMap);
        EXPECT_EQ(features.propertiesDefault, c.defaults);
        EXPECT_EQ(comments.propertiesDefault, c.defaults);
        ASSERT_GE(comments.fontSizeLeft, 0);
        if (!*c.code) englishSizeLeft = comments.fontSizeLeft;
        EXPECT_EQ(comments.fontSizeLeft - englishSizeLeft, c.sizeMovedRight ? core::ScaleToScreen(22) : 0);

        EXPECT_EQ(TrackPointEditPosition(), c.trackPointPosition);

        ASSERT_TRUE(core::RunCommand("CheckCalibration1Click"));
        mapmaking::TfmCalpanel* panel = mapmaking::CalibrationPanel();
        ASSERT_NE(panel, nullptr);
        const QWidget* magVar = panel->CalibratePanel1->findChild<QWidget*>("Label6");
        ASSERT_NE(magVar, nullptr);
        if (!*c.code) englishMagVarLeft = magVar->x();
        EXPECT_EQ(englishMagVarLeft - magVar->x(), c.magVarMovedLeft ? core::ScaleToScreen(4) : 0);
        EXPECT_EQ(FontOf(panel->CalibratePanel1->findChild<QWidget*>("bAdvanced")), c.calibrationOptions);
        panel->CalibratePanel1->findChild<QPushButton*>("bCalibrateCancel")->click();
    }
}

// The alternate grid button of the map object lists names the grid as its menu item does.
TEST_F(WindowLanguageFits, TheMapObjectListsNameTheirAlternateGridInItsHint)
{
    core::TheMapSession().PositionFormat = "bng";
    EXPECT_EQ(OpenList<windows::TfmMfProperties>("MapFeatureList1Click").gridHint,
              "Display Position in the BNG Grid");
    EXPECT_EQ(OpenList<windows::TfmMcProperties>("MapCommentList1Click").gridHint,
              "Display Position in the BNG Grid");
}

}  // namespace
