// The Find Map window: the maps of the searched folders whose outline holds a position,
// opened (or handed to the moving map) centred on that position.
#pragma once

#include <QWidget>

#include "mapview/map_index.h"
#include "mapview/ui/cursors.h"

#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace core {
class TWinRoller;
}

namespace app {

class TfmGetMap1 final : public QWidget {
    Q_OBJECT
public:
    explicit TfmGetMap1(QWidget* parent = nullptr);  // FormCreate

    // Lists the maps at the position (working datum) for the mode keyword ("mm", "cu",
    // "ns", "wp", ...): none is a message, exactly one other than the loaded map opens at
    // once, otherwise the list is shown. A blank search path searches the map folder. A
    // request that comes while the window serves another or the map search index is in use
    // waits for them and is served then (false now). False also when no search was made
    // (said): the index could not be brought up to date or read. A client's request
    // (IndexRequest::Program) hears of an index that cannot be saved once for each reason.
    bool ShowMapsForPosition(const std::string& mode, double lat, double lon, const std::string& searchPath = {},
                             bool subFolders = true, mapview::IndexRequest request = mapview::IndexRequest::User);
    // False when the reading of the folders was stopped, a scan or search of the index runs
    // already, or the index cannot be read (the user has been told): nothing was searched.
    bool RunMapSearch(const std::string& loadedMapFile);
    // "Plot" of an entered position (working datum): it becomes the find-map marker; the
    // map is centred on it when it lies inside the loaded map's border, otherwise the maps
    // at the position are listed.
    void PlotPosition(double lat, double lon);
    void bSelectClick();
    // A request is being served: its search runs, or its result is shown or opened.
    bool Serving() const { return busy_; }
    void bStopClick();

    QListWidget* MapList = nullptr;
    QLabel* cSearchPath = nullptr;
    QPushButton* bSelect = nullptr;
    QPushButton* bClose = nullptr;
    QPushButton* bStop = nullptr;
    QCheckBox* xAutoClose = nullptr;
    core::TWinRoller* WinRoller1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyPress

private:
    std::string ModeTitle() const;
    std::string SelectedMapPath() const;
    void CloseWhenAutoClose();

    std::string mode_;
    double lat_ = 0.0, lon_ = 0.0;
    std::string callerPath_;
    bool callerSubFolders_ = true;
    mapview::IndexRequest request_ = mapview::IndexRequest::User;
    std::string searchFolder_;
    bool busy_ = false, searching_ = false, closeWhenDone_ = false;
    // The hourglass of a request, until it is served or the list shows with two maps.
    std::optional<mapview::Hourglass> hourglass_;
};

}  // namespace app
