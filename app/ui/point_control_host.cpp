// Point Control's host in the main window.
#include "app/ui/point_control_host.h"

#include "app/object_commands.h"
#include "app/ui/box_selection.h"
#include "core/ui/form_registry.h"
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "data/held_point.h"
#include "data/object_stores.h"
#include "data/point_sets.h"
#include "data/map_object_control.h"
#include "mapview/map_click_actions.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "windows/point_control.h"
#include "windows/ui/point_control_window.h"
#include "windows/ui/point_list_window.h"
#include "windows/ui/point_property_dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>

namespace app {

namespace {

// Joins Point Control's windows to the main window in both directions. MainPointControlHost
// carries out what the windows ask by working the form's buttons and menu items and by running
// registered commands. InstallPointControlHost installs that host and fills the hooks through
// which changed point sets, newly created points and drawn boxes reach the windows and the map.
// Windows are looked up by name at the time of each call, so a change is passed over when the
// window it concerns is not there. The form and pane are held by reference and must be valid while
// the hooks can be called.
windows::TfmPointControl* PointControlWindow()
{
    return dynamic_cast<windows::TfmPointControl*>(core::FindForm("fmPointControl"));
}

class MainPointControlHost final : public windows::PointControlHost {
public:
    explicit MainPointControlHost(TfmMainForm& form) : form_(form) {}

