// "Properties" of the popup menu's object.
#include "app/ui/object_properties_command.h"

#include "app/map_commands.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "data/held_point.h"
#include "data/object_tables.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/object_properties.h"
#include "windows/ui/map_object_dialogs.h"
#include "windows/ui/point_property_dialogs.h"

namespace app {

void RegisterObjectPropertiesCommand(TfmMainForm& form, mapview::MapPane& pane)
{
    // The object is the one the pane last hit: the right-clicked one for the popup, the
    // double-clicked one for a double click.
    core::RegisterCommand("Properties1Click", [&form, &pane] {
        const mapview::HitResult& hit = pane.Objects().PopupObject();
        if (!hit.Control) return;
        const int n = hit.Slot;
        switch (hit.Kind) {
            case data::MapObjectKind::MapFeature: {
                if (n < 1 || n > data::MapFeatureSlots) return;
                // A fixed feature is not edited: it stands for its attachment, opened by the
                // attachment rules (never split into a program and parameters).
                if (data::MapFeatureTable[std::size_t(n)].Locked == 1) {
                    OpenAttachmentCommand(data::MapFeatureTable[std::size_t(n)].AttachedFile);
                    return;
                }
                windows::TfmMfProperties dialog(&form);
                dialog.OpenAttachment = [](const std::string& stored) { OpenAttachmentCommand(stored); };
                dialog.Load(n);
                dialog.exec();
                return;
            }
            case data::MapObjectKind::MapComment: {
                if (n < 1 || n > data::MapCommentSlots) return;
                windows::TfmMcProperties dialog(&form);
                dialog.Load(n);
                dialog.exec();
                return;
            }
            case data::MapObjectKind::TrackPoint:
                if (hit.TrackPoint) {
                    windows::TfmTpProperties dialog(&form);
                    dialog.Load(data::HeldTrackPoint(1, hit.TrackPoint));  // only track 1 has on-map controls
                    dialog.exec();
                }
                return;
            case data::MapObjectKind::Point:
                if (hit.Point) {
                    windows::TfmPtProperties dialog(&form);
                    dialog.Load(data::HeldSetPoint(1, hit.Point));  // only set 1 has on-map controls
                    dialog.exec();
                }
                return;
            default:
                // Waypoints and events open the windows their list windows open too.
                if (!mapview::ShowObjectProperties(hit.Kind, n)) core::ShowNotAvailable("Properties");
                return;
        }
    });
}

}  // namespace app
