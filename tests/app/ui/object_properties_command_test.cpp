// "Properties" on a fixed map feature opens its attachment by the attachment rules instead
// of the feature dialog.
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "data/object_tables.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"

#include <gtest/gtest.h>

namespace {

struct ObjectPropertiesCommandTest : testsupport::ProgramTest {
    void TearDown() override
    {
        data::MapFeatureTable[3] = data::ClearedMapFeature();
        ProgramTest::TearDown();
    }
};

TEST_F(ObjectPropertiesCommandTest, AFixedFeatureOpensItsAttachment)
{
    data::MapFeatures& f = data::MapFeatureTable[3];
    f.Lat = 50, f.Lon = 10, f.Name = "GATE";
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
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(), "File Attachment not found.");
    EXPECT_EQ(f.Name, "GATE");
}

}  // namespace
