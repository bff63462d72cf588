/*
 * Searches a place-name database held in memory and acts on the places found. OpenNamesDatabase
 * fills records_; RefilterNames turns the controls into filter_ and gives the grid's model row
 * numbers into records_; plotting, waypoints and moved positions find their place through those
 * numbers, so replacing records_ calls for a new filter run. Positions cross between the
 * database's datum_, the map's source datum and WGS 84 for the mark, and are converted at each
 * crossing. The point plot lets events run while it works, and abort_ is the flag by which other
 * handlers stop it.
 */
#include "windows/ui/name_search_window.h"

#include "core/exception_handler.h"
#include "core/ui/form_place.h"
#include "core/ui/form_registry.h"
#include "core/ui/function_keys.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/unknown_values.h"
#include "data/object_stores.h"
#include "data/data_file_fields.h"
#include "data/map_file.h"
#include "data/xbase.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "mapview/map_click_actions.h"
#include "mapview/ui/cursors.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "ui_fmNameSearch.h"
#include "windows/ui/adv_name_search_window.h"
#include "windows/ui/window_place.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>

#include <filesystem>

namespace windows {

namespace {

constexpr const char* kNameSearchSection = "Name Search";

QString AllCodes() { return QObject::tr("All Codes"); }

// Where the databases are looked for until one was chosen: the program's "Name Search" folder
// when it has one.
std::string DefaultNamesFolder()
{
    const std::string names = core::GetProgramFolder() + "/Name Search";
    return std::filesystem::is_directory(names) ? names : core::GetProgramFolder();
}

// The database last loaded, as the "Last File" and "Last Path" settings name it; empty when
// they name none.
std::string LastNamesDatabase()
{
    const std::string file = core::ReadIniString(kNameSearchSection, "Last File", "");
    // Without this test a blank file name would give the bare folder, which the caller could not
    // tell from a database path.
    if (core::IsBlank(file)) return {};
    return core::AddTrailingBackslash(core::ReadIniString(kNameSearchSection, "Last Path", DefaultNamesFolder())) + file;
}

// Finds the main window by its object name among the top-level windows. It returns nullptr when
// there is none, and Dock(true) then changes nothing.
QMainWindow* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->objectName() == QStringLiteral("fmMainForm"))
            return main;
    return nullptr;
}

}  // namespace

// The filtered records as the grid shows them: name, feature type and a hidden column.
class PlaceNameModel final : public QAbstractTableModel {
public:
    explicit PlaceNameModel(QObject* parent) : QAbstractTableModel(parent) {}
    // Keeps a pointer to the caller's records, not a copy, so that vector must outlive the model's
    // use of it; rows holds indexes into it in display order. The reset also makes the view forget
    // its current row and selection, which is why RefilterNames selects a row afterwards.
    void Reset(const std::vector<data::PlaceRecord>* records, std::vector<int> rows)
    {
        beginResetModel();
        records_ = records, rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<int>& Rows() const { return rows_; }
    // A table has no child rows, so a valid parent must answer 0 here and in columnCount.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !records_ || index.row() >= int(rows_.size())) return {};
        // The grid row is looked up in two steps: with rows_ = {4, 9}, grid row 1 shows record 9.
        const data::PlaceRecord& r = (*records_)[std::size_t(rows_[std::size_t(index.row())])];
        if (index.column() == 0) return platform::ToQString(r.Name);
        if (index.column() == 1) return platform::ToQString(r.Type);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return section == 0 ? QStringLiteral("NAME") : section == 1 ? QStringLiteral("FULL_CODE") : QString();
    }

private:
    const std::vector<data::PlaceRecord>* records_ = nullptr;
    std::vector<int> rows_;
};

