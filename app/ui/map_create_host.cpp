// The feature editor's host in the main window (see the header).
#include "app/ui/map_create_host.h"

#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/menu_tables.h"
#include "data/object_stores.h"
#include "data/track_store.h"
#include "mapmaking/feature_edit_state.h"
#include "mapmaking/ui/feature_edit_window.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_renderer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>

namespace app {

namespace {

// The stores ask whether map creation holds track 1 or point set 1 for editing.
class MapCreateShellHooks final : public data::StoreShellHooks {
public:
    bool MapCreationEditing() override { return mapmaking::FeatureEdit().FeatureEditActive; }
    void MarkMapCreationPointsChanged() override { mapmaking::FeatureEdit().FeaturePointsSaved = false; }
};

// The file panel turns lime and says so while a feature is edited.
void MarkFilePanel(TfmMainForm& form, bool editing)
{
    QAbstractButton* mapButton = form.Button("MapFileButton");
    QWidget* panel = mapButton ? mapButton->parentWidget() : nullptr;
    if (!panel) return;
    auto* label = panel->findChild<QLabel*>("MapCreateEditingLabel");
    if (!label && editing) {
        label = new QLabel(QObject::tr("MapCreate Editing"), panel);
        label->setObjectName("MapCreateEditingLabel");
        if (panel->layout()) panel->layout()->addWidget(label);
    }
    if (label) label->setVisible(editing);
    panel->setAutoFillBackground(editing);
    panel->setStyleSheet(editing ? "background-color: lime" : "");
}

}  // namespace

void InstallMapCreateHost(TfmMainForm& form, mapview::MapPane& pane)
{
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static MapCreateShellHooks shellHooks;
    data::InstallStoreShellHooks(&shellHooks);
    data::TrackHooks().MapCreateTrackChanged = [] { mapmaking::FeatureEdit().FeatureTrackSaved = false; };
    pane.SetOverlay(mapview::OverlaySlot::MapCreateTileGrid, mapmaking::PaintTileGrid);
    pane.Renderer().SetOverviewLayer(mapview::MapRenderer::OverviewLayer::MapCreateTile, mapmaking::PaintOverviewTile);

    core::RegisterFormClass("fmMapCreate", [&form] {
        auto* window = new mapmaking::TfmMapCreate(&form);
        window->LockMainWindow = [&form](bool editing) {
            form.ApplyStates(core::MapCreateEditStates(editing));
            MarkFilePanel(form, editing);
        };
        window->ShowTracksOnMap = [&form] {
            if (QAbstractButton* b = form.Button("bShowTrack")) b->setChecked(true);
            core::RunCommand("bShowTrackClick");
        };
        return static_cast<QWidget*>(window);
    });
}

}  // namespace app
