// The Find Map window over the map search index: one search per request, the list of
// maps at the position, and the opening of the chosen one.
#include "app/ui/find_map_window.h"
#include "core/ui/form_registry.h"

#include <QCheckBox>
#include <QFont>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/form_place.h"
#include "core/ui/help.h"
#include "core/ui/window_roller.h"
#include "app/map_commands.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "data/polygons.h"
#include "data/place_names.h"
#include "data/save_prompts.h"
#include "mapview/map_index.h"
#include "mapview/position_markers.h"
#include "mapview/ui/cursors.h"
#include "mapview/ui/index_map_window.h"
#include "mapview/ui/map_index_wait.h"
#include "navigation/map_change.h"
#include "platform/dialogs.h"
#include "platform/folder_walk.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"

namespace app {

namespace {

constexpr const char* kFindMapSection = "Find map";

struct ModeTitleRow {
    const char* mode;
    const char* title;
};
constexpr ModeTitleRow ModeTitles[] = {
    {"mm", "Maps Available for MM Position"},       {"ix", "Maps Available for Cursor Position"},
    {"cu", "Maps Available for Cursor Position"},   {"wp", "Maps Available for this Waypoint"},
    {"wplist", "Maps Available for this Waypoint"}, {"ev", "Maps Available for this Event"},
    {"mf", "Maps Available for this Map Feature"},  {"mc", "Maps Available for this Map Comment"},
    {"pt", "Maps Available for this Point"},        {"tp", "Maps Available for this Track Point"},
    {"ep", "Maps Available for Entered position"},  {"centre", "Maps Available for this Position"},
};

// The direction modes, beyond the loaded map's edges, with the direction's own text.
constexpr ModeTitleRow DirectionTitles[] = {{"east", "East"}, {"west", "West"}, {"north", "North"}, {"south", "South"}};

void CentreMapOnPosition(double lat, double lon)
{
    data::NameSearchMapHooks().CentreMapOnPosition(lat, lon);
}

// A map chosen for the index map's click has been opened.
void HideIndexMapWhenAutoHide()
{
    auto* index = dynamic_cast<mapview::TfmIndexMap*>(core::FindForm("fmIndexMap"));
    if (index && index->isVisible() && index->AutoHide1->isChecked()) index->close();
}

// The owner of the Find Map requests that wait: the main window, which outlives the Find
// Map window (a window of its own without one).
QObject& FindMapRequests(QObject& window)
{
    constexpr const char* name = "findMapRequests";
    QWidget* main = core::TheFormOwner().MainWindow();
    if (main == nullptr) return window;
    QObject* requests = main->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    if (requests == nullptr) {
        requests = new QObject(main);
        requests->setObjectName(name);
    }
    return *requests;
}

}  // namespace

void TfmGetMap1::PlotPosition(double lat, double lon)
{
    mapview::SetPlottedPosition(lat, lon);
    if (core::TheMapSession().MapLoaded && navigation::InsideLoadedMap(lat, lon)) {
        CentreMapOnPosition(lat, lon);
        return;
    }
    ShowMapsForPosition("ep", lat, lon);
}

TfmGetMap1::TfmGetMap1(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    // Its size and place are kept under "Find map".
    const core::FormBounds bounds = core::RestoreFormBounds(kFindMapSection, 321, 222);
    resize(bounds.Width, bounds.Height);
    core::RestoreFormPlace(*this, kFindMapSection, 100, 100);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Search Path :"), this));
    cSearchPath = new QLabel(this);
    cSearchPath->setObjectName("cSearchPath");
    top->addWidget(cSearchPath, 1);
    layout->addLayout(top);
    MapList = new QListWidget(this);
    MapList->setObjectName("MapList");
    MapList->setSortingEnabled(true);
    layout->addWidget(MapList, 1);
    auto* bottom = new QHBoxLayout;
    const auto button = [this, bottom](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        bottom->addWidget(b);
        return b;
    };
    bSelect = button("bSelect", tr("Open"));
    bSelect->setToolTip(tr("Open the Selected Map"));
    bStop = button("bStop", tr("Stop Scanning"));
    bStop->setEnabled(false);
    auto* bHelp = button("bHelp", tr("Help"));
    bClose = button("bClose", tr("Close"));
    layout->addLayout(bottom);
    xAutoClose = new QCheckBox(tr("Auto Close Window on Map Open"), this);
    xAutoClose->setObjectName("xAutoClose");
    xAutoClose->setChecked(core::ReadIniBool(kFindMapSection, "Auto Close", true));
    layout->addWidget(xAutoClose);
    WinRoller1 = core::AddCornerRoller(*this, *layout);
    // The longer translations: a narrower "Stop Scanning", the path set 5 pixels from its label.
    if (core::TheProgramFiles().LanguageCode == "ITA") bStop->setFont(QFont("Arial Narrow"));
    if (core::TheProgramFiles().LanguageCode == "SWE") top->setSpacing(5);
    connect(bSelect, &QPushButton::clicked, this, &TfmGetMap1::bSelectClick);
    connect(MapList, &QListWidget::itemDoubleClicked, this, &TfmGetMap1::bSelectClick);
    connect(bStop, &QPushButton::clicked, this, &TfmGetMap1::bStopClick);
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "findmap.html", "", false); });
}