// Builds the controls and restores the saved state before opening the last database, as opening it
// runs a first search that reads the "Left Only" and "On Map" boxes. creating_ stays true until
// the end, so that the handlers of those boxes do nothing in the meantime.
TfmNameSearch::TfmNameSearch(QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::fmNameSearch>()), datum_(geodesy::Wgs84DatumIndex)
{
    ui->setupUi(this);
    model_ = new PlaceNameModel(this);
    ui->Grid1->setModel(model_);
    ui->Grid1->verticalHeader()->hide();
    ui->Grid1->setColumnWidth(0, core::ReadIniInteger(kNameSearchSection, "width0", 170));
    ui->Grid1->setColumnWidth(1, core::ReadIniInteger(kNameSearchSection, "width1", 120));
    ui->Grid1->setColumnHidden(2, true);
    ui->cTypeCode->addItem(AllCodes());
    ui->cLeft->setChecked(core::ReadIniBool(kNameSearchSection, "Left Only", false));
    ui->cOnMap->setChecked(core::ReadIniBool(kNameSearchSection, "On Map", false));
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1500);
    Timer2 = new QTimer(this);
    Timer2->setSingleShot(true);
    Timer2->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfmNameSearch::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, [this] { ui->StatusBar1->clearMessage(); });
    // textEdited reports typing and not a text set by code, so clearing the field in bResetClick
    // or OpenNamesDatabase does not start Timer1.
    connect(ui->cSearchName, &QLineEdit::textEdited, this, &TfmNameSearch::cSearchNameChange);
    // activated comes from a choice by the user and not from code, so refilling the list while a
    // database opens starts no search.
    connect(ui->cTypeCode, &QComboBox::activated, this, [this] { StopNamePlotting(), RefilterNames(); });
    connect(ui->cOnMap, &QCheckBox::clicked, this, [this] {
        if (creating_) return;
        StopNamePlotting();
        RefilterNames();
    });
    connect(ui->cLeft, &QCheckBox::clicked, this, [this] {
        if (creating_) return;
        StopNamePlotting();
        core::RunSideWrite([this] { core::WriteIniBool(kNameSearchSection, "Left Only", ui->cLeft->isChecked()); });
        RefilterNames();
    });
    connect(ui->cLocked, &QCheckBox::clicked, this, &TfmNameSearch::cLockedClick);
    connect(ui->bLoad, &QPushButton::clicked, this, &TfmNameSearch::bLoadClick);
    connect(ui->bPlot, &QPushButton::clicked, this, &TfmNameSearch::bPlotClick);
    connect(ui->Grid1, &QTableView::doubleClicked, this, &TfmNameSearch::bPlotClick);
    connect(ui->bFindMaps, &QPushButton::clicked, this, &TfmNameSearch::bFindMapsClick);
    connect(ui->bWp, &QPushButton::clicked, this, &TfmNameSearch::bWpClick);
    connect(ui->bPoints, &QPushButton::clicked, this, &TfmNameSearch::bPointsClick);
    connect(ui->bReset, &QToolButton::clicked, this, &TfmNameSearch::bResetClick);
    connect(ui->bResetCode, &QToolButton::clicked, this, &TfmNameSearch::bResetCodeClick);
    connect(ui->bAdvancedSearch, &QPushButton::clicked, this, &TfmNameSearch::bAdvancedSearchClick);
    connect(ui->bHelp, &QPushButton::clicked, this, &TfmNameSearch::bHelpClick);
    connect(ui->bEditPos, &QToolButton::clicked, this, &TfmNameSearch::bEditPosClick);
    connect(ui->bClose, &QPushButton::clicked, this, &TfmNameSearch::bCloseClick);
    // Its controls move into the main window's panel when docked, so the keys are watched on
    // each of them rather than on the window.
    installEventFilter(this);
    // Must run before Dock(true) below: once the panels have moved into the dock, findChildren on
    // this window would no longer find their controls.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    core::RestoreFormPlace(*this, kNameSearchSection, 100, 100);
    OpenNamesDatabase(LastNamesDatabase());
    if (core::ReadSetting(core::keys::NameSearchDocked, false)) {
        // Setting the box from code emits no clicked, so cLockedClick does not run and Dock has to
        // be called here.
        ui->cLocked->setChecked(true);
        Dock(true);
    }
    creating_ = false;
}

