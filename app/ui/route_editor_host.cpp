// The route editor's host in the main window.
#include "app/ui/route_editor_host.h"

#include "core/ui/form_registry.h"
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "data/object_stores.h"
#include "navigation/ui/navigation_windows.h"
#include "windows/route_editor.h"
#include "windows/ui/routes_window.h"

#include <QAbstractButton>
#include <QAction>

namespace app {

namespace {

// Null until the editor has been created, so callers test the result before using it.
windows::TfmRoutes* RouteEditorWindow() { return dynamic_cast<windows::TfmRoutes*>(core::FindForm("fmRoutes")); }

// Holds nothing but the form reference and looks each control up by name on every call. A
// short-lived instance therefore acts just like the installed one, which ShowRoutesOnMap relies
// on.
class MainRoutesHost final : public windows::RoutesWindowHost {
public:
    explicit MainRoutesHost(TfmMainForm& form) : form_(form) {}
    // Brings the menu item, the main window's button and the editor's own button to one state
    // before the repaint. setChecked emits neither clicked nor triggered, so handlers of those
    // signals do not run again from here.
    void SetRoutesShown(bool shown) override
    {
        if (QAction* item = form_.Item("PlotRoutesonMap1")) item->setChecked(shown);
        if (QAbstractButton* b = form_.Button("bShowRoute")) b->setChecked(shown);
        if (windows::TfmRoutes* w = RouteEditorWindow()) w->SetPlotRoutesDown(shown);
        data::StoreMapView().RepaintMap();
    }
    bool RoutesShown() override
    {
        const QAction* item = form_.Item("PlotRoutesonMap1");
        // Only a checkable item that is unchecked means hidden; a missing or uncheckable item
        // counts as shown.
        return !item || !item->isCheckable() || item->isChecked();
    }
    void SetWaypointToolEnabled(bool enabled) override
    {
        if (QAbstractButton* b = form_.Button("bWaypoint")) b->setEnabled(enabled);
    }
    void SetMapCursor(int cursor) override
    {
        // -1 hands the cursor back to the current map tool; other values are set as they are.
        form_.SetMap3Cursor(cursor != -1 ? cursor : app::MapToolCursor(core::TheMapSession().MapToolMode));
    }
    int MapCursor() override { return form_.Map3Cursor(); }
    void EditorClosed() override
    {
        // Keeps the toggle in step with the window: bShowRouteEditorClick reads the checked state,
        // so a button left checked would make the next click hide a closed editor.
        if (QAbstractButton* b = form_.Button("bShowRouteEditor")) b->setChecked(false);
    }

private:
    TfmMainForm& form_;
};

}  // namespace

void InstallRouteEditorHost(TfmMainForm& form)
{
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static MainRoutesHost* host = nullptr;
    // The adapter is bound to one form, so a repeated install replaces it; on the first call the
    // pointer is null and delete does nothing.
    delete host;
    host = new MainRoutesHost(form);
    windows::InstallRoutesWindowHost(host);
    // The adapter's form reference dangles once the form is gone, so the host is withdrawn at that
    // moment.
    QObject::connect(&form, &QObject::destroyed, [] { windows::InstallRoutesWindowHost(nullptr); });
    core::RegisterCommand("bShowRouteEditorClick", [&form] {
        const QAbstractButton* b = form.Button("bShowRouteEditor");
        QWidget* editor = core::GetForm("fmRoutes");
        if (editor && b) editor->setVisible(b->isChecked());
    });
    // The route editor's "Show": the selected route's details, without "Navigate To".
    core::RegisterCommand("ShowRouteDetail", [&form] {
        auto* detail = new navigation::TfmRouteDetail(&form);
        // Must come before exec, which does not return until the dialog is closed.
        detail->ShowRoute("xx", windows::RouteEditor().SelectedRouteNumber);
        detail->exec();
    });
}

void RefreshRouteEditor(bool hideWhileFilling, int selectIndex)
{
    if (windows::TfmRoutes* w = RouteEditorWindow()) w->RefreshRouteList(hideWhileFilling, selectIndex);
}

void ShowRoutesOnMap(TfmMainForm& form) { MainRoutesHost(form).SetRoutesShown(true); }

}  // namespace app
