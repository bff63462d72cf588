// Track Control's host in the main window.
#include "app/ui/track_control_host.h"

#include "app/object_commands.h"
#include "app/ui/box_selection.h"
#include "core/ui/form_registry.h"
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "data/held_point.h"
#include "data/object_stores.h"
#include "data/track_store.h"
#include "data/map_object_control.h"
#include "mapview/map_click_actions.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "windows/track_control.h"
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/track_control_window.h"
#include "windows/ui/track_point_list_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>

namespace app {

namespace {

// Connects Track Control and the main window in both directions. MainTrackControlHost answers the
// window's requests by working the main form's buttons, menu items and cursor or by running
// registered commands. InstallTrackControlHost hands this adapter over, registers the show/hide
// command and fills the hooks through which the track store, the map's objects, map clicks and the
// box selection reach Track Control. Options are read from windows::TrackControl() at the time of
// the call, so those hooks need no open window; code that needs the window itself looks it up each
// time and copes with its absence.
windows::TfmTrackControl* TrackControlWindow()
{
    // The cast gives null both when the form does not exist and when it is of another type.
    return dynamic_cast<windows::TfmTrackControl*>(core::FindForm("fmTrackControl"));
}

class MainTrackControlHost final : public windows::TrackControlHost {
public:
    explicit MainTrackControlHost(TfmMainForm& form) : form_(form) {}

