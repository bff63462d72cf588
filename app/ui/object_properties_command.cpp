// "Properties" of the popup menu's object.
#include "app/ui/object_properties_command.h"

#include "app/map_commands.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "data/object_tables.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "windows/ui/map_object_dialogs.h"
#include "windows/ui/point_property_dialogs.h"

namespace app {

void RegisterObjectPropertiesCommand(TfmMainForm& form)
{
    RegisterCommand("Properties1Click", [&form] {
        const int n = form.PopupNumber();
        switch (form.PopupKind()) {
            case PopupObjectKind::MapFeature: {
                if (n < 1 || n > data::MapFeatureSlots) return;
                // A fixed feature is not edited: it stands for its attachment, opened by the
                // attachment rules (never split into a program and parameters).
                if (data::MapFeatureTable[std::size_t(n)].Locked == 1) {
                    OpenAttachmentCommand(data::MapFeatureTable[std::size_t(n)].AttachedFile);
                    return;
                }
                windows::ui::TfmMfProperties dialog(&form);
                dialog.OpenAttachment = [](const std::string& stored) { OpenAttachmentCommand(stored); };
                dialog.Load(n);
                dialog.exec();
                return;
            }
            case PopupObjectKind::MapComment: {
                if (n < 1 || n > data::MapCommentSlots) return;
                windows::ui::TfmMcProperties dialog(&form);
                dialog.Load(n);
                dialog.exec();
                return;
            }
            case PopupObjectKind::Waypoint:
                RunCommand("WaypointProperties", "Properties");
                return;
            case PopupObjectKind::Event:
                RunCommand("EventProperties", "Properties");
                return;
            case PopupObjectKind::TrackPoint:
            case PopupObjectKind::Point: {
                mapview::MapPane* pane = mapview::ActiveMapPane();
                if (!pane) return;
                const mapview::HitResult& hit = pane->Objects().PopupObject();
                if (hit.TrackPoint) {
                    windows::ui::TfmTpProperties dialog(&form);
                    dialog.Load(hit.TrackPoint);
                    dialog.exec();
                } else if (hit.Point) {
                    windows::ui::TfmPtProperties dialog(&form);
                    dialog.Load(hit.Point);
                    dialog.exec();
                }
                return;
            }
        }
    });
}

}  // namespace app
