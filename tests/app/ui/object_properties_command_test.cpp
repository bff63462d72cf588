// "Properties" on a fixed map feature opens its attachment by the attachment rules instead
// of the feature dialog; on a waypoint it opens Waypoint Properties, whose attachments'
// browse buttons offer the files a waypoint can have attached.
#include "app/ui/install_map_window.h"
#include "core/ui/labelled_controls.h"
#include "windows/ui/waypoint_properties_window.h"
#include "windows/ui/map_object_dialogs.h"
#include "core/globals.h"
#include "data/map_object_control.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "data/object_tables.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <utility>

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

// The feature's waypoint name takes as many characters as the receiver's names; a longer
// name stored before stays whole through the dialog.
TEST_F(ObjectPropertiesCommandTest, TheFeaturesWaypointNameIsAsLongAsTheReceiversNames)
{
    core::TheSettings().WaypointNameLength = 6;
    const struct {
        const char* stored;
        const char* typed;
        const char* saved;
    } cases[] = {{"", "GATEHOUSE", "GATEHO"}, {"OLDGATEHOUSE", "", "OLDGATEHOUSE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        data::MapFeatures& f = data::MapFeatureTable[3];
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
            name->insert(QString::fromLatin1(c.typed));
            dialog.findChild<QPushButton*>("bSave")->click();
        });
        ASSERT_TRUE(core::RunCommand("Properties1Click"));
        EXPECT_EQ(f.WaypointName, c.saved);
        data::FreeControl(f.Control);
    }
}

struct WaypointPropertiesCommandTest : testsupport::DemoMapTest {};

TEST_F(WaypointPropertiesCommandTest, AttachmentBrowseButtonsOfferTheAttachmentFiles)
{
    int slot = 1;
    while (slot <= data::WaypointSlots && !data::WaypointTable[slot].Control) ++slot;
    ASSERT_LE(slot, data::WaypointSlots) << "the demo map shows no waypoint";
    mapview::HitResult hit;
    hit.Kind = data::MapObjectKind::Waypoint;
    hit.Control = data::WaypointTable[slot].Control;
    hit.Slot = slot;
    pane->Objects().SetPopupObject(hit);

    const std::string attachments =
        "All files (*.*)|*.*|Html Files (*.htm;*.html)|*.htm;*.html|Image Files (*.bmp,*.jpg)|*.bmp;*.jpg|"
        "Image Files (*.gif,*.bmp,*.jpg,*.tif,*.png)|*.gif;*.bmp;*.jpg;*.tif;*.png|Doc Files (*.doc)|*.doc|"
        "Text Files (*.txt)|*.txt|Wav Files (*.wav)|*.wav";
    bool seen = false;
    OnNext<windows::TfmWpProperties>([&](windows::TfmWpProperties& properties) {
        OnNext<windows::TfmWpAttachments>([&](windows::TfmWpAttachments& window) {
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

}  // namespace