TfmNameSearch::~TfmNameSearch()
{
    abort_ = true;
    closing_ = true;  // the panels come back without the window showing again
    // The hook installed by bEditPosClick captures this window, so it must not outlive it.
    mapview::ClickHooks().PickNamePosition = nullptr;
    // The dock belongs to the main window; without this the panels would stay behind in it after
    // the window is gone.
    if (dock_) Dock(false);
}

int TfmNameSearch::FoundCount() const { return int(model_->Rows().size()); }

void TfmNameSearch::OpenNamesDatabase(const std::string& path)
{
    if (path.empty() || !core::FileExists(path)) return;
    const std::string file = core::ExtractFileName(path);
    // A database copied from a CD comes read-only; "E" writes the places moved on the map into it.
    std::error_code error;
    // The error code form is used so that a failure does not throw. It is not reported here; a
    // file that still cannot be written shows up in SetCurrentPlacePosition.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, error);
    // Stays false until the new file has been read. If reading fails, the final RefilterNames
    // empties the grid and TableOpen answers false.
    open_ = false;
    records_.clear();
    ui->cTypeCode->clear();
    ui->cTypeCode->addItem(AllCodes());
    // The types file sits beside the database under the same stem: "places/uk.names" goes with
    // "places/uk.types".
    const std::string stem = path.substr(0, path.rfind('.'));
    const data::PlaceNameTypes types = data::ReadPlaceNameTypes(stem + ".types");
    // Has to be known before the search below, which converts the map's border to this datum.
    datum_ = geodesy::FindDatumIndex(types.DatumName);
    for (const std::string& t : types.Types) ui->cTypeCode->addItem(platform::ToQString(t));
    ui->cSearchName->clear();
    // This also drops the search circle, whose centre was converted to the previous database's
    // datum.
    filter_ = {};
    abort_ = true;
    statusPhase_ = 0;
    ui->Label2->setText(platform::PathToQString(file.substr(0, file.find('.'))));
    data::MakeProgramFolderCurrent();
    try {
        records_ = data::ReadPlaceNames(path);
        // Set once the records are in. After a failed read it still names the earlier file, but
        // CurrentPlace returns nullptr while open_ is false, so no position is written there.
        path_ = path;
        open_ = true;
    } catch (const data::EXBaseException& e) {
        platform::ShowMessage(path + ": " + e.what());
    }
    RefilterNames();
}

// Collects the controls into filter_, runs the filter over all of records_ and shows the result
// from its first row. The search circle is not read here: it stays in filter_ as SetRadiusFilter
// left it. Without an open database, or with text the code page cannot hold, the grid is emptied
// instead.
void TfmNameSearch::RefilterNames()
{
    if (!open_) {
        model_->Reset(nullptr, {});
        return;
    }
    // The names are in the code page: a letter it lacks is in no name, and the text holding
    // one matches none (converted, the letter would be a "?", which matches a "?").
    std::string typed, lacking;
    if (!platform::Utf8ToCp1252Exact(ui->cSearchName->text().toStdString(), typed, lacking)) {
        model_->Reset(&records_, {});
        return;
    }
    const mapview::Hourglass hourglass;
    SetStatus(tr("Searching"));
    filter_.SearchText = core::UpperCaseText(core::TrimBlanks(typed));
    filter_.LeftOnly = ui->cLeft->isChecked();
    // Entry 0 is "All Codes" and gives an empty type, as does a list with no current entry.
    filter_.Type = ui->cTypeCode->currentIndex() > 0 ? platform::FromQString(ui->cTypeCode->currentText()) : std::string();
    filter_.OnMap = ui->cOnMap->isChecked();
    filter_.MapBorder.clear();
    // The border is converted to the database's datum, so that the records can be compared with it
    // unconverted. Its points are read from index 1 and at most 100 are taken, stored as x =
    // longitude, y = latitude. Without a loaded map the border stays empty, even when "On Map" is
    // ticked.
    if (core::TheMapSession().MapLoaded)
        for (int i = 1; i <= std::min(data::MapFile().MapBorderPointCount, 100); ++i) {
            double lat = data::MapFile().MapBorderLat[std::size_t(i)],
                   lon = data::MapFile().MapBorderLon[std::size_t(i)];
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, datum_, lat, lon);
            filter_.MapBorder.push_back({lon, lat});
        }
    // Every 600 records the status says the search runs, with half their count; drawn at
    // once, since the window cannot paint until the search ends.
    model_->Reset(&records_, data::FilterPlaceNames(records_, filter_, [this](int looked) {
        SetStatus(tr("Searching %1").arg(looked / 2));
        ui->StatusBar1->repaint();
    }));
    // The reset took away the current row; this gives the buttons a current place again.
    if (model_->rowCount({}) > 0) ui->Grid1->selectRow(0);
    ui->StatusBar1->clearMessage();
}