std::string TfmGetMap1::ModeTitle() const
{
    if (mode_ == "ns") return "Maps Available for Selected Location";
    for (const ModeTitleRow& row : ModeTitles)
        if (mode_ == row.mode) return core::ResourceString(row.title);
    for (const ModeTitleRow& row : DirectionTitles)
        if (mode_ == row.mode) return core::ResourceString("Maps Available to") + " " + core::ResourceString(row.title);
    return core::ResourceString("Maps Available for this Position");
}

bool TfmGetMap1::ShowMapsForPosition(const std::string& mode, double lat, double lon, const std::string& searchPath,
                                     bool subFolders, mapview::IndexRequest request)
{
    if (busy_ || mapview::MapIndexInUse()) {
        // The request outlives this window, which the request it waits for may close and so
        // free: it is served by the Find Map window of the moment it runs.
        mapview::RunWhenMapIndexFree(
            FindMapRequests(*this),
            [=] {
                if (auto* window = core::GetForm<TfmGetMap1>("fmGetMap1"))
                    window->ShowMapsForPosition(mode, lat, lon, searchPath, subFolders, request);
            },
            [] {
                const auto* window = dynamic_cast<const TfmGetMap1*>(core::FindForm("fmGetMap1"));
                return window && window->Serving();
            });
        return false;
    }
    busy_ = searching_ = true;
    closeWhenDone_ = false;
    hourglass_.emplace();
    callerPath_ = searchPath;
    callerSubFolders_ = subFolders;
    request_ = request;
    mode_ = mode.substr(0, 10);
    lat_ = lat;
    lon_ = lon;
    bStop->setEnabled(true);
    setWindowTitle(platform::ToQString(ModeTitle()));
    // A window rolled up at the last request comes down, so that its list shows.
    WinRoller1->SetRoller(false);
    bool searched = RunMapSearch(core::TheMapSession().CurrentMapFile);
    const bool stopped = mapview::MapIndex().StopRequested;
    mapview::MapIndex().StopRequested = false;  // the moving map's searches must not stop
    bStop->setEnabled(false);
    searching_ = false;
    hourglass_.reset();
    const int found = MapList->count();
    // Stopped before it found a map, the search did not look everywhere: it found no answer,
    // not "no map".
    if (stopped && found == 0) searched = false;
    if (!searched) {
        close();
    } else if (found == 0) {
        platform::ShowMessage(core::ResourceString("No map was found for the selected position"));
        close();
    } else if (mode_ == "ns" || found > 1) {
        show();
    } else {
        MapList->setCurrentRow(0);
        if (SelectedMapPath() == mapview::SearchedFolder(core::TheMapSession().CurrentMapFile))
            show();
        else
            bSelectClick();
    }
    if (closeWhenDone_) close();
    busy_ = false;
    return searched;
}

