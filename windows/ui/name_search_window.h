// "Name Search" (fmNameSearch): searches a place-name database by name, feature type, the
// loaded map and a search circle, shows the places found in a grid, plots one on the map,
// makes a waypoint of it, or plots them all as points. It can dock at the main window's edge.
#pragma once

#include "data/place_names.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QDockWidget;
class QTimer;

namespace Ui {
class fmNameSearch;
}

namespace windows {

class PlaceNameModel;
class TfmAdvNameSearch;

class TfmNameSearch final : public QWidget {
    Q_OBJECT
public:
    explicit TfmNameSearch(QWidget* parent = nullptr);
    ~TfmNameSearch() override;

    std::unique_ptr<Ui::fmNameSearch> ui;
    QTimer* Timer1 = nullptr;  // re-filters 1.5 s after the last key
    QTimer* Timer2 = nullptr;  // clears the status text

    // Opens the database at path (none when it is empty or not there).
    void OpenNamesDatabase(const std::string& path);
    void RefilterNames();
    // The search circle of the advanced search (centre on the working datum; lat core::NoPosition: none).
    void SetRadiusFilter(bool on, double lat, double lon, double radiusMetres);
    bool TableOpen() const { return open_; }
    // The name-position pick: the chosen place's position (working datum) written to the table.
    bool SetCurrentPlacePosition(double lat, double lon);
    int FoundCount() const;
    int DatabaseDatum() const { return datum_; }
    bool Docked() const { return dock_ != nullptr; }
    void setVisible(bool visible) override;

public slots:
    void bLoadClick();
    void bPlotClick();
    void bFindMapsClick();
    void bWpClick();
    void bPointsClick();
    void bResetClick();
    void bResetCodeClick();
    void bAdvancedSearchClick();
    void bCloseClick();
    void bHelpClick();
    void bEditPosClick();
    void cSearchNameChange();
    void cLockedClick();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // FormKeyDown: the zoom presets of F2..F12 from whichever control has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StopNamePlotting();
    // The current record, or nullptr when none is chosen.
    const data::PlaceRecord* CurrentPlace() const;
    void PlotPlace(bool alwaysListMaps);
    void SetStatus(const QString& text);
    // Draws the status bar; false when it shows no text and draws as any status bar.
    bool PaintStatus();
    void Dock(bool docked);
    // The main window's "Name Search" item and button stay down while the window is open.
    static void MarkOpenInMainWindow(bool open);

    PlaceNameModel* model_ = nullptr;
    std::vector<data::PlaceRecord> records_;
    std::string path_;  // the open ".names" file
    data::PlaceNameFilter filter_;
    int datum_;
    int statusPhase_ = 0;  // the turning mark's step, 0 to 7
    bool open_ = false;
    bool abort_ = true;
    bool plotting_ = false;
    bool creating_ = true;
    bool closing_ = false;
    QDockWidget* dock_ = nullptr;
    QPointer<TfmAdvNameSearch> advanced_;  // "fmAdvNameSearch" while open
};

// The main window's "Name Search" item and button: open the window, or close it when it is
// open, shown or docked.
void ToggleNameSearch();

}  // namespace windows
