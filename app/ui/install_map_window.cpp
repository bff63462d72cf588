// Installation of the map pane and its hooks.
#include "app/ui/install_map_window.h"
#include "navigation/placed_symbols.h"
#include "navigation/moving_map.h"
#include "navigation/vehicle_tracking.h"
#include "app/ui/object_properties_command.h"
#include "app/ui/box_selection.h"
#include "app/ui/point_control_host.h"
#include "app/ui/program_link.h"
#include "app/ui/regional_map_link.h"
#include "app/ui/route_editor_host.h"
#include "app/ui/track_control_host.h"
#include "app/ui/map_create_host.h"
#include "windows/ui/area_calc_window.h"
#include "windows/ui/open_list_refresh.h"
#include "windows/ui/routes_window.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/menu_tables.h"
#include "core/unknown_values.h"
#include "data/map_pixel.h"
#include "elevation/map_3d_export.h"
#include "elevation/ui/elevation_control_window.h"
#include "data/object_stores.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapmaking/ui/move_calibration_window.h"
#include "mapview/ui/cursors.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "mapview/ui/map_scroll_box.h"
#include "data/map_open_hooks.h"
#include "data/map_opening.h"
#include "data/waypoint_file.h"
#include "images/map_image_loader.h"
#include "mapview/distance_tool.h"
#include "mapview/map_click_actions.h"
#include "mapview/map_index.h"
#include "mapview/night_vision.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/index_map_window.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_pane_links.h"
#include "mapmaking/calibration_mode.h"
#include "mapview/map_print_state.h"
#include "mapview/position_markers.h"
#include "mapview/ui/position_marker_painter.h"
#include "mapview/map_grids.h"
#include "mapview/ui/grid_overlay.h"
#include "mapview/ui/overview_window.h"
#include "mapview/ui/pane_store_views.h"
#include "mapview/ui/create_map_view_window.h"
#include "data/map_file.h"
#include "core/ui/form_registry.h"
#include "app/ui/view_command_handlers.h"
#include "platform/program_folder.h"
#include "platform/rik_engine.h"
#include "platform/ui/qt_text.h"
#include "core/string_helpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace app {

// A cast to a reference cannot yield null: it throws std::bad_cast if the pane's frame is some
// other kind of window. The adapters below can therefore use the result without a test, but work
// only with panes placed in the main form.
TfmMainForm& MainFormOf(mapview::MapPane& pane) { return dynamic_cast<TfmMainForm&>(pane.Frame()); }