bool TfmGetMap1::RunMapSearch(const std::string& loadedMapFile)
{
    mapview::MapIndex().StopRequested = false;
    MapList->clear();
    QCoreApplication::processEvents();  // the emptied list and the hourglass show
    bool subFolders = callerSubFolders_;
    std::string folder;
    if (!core::IsBlank(callerPath_)) {
        folder = callerPath_;
    } else if (core::TheSettings().MapFindLockDir) {
        folder = std::filesystem::path(loadedMapFile).parent_path().string();  // a "\" is a letter of a name
        subFolders = false;
    } else {
        folder = core::TheProgramFiles().MapFilePath;
        subFolders = true;
    }
    // The folder as the index holds it, so that a listed entry names the indexed map itself.
    searchFolder_ = mapview::SearchedFolder(folder);
    cSearchPath->setText(platform::PathToQString(searchFolder_));
    const mapview::IndexUpdate update = mapview::UpdateMapSearchIndex(
        core::TheProgramFiles().ProgramFolder, searchFolder_, subFolders, request_);
    if (update != mapview::IndexUpdate::Ready) return false;
    mapview::MapSearchQuery query;
    query.mode = mapview::MapSearchMode::ListMaps;
    query.folder = searchFolder_;
    query.subFolders = subFolders;
    query.loadedMap = loadedMapFile;
    query.datum = core::TheMapSession().SourceDatumIndex;
    query.lat = lat_;
    query.lon = lon_;
    // The list is filled when the search is done: a list that took each entry as it came
    // would lay itself out again for each, which thousands of maps at one place make last.
    query.onListed = [this](const std::string&, int countInFile) {
        if (countInFile == 2 && !isVisible()) {
            show();
            hourglass_.reset();
        }
    };
    const std::optional<std::vector<std::string>> listed =
        mapview::SearchMapIndex(core::TheProgramFiles().ProgramFolder, query);
    if (!listed) return false;
    platform::AddPathItems(*MapList, *listed);
    return true;
}

std::string TfmGetMap1::SelectedMapPath() const
{
    const QListWidgetItem* item = MapList->currentItem();
    if (item == nullptr) return {};
    std::string entry = platform::ItemPath(*item);
    if (entry.starts_with("../")) entry.erase(0, 3);  // "../sub/name.map"; a file's name holds no "/"
    return platform::PathInFolder(searchFolder_, entry);
}

void TfmGetMap1::CloseWhenAutoClose()
{
    if (xAutoClose->isChecked()) close();
}

void TfmGetMap1::bSelectClick()
{
    if (MapList->currentItem() == nullptr) {
        hide();
        platform::MessageDlg(core::ResourceString("A Map is Not Selected in the Find Map window"),
                             platform::MsgDlgType::Information, platform::mbOK);
        show();
        return;
    }
    const std::string path = SelectedMapPath();
    // The listed path is the map's stored name; the loaded map may have been opened by another spelling.
    if (path == mapview::SearchedFolder(core::TheMapSession().CurrentMapFile)) {
        CentreMapOnPosition(lat_, lon_);
        CloseWhenAutoClose();
        return;
    }
    if (platform::FromQString(MapList->currentItem()->text()) == core::ResourceString("Blank Map")) return;
    hide();
    if (mode_ == "mm") {
        if (navigation::SwitchMovingMapToMap(path, core::TheMapSession().SourceDatumIndex) ==
            navigation::MovingMapSwitch::MapKept) {
            show();
            return;
        }
    } else {
        // A map whose changes could not be saved stays, and so does the list to choose again.
        if (!data::ConfirmSaveMapFile()) {
            show();
            return;
        }
        if (data::OpenMap(path) != data::MapOpened) {
            platform::MessageDlg(core::ResourceString("Could not Load the Selected Map"), platform::MsgDlgType::Error,
                                 platform::mbOK);
            return;
        }
        CentreMapOnPosition(lat_, lon_);
        if (mode_ == "ix") HideIndexMapWhenAutoHide();
    }
    CloseWhenAutoClose();
}

void TfmGetMap1::bStopClick() { mapview::MapIndex().StopRequested = true; }

void TfmGetMap1::closeEvent(QCloseEvent* event)
{
    if (searching_) {
        closeWhenDone_ = true;
        event->ignore();
        return;
    }
    core::WriteIniBool(kFindMapSection, "Auto Close", xAutoClose->isChecked());
    core::SaveFormPlaceAndSize(*this, kFindMapSection);
    QWidget::closeEvent(event);
}

void TfmGetMap1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(event);
}

}  // namespace app