// Stores the circle and does not search: the grid changes at the next RefilterNames.
void TfmNameSearch::SetRadiusFilter(bool on, double lat, double lon, double radiusMetres)
{
    filter_.RadiusOn = on;
    // NoPosition marks a missing centre and must stay unchanged, since bAdvancedSearchClick
    // compares against it later.
    if (lat != core::NoPosition) geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, datum_, lat, lon);
    filter_.CentreLat = lat, filter_.CentreLon = lon, filter_.RadiusMetres = radiusMetres;
}

// Asks a running point plot to end; when abort_ is already set, as it is between plots, it returns
// without the delay. A handler that calls this during a plot was itself started by the plot's
// processEvents, so the plot can end only after that handler returns, and plotting_ is still true
// until then.
void TfmNameSearch::StopNamePlotting()
{
    if (abort_) return;
    abort_ = true;
    core::DelayWithMessages(300);
}

// The pointer leads into records_ and is good until records_ is filled anew. When the grid has no
// current row the first one found is taken; an empty grid gives row -1 and so nullptr.
const data::PlaceRecord* TfmNameSearch::CurrentPlace() const
{
    const QModelIndex current = ui->Grid1->currentIndex();
    const int row = current.isValid() ? current.row() : (model_->Rows().empty() ? -1 : 0);
    if (!open_ || row < 0 || row >= int(model_->Rows().size())) return nullptr;
    return &records_[std::size_t(model_->Rows()[std::size_t(row)])];
}

void TfmNameSearch::PlotPlace(bool alwaysListMaps)
{
    StopNamePlotting();
    const data::PlaceRecord* place = CurrentPlace();
    // plotting_ can still be true after StopNamePlotting, when this call came in through the
    // plot's own event handling; the press then does no more than stop the plot.
    if (!place || plotting_) return;
    data::PlaceNameMapHooks& hooks = data::NameSearchMapHooks();
    double lat = place->Lat, lon = place->Lon;
    // ConvertDatum changes its arguments in place, so the mark, kept on WGS 84, needs its own copy
    // beside the position that is converted to the map's datum below.
    double markLat = lat, markLon = lon;
    geodesy::ConvertDatum(datum_, geodesy::Wgs84DatumIndex, markLat, markLon);
    data::NameSearchMarkState() = {markLat, markLon};
    data::StoreMapView().RepaintMap();
    geodesy::ConvertDatum(datum_, core::TheMapSession().SourceDatumIndex, lat, lon);
    std::vector<data::PolyPoint> border;
    for (int i = 1; i <= std::min(data::MapFile().MapBorderPointCount, 100); ++i)
        border.push_back({data::MapFile().MapBorderLon[std::size_t(i)], data::MapFile().MapBorderLat[std::size_t(i)]});
    const bool onMap =
        core::TheMapSession().MapLoaded && !border.empty() && data::PointInPolygonCore({lon, lat}, border);
    // "Plot" on a place inside the loaded map's border centres the map there. A place outside it,
    // no loaded map, or "Find Maps" (alwaysListMaps) goes to the list of maps containing the
    // position.
    if (onMap && !alwaysListMaps) {
        hooks.CentreMapOnPosition(lat, lon);
    } else {
        hooks.ShowMapsContaining(lat, lon);
    }
}

