// The view commands of the running program that depend on its state: the Map View button
// without a map, the main tool bar hidden and shown (kept in the settings, through a
// configuration Save and the next start), and the Find Maps at Position tool's checks of
// its fields before Plot and Find Map.
#include "app/map_commands.h"
#include "app/ui/config_form.h"
#include "core/command_registry.h"
#include "core/settings_store.h"
#include "core/ui/labelled_controls.h"
#include "geodesy/ui/edit_position_window.h"
#include "tests/support/program_fixture.h"

#include "ui_fmConfig.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kNoMap = "A Map must be Loaded to do this Operation";
const std::string kIncomplete = "All the Position Fields are not entered correctly";

struct ViewCommandsTest : testsupport::ProgramTest {
    QAction* Item(const char* name) { return form->Item(name); }
    // Whether the control takes room on the main tool bar: its own widget and the bar's entry.
    bool Shown(const char* name)
    {
        form->show();
        QCoreApplication::processEvents();
        QWidget* w = form->dpnPanel1->findChild<QWidget*>(name);
        if (!w || !w->isVisibleTo(form->dpnPanel1)) return false;
        for (QWidget* p = w; p && p != form->dpnPanel1; p = p->parentWidget())
            if (!p->isVisibleTo(form->dpnPanel1) || p->geometry().width() == 0) return false;
        return true;
    }
    void SaveConfiguration()
    {
        OnNext<app::TfmConfig>([](app::TfmConfig& config) { config.ui->bSave->click(); });
        ASSERT_TRUE(core::RunCommand("Configuration1Click"));
    }
};

TEST_F(ViewCommandsTest, MapViewWithoutAMapSaysSoAndTheButtonComesUp)
{
    ASSERT_FALSE(core::TheMapSession().MapLoaded);
    QAbstractButton* button = form->Button("bMapView");
    if (button->isChecked()) button->click();  // up first, as the user would
    dialogs.asked.clear();
    for (const auto& press : {std::function<void()>([button] { button->click(); }),
                              std::function<void()>([this] { Item("MapView1")->trigger(); })}) {
        press();
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kNoMap});
        EXPECT_FALSE(button->isChecked());
        EXPECT_FALSE(Item("MapView1")->isChecked());
        const QWidget* overview = core::FindForm("fmMapView");
        EXPECT_TRUE(overview == nullptr || !overview->isVisible());
        dialogs.asked.clear();
    }
}

TEST_F(ViewCommandsTest, HiddenToolbarStaysHiddenThroughAConfigurationSaveAndTheNextStart)
{
    Item("MainToolbar1")->trigger();  // unchecked: hides the bar
    ASSERT_TRUE(Shown("bShowBar"));
    ASSERT_FALSE(Shown("bZoomUp"));
    EXPECT_FALSE(core::ReadIniBool("System", "Toolbar Visible", true));

    SaveConfiguration();
    EXPECT_FALSE(core::TheSettings().ToolbarVisible);
    EXPECT_FALSE(Item("MainToolbar1")->isChecked());
    EXPECT_TRUE(Shown("bShowBar"));

    Restart();
    EXPECT_FALSE(Item("MainToolbar1")->isChecked());
    EXPECT_TRUE(Shown("bShowBar"));
    EXPECT_FALSE(Shown("bZoomUp"));

    form->Button("bShowBar")->click();
    EXPECT_TRUE(Shown("bZoomUp"));
    EXPECT_TRUE(core::ReadIniBool("System", "Toolbar Visible", false));
    SaveConfiguration();
    EXPECT_TRUE(core::TheSettings().ToolbarVisible);
    EXPECT_TRUE(Item("MainToolbar1")->isChecked());
}

struct PositionToolTest : testsupport::DemoMapTest {
    geodesy::TfmEditPosition* Open()
    {
        core::RunCommand("FromEnteredPosition1Click");
        return dynamic_cast<geodesy::TfmEditPosition*>(core::FindForm("fmEditPosition"));
    }
};

// Each case leaves a field of its format empty; neither button reads the others.
TEST_F(PositionToolTest, PlotAndFindMapRefuseIncompleteFields)
{
    struct Case {
        const char* what;
        bool grid;
        std::vector<std::pair<const char*, const char*>> fields;
    };
    const Case cases[] = {
        {"nothing typed", false, {}},
        {"no longitude minutes", false, {{"LatDeg", "45"}, {"LatMin", "18"}, {"LongDeg", "29"}}},
        {"no latitude degrees", false, {{"LatMin", "18"}, {"LongDeg", "29"}, {"LongMin", "30"}}},
        {"grid without easting", true, {{"zone", "27"}, {"northing", "5020000"}}},
        {"grid without northing", true, {{"zone", "27"}, {"easting", "540000"}}},
        {"grid easting not a number", true, {{"zone", "27"}, {"easting", "54x"}, {"northing", "5020000"}}},
    };
    core::TheMapSession().PositionFormat = "utm";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        geodesy::TfmEditPosition* window = Open();
        ASSERT_NE(window, nullptr);
        (c.grid ? window->GridItem : window->DegreesItem)->click();
        for (core::TdpnLEdit* edit : window->findChildren<core::TdpnLEdit*>()) edit->clear();
        for (const auto& [name, text] : c.fields) window->findChild<core::TdpnLEdit*>(name)->setText(text);
        app::FindMapMarker = {-1, -1};
        for (QPushButton* button : {window->bPlotPosition, window->bFindMap}) {
            dialogs.asked.clear();
            button->click();
            EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kIncomplete}) << button->objectName().toStdString();
        }
        EXPECT_EQ(app::FindMapMarker.Lat, -1);
        EXPECT_EQ(app::FindMapMarker.Lon, -1);
        const QWidget* maps = core::FindForm("fmGetMap1");
        EXPECT_TRUE(maps == nullptr || !maps->isVisible());
        EXPECT_TRUE(window->isVisible());
        window->close();
    }
}

}  // namespace