    // The window learns its set from the "SetNumber" property and may leave another there.
    int OpenSetWindow(const std::string& name, int set, bool modal) override
    {
        // An unknown name is reported to the user, and 0 is the answer for it as for a window that
        // could not be had.
        if (!core::FormClassRegistered(name)) {
            core::ShowNotAvailable(name);
            return 0;
        }
        QWidget* window = core::GetForm(name);
        if (!window) return 0;
        // Set before the window is shown, so that it opens on the right set.
        window->setProperty("SetNumber", set);
        auto* dialog = qobject_cast<QDialog*>(window);
        // Only a QDialog can run modally; other windows are just shown, even when modal is asked
        // for.
        if (modal && dialog) {
            dialog->exec();
        } else {
            window->show();
            window->raise();
        }
        // After a modal dialog this is the set it was left on. Otherwise the property is read
        // straight after showing, before the user can have picked another set.
        return window->property("SetNumber").toInt();
    }
    void ResetToolModes() override { core::RunCommand("ResetToolModes"); }
    void EndOtherSelections() override
    {
        // Called by method name through Qt's meta-object system, so this code needs no knowledge
        // of the window's class; renaming the method there breaks the call without a compile
        // error.
        if (QWidget* tracks = core::FindForm("fmTrackControl")) QMetaObject::invokeMethod(tracks, "ReleaseToolButtons");
        if (QWidget* elevation = core::FindForm("fmElevControl"))
            QMetaObject::invokeMethod(elevation, "EndElevationSectionSelect");
        core::RunCommand("ClearObjectSelection");
        core::RunCommand("EndCursorLine");
    }
    void SetPointsShown(bool shown) override
    {
        // In Qt setChecked emits toggled but not triggered or clicked, so handlers tied to a
        // user's click do not run from here.
        if (QAction* item = form_.Item("ShowPointsonMap1")) item->setChecked(shown);
        if (QAbstractButton* b = form_.Button("bShowPoints")) b->setChecked(shown);
        // The open point control shows the same state.
        if (QWidget* control = core::FindForm("fmPointControl"))
            if (auto* b = control->findChild<QAbstractButton*>("bPcShowPoints")) b->setChecked(shown);
    }
    bool PointsShown() override
    {
        const QAction* item = form_.Item("ShowPointsonMap1");
        // Points count as shown unless a checkable menu item says otherwise, so a missing item
        // does not hide them.
        return !item || !item->isCheckable() || item->isChecked();
    }
    void SetCreatePointTool(bool down) override
    {
        QAbstractButton* b = form_.Button("bCreatePoint");
        // Nothing runs when the button is already as wanted. Otherwise the state is set first and
        // the command run by hand, because setChecked sends no click.
        if (!b || b->isChecked() == down) return;
        b->setChecked(down);
        core::RunCommand("bCreatePointClick");
    }
    void SetMapCursor(int cursor) override
    {
        // -1 asks for the cursor of the tool now in use; other values are set as given.
        form_.SetMap3Cursor(cursor == -1 ? app::MapToolCursor(core::TheMapSession().MapToolMode) : cursor);
    }
    // Presets count from 1 and Qt's function key codes are consecutive: preset 3 gives F1 + 2,
    // which is F3.
    void ApplyZoomPreset(int preset) override { form_.HandleFunctionKeyEvent(Qt::Key_F1 + preset - 1); }
    void WindowClosed() override
    {
        if (QAbstractButton* b = form_.Button("bShowPointControl")) b->setChecked(false);
    }

private:
    TfmMainForm& form_;
};

}  // namespace

void InstallPointControlHost(TfmMainForm& form, mapview::MapPane& pane)
{
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static MainPointControlHost* host = nullptr;
    // Deleting null is harmless on the first call; a later call replaces the host with one for the
    // new form.
    delete host;
    host = new MainPointControlHost(form);
    windows::InstallPointControlHost(host);
    // ShowPointsOnMap works through the host, which refers to the form, so it is emptied along
    // with the host when the form is destroyed.
    QObject::connect(&form, &QObject::destroyed, [] {
        windows::InstallPointControlHost(nullptr);
        data::PointHooks().ShowPointsOnMap = nullptr;
        data::PointHooks().PointsReplaced = nullptr;
    });
    core::RegisterCommand("bShowPointControlClick", [&form] {
        const QAbstractButton* b = form.Button("bShowPointControl");
        // The window follows the button: pressed shows it, released hides it.
        if (QWidget* window = core::GetForm("fmPointControl"); window && b) window->setVisible(b->isChecked());
    });
    data::PointHooks().UpdateSetRow = [](int set) {
        if (windows::TfmPointControl* w = PointControlWindow()) w->UpdateSetRow(set);
    };
    data::PointHooks().PointsReplaced = [](int set) {
        if (windows::TfmPointList* list = windows::TfmPointList::Live()) list->SetChanged(set);
    };
    data::PointHooks().RefreshSetList = [] {
        if (windows::TfmPointControl* w = PointControlWindow()) w->FillSetList();
    };
    // Copies the pointer as it is now; installing again overwrites this hook with the new host.
    data::PointHooks().ShowPointsOnMap = [shown = host] { shown->SetPointsShown(true); };

    // New points: made active, or shown in their properties window, as the options say.
    mapview::ClickHooks().PointCreated = [&objects = pane.Objects(), &form](data::PointRecord* point) {
        // With neither option on, the point gets no control here and the rest is skipped.
        const windows::PointControlState& options = windows::PointControl();
        if (!options.NewPointActive && !options.OpenPointProp) return;
        objects.CreatePointControl(point, "visible");
        // The handle names set 1 and the point, so that after the dialog it can tell whether the
        // point still exists; the bare pointer could not.
        const data::HeldSetPoint held(1, point);
        if (options.OpenPointProp) {
            windows::TfmPtProperties dialog(&form);
            dialog.Load(held);
            dialog.exec();
        }
        // Set 1 lost points while the dialog was open: the new point may be gone.
        data::PointRecord* still = held.Get();
        if (!still) return;
        // Its hint tells the name given there.
        if (options.OpenPointProp && still->Control) data::BuildMapObjectHint(*still->Control);
        // With only the properties option on, the control was needed just for the dialog. It goes
        // last, since the hint above is built on it.
        if (!options.NewPointActive) data::FreeControl(still->Control);
    };

    // The box tool of Point Control makes set 1's points inside the box active.
    BoxSelection().PointToolOn = [] { return windows::PointControl().PointBoxSelectMode; };
    BoxSelection().PointToolBox = [&objects = pane.Objects()](const BoxArea& area) {
        objects.ShowPointControlsInArea(1, area);
    };
}

}  // namespace app