namespace {

// No reset: set by each start-up to what it makes for the main window
mapview::MapPane* installed = nullptr;

// The loader's questions to the map window.
class PaneImageHost final : public images::MapImageHost {
public:
    // Keeps only a reference, so the host must not be called once the pane is gone.
    // InstallMapWindow withdraws it when the pane is destroyed.
    explicit PaneImageHost(mapview::MapPane& pane) : pane_(pane) {}
    void SetStatusText(const std::string& text) override { app::MainFormOf(pane_).SetStatusText(0, text); }
    // Lets waiting events run in the middle of a load, timers and user input among them. Code that
    // calls this must be ready for other handlers to run before it returns.
    void ProcessMessages() override { QCoreApplication::processEvents(); }
    void SetBusyCursor(bool busy) override
    {
        // Qt keeps override cursors on a stack, so each call with true needs exactly one with
        // false. A call too few leaves the wait cursor showing over the whole application.
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    }
    void EnableImageMenus(bool enabled) override { app::MainFormOf(pane_).ApplyStates(core::MapImageStates(enabled)); }
    void MakeLastFixStale() override { navigation::MovingMapStateOf().LastPointerCourse = core::Unknown; }
    // After the load, when the new image is in the band.
    void RefreshZoomWindow() override
    {
        // The pane is the timer's context object, so the call is dropped if the pane is destroyed
        // first. The lambda copies the pane's pointer and does not depend on this host object.
        QTimer::singleShot(0, &pane_, [pane = &pane_] { pane->ShowReadoutAtCursor(); });
    }
    void ResetViewCache() override { pane_.ForgetPaintKey(); }
    void FillZoomCombo(bool kvf, bool kvf2) override { pane_.FillZoomCombo(kvf, kvf2); }
    void SetScrollRanges(int width, int height) override
    {
        // The image width sets the horizontal range and the height the vertical one.
        app::MainFormOf(pane_).ScrollBox1->setHRange(width);
        app::MainFormOf(pane_).ScrollBox1->setVRange(height);
    }
    void SetNoScroll(bool noScroll) override { app::MainFormOf(pane_).ScrollBox1->setNoScroll(noScroll); }
    void RepaintImage() override { pane_.ImageOpened(); }
    void InstallLoadSubmenu() override { app::MainFormOf(pane_).InstallLoadSubmenu(); }
    // A new image gets its own saved colour table and the colour mode in force.
    void ReapplyColourMode() override { mapview::ReapplyAfterImageLoad(); }
    void RefreshElevationDisplay() override
    {
        // The elevation window is brought up only when its display is switched on in the settings;
        // otherwise it is neither fetched nor shown.
        if (!core::TheSettings().ElevationSettings.Display) return;
        if (QWidget* form = core::GetForm("fmElevationDisplay")) form->show();
    }
    void LoadOverviewImage(const std::string& mapFile, const std::string& imageFile) override
    {
        // The class is checked for registration before the form is asked for. In a program without
        // the overview window the whole step is then skipped.
        auto* overview = core::FormClassRegistered("fmMapView")
                             ? dynamic_cast<mapview::TfmMapView*>(core::GetForm("fmMapView"))
                             : nullptr;
        if (!overview) return;
        overview->LoadOverviewImage(mapFile, imageFile, pane_.Renderer());
        // The guide box follows the image: it is placed from the pane's present view once the new
        // overview picture has been loaded.
        overview->UpdateGuideBox(pane_.ViewState());
        // Only the first map after start-up shows the window by itself.
        if (core::TheMapSession().ShowMapView) {
            overview->show();
            // The window was opened from code and not by its button, so the button is pressed here
            // to match. setChecked does not emit clicked, so no click handler runs.
            if (QAbstractButton* b = app::MainFormOf(pane_).Button("bMapView")) b->setChecked(true);
            core::TheMapSession().ShowMapView = false;
        }
    }
    // The renderer recolours at paint time, so the readers read the plain colours.
    images::ColourMode CurrentColourMode() override { return {}; }
    std::string MapCode() override { return data::MapFile().MapCode; }
    bool PixelToSwedishGrid(int x, int y, double& northing, double& easting) override
    {
        // The caller gives pixels only; the datum is taken from the loaded map's session, so the
        // answer changes with SourceDatumIndex.
        return data::MapPixelToSwedishGrid(x, y, core::TheMapSession().SourceDatumIndex, northing, easting);
    }
    void EnsureMapViewImage(const images::MapViewImageJob& job) override
    {
        if (auto* window = core::GetForm<mapview::TfmCrMapView>("fmCrMapView"))
            mapview::EnsureMapViewImage(job, *window);
    }

private:
    mapview::MapPane& pane_;
};

// What map opening asks of the map window.
class PaneMapHooks final : public data::MapOpenView {
public:
    explicit PaneMapHooks(mapview::MapPane& pane) : pane_(pane) {}
    void BuildGridClipPolygon(bool clipToNeatLine, bool convertDatum) override
    {
        mapview::BuildGridClipPolygon(clipToNeatLine, convertDatum);
    }
    // The map is not repainted half opened.
    void BeginMapOpen() override
    {
        // Must be followed by EndMapOpen on every way out of the opening, or the scroll box stays
        // frozen and the busy cursor remains.
        mapview::SetBusyCursor();
        app::MainFormOf(pane_).ScrollBox1->setUpdatesEnabled(false);
    }
    void EndMapOpen() override
    {
        UnlockMapUpdates();
        mapview::RestoreMapCursor();
    }
    // Qt keeps no count of these calls, so a single true is enough. Updates can thus be released
    // early during an opening, and EndMapOpen may release them once more without harm.
    void UnlockMapUpdates() override { app::MainFormOf(pane_).ScrollBox1->setUpdatesEnabled(true); }
    std::string ZoomText() override { return platform::FromQString(app::MainFormOf(pane_).ZoomCombo->currentText()); }
    void SetZoomText(const std::string& text) override
    {
        // Blocks the combo box's signals while its text is replaced, so that showing a zoom does
        // not trigger the handlers of a zoom change. They are unblocked when the function returns.
        const QSignalBlocker quiet(app::MainFormOf(pane_).ZoomCombo);
        app::MainFormOf(pane_).ZoomCombo->setEditText(platform::ToQString(text));
    }
    bool SelectAndApplyZoom(const std::string& text) override
    {
        // Selecting the text only picks the entry; ZoomComboChange then applies it. If the text
        // cannot be selected, the result is false and the zoom is not applied.
        if (!pane_.SelectZoomText(text)) return false;
        pane_.ZoomComboChange();
        return true;
    }
    // Takes the box out of its no-scroll state and then moves both bars to the start, so a setting
    // left by the previous map does not carry over.
    void ResetScrollPositions() override
    {
        app::MainFormOf(pane_).ScrollBox1->setNoScroll(false);
        app::MainFormOf(pane_).ScrollBox1->setHPosition(0);
        app::MainFormOf(pane_).ScrollBox1->setVPosition(0);
    }
    void ScrollMapTo(int x, int y) override { pane_.ScrollMapTo(x, y); }
    bool MapNoScroll() override { return app::MainFormOf(pane_).ScrollBox1->NoScroll(); }
    void RepositionKeptObjectControls() override { pane_.Objects().RepositionAll(); }
    void CreateMapFeatureControl(int feature) override { pane_.Objects().CreateMapFeatureControl(feature); }
    void CreateMapCommentControl(int comment) override { pane_.Objects().CreateMapCommentControl(comment); }
    void SetMapCursorForMode() override
    {
        // Derives the cursor from the tool mode in the session, so it can be called at any time to
        // bring the cursor back into line with the current tool.
        app::MainFormOf(pane_).SetMap3Cursor(MapToolCursor(core::TheMapSession().MapToolMode));
    }

private:
    mapview::MapPane& pane_;
};

// What map opening asks of the main window.
class FormMapShellHooks final : public data::MapOpenShell {
public:
    explicit FormMapShellHooks(app::TfmMainForm& form) : form_(form) {}
    void SetMainCaption(const std::string& caption) override { form_.setWindowTitle(platform::ToQString(caption)); }
    void AddRecentMapFile(const std::string& path) override { form_.MRUManager1.Add(path); }
    void ForgetPlottedPosition() override { mapview::ForgetPlottedPosition(); }
    void ClearMapSelections() override
    {
        // Selections are tied to the map on which they were drawn, so the print selection and the
        // 3D section are both emptied. The section becomes the empty box 0, 0, 0, 0.
        mapview::PrintState().selection = {};
        elevation::Section3DState& section = elevation::Section3D();
        section.Left = section.Top = section.Right = section.Bottom = 0;
        // If the elevation control window exists, it ends the selection itself, so that its own
        // state can follow. Without it, clearing the shared flag is all that is needed.
        if (auto* control = dynamic_cast<elevation::TfmElevControl*>(core::FindForm("fmElevControl")))
            control->EndElevationSectionSelect();
        else
            section.SectionSelectMode = false;
    }
    // Shown only while its button is down over a loaded image.
    void HideZoomWindowUnlessShown() override
    {
        QAbstractButton* button = form_.Button("bZoomWindow");
        // The zoom window stays only if an image is loaded and the button exists and is down. In
        // the other cases the button is released and the window hidden, so the two cannot
        // disagree.
        if (core::TheMapSession().ImageLoaded && button && button->isChecked()) return;
        if (button) button->setChecked(false);
        if (QWidget* zoom = core::FindForm("fmZoom")) zoom->hide();
    }
    void MarkMapIndexOutOfDate() override { mapview::MarkMapIndexOutOfDate(); }
    void AfterMapOpened() override
    {
        navigation::VehicleTrackingViewOf().PositionSymbols();
        if (auto* index = dynamic_cast<mapview::TfmIndexMap*>(core::FindForm("fmIndexMap"))) index->ResetHighlight();
        // The pane may have been destroyed by now, and installed is null in that case.
        if (installed) installed->ShowReadoutAtCursor();
    }
    // Positions worked out with the old calibration no longer fit the map, so they are marked as
    // invalid.
    void MapCalibrationChanged() override { navigation::InvalidateAvlObjectPositions(); }
    void MapObjectsReplaced() override { windows::RefreshOpenListWindows(); }
    void LoadedMapLeaving() override { mapmaking::CloseMoveCalibrationWindow(); }

private:
    app::TfmMainForm& form_;
};

// The overview's guide box and the regional map follow the pane; the calibration and
// name-search panels are the main window's.
class PaneLinks final : public mapview::MapPaneLinks {
public:
    void UpdateGuideBox() override { mapview::UpdateOverviewGuideBox(); }
    void UpdateRegionalMap() override { app::UpdateRegMapForm(0, 0); }
    bool CalibrationPanelVisible() override { return mapmaking::CalibrationMode().CalPanelActive; }
    bool CalibrationCornerMarkersShown() override
    {
        // The marker setting alone is not enough: with the calibration panel closed the answer is
        // false even if CornerMarkersShown is still set.
        return mapmaking::CalibrationMode().CalPanelActive && mapmaking::CalibrationMode().CornerMarkersShown;
    }
    bool MapResizeSuspended() override { return mapmaking::CalibrationMode().MapResizeSuspended; }
    bool NamePanelVisible() override
    {
        // The panel is searched by its object name at each call, so "NSpanel" must match the name
        // given to the widget. Before the main form exists the answer is false.
        const QWidget* panel = app::fmMainForm ? app::fmMainForm->findChild<QWidget*>("NSpanel") : nullptr;
        return panel && panel->isVisible();
    }
};

// Tells whether a display option is on. Only a checkable item that is unchecked gives false; an
// absent item or one that cannot be checked counts as on, so the layer is shown.
bool Checked(app::TfmMainForm& form, const char* item)
{
    const QAction* action = form.Item(item);
    return !action || !action->isCheckable() || action->isChecked();
}

void RegisterMapCommands(mapview::MapPane& pane)
{
    // These lambdas hold a reference to the pane and no copy, so the commands must not be run
    // after the pane has been destroyed.
    core::RegisterCommand("ZoomComboChange", [&pane] { pane.ZoomComboChange(); });
    core::RegisterCommand("bZoomUpClick", [&pane] { pane.ZoomInStep(); });
    core::RegisterCommand("bZoomDownClick", [&pane] { pane.ZoomOutStep(); });
}

}  // namespace