    // The window learns its track from the "TrackNumber" property before it shows.
    bool OpenTrackWindow(const std::string& name, int track, bool modal) override
    {
        // An unregistered class is reported to the user; a registered one that yields no window
        // ends in false without a message.
        if (!core::FormClassRegistered(name)) {
            core::ShowNotAvailable(name);
            return false;
        }
        QWidget* window = core::GetForm(name);
        if (!window) return false;
        window->setProperty("TrackNumber", track);
        auto* dialog = qobject_cast<QDialog*>(window);
        // exec() returns only when the dialog has closed, so a modal caller waits here. A window
        // that is not a QDialog is shown without waiting, whatever modal says.
        if (modal && dialog)
            dialog->exec();
        else
            window->show();
        return true;
    }
    void ResetToolModes() override { core::RunCommand("ResetToolModes"); }
    void EndOtherSelections() override
    {
        // The slots are called by name, so the window classes need not be known here; a window
        // that does not exist has no tool to end.
        if (QWidget* points = core::FindForm("fmPointControl")) QMetaObject::invokeMethod(points, "ReleaseToolButtons");
        if (QWidget* elevation = core::FindForm("fmElevControl"))
            QMetaObject::invokeMethod(elevation, "EndElevationSectionSelect");
        core::RunCommand("ClearObjectSelection");
        core::RunCommand("EndCursorLine");
    }
    void SetTracksShown(bool shown) override { ShowTracksState(form_, shown); }
    bool TracksShown() override
    {
        // A missing or uncheckable item counts as shown: only a checkable item without its tick
        // says no.
        const QAction* item = form_.Item("MenuShowTrack");
        return !item || !item->isCheckable() || item->isChecked();
    }
    void SetTrackPointTool(bool down) override
    {
        QAbstractButton* b = form_.Button("bTrackPoint");
        // Leaves when the button already stands as wanted, so the command runs only on a change.
        // It has to be run explicitly because setChecked() emits no clicked().
        if (!b || b->isChecked() == down) return;
        b->setChecked(down);
        core::RunCommand("bTrackPointClick");
    }
    bool TrackPointToolDown() override
    {
        const QAbstractButton* b = form_.Button("bTrackPoint");
        return b && b->isChecked();
    }
    bool TrackPointToolEnabled() override
    {
        const QAbstractButton* b = form_.Button("bTrackPoint");
        // A missing button counts as enabled here, though TrackPointToolDown counts it as up.
        return !b || b->isEnabled();
    }
    void SetMapCursor(int cursor) override
    {
        // -1 asks for the cursor that belongs to the present tool mode; other values are used as
        // given.
        form_.SetMap3Cursor(cursor == -1 ? app::MapToolCursor(core::TheMapSession().MapToolMode) : cursor);
    }
    // Presets count from 1 and Qt numbers the function keys in sequence: preset 3 gives Qt::Key_F1
    // + 2, which is Qt::Key_F3.
    void ApplyZoomPreset(int preset) override { form_.HandleFunctionKeyEvent(Qt::Key_F1 + preset - 1); }
    void WindowHidden() override
    {
        // Releasing the button this way runs no click command, so the window is not told to hide a
        // second time.
        if (QAbstractButton* b = form_.Button("bShowTrackControl")) b->setChecked(false);
    }

private:
    TfmMainForm& form_;
};

}  // namespace

void ShowTracksState(TfmMainForm& form, bool shown)
{
    if (QAction* item = form.Item("MenuShowTrack")) item->setChecked(shown);
    if (QAbstractButton* b = form.Button("bShowTrack")) b->setChecked(shown);
    if (QWidget* control = core::FindForm("fmTrackControl"))
        if (auto* b = control->findChild<QAbstractButton*>("bTcShowTrack")) b->setChecked(shown);
}

void InstallTrackControlHost(TfmMainForm& form, mapview::MapPane& pane)
{
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static MainTrackControlHost* host = nullptr;
    delete host;
    host = new MainTrackControlHost(form);
    windows::InstallTrackControlHost(host);
    // ShowTracksOnMap captures the adapter, and the reposition and turn-off hooks capture the
    // pane's objects. Emptied together with the form, these hooks do not go on pointing at what
    // has gone.
    QObject::connect(&form, &QObject::destroyed, [] {
        windows::InstallTrackControlHost(nullptr);
        data::TrackHooks().ShowTracksOnMap = nullptr;
        data::TrackHooks().RepositionTrackPointControls = nullptr;
        data::TrackHooks().TurnOffActiveTrackPoints = nullptr;
        data::TrackHooks().TrackPointsReplaced = nullptr;
    });
    core::RegisterCommand("bShowTrackControlClick", [&form] {
        const QAbstractButton* b = form.Button("bShowTrackControl");
        // The window follows the button's state; without the button its visibility is left alone.
        if (QWidget* window = core::GetForm("fmTrackControl"); window && b) window->setVisible(b->isChecked());
    });

    // The window is looked up at each call, not captured, as it may come and go while the hook
    // stays in place.
    data::TrackHooks().UpdateTrackRow = [](int track) {
        if (windows::TfmTrackControl* w = TrackControlWindow()) w->UpdateTrackRow(track);
    };
    data::TrackHooks().TrackPointsReplaced = [](int track) {
        if (windows::TfmTrackList* list = windows::TfmTrackList::Live()) list->TrackChanged(track);
    };
    data::TrackHooks().RefreshTrackList = [] {
        if (windows::TfmTrackControl* w = TrackControlWindow()) w->FillTrackList();
    };
    data::TrackHooks().ShowTracksOnMap = [shown = host] { shown->SetTracksShown(true); };
    data::TrackHooks().RepositionTrackPointControls = [&objects = pane.Objects()] {
        objects.RepositionTrackAndPointControls();
    };
    // When the window exists it turns its points off itself; the map layer is asked directly only
    // in its absence.
    data::TrackHooks().TurnOffActiveTrackPoints = [&objects = pane.Objects()] {
        if (windows::TfmTrackControl* w = TrackControlWindow())
            w->TurnOffActivePoints();
        else
            objects.ShowTrackPointControlsInArea(0, {});
    };

    // These hooks read the options when called, so a change in Track Control counts from the next
    // call on without installing anything again.
    mapview::MapObjectsHooks& hooks = pane.Objects().Hooks();
    hooks.SelectedTrack = [] { return windows::TrackControl().SelectedTrack; };
    hooks.ShowFixedTrackPoints = [] { return windows::TrackControl().FixedPoints; };
    hooks.InsertTrackPointButtonDown = [] { return windows::TrackControl().InsertTrackPoint; };
    hooks.ShowTrackPointHints = [] { return windows::TrackControl().ShowTrackPointHints; };

    // New track points: made active, or shown in their properties window, as the options say.
    mapview::ClickHooks().TrackPointCreated = [&objects = pane.Objects(), &form](data::TTrackPointRec* point) {
        const windows::TrackControlState& options = windows::TrackControl();
        if (!options.NewTpActive && !options.OpenTrackProp) return;
        // Made for either option. When only the properties window is wanted, the control is freed
        // again at the end.
        objects.CreateTrackPointControl(point, "visible");
        // After the dialog the point may be reached only through held: exec() runs an event loop
        // in which the point can be deleted, leaving the raw pointer stale.
        const data::HeldTrackPoint held(1, point);
        if (options.OpenTrackProp) {
            windows::TfmTpProperties dialog(&form);
            dialog.Load(held);
            dialog.exec();
        }
        // Track 1 lost points while the dialog was open: the new point may be gone.
        data::TTrackPointRec* still = held.Get();
        if (!still) return;
        // Its hint tells the altitude and time given there.
        if (options.OpenTrackProp && still->Control) data::BuildMapObjectHint(*still->Control);
        // With OpenTrackProp alone the control was needed only while the dialog ran; with
        // NewTpActive, alone or together with the dialog, it stays on the map.
        if (!options.NewTpActive) data::FreeControl(still->Control);
    };

    // The box tools of Track Control show track 1's points (tool 1) or its sections inside.
    BoxSelection().TrackToolOn = [] { return windows::TrackControl().BoxTool != 0; };
    BoxSelection().TrackToolBox = [&objects = pane.Objects()](const BoxArea& area) {
        // The two 1s differ: BoxTool 1 is the points tool, while the 1 passed on is the track
        // number.
        if (windows::TrackControl().BoxTool == 1)
            objects.ShowTrackPointControlsInArea(1, area);
        else
            objects.ShowTrackSegmentControls(area);
    };
}

}  // namespace app
