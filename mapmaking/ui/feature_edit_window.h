// "KivMC Feature Edit" (fmMapCreate): the features of the map-making product under the
// centre of the map, opened for editing in track 1 or point set 1, saved back cell by cell,
// viewed read-only, with the cell outlines drawn over the map while a feature is edited.
#pragma once

#include "platform/hook.h"
#include <QWidget>

#include <functional>
#include <memory>

#include "mapmaking/feature_edit_state.h"

class QAbstractButton;
class QPainter;

namespace Ui {
class fmMapCreate;
}

namespace mapview {
class MapRenderer;
struct OverlayContext;
}  // namespace mapview

namespace mapmaking {

// Draws the outlines of the loaded cells and of the region while a feature is edited.
void PaintTileGrid(QPainter& painter, const mapview::OverlayContext& context);
// Draws the current cell on the overview's thumbnail (scaleX x scaleY image pixels a pixel).
void PaintOverviewTile(QPainter& painter, double scaleX, double scaleY);

class TfmMapCreate final : public QWidget, public FeatureEditNotifications {
    Q_OBJECT
public:
    explicit TfmMapCreate(QWidget* parent = nullptr);  // FormCreate
    ~TfmMapCreate() override;

    std::unique_ptr<Ui::fmMapCreate> ui;

    // What the main window does for the editor (installed by the program): lock or release
    // its menus and file buttons, and press "Show/Hide Tracks on Map" and run its handler.
    platform::Hook<void(bool editing)> LockMainWindow{"TfmMapCreate.LockMainWindow"};
    platform::Hook<void()> ShowTracksOnMap{"TfmMapCreate.ShowTracksOnMap"};

    // Rows of the feature list count from 1, as the engine's slots (row + 10) do.
    void BuildFeatureList(int mapType, double north, double east);
    void RefreshFeatureList();
    void EndFeatureEditing();
    int SelectedRow() const;
    FeatureListRow RowAt(int row) const;
    int MapTypeIndex() const;

    // FeatureEditNotifications
    bool ViewCentre(double& lat, double& lon) override;
    bool ViewScroll(int& h, int& v, int& clientWidth, int& clientHeight) override;
    void SetRowStatus(int row, const std::string& status) override;
    void ShowFeatureLabels(const std::string& feature, const std::string& cell) override;
    void PressShowTracks() override;
    void PressOpenPointProperties() override;

public slots:
    void bEditClick();
    void bSaveClick();
    void bCancelEditClick();
    void bCheckClick();
    void bBackGroundClick();
    void bSmartMapBgClick();
    void bAdjustClick();
    void MapTypesClick();
    void bRefreshViewsClick();
    void SpeedButton1Click();
    void bSaveAllPolygonsClick();
    void MapGridDblClick(int row);

protected:
    void showEvent(QShowEvent* event) override;    // FormShow
    void closeEvent(QCloseEvent* event) override;  // FormClose

private:
    void SetEditingControls(bool editing);
    bool SaveEditedFeature();
    void RepaintOverlay();
    void ToggleBackground(QAbstractButton* button, int track, int colour, void (*show)(FeatureEditState&));
    int editRow_ = 0;  // the row being edited (0 = none)
};

}  // namespace mapmaking