void TfmNameSearch::bPlotClick() { PlotPlace(false); }
void TfmNameSearch::bFindMapsClick() { PlotPlace(true); }

void TfmNameSearch::bWpClick()
{
    StopNamePlotting();
    const data::PlaceRecord* place = CurrentPlace();
    if (!place) return;
    if (!core::TheMapSession().MapLoaded) {
        platform::ShowMessage(core::ResourceString("There is no map loaded"));
        return;
    }
    data::MakeWaypointFromPlace(*place, datum_);
}

void TfmNameSearch::bPointsClick()
{
    // The same button starts and stops the plot. A second press arrives through processEvents
    // while the first call is still in its loop; it sets abort_, which the callback below returns.
    if (plotting_) {
        abort_ = true;
        return;
    }
    if (!open_) return;
    // Loading would replace records_ while the plot is reading it.
    ui->bLoad->setEnabled(false);
    ui->bClose->setEnabled(false);
    // Takes in text typed less than 1.5 s ago, for which Timer1 has not searched yet.
    RefilterNames();
    abort_ = false;
    plotting_ = true;
    const QModelIndex current = ui->Grid1->currentIndex();
    const std::vector<int>& rows = model_->Rows();
    // A copy, because a search run from processEvents can replace the model's rows during the
    // plot. The start is held to the number of rows, so an empty grid gives an empty list and not
    // a range past the end.
    const std::vector<int> from(rows.begin() + std::min<std::ptrdiff_t>(current.isValid() ? current.row() : 0, std::ptrdiff_t(rows.size())),
                                rows.end());
    data::PlotPlacesAsPoints(records_, from, datum_, [this] {
        QCoreApplication::processEvents();
        return abort_;
    });
    ui->bLoad->setEnabled(true);
    ui->bClose->setEnabled(true);
    // Back to the resting state, in which StopNamePlotting returns at once.
    abort_ = true;
    plotting_ = false;
}

void TfmNameSearch::bResetClick()
{
    StopNamePlotting();
    ui->cSearchName->clear();
    RefilterNames();
}

void TfmNameSearch::bResetCodeClick()
{
    StopNamePlotting();
    ui->cTypeCode->setCurrentIndex(0);
    RefilterNames();
}

void TfmNameSearch::bAdvancedSearchClick()
{
    StopNamePlotting();
    // The QPointer becomes null when the advanced window is destroyed, so the next press makes a
    // new one; while it exists, the same window is raised again.
    if (!advanced_) advanced_ = new TfmAdvNameSearch(this, this);
    double lat = filter_.CentreLat, lon = filter_.CentreLon;
    // The reverse of the conversion in SetRadiusFilter: the centre is kept on the database's datum
    // and shown on the map's.
    if (lat != core::NoPosition) geodesy::ConvertDatum(datum_, core::TheMapSession().SourceDatumIndex, lat, lon);
    advanced_->ShowPosition(lat, lon);
    advanced_->show();
    advanced_->raise();
}

void TfmNameSearch::bLoadClick()
{
    StopNamePlotting();
    const data::ProgramFolderAtEnd atEnd;
    platform::FileDialog open;
    open.Title = platform::FromQString(tr("Open Name Database"));
    open.Filter = "Name Database (*.names)|*.names";
    open.SetInitialDir(core::ReadIniString(kNameSearchSection, "Last Path", DefaultNamesFolder()));
    if (!open.Execute()) return;
    // The choice is remembered before the file is read, so it stays the last database even if
    // reading it fails. The folder is stored without its trailing backslash, and LastNamesDatabase
    // adds it again.
    core::RunSideWrite([&open] {
        core::WriteIniString(kNameSearchSection, "Last File", core::ExtractFileName(open.FileName));
        core::WriteIniString(kNameSearchSection, "Last Path",
                             core::RemoveTrailingBackslash(core::ExtractFileDir(open.FileName)));
    });
    const mapview::Hourglass busy;
    OpenNamesDatabase(open.FileName);
}

