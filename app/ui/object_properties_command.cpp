// "Properties" of the popup menu's object.
#include "app/ui/object_properties_command.h"

#include "app/map_commands.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "data/held_point.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/object_properties.h"
#include "windows/ui/map_object_dialogs.h"
#include "windows/ui/point_property_dialogs.h"

namespace app {

namespace {

// The window of the object opened modally; false when there is none to open.
bool OpenPropertiesWindow(TfmMainForm& form, const mapview::HitResult& hit)
{
    const int n = hit.Slot;
    switch (hit.Kind) {
        case data::MapObjectKind::MapFeature: {
            if (n < 1 || n > data::MapFeatureSlots) return false;
            // A fixed feature is not edited: it stands for its attachment, opened by the
            // attachment rules (never split into a program and parameters).
            if (data::MapFeatureTable[std::size_t(n)].Locked == 1) {
                OpenAttachmentCommand(data::MapFeatureTable[std::size_t(n)].AttachedFile);
                return false;
            }
            windows::TfmMfProperties dialog(&form);
            dialog.Load(n);
            dialog.exec();
            return true;
        }
        case data::MapObjectKind::MapComment: {
            if (n < 1 || n > data::MapCommentSlots) return false;
            windows::TfmMcProperties dialog(&form);
            dialog.Load(n);
            dialog.exec();
            return true;
        }
        case data::MapObjectKind::TrackPoint: {
            if (!hit.TrackPoint.Get()) return false;
            windows::TfmTpProperties dialog(&form);
            dialog.Load(hit.TrackPoint);
            dialog.exec();
            return true;
        }
        case data::MapObjectKind::Point: {
            if (!hit.Point.Get()) return false;
            windows::TfmPtProperties dialog(&form);
            dialog.Load(hit.Point);
            dialog.exec();
            return true;
        }
        default:
            // Waypoints and events open the windows their list windows open too.
            if (mapview::ShowObjectProperties(hit.Kind, n)) return true;
            core::ShowNotAvailable(core::ResourceString("Properties"));
            return false;
    }
}

// The object's control as its record holds it after the window closed.
data::MapObjectControl* ControlOf(const mapview::HitResult& hit)
{
    const auto n = std::size_t(hit.Slot);
    switch (hit.Kind) {
        case data::MapObjectKind::Waypoint:
            return n >= 1 && n <= data::WaypointSlots ? data::WaypointTable[n].Control : nullptr;
        case data::MapObjectKind::Event:
            return n >= 1 && n <= data::EventSlots ? data::EventTable[n].Control : nullptr;
        case data::MapObjectKind::MapFeature:
            return n >= 1 && n <= data::MapFeatureSlots ? data::MapFeatureTable[n].Control : nullptr;
        case data::MapObjectKind::TrackPoint:
            // The window's own commands may have freed the point.
            return hit.TrackPoint.Get() ? hit.TrackPoint.Get()->Control : nullptr;
        case data::MapObjectKind::Point:
            return hit.Point.Get() ? hit.Point.Get()->Control : nullptr;
        default:
            return nullptr;  // map comments have no hint
    }
}

}  // namespace

void RegisterObjectPropertiesCommand(TfmMainForm& form, mapview::MapPane& pane)
{
    // The object is the one the pane last hit: the right-clicked one for the popup, the
    // double-clicked one for a double click. Its hint then tells what the window changed.
    core::RegisterCommand("Properties1Click", [&form, &pane] {
        const mapview::HitResult hit = pane.Objects().PopupObject();
        if (!hit.Control || !OpenPropertiesWindow(form, hit)) return;
        if (data::MapObjectControl* control = ControlOf(hit)) data::BuildMapObjectHint(*control);
    });
}

}  // namespace app
