// The index map window: its controls and settings, the cached view with the outlines,
// the name box at the pointer and the click.
#include "mapview/ui/index_map_window.h"
#include "core/exception_handler.h"
#include "core/ui/form_place.h"
#include "core/ui/function_keys.h"
#include "core/unknown_values.h"

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/startup_state.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "core/ui/box_label.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/window_roller.h"
#include "data/data_file_fields.h"
#include "data/map_file.h"
#include "data/place_names.h"
#include "data/polygons.h"
#include "mapview/index_map_zoom.h"
#include "mapview/ui/cursors.h"
#include "mapview/ui/map_index_wait.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/ui/map_scroll_box.h"
#include "platform/dialogs.h"
#include "platform/profile_file.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolButton>

#include <filesystem>

#include "ui_fmIndexMap.h"

namespace mapview {

namespace {

// Section of the settings file for this window's options, place, zoom and scroll position. The two
// recent lists have sections of their own, "Index Paths" and "Index Maps".
const char* const kSection = "Index Map";

// The search folder a folder asked for becomes: that folder, but the folder of the last
// map opened in place of the settings folder, which holds no maps.
std::string SearchFolderShown(const std::string& folder)
{
    return core::FolderBoxFolder(folder, {core::TheProgramFiles().MapFileFolder});
}

// The name of the map loaded in the main window as the search index writes it: its path
// as the file system stores it, whatever spelling opened it.
std::string LoadedMapName()
{
    // The \x01 separates the map's name from its folder. PaintBox1Click compares the whole string
    // with the map found at the pointer, and OutlineDrawingOrder gets it to pick out the loaded
    // map, so the form has to match exactly. With no map loaded the name is empty.
    return core::TheMapSession().MapLoaded
               ? core::TheMapSession().MapName + '\x01' + SearchedFolder(core::TheMapSession().MapFileName)
               : std::string();
}

// A checkable action flips its state before it emits triggered, so the handlers connected to it
// read the new choice from isChecked().
QAction* CheckItem(QMenu* menu, const char* name, const QString& text)
{
    QAction* item = menu->addAction(text);
    item->setObjectName(name);
    item->setCheckable(true);
    return item;
}

}  // namespace

// The paint box: as large as the visible area, it paints the cached view and passes the
// mouse to the window in paint-box pixels of the whole zoomed map.
class TfmIndexMap::PaintBox final : public QWidget {
public:
    PaintBox(TfmIndexMap& owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        setObjectName("PaintBox1");
        // Without tracking, Qt sends move events only while a button is held, and neither the name
        // box nor the highlight would follow the pointer.
        setMouseTracking(true);
        // Qt no longer clears the widget before a paint, so PaintBox1Paint has to cover the whole
        // area itself: with white, or with the cached view.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        owner_.PaintBox1Paint(painter);
    }
    void mouseMoveEvent(QMouseEvent* event) override { owner_.PaintBox1MouseMove(event->position().toPoint()); }
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A click is a left press followed by a left release inside the box; dragging out before
        // letting go cancels it. The click carries no position: PaintBox1Click uses the one kept
        // by the last mouse move.
        if (pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            owner_.PaintBox1Click();
        pressed_ = false;
    }
    void contextMenuEvent(QContextMenuEvent* event) override { owner_.PopupMenu1->popup(event->globalPos()); }

private:
    TfmIndexMap& owner_;
    bool pressed_ = false;
};

// Builds the window in a fixed order: the widgets of the form, the overlay that draws the
// outlines, the menu, the stored settings, and the signal connections last, so that filling the
// folder box from the settings does not count as typing. No index map is loaded here; the first
// showEvent does that.
TfmIndexMap::TfmIndexMap(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ui_(std::make_unique<Ui::fmIndexMap>())
{
    ui_->setupUi(this);
    ScrollBox1 = ui_->ScrollBox1;
    Panel1 = ui_->Panel1;
    cZoom = ui_->cZoom;
    cLock = ui_->cLock;
    cSubFolder = ui_->cSubFolder;
    cAutoSize = ui_->cAutoSize;
    bZoomIn = ui_->bZoomIn;
    bZoomOut1 = ui_->bZoomOut1;
    bMenu = ui_->bMenu;
    bMapFilepath = ui_->bMapFilepath;
    bLoadMap = ui_->bLoadMap;
    bRelease = ui_->bRelease;
    bHelp = ui_->bHelp;
    bClose = ui_->bClose;
    cMapFilePath2 = ui_->cMapFilePath2;
    auto* roller = new core::TWinRoller(this);
    roller->SetEnabled(true);
    // The roll button sits in the top right-hand corner: the tool bar's last button keeps clear of it.
    QMargins margins = ui_->panelLayout->contentsMargins();
    margins.setRight(std::max(margins.right(), roller->Button()->width() + 4));
    ui_->panelLayout->setContentsMargins(margins);
    PaintBox1 = new PaintBox(*this, ScrollBox1->viewport());
    ScrollBox1->AddClientAligned(PaintBox1);
    ScrollBox1->setEraseBackground(true);
    ScrollBox1->SetLineStep(30);

    // Runs inside renderer_.Paint, which RebuildView calls, so the outlines become part of the
    // cached bitmap and are not drawn again on every paint.
    renderer_.SetOverlay(OverlaySlot::MapOutlines, [this](QPainter& canvas, const OverlayContext& c) {
        DrawMapOutlines(c.scrollX, c.scrollY, canvas);
    });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    RefreshMaps1 = PopupMenu1->addAction(tr("Refresh Maps"));
    RefreshMaps1->setObjectName("RefreshMaps1");
    PopupMenu1->addSeparator();
    RecentIndexMaps1 = PopupMenu1->addMenu(tr("Recent Index Maps"));
    RecentIndexMaps1->setObjectName("RecentIndexMaps1");
    PopupMenu1->addSeparator();
    RecentPaths1 = PopupMenu1->addMenu(tr("Recent Search Paths"));
    RecentPaths1->setObjectName("RecentPaths1");
    PopupMenu1->addSeparator();
    LoadNewMap1 = PopupMenu1->addAction(tr("Load New Map"));
    LoadNewMap1->setObjectName("LoadNewMap1");
    PopupMenu1->addSeparator();
    Highlight1 = CheckItem(PopupMenu1, "Highlight1", tr("Highlight "));
    FastDraw1 = CheckItem(PopupMenu1, "FastDraw1", tr("Fast Draw"));
    AutoHide1 = CheckItem(PopupMenu1, "AutoHide1", tr("Auto Hide"));
    ShowMapListatPointer1 = CheckItem(PopupMenu1, "ShowMapListatPointer1", tr("Show Map List at Pointer"));

    // Narrow check box captions for the languages whose words are long.
    for (const char* code : {"ITA", "DUT", "FIN", "SVK"})
        if (core::TheProgramFiles().LanguageCode == code)
            for (QCheckBox* box : {cLock, cSubFolder, cAutoSize})
                box->setFont(QFont("Arial Narrow", box->font().pointSize()));

    // While this is set, RefreshIndexMapOutlines returns at once, so the ShowFolderLock call below
    // only fills the folder box and starts no search. The option handlers that save settings test
    // it too.
    Creating = true;
    const core::FormBounds b = core::RestoreFormBounds(kSection, 372, 300);
    // The place kept is the frame's (x, y), the size the client area's.
    resize(b.Width, b.Height);
    core::MoveFrameTo(*this, QPoint(b.Left, b.Top));
    SearchPath =
        SearchFolderShown(core::ReadIniString(kSection, "Map Search path", core::TheProgramFiles().MapFilePath));
    settingFolderText_ = true;
    cMapFilePath2->setText(platform::PathToQString(SearchPath));
    settingFolderText_ = false;
    ShowMapListatPointer1->setChecked(core::ReadIniBool(kSection, "Show Map List at Pointer", true));
    AutoHide1->setChecked(core::ReadIniBool(kSection, "Auto Hide", false));
    FastDraw1->setChecked(core::ReadIniBool(kSection, "Fast Draw", true));
    Highlight1->setChecked(core::ReadIniBool(kSection, "Highlight", true));
    cSubFolder->setChecked(core::ReadIniBool(kSection, "Sub Folders", true));
    cAutoSize->setChecked(core::ReadIniBool(kSection, "Auto Size", true));
    cLock->setChecked(core::ReadIniBool(kSection, "Path Lock", false));
    ListLimit = ShowMapListatPointer1->isChecked() ? IndexNameListLimit : 0;
    ShowFolderLock();
    // MRUManager1 holds the search folders and MRUManager2 the index map files; FillRecentMenus
    // and closeEvent rely on the same pairing.
    MRUManager1.LoadFromIni(core::SettingsFilePath(), "Index Paths");
    MRUManager2.LoadFromIni(core::SettingsFilePath(), "Index Maps");
    // Tells the first showEvent that the last index map still has to be loaded.
    Index.IndexLoaded = false;

    connect(bZoomIn, &QToolButton::clicked, this, &TfmIndexMap::bZoomInClick);
    connect(bZoomOut1, &QToolButton::clicked, this, &TfmIndexMap::bZoomOut1Click);
    connect(bMenu, &QToolButton::clicked, this,
            [this] { PopupMenu1->popup(bMenu->mapToGlobal(QPoint(0, bMenu->height()))); });
    connect(bMapFilepath, &QToolButton::clicked, this, &TfmIndexMap::bMapFilepathClick);
    connect(bLoadMap, &QToolButton::clicked, this, &TfmIndexMap::bLoadMapClick);
    // close() comes first so that closeEvent saves the window's state. deleteLater then destroys
    // the window from the event loop, after this slot of its own button has returned.
    connect(bRelease, &QToolButton::clicked, this, [this] {
        close();
        deleteLater();
    });
    connect(bHelp, &QToolButton::clicked, this, [] { core::ShowHelpTopic("h", "index_map.html", "", false); });
    connect(bClose, &QToolButton::clicked, this, &QWidget::close);
    connect(cLock, &QCheckBox::clicked, this, &TfmIndexMap::cLockClick);
    connect(cSubFolder, &QCheckBox::clicked, this, &TfmIndexMap::cSubFolderClick);
    connect(cAutoSize, &QCheckBox::clicked, this, &TfmIndexMap::cAutoSizeClick);
    // textChanged also fires when the program sets the text. settingFolderText_ is raised around
    // those calls, so only the user's edits reach cMapFilePath2Change.
    connect(cMapFilePath2, &QLineEdit::textChanged, this, [this] {
        if (!settingFolderText_) cMapFilePath2Change();
    });
    connect(RefreshMaps1, &QAction::triggered, this, &TfmIndexMap::RefreshMaps1Click);
    connect(LoadNewMap1, &QAction::triggered, this, &TfmIndexMap::LoadNewMap1Click);
    // Connects a menu option to its key in the settings. redraw is true for the options
    // DrawMapOutlines reads, Fast Draw and Highlight: they change the cached bitmap, so it has to
    // be rebuilt. The inner lambda copies its values because it outlives the constructor.
    const auto toggled = [this](QAction* item, const char* key, bool redraw) {
        connect(item, &QAction::triggered, this, [this, item, key, redraw] {
            if (Creating) return;
            core::RunSideWrite([item, key] { core::WriteIniBool(kSection, key, item->isChecked()); });
            if (!redraw) return;
            ViewWidth = kCacheInvalid;
            PaintBox1->update();
        });
    };
    toggled(FastDraw1, "Fast Draw", true);
    toggled(Highlight1, "Highlight", true);
    toggled(AutoHide1, "Auto Hide", false);
    toggled(ShowMapListatPointer1, "Show Map List at Pointer", false);
    // A second handler on the same signal: the one above only saves the choice, this one applies
    // it. The rule has to stay the same as where the constructor sets ListLimit from the stored
    // option.
    connect(ShowMapListatPointer1, &QAction::triggered, this,
            [this] { ListLimit = ShowMapListatPointer1->isChecked() ? IndexNameListLimit : 0; });
    connect(RecentPaths1, &QMenu::aboutToShow, this, &TfmIndexMap::FillRecentMenus);
    connect(RecentIndexMaps1, &QMenu::aboutToShow, this, &TfmIndexMap::FillRecentMenus);
    Creating = false;
}

TfmIndexMap::~TfmIndexMap()
{
    Outlines.ClearMapOutlines();
}

// Loads the last index map on the first show only; once one is loaded, showing the window again
// keeps the map, zoom and scroll position. As long as no map has been loaded, each show tries
// again.
void TfmIndexMap::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    OnShown(true);
    if (!Index.IndexLoaded) {
        const std::string last = core::ReadSetting(core::keys::IndexMapLastMap, "xxx");
        LoadIndexMap(last);
        // "xxx" is what the read returns when no last map is stored. The saved zoom and position
        // belong to the last map, so they are restored only when there was one.
        if (last != "xxx") {
            Index.IndexZoom = IndexZoomFromText(core::ReadIniString(kSection, "Last Zoom", "100"));
            cZoom->SetCaption(platform::ToQString(IndexZoomText(Index.IndexZoom)));
            // This must come before the two positions: it sets the scroll ranges for the restored
            // zoom and also moves the position itself. The saved positions count pixels of the
            // zoomed map, so set earlier they would be changed again here.
            ApplyIndexZoom();
            ScrollBox1->setHPosition(core::ReadIniInteger(kSection, "Last X", 0));
            ScrollBox1->setVPosition(core::ReadIniInteger(kSection, "Last Y", 0));
            FitWindowToMap();
        }
        Hourglass busy;
        // The search takes the datum and coverage of the index map, so it can only follow the
        // load. If the load failed or was cancelled with no map shown, the call does nothing.
        RefreshIndexMapOutlines();
    }
    ScrollBox1->setFocus();
    ViewWidth = kCacheInvalid;
}

// Saves what changes all the time: place, size, zoom, scroll position and the recent lists. The
// check boxes and the search folder are not written here, because their handlers save them as they
// change. The zoom is stored as its caption text, which showEvent turns back into a number with
// IndexZoomFromText.
void TfmIndexMap::closeEvent(QCloseEvent* event)
{
    OnShown(false);
    QWidget::closeEvent(event);
    core::SaveFormPlaceAndSize(*this, kSection);
    core::WriteSetting(core::keys::IndexMapLastMap, Index.IndexMapFile);
    core::WriteIniString(kSection, "Last Zoom", platform::FromQString(cZoom->Caption()));
    core::WriteIniInteger(kSection, "Last X", ScrollBox1->hPosition());
    core::WriteIniInteger(kSection, "Last Y", ScrollBox1->vPosition());
    MRUManager1.SaveToIni(core::SettingsFilePath(), "Index Paths");
    MRUManager2.SaveToIni(core::SettingsFilePath(), "Index Maps");
}

void TfmIndexMap::keyPressEvent(QKeyEvent* event)
{
    core::HandleZoomFunctionKey(event->key());
    QWidget::keyPressEvent(event);
}

void TfmIndexMap::LoadIndexMap(const std::string& fileName)
{
    platform::FileDialog dialog;
    const std::string file = ChooseIndexMapFile(fileName, dialog);
    // As after every file command, chosen or cancelled, the program folder is current.
    data::MakeProgramFolderCurrent();
    // Cancelled: an index map already shown stays.
    if (file.empty()) return;
    // A file the user picked heads the recent index maps.
    if (file != fileName) MRUManager2.Add(file);
    // The old map is marked as gone before anything is replaced. A paint in the meantime shows
    // plain white, and mouse moves and clicks are ignored, until the new data is in.
    Index.IndexLoaded = false;
    ViewWidth = kCacheInvalid;
    Index.IndexZoom = 100;
    cZoom->SetCaption(platform::ToQString(IndexZoomText(Index.IndexZoom)));
    ScrollBox1->setHPosition(0);
    ScrollBox1->setVPosition(0);
    show();
    Hourglass busy;
    if (!LoadIndexMapData(Index, file)) {
        PaintBox1->update();
        return;
    }
    // The zoom was just reset to 100, so the scroll ranges equal the image size in pixels.
    ScrollBox1->setHRange(Index.IndexImage.width);
    ScrollBox1->setVRange(Index.IndexImage.height);
    setWindowTitle(platform::ToQString(Index.Map.Title));
    ViewWidth = kCacheInvalid;
    // The flag was found for the previous map. Cleared, it keeps a click from acting until the
    // next mouse move has tested the new one.
    Pointer.PointerOverMap = false;
    FitWindowToMap();
    PaintBox1->update();
}

// Redraws the view with the outlines already collected. The name of the loaded map is read again
// while drawing, so this is enough to move the highlight after another map was loaded.
void TfmIndexMap::ResetHighlight()
{
    ViewWidth = kCacheInvalid;
    PaintBox1->update();
}

bool TfmIndexMap::SearchLocked() const { return cLock->isChecked(); }

// The folder ends at the last "/": a "\" is a letter of the map's name.
std::string TfmIndexMap::LoadedMapFolder() const
{
    return std::filesystem::path(core::TheMapSession().MapFileName).parent_path().string();
}

// The lock is read on each call. SearchPath keeps the user's own folder while the lock is on, so
// unlocking brings it back.
std::string TfmIndexMap::SearchFolder() const { return SearchLocked() ? LoadedMapFolder() : SearchPath; }

// Replaces the outlines with those of the maps in the search folder. They are cleared first, so
// every early return leaves an empty list and not the outlines of the folder before.
void TfmIndexMap::CollectMapOutlines()
{
    Outlines.ClearMapOutlines();
    MarkMapIndexOutOfDate();
    const std::string folder = SearchFolder();
    const bool subFolders = cSubFolder->isChecked();
    // Stopped while the folders were read (the user has been told): no outlines. The index in
    // use: they are collected once it is free.
    const IndexUpdate update =
        UpdateMapSearchIndex(core::TheProgramFiles().ProgramFolder, folder, subFolders, IndexRequest::User);
    // The retry runs the whole refresh, not just this method, because the cached view must be
    // dropped as well. It reads the folder and the check boxes afresh, so changes made while
    // waiting count.
    if (update == IndexUpdate::Busy) RunWhenMapIndexFree(*this, [this] { RefreshIndexMapOutlines(); });
    if (update != IndexUpdate::Ready) return;
    MapSearchQuery query;
    query.mode = MapSearchMode::CollectOutlines;
    query.folder = folder;
    query.subFolders = subFolders;
    query.datum = Index.Map.Calibration.Datum;
    query.ownShiftSeconds = {Index.Map.Calibration.ShiftLatSeconds, Index.Map.Calibration.ShiftLonSeconds};
    query.largestScale = core::Unknown;
    const data::OwnMapCoverage& coverage = Index.Map.Coverage;
    // The coverage points are stored from element 1, and the clamp keeps a bad count inside the
    // arrays. With a PointCount of 4, elements 1 to 4 become entries 0 to 3 of the query; zero or
    // less gives an empty view.
    for (int i = 1; i <= std::clamp(coverage.PointCount, 0, data::MaxNeatLinePoints); ++i) {
        query.viewLat.push_back(coverage.Lat[std::size_t(i)]);
        query.viewLon.push_back(coverage.Lon[std::size_t(i)]);
    }
    // The search gets a pointer to the window's own list and fills it in place, so Collected may
    // only be called once the search has returned.
    query.outlines = &Outlines.Outlines;
    SearchMapIndex(core::TheProgramFiles().ProgramFolder, query);
    Outlines.Collected();
}

// Collects the outlines again and repaints. Without a loaded index map it does nothing, so
// handlers may call it at any time. PointerOverMap is cleared because it was found with the
// outlines just replaced.
void TfmIndexMap::RefreshIndexMapOutlines()
{
    if (!Index.IndexLoaded || Creating) return;
    CollectMapOutlines();
    Pointer.PointerOverMap = false;
    // The cached view shows the outlines of before.
    ViewWidth = kCacheInvalid;
    PaintBox1->update();
}

// The height of one name in the list at the pointer. UpdateMapsAtPointer sizes the box with it and
// PaintBox1Paint steps the rows by it; with different values the names would not fit the box.
int TfmIndexMap::TextHeight() const { return QFontMetrics(PaintBox1->font()).boundingRect("AAA").height(); }

// Takes pixels of the whole zoomed map, scroll position included, and goes back to pixels of the
// unzoomed image before converting. At zoom 200, x = 300 is image pixel 150; at zoom 50 it is 600.
// The zoom must not be 0, which ApplyIndexZoom sees to.
void TfmIndexMap::PositionOf(int x, int y, double& lat, double& lon) const
{
    const int fx = core::RoundHalfEven(x * 100.0 / Index.IndexZoom),
              fy = core::RoundHalfEven(y * 100.0 / Index.IndexZoom);
    lat = IndexPixelToLat(Index, fx, fy);
    lon = IndexPixelToLon(Index, fx, fy);
}

IndexPixel TfmIndexMap::PixelOf(double lat, double lon) const
{
    IndexPixel p;
    LatLonToIndexPixel(Index, p.x, p.y, lat, lon);
    return p;
}

void TfmIndexMap::PaintBox1Paint(QPainter& painter)
{
    if (core::Startup().ProgramClosing || QCoreApplication::closingDown()) return;
    const int W = ScrollBox1->ClientWidth(), H = ScrollBox1->ClientHeight();
    if (!Index.IndexLoaded) {
        painter.fillRect(QRect(0, 0, W, H), Qt::white);
        return;
    }
    const int sx = ScrollBox1->hPosition(), sy = ScrollBox1->vPosition();
    // The bitmap is reused while scroll position and size stay the same. Nothing else is compared,
    // so code that changes the zoom, the outlines or a drawing option has to set ViewWidth to
    // kCacheInvalid. That works because no real client width equals it.
    if (sx != ViewScrollX || sy != ViewScrollY || W != ViewWidth || H != ViewHeight) RebuildView();
    painter.drawImage(0, 0, ViewBitmap);
    // The name box is drawn over the bitmap and never into it, so it can follow the pointer
    // without a rebuild of the view.
    if (!Pointer.ShowList || Pointer.PointerList.empty()) return;
    painter.setBrush(QColor(244, 243, 227));
    painter.setPen(QPen(Qt::black, 1));
    // The list's place is in pixels of the whole map, so the scroll position comes off: ListLeft
    // 500 at scroll 450 is drawn at 50. A one-pixel outline covers one pixel more than the size
    // given, hence the -1: 79 makes a box 80 wide.
    painter.drawRect(Pointer.ListLeft - sx, Pointer.ListTop - sy, Pointer.ListWidth - 1, Pointer.ListHeight - 1);
    const int h = TextHeight();
    const int ascent = QFontMetrics(painter.font()).ascent();
    // drawText takes the baseline, so the ascent is added to the top of each row. With a row
    // height of 15 and an ascent of 12, the third name has its baseline at ListTop + 2 + 30 + 12,
    // less the scroll position.
    for (std::size_t i = 0; i < Pointer.PointerList.size(); ++i)
        painter.drawText(Pointer.ListLeft + 3 - sx, Pointer.ListTop + 2 + int(i) * h - sy + ascent,
                         platform::ToQString(Pointer.PointerList[i]));
}

// Paints the visible part of the map and its outlines into a new bitmap. Storing the current
// scroll position and size is also what makes the cache valid again after kCacheInvalid.
void TfmIndexMap::RebuildView()
{
    const int W = ScrollBox1->ClientWidth(), H = ScrollBox1->ClientHeight();
    ViewScrollX = ScrollBox1->hPosition();
    ViewScrollY = ScrollBox1->vPosition();
    ViewWidth = W;
    ViewHeight = H;
    // An image of zero size is null and cannot be painted on, so a collapsed window still gets one
    // pixel. ViewWidth and ViewHeight keep the true size, or the comparison in PaintBox1Paint
    // would fail every time.
    ViewBitmap = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    ViewBitmap.fill(Qt::white);
    MapViewState state;
    state.view = {ViewScrollX, ViewScrollY, W, H, ScrollBox1->hRange(), ScrollBox1->vRange()};
    state.zoomPercent = Index.IndexZoom;
    // The inverse of the zoom, as image pixels per screen pixel: 0.5 at zoom 200, 2 at zoom 50.
    state.zoomScale = 100.0 / Index.IndexZoom;
    state.ownImage = &Index.IndexImage;
    QPainter painter(&ViewBitmap);
    // Outlines beyond the image stay off the white around it.
    painter.setClipRect(QRect(0, 0, std::min(W, state.view.hRange), std::min(H, state.view.vRange)));
    renderer_.Paint(painter, state);
}

void TfmIndexMap::DrawMapOutlines(int scrollX, int scrollY, QPainter& canvas)
{
    const bool fastDraw = FastDraw1->isChecked();
    const IndexPixelOf pixelOf = [this](double lat, double lon) { return PixelOf(lat, lon); };
    const QColor loaded(6, 115, 250);
    for (const OutlineStroke& stroke :
         OutlineDrawingOrder(Outlines.Outlines, Highlight1->isChecked(), LoadedMapName())) {
        QPolygon polygon;
        for (const IndexPixel& p :
             OutlinePoints(Outlines.Outlines[std::size_t(stroke.index)], fastDraw, pixelOf, scrollX, scrollY))
            polygon << QPoint(p.x, p.y);
        // Each case chooses the pen; the brush and the final drawPolygon after the switch are
        // common to all three.
        switch (stroke.style) {
            case OutlineStyle::Loaded:
                // Hatched first; the plain or marker-file brush below goes over it as on every outline.
                canvas.setPen(QPen(loaded, 2));
                canvas.setBrush(QBrush(loaded, Qt::BDiagPattern));
                canvas.drawPolygon(polygon);
                break;
            case OutlineStyle::UnderPointer:
                canvas.setPen(QPen(QColor(0, 0, 255), 2));
                break;
            case OutlineStyle::Plain:
                canvas.setPen(QPen(QColor(255, 0, 0), 1));
                break;
        }
        // Set anew for each outline, because the Loaded case leaves its own hatching on the
        // canvas.
        canvas.setBrush(core::TheSettings().HatchIndexPolygons ? QBrush(QColor(0, 128, 0), Qt::DiagCrossPattern)
                                                : QBrush(Qt::NoBrush));
        canvas.drawPolygon(polygon);
    }
}

void TfmIndexMap::UpdateMapsAtPointer(int x, int y)
{
    PointerPlace place;
    place.x = x;
    place.y = y;
    place.scrollX = ScrollBox1->hPosition();
    place.scrollY = ScrollBox1->vPosition();
    place.clientWidth = ScrollBox1->ClientWidth();
    place.clientHeight = ScrollBox1->ClientHeight();
    PositionOf(x, y, place.lat, place.lon);
    const QFontMetrics metrics(PaintBox1->font());
    const NameBoxMetrics box{TextHeight(), [&metrics](const std::string& text) {
                                 return metrics.horizontalAdvance(platform::ToQString(text));
                             }};
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // function of the same name in the namespace.
    const PointerTestOutcome outcome =
        mapview::UpdateMapsAtPointer(Outlines, place, ListLimit, Highlight1->isChecked(), box, Pointer);
    // Noted before the return for the edge, so the next paint rebuilds the view even when the rest
    // is skipped.
    if (outcome.cacheInvalid) ViewWidth = kCacheInvalid;
    if (outcome.nearEdge) return;
    if (ViewWidth == kCacheInvalid) PaintBox1->update();
    PaintBox1->setCursor(Pointer.PointerOverMap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Turns a position in the visible area into one on the whole zoomed map: 40 at scroll 300 becomes
// 340. The result is kept for PaintBox1Click. Repainting on every move is cheap, as the cached
// bitmap is reused unless the highlight changed.
void TfmIndexMap::PaintBox1MouseMove(QPoint at)
{
    if (!Index.IndexLoaded) return;
    MouseX = at.x() + ScrollBox1->hPosition();
    MouseY = at.y() + ScrollBox1->vPosition();
    UpdateMapsAtPointer(MouseX, MouseY);
    PaintBox1->update();
}

void TfmIndexMap::PaintBox1Click()
{
    if (!Index.IndexLoaded || !Pointer.PointerOverMap || Busy) return;
    Busy = true;
    // Clears Busy on every way out, exceptions included. A click that arrives before this one has
    // finished is dropped by the test above.
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{Busy};
    double lat = 0, lon = 0;
    PositionOf(MouseX, MouseY, lat, lon);
    // The border points also start at element 1, so the count may be at most the array size less
    // one, and the spans begin one element in. With 5 points they cover elements 1 to 5.
    const int border = std::clamp(data::MapFile().MapBorderPointCount, 0, int(data::MapFile().MapBorderLat.size()) - 1);
    const std::span<const double> borderLat(data::MapFile().MapBorderLat.data() + 1, std::size_t(border));
    const std::span<const double> borderLon(data::MapFile().MapBorderLon.data() + 1, std::size_t(border));
    // If the loaded map is the only one at the pointer and the position lies within its border,
    // there is nothing to choose: the main window is centred there. Otherwise the user gets the
    // list of maps for the position.
    if (core::TheMapSession().MapLoaded && Pointer.MapsAtPointer == 1 && Pointer.LastMapAtPointer == LoadedMapName() &&
        data::PointInPolygon(border, borderLat, borderLon, lon, lat)) {
        data::NameSearchMapHooks().CentreMapOnPosition(lat, lon);
        return;
    }
    // The folder searched, not the box's text: a folder name that is no UTF-8 does not survive it.
    ShowGetMapForm(lat, lon, SearchFolder(), cSubFolder->isChecked());
}

// step takes the zoom in percent and returns the next one. The cache is dropped by hand because
// the zoom is not among the values PaintBox1Paint compares.
void TfmIndexMap::ZoomStep(double (*step)(double))
{
    ViewWidth = kCacheInvalid;
    if (!Index.IndexLoaded) return;
    Index.IndexZoom = step(Index.IndexZoom);
    ApplyIndexZoom();
    FitWindowToMap();
    PaintBox1->update();
}

void TfmIndexMap::bZoomInClick() { ZoomStep(IndexZoomIn); }

void TfmIndexMap::bZoomOut1Click() { ZoomStep(IndexZoomOut); }

void TfmIndexMap::ApplyIndexZoom()
{
    if (!Index.IndexLoaded) return;
    // The zoom is a divisor in PositionOf and RebuildView.
    if (Index.IndexZoom == 0) Index.IndexZoom = 100;
    cZoom->SetCaption(platform::ToQString(IndexZoomText(Index.IndexZoom)));
    // Both axes are worked out from the old positions and ranges before any of them is
    // overwritten. The ranges are then set ahead of the positions, which are meant for the new
    // ranges.
    const IndexAxis h = ZoomIndexAxis(Index.IndexImage.width, Index.IndexZoom, ScrollBox1->hPosition(),
                                      ScrollBox1->hRange(), ScrollBox1->ClientWidth());
    const IndexAxis v = ZoomIndexAxis(Index.IndexImage.height, Index.IndexZoom, ScrollBox1->vPosition(),
                                      ScrollBox1->vRange(), ScrollBox1->ClientHeight());
    ScrollBox1->setHRange(h.range);
    ScrollBox1->setVRange(v.range);
    ScrollBox1->setHPosition(h.position);
    ScrollBox1->setVPosition(v.position);
}

// Gives the window the size the zoomed map needs, with room for the scroll box's frame on both
// sides and the tool bar. An area of 400 x 300 with a frame of 1 and a bar of 30 makes 402 x 332.
// With Auto Size off, the user's size stays.
void TfmIndexMap::FitWindowToMap()
{
    if (!cAutoSize->isChecked()) return;
    const IndexMapArea area = FitIndexMapArea(Index.IndexImage.width, Index.IndexImage.height, Index.IndexZoom,
                                              core::ScreenWidth(), core::ScreenHeight());
    const int frame = 2 * ScrollBox1->frameWidth();
    resize(area.width + frame, area.height + frame + Panel1->sizeHint().height());
}

// setChecked does not emit clicked, so methods that change the lock in code call this themselves
// to update the folder box, search again and save the lock.
void TfmIndexMap::cLockClick()
{
    ShowFolderLock();
    core::RunSideWrite([this] { core::WriteIniBool(kSection, "Path Lock", cLock->isChecked()); });
}

// Shows the folder in use, and lets it be edited only when unlocked, then searches it. SearchPath
// is not touched. Without the flag, the new text would be taken for typing and come back here
// through cMapFilePath2Change.
void TfmIndexMap::ShowFolderLock()
{
    settingFolderText_ = true;
    cMapFilePath2->setEnabled(!cLock->isChecked());
    cMapFilePath2->setText(platform::PathToQString(cLock->isChecked() ? LoadedMapFolder() : SearchPath));
    settingFolderText_ = false;
    ViewWidth = kCacheInvalid;
    Hourglass busy;
    RefreshIndexMapOutlines();
}

void TfmIndexMap::bMapFilepathClick()
{
    SearchPath = SearchFolderShown(core::TheProgramFiles().MapFilePath);
    cMapFilePath2->setEnabled(true);
    settingFolderText_ = true;
    cMapFilePath2->setText(platform::PathToQString(SearchPath));
    settingFolderText_ = false;
    cLock->setChecked(false);
    // Lets the new folder and the cleared lock appear on screen before the search in cLockClick
    // keeps the window busy.
    QApplication::processEvents();
    cLockClick();
}

void TfmIndexMap::cMapFilePath2Change()
{
    ViewWidth = kCacheInvalid;
    // The box is disabled while the lock is on; its text is then the loaded map's folder and must
    // not replace SearchPath.
    if (!cMapFilePath2->isEnabled()) return;
    MarkMapIndexOutOfDate();
    SearchPath = platform::PathFromQString(cMapFilePath2->text());
    // This runs on every keystroke. Only a folder that exists is saved and listed as recent, so
    // the partial names on the way to "/maps/north" are left out unless they are folders too.
    const bool exists = core::DirectoryExists(SearchPath);
    if (exists) core::RememberSetting(kSection, "Map Search Path", SearchPath);
    cLock->setChecked(false);
    cLockClick();
    if (exists) MRUManager1.Add(SearchPath);
}

void TfmIndexMap::bLoadMapClick()
{
    LoadIndexMap("");
    ViewWidth = kCacheInvalid;
    Hourglass busy;
    // Runs after a cancelled choice as well; the map still shown then gets its outlines collected
    // again.
    RefreshIndexMapOutlines();
}

void TfmIndexMap::LoadNewMap1Click() { LoadIndexMap(""); }

void TfmIndexMap::RefreshMaps1Click()
{
    Hourglass busy;
    RefreshIndexMapOutlines();
}

void TfmIndexMap::cSubFolderClick()
{
    ViewWidth = kCacheInvalid;
    core::RunSideWrite([this] { core::WriteIniBool(kSection, "Sub Folders", cSubFolder->isChecked()); });
    Hourglass busy;
    RefreshIndexMapOutlines();
}

void TfmIndexMap::cAutoSizeClick()
{
    if (Creating) return;
    ViewWidth = kCacheInvalid;
    core::RunSideWrite([this] { core::WriteIniBool(kSection, "Auto Size", cAutoSize->isChecked()); });
    // Switching the option on fits the window at once; switching it off leaves the size as it is,
    // since FitWindowToMap checks the box.
    FitWindowToMap();
}

void TfmIndexMap::MRUManager1Click(const std::string& folder)
{
    ViewWidth = kCacheInvalid;
    SearchPath = folder;
    core::RememberSetting(kSection, "Map Search Path", SearchPath);
    cLock->setChecked(false);
    cLockClick();
}

void TfmIndexMap::MRUManager2Click(const std::string& file)
{
    ViewWidth = kCacheInvalid;
    LoadIndexMap(file);
    ViewWidth = kCacheInvalid;
    Hourglass busy;
    RefreshIndexMapOutlines();
}

// Fills both submenus when either is about to open, so they show the lists as they are now.
// clear() deletes the old actions and their connections with them. Each new action keeps its own
// copy of the name, because the list may change before it is chosen.
void TfmIndexMap::FillRecentMenus()
{
    const auto fill = [this](QMenu* menu, const core::TMRUManager& list,
                             void (TfmIndexMap::*chosen)(const std::string&)) {
        menu->clear();
        for (const std::string& name : list.Strings())
            connect(menu->addAction(platform::PathToQString(name)), &QAction::triggered, this,
                    [this, chosen, name] { (this->*chosen)(name); });
    };
    fill(RecentPaths1, MRUManager1, &TfmIndexMap::MRUManager1Click);
    fill(RecentIndexMaps1, MRUManager2, &TfmIndexMap::MRUManager2Click);
}

}  // namespace mapview