std::string FindDemoMap()
{
    const std::string demo = platform::ExecutableFolder() + "/demo/demo.map";
    // The path is returned with links and ".." parts resolved, so the same file has one spelling
    // whichever way the program was started. Without the file the result is empty, which callers
    // must test for.
    return core::FileExists(demo) ? std::filesystem::weakly_canonical(demo).string() : std::string();
}

int MapToolCursor(int mode)
{
    // The position in the table is the tool mode: mode 2 gives cursor 75 and mode 7 gives 91. A
    // mode outside 0 to 7, such as -1 or 8, gives 0. A new mode needs both a new entry and a
    // higher limit in the test below.
    static const int kCursors[] = {0, 72, 75, 80, 71, 90, 89, 91};
    return mode >= 0 && mode <= 7 ? kCursors[mode] : 0;
}

// Builds the pane and joins it to the rest of the program. While a pane exists, a further call
// returns that pane and ignores its argument, so nothing is connected twice.
mapview::MapPane& InstallMapWindow(app::TfmMainForm& form)
{
    if (installed) return *installed;
    auto* pane = new mapview::MapPane(form);  // owned by the form
    installed = pane;
    // Deleting the form deletes the pane too. Resetting the pointer keeps AfterMapOpened from
    // using a dead pane and lets a later call install a new one.
    QObject::connect(pane, &QObject::destroyed, [] { installed = nullptr; });

    mapview::TScrollBox1& box = *form.ScrollBox1;
    // The position is passed by reference, so the pane's handler can change where the bar ends up
    // and not only react to it.
    box.OnVScroll = [pane](mapview::TScrollBox1*, mapview::TScrollCode code, int& pos) {
        pane->ScrollBox1VScroll(code, pos);
    };
    box.OnHScroll = [pane](mapview::TScrollBox1*, mapview::TScrollCode code, int& pos) {
        pane->ScrollBox1HScroll(code, pos);
    };
    // textActivated is emitted for a choice by the user and not for changes made from code. Zoom
    // texts set by the program therefore do not come back through this path.
    QObject::connect(form.ZoomCombo, &QComboBox::textActivated, pane, [pane] { pane->ZoomComboChange(); });

    mapview::MapDisplayOptions& options = pane->Options();
    // The same two tests go to the drawing options here and to the click hooks further down, so
    // what can be clicked agrees with what is drawn. They read the menu items at each call, so no
    // update is needed when an item is toggled.
    auto tracksShown = [&form] { return Checked(form, "MenuShowTrack"); };
    auto pointsShown = [&form] { return Checked(form, "ShowPointsonMap1"); };
    options.ShowTracks = tracksShown;
    options.ShowPoints = pointsShown;
    options.ShowRoutes = [&form] { return Checked(form, "PlotRoutesonMap1"); };
    options.ShowProximityZones = [&form] { return Checked(form, "ViewWaypointProximityZones1"); };
    app::InstallBoxSelection(options);
    options.BoxDrawn = [](int x1, int y1, int x2, int y2) {
        // A box drawn on the map becomes the elevation section only while that selection mode is
        // on; at other times this hook ignores it.
        if (elevation::Section3D().SectionSelectMode) elevation::SetElevationSection(x1, y1, x2, y2);
    };
    pane->SetOverlay(mapview::OverlaySlot::ElevationSection, [](QPainter& p, const mapview::OverlayContext& context) {
        elevation::DrawElevationSection(p, context.scrollX, context.scrollY, context.zoomPercent);
    });
    // The overlays below hold a reference to this layer. That is sound because layer and overlays
    // both belong to the pane and go with it.
    mapview::MapObjectsLayer& objects = pane->Objects();
    pane->SetOverlay(mapview::OverlaySlot::PositionMarkers, [](QPainter& p, const mapview::OverlayContext& c) {
        mapview::DrawPlottedPositionMarkers(p, c.scrollX, c.scrollY);
    });
    // These also draw printouts and saved images, each in its target's pixels.
    pane->SetOverlay(
        mapview::OverlaySlot::DistanceBearingLine,
        [&objects](QPainter& p, const mapview::OverlayContext& c) { objects.PaintDistanceTool(p, c); }, true);
    pane->SetOverlay(
        mapview::OverlaySlot::MapTracks,
        [&objects](QPainter& p, const mapview::OverlayContext& c) { objects.PaintMapTracks(p, c); }, true);
    pane->SetOverlay(
        mapview::OverlaySlot::UserTracks,
        [&objects](QPainter& p, const mapview::OverlayContext& c) { objects.PaintTracks(p, c); }, true);
    // pointsShown is captured by value, as it is a local that ends with this function, while
    // objects is captured by reference because it lives on in the pane.
    pane->SetOverlay(
        mapview::OverlaySlot::PointSets,
        [&objects, pointsShown](QPainter& p, const mapview::OverlayContext& c) {
            // Sets are not drawn while a waypoint file is being read.
            if (!data::WaypointsLoading) objects.PaintPointSets(p, pointsShown(), c);
        },
        true);
    mapview::CalibrationPanelOpen() = [] { return mapmaking::CalibrationMode().CalPanelActive; };
    mapview::InstallGridOverlay(pane->Renderer());
    // Outside calibration mode the marks overlay labels the map's points when asked to.
    pane->SetOverlay(mapview::OverlaySlot::CalibrationMarks, mapmaking::PaintCalibrationMarks);
    pane->Renderer().SetOverviewLayer(mapview::MapRenderer::OverviewLayer::CalibrationPoints,
                                      mapmaking::PaintOverviewCalibrationPoints);
    // Gives the zoom window only while its button is down and the window is visible. In all other
    // cases it returns null, so callers must test the result.
    pane->CursorZoomWindow = [&form]() -> mapview::TfmZoom* {
        const QAbstractButton* button = form.Button("bZoomWindow");
        auto* zoom = dynamic_cast<mapview::TfmZoom*>(core::FindForm("fmZoom"));
        return button && button->isChecked() && zoom && zoom->isVisible() ? zoom : nullptr;
    };

    // Only three of the distance hooks are set here, and the same three are cleared when the pane
    // is destroyed. A hook added here needs a matching line there.
    mapview::DistanceToolHooks& distance = mapview::DistanceHooks();
    distance.MarkPositionButtonDown = [&form] {
        const QAbstractButton* b = form.Button("bGPScenter2");
        return b && b->isChecked();
    };
    distance.CursorLineAttached = [&form] {
        const QAction* a = form.Item("AttachCursorLinetoPosition1");
        return a && a->isChecked();
    };
    distance.RepaintMap = [&form] { form.Map3->update(); };

    mapview::ClickHooks().TracksShown = tracksShown;
    mapview::ClickHooks().PointsShown = pointsShown;
    mapview::ClickHooks().RepaintOverlays = [&form] { form.Map3->update(); };
    mapview::ClickHooks().MarkSnappedTrackPoint = [pane](double lat, double lon) {
        pane->MarkSnappedTrackPoint(mapview::SnapRing{lat, lon, true});
    };

    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static std::unique_ptr<PaneImageHost> imageHost;
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static std::unique_ptr<PaneMapHooks> mapHooks;
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static std::unique_ptr<FormMapShellHooks> shellHooks;
    // The adapters hold references to the pane or the form, so each installation makes new ones;
    // an adapter from an earlier pane would refer to a destroyed object. The install calls below
    // lend out raw pointers, and the statics keep ownership.
    imageHost = std::make_unique<PaneImageHost>(*pane);
    mapHooks = std::make_unique<PaneMapHooks>(*pane);
    shellHooks = std::make_unique<FormMapShellHooks>(form);
    images::InstallMapImageHost(imageHost.get());
    data::InstallMapViewHooks(mapHooks.get());
    data::InstallMapShellHooks(shellHooks.get());
    mapview::InstallPaneStoreViews(*pane);
    // By the time destroyed is emitted the pane's own class parts are already gone. The handler
    // therefore only empties the seams and does not touch the pane.
    QObject::connect(pane, &QObject::destroyed, [] {
        images::InstallMapImageHost(nullptr);
        data::InstallMapViewHooks(nullptr);
        data::InstallMapShellHooks(nullptr);
        mapview::ClickHooks() = {};
        // The distance hooks are cleared one at a time, unlike the click hooks, so any others in
        // that structure are left as they are.
        mapview::DistanceHooks().MarkPositionButtonDown = nullptr;
        mapview::DistanceHooks().CursorLineAttached = nullptr;
        mapview::DistanceHooks().RepaintMap = nullptr;
    });

    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static PaneLinks paneLinks;
    mapview::InstallMapPaneLinks(&paneLinks);
    QObject::connect(pane, &QObject::destroyed, [] { mapview::InstallMapPaneLinks(nullptr); });
    RegisterMapCommands(*pane);
    RegisterMapWindowCommands(*pane);
    windows::InstallRouteDrawing(*pane);
    app::InstallRouteEditorHost(form);
    app::InstallTrackControlHost(form, *pane);
    app::InstallPointControlHost(form, *pane);
    app::InstallMapCreateHost(form, *pane);
    windows::InstallAreaWindow(*pane);
    app::RegisterObjectPropertiesCommand(form, *pane);
    app::InstallRegionalMapLink();
    // The windows that follow the view: the overview's guide box and the regional map.
    box.OnScrolled = [] {
        // paneLinks is static, so the lambda needs no capture, and scrolling goes through the same
        // adapter that was installed for the pane.
        paneLinks.UpdateGuideBox();
        paneLinks.UpdateRegionalMap();
    };
    pane->MapDoubleClick = [&form](int x, int y) { app::Map3DblClick(form, x, y); };
    return *pane;
}

// Shows the given zoom text in the zoom box. Unlike SelectAndApplyZoom it does not call
// ZoomComboChange, so it selects the entry without applying the zoom itself.
void SelectMapZoomText(const std::string& text)
{
    mapview::MapPane* pane = mapview::ActiveMapPane();
    // If the pane can select the text the work is done. The way below serves both when there is no
    // pane yet and when the text is refused.
    if (pane && pane->SelectZoomText(text)) return;
    if (!fmMainForm) return;
    // Until the zoom list exists, the zoom box at least shows the zoom read back, so that
    // shut-down writes it again unchanged.
    const QSignalBlocker quiet(fmMainForm->ZoomCombo);
    // Only the edit text is replaced, with the signals blocked, so no zoom change is started by
    // it.
    fmMainForm->ZoomCombo->setEditText(platform::ToQString(text));
}

}  // namespace app
