// A main window with its map pane showing the shipped demo map (1200 x 900 pixels, pixel
// (0, 0) at 45.6 N 30 W, (1200, 900) at 45.0 N 29 W), questions answered by a script.
#pragma once

#include "app/ui/install_map_window.h"
#include "data/map_opening.h"
#include "mapview/ui/map_pane.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/main_form_fixture.h"

#include <string>

namespace testsupport {

class DemoMapTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        platform::InstallDialogs(&dialogs);
        form->resize(900, 700);
        form->show();
        pane = &app::InstallMapWindow(*form);
        ASSERT_EQ(data::OpenMap(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map"), data::MapOpened);
    }
    void TearDown() override
    {
        platform::InstallDialogs(nullptr);
        MainFormTest::TearDown();
    }
    std::string Path(const char* name) const { return dir.path().toStdString() + "/" + name; }

    platform::ScriptedDialogs dialogs;
    mapview::MapPane* pane = nullptr;
};

}  // namespace testsupport