void TfmNameSearch::bCloseClick()
{
    StopNamePlotting();
    close();
}

void TfmNameSearch::bHelpClick() { ShowHelpPage("name_search.html"); }

void TfmNameSearch::bEditPosClick()
{
    // While the button is down, a position picked on the map is written to the current place;
    // raising it removes the hook.
    if (ui->bEditPos->isChecked())
        mapview::ClickHooks().PickNamePosition = [this](double lat, double lon) { SetCurrentPlacePosition(lat, lon); };
    else
        mapview::ClickHooks().PickNamePosition = nullptr;
}

bool TfmNameSearch::SetCurrentPlacePosition(double lat, double lon)
{
    const data::PlaceRecord* place = CurrentPlace();
    if (!place) return false;
    double markLat = lat, markLon = lon;
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, markLat, markLon);
    data::NameSearchMarkState() = {markLat, markLon};
    // Written on the database's own datum, as its other positions are.
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, datum_, lat, lon);
    // The record's number in the file, not its grid row: with rows {4, 9} and grid row 1 current,
    // this is 9. It relies on records_ keeping the order in which ReadPlaceNames returned it.
    const int index = int(place - records_.data());
    bool written = false;
    try {
        written = data::SetPlacePosition(path_, index, lat, lon);
    } catch (const data::EXBaseException& e) {
        platform::ShowMessage(platform::PathInMessage(path_) + ": " + e.what());
        return false;
    }
    if (!written) {
        platform::ShowMessage(core::ResourceString("Cannot write to %1", {platform::PathInMessage(path_)}));
        return false;
    }
    // Changed after the file was written, so that a failed write leaves the records in memory as
    // they were. No search follows: the place stays in the grid, even if it now lies outside the
    // circle or the map, until the next one.
    records_[std::size_t(index)].Lat = lat, records_[std::size_t(index)].Lon = lon;
    data::StoreMapView().RepaintMap();
    data::StoreStatus().Beep();
    return true;
}

void TfmNameSearch::cSearchNameChange()
{
    // Each key starts the wait afresh: keys at 0, 1 and 2 s give a single search at 3.5 s.
    Timer1->stop();
    Timer1->start();
}

void TfmNameSearch::Timer1Timer()
{
    Timer1->stop();
    RefilterNames();
}

void TfmNameSearch::cLockedClick()
{
    core::RunSideWrite([this] { core::WriteSetting(core::keys::NameSearchDocked, ui->cLocked->isChecked()); });
    Dock(ui->cLocked->isChecked());
}

// Moves the same controls between this window and a dock panel in the main window; dock_ is
// non-null exactly while they are docked. A call for the state already reached does nothing.
void TfmNameSearch::Dock(bool docked)
{
    QMainWindow* main = MainWindow();
    if (docked && main && !dock_) {
        dock_ = new QDockWidget(tr("Name Search"), main);
        dock_->setObjectName("NSpanel");
        // A fixed panel: it goes with "Dock" or "Close", never alone.
        dock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
        auto* panel = new QWidget(dock_);
        auto* layout = new QVBoxLayout(panel);
        // addWidget gives each panel a new parent, so the controls leave this window with their
        // contents and connections intact.
        for (QWidget* w : {ui->Panel1, ui->Panel2, static_cast<QWidget*>(ui->StatusBar1)}) layout->addWidget(w);
        dock_->setWidget(panel);
        main->addDockWidget(Qt::LeftDockWidgetArea, dock_);
        dock_->show();
        // Hiding sends no closeEvent, so the main window's item and button stay down.
        hide();
    } else if (!docked && dock_) {
        // The panels must leave the dock before it is deleted, as it would delete its children
        // with it.
        for (QWidget* w : {ui->Panel1, ui->Panel2, static_cast<QWidget*>(ui->StatusBar1)}) ui->mainLayout->addWidget(w);
        dock_->deleteLater();
        // Must be null before show(): with dock_ set, setVisible(true) marks the window open and
        // returns without showing it.
        dock_ = nullptr;
        if (!closing_) show();
    }
}

bool TfmNameSearch::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the status bar from painting over what PaintStatus drew. Painting from
    // here is allowed because the bar's paint event is being delivered.
    if (watched == ui->StatusBar1 && event->type() == QEvent::Paint && PaintStatus()) return true;
    if (event->type() == QEvent::KeyPress && core::HandleZoomFunctionKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

// A status text draws as "Searching" behind a short line that turns one step at each drawing,
// so that it spins while a long search paints it; the count after the word is not drawn.
bool TfmNameSearch::PaintStatus()
{
    QStatusBar& bar = *ui->StatusBar1;
    const QString text = bar.currentMessage();
    if (text.trimmed().isEmpty()) return false;
    // Vertical, rising, horizontal, falling: half a turn, and again.
    constexpr int kReach = 4;
    static constexpr QPoint kEnds[] = {{0, -kReach}, {kReach, -kReach}, {kReach, 0}, {kReach, kReach}};
    // The ends are offsets from the centre, with y growing downwards. Phase 5 takes entry 1, {4,
    // -4}: around the centre (7, h/2) the line runs from (3, h/2 + 4) to (11, h/2 - 4), rising to
    // the right. The text then begins at 7 + 4 + 4 = 15.
    const QPoint end = kEnds[statusPhase_ % 4];
    statusPhase_ = (statusPhase_ + 1) % 8;
    const QPoint centre(kReach + 3, bar.height() / 2);
    QPainter painter(&bar);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(centre - end, centre + end);
    const int textLeft = centre.x() + kReach + 4;
    painter.setPen(bar.palette().color(QPalette::WindowText));
    painter.drawText(QRect(textLeft, 0, bar.width() - textLeft, bar.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text.left(tr("Searching").size()));
    return true;
}

// A text shown stays until a second passes without another.
void TfmNameSearch::SetStatus(const QString& text)
{
    ui->StatusBar1->showMessage(text);
    Timer2->start();
}

void TfmNameSearch::setVisible(bool visible)
{
    // Docked, its panel in the main window is what shows.
    if (visible && dock_) {
        // No showEvent comes in this case, so the main window's item and button are set here.
        MarkOpenInMainWindow(true);
        return;
    }
    QWidget::setVisible(visible);
}

void TfmNameSearch::showEvent(QShowEvent* event)
{
    MarkOpenInMainWindow(true);
    QWidget::showEvent(event);
}

void TfmNameSearch::closeEvent(QCloseEvent* event)
{
    abort_ = true;
    // Set before Dock(false), which would otherwise show the window again while it closes. The
    // docked setting is left alone, so the next opening docks again.
    closing_ = true;
    if (dock_) Dock(false);
    MarkOpenInMainWindow(false);
    QWidget::closeEvent(event);
    core::SaveFormPlace(*this, kNameSearchSection);
    core::WriteIniInteger(kNameSearchSection, "width0", ui->Grid1->columnWidth(0));
    core::WriteIniInteger(kNameSearchSection, "width1", ui->Grid1->columnWidth(1));
    // Unlike "Left Only", which is saved at each click, this box is saved on closing.
    core::WriteIniBool(kNameSearchSection, "On Map", ui->cOnMap->isChecked());
}

void TfmNameSearch::MarkOpenInMainWindow(bool open)
{
    core::SetMainWindowItemChecked("NameSearch1", open);
    core::SetMainWindowButtonChecked("bNameSearch", open);
}

void ToggleNameSearch()
{
    // Docked, the window is hidden while its panel shows: it is open all the same.
    auto* window = qobject_cast<TfmNameSearch*>(core::FindForm("fmNameSearch"));
    if (window && (window->isVisible() || window->Docked())) {
        // close() delivers closeEvent to a hidden window too, so a docked one is undocked and
        // marked closed in the same way.
        window->close();
        return;
    }
    core::OpenFormCommand("fmNameSearch", false, "Name Search");
}

}  // namespace windows
