// The regional map window: its own map at 100 %, centring, the marker, sizes and swap.
#include "navigation/ui/regional_map_window.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "core/exception_handler.h"
#include "core/ui/form_place.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/window_roller.h"
#include "data/data_file_fields.h"
#include "data/map_opening.h"
#include "data/save_prompts.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

namespace navigation {

namespace {

constexpr const char* kSection = "Regional Map";
constexpr core::WindowPlaceKeys kRegionalMapPlace = core::WindowPlace(kSection);
constexpr core::TextKey kRegionalLastMap{kSection, "Last Map", ""};

// The hourglass for as long as a load runs, on every way out.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The paint box: the box's viewport, painted by the window.
class PaintBox final : public QWidget {
public:
    PaintBox(TfmRegMap& form, QWidget* parent) : QWidget(parent), form_(form) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        form_.PaintBox1Paint(painter);
    }

private:
    TfmRegMap& form_;
};

// The scroll box: while the map is tracked the image is placed by centring and the bars
// are hidden; otherwise the bars move it.
class ScrollBox final : public QAbstractScrollArea {
public:
    explicit ScrollBox(QWidget* parent) : QAbstractScrollArea(parent) {}
    std::function<void()> Scrolled;
    std::function<void()> Resized;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        if (Resized) Resized();  // no handler: allowed, as on every control
    }
    void scrollContentsBy(int, int) override
    {
        if (Scrolled) Scrolled();  // no handler: allowed, as on every control
    }
    bool viewportEvent(QEvent* event) override
    {
        // The paint box paints itself; the base class would swallow its paint events.
        if (event->type() == QEvent::Paint) return false;
        return QAbstractScrollArea::viewportEvent(event);
    }
};

}  // namespace

TfmRegMap::TfmRegMap(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("fmRegMap");
    setWindowTitle(tr("Regional Map"));
    resize(178, 123);

    auto* box = new ScrollBox(this);
    box->setObjectName("ScrollBox1");
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->horizontalScrollBar()->setSingleStep(16);
    box->verticalScrollBar()->setSingleStep(16);
    ScrollBox1 = box;
    PaintBox1 = new PaintBox(*this, box);
    PaintBox1->setObjectName("PaintBox1");
    box->setViewport(PaintBox1);
    box->Scrolled = [this] {
        if (TrackingMainMap()) return;
        PlaceImage({-ScrollBox1->horizontalScrollBar()->value(), -ScrollBox1->verticalScrollBar()->value()});
    };
    // Scrolled by hand, the bars keep to the image beyond the new client size.
    box->Resized = [this] {
        if (!TrackingMainMap()) SetScrollRanges();
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    // Rolled up, nothing of the map is left below the roll button.
    WinRoller1 = new core::TWinRoller(this);
    WinRoller1->SetEnabled(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    LoadNewMap1 = PopupMenu1->addAction(tr("Load New Map"), this, [this] { LoadNewMap1Click(); });
    LoadNewMap1->setObjectName("LoadNewMap1");
    SwapMaps1 = PopupMenu1->addAction(tr("Swap Maps"), this, [this] { SwapWithMainMap(); });
    SwapMaps1->setObjectName("SwapMaps1");
    PopupMenu1->addSeparator();
    static const char* const kSizeItems[7][2] = {{"Small1", "Size 1 (small)"},
                                                 {"Normal1", "Size 2"},
                                                 {"Large1", "Size 3"},
                                                 {"VeryLarge1", "Size 4"},
                                                 {"VeryLarge2", "Size 5"},
                                                 {"VeryVeryLarge1", "Size 6"},
                                                 {"VeryVeryVeryLarge1", "Size 7 (large)"}};
    for (int n = 1; n <= 7; ++n) {
        QAction* item = PopupMenu1->addAction(tr(kSizeItems[n - 1][1]), this, [this, n] { SizeClick(n); });
        item->setObjectName(kSizeItems[n - 1][0]);
    }
    PopupMenu1->addSeparator();
    TrackMainMap1 = PopupMenu1->addAction(tr("Track Main Map"));
    TrackMainMap1->setObjectName("TrackMainMap1");
    TrackMainMap1->setCheckable(true);
    TrackMainMap1->setChecked(true);
    connect(TrackMainMap1, &QAction::toggled, this, [this] { ApplyTracking(); });
    // The box takes the paint box's menu request (the viewport's events pass through it).
    ScrollBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ScrollBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { PopupMenu1->popup(QCursor::pos()); });

    core::RestoreFormPlace(*this, kSection, 100, 100);
    const int w = core::ReadSetting(kRegionalMapPlace.Width), h = core::ReadSetting(kRegionalMapPlace.Height);
    if (w != 0 && h != 0) resize(w, h);

    renderer_.SetOverlay(mapview::OverlaySlot::PositionMarkers, [this](QPainter& p, const mapview::OverlayContext&) {
        if (!map_.Loaded) return;
        // The marker is kept in the box's client coordinates.
        p.translate(-paintOrigin_);
        const int x = map_.MarkerX, y = map_.MarkerY, w = PaintBox1->width(), h = PaintBox1->height();
        p.setPen(QPen(Qt::blue, 0));
        p.setBrush(Qt::NoBrush);
        // Line ends are exclusive, as the lines of the marker always were.
        p.drawLine(0, y, x - 6, y);
        p.drawLine(x + 5, y, w - 1, y);
        p.drawLine(x, 0, x, y - 6);
        p.drawLine(x, y + 5, x, h - 1);
        p.drawLine(x, y - 2, x, y + 2);
        p.drawLine(x - 2, y, x + 2, y);
        p.drawEllipse(QRect(x - 5, y - 5, 10, 10));
    });
}

bool TfmRegMap::TrackingMainMap() const { return !TrackMainMap1 || TrackMainMap1->isChecked(); }

QSize TfmRegMap::BoxClientSize() const { return ScrollBox1->viewport()->size(); }

void TfmRegMap::PlaceImage(QPoint at)
{
    image1_ = at;
    PaintBox1->update();
}

void TfmRegMap::SetScrollRanges()
{
    const QSize client = BoxClientSize();
    QScrollBar* hs = ScrollBox1->horizontalScrollBar();
    QScrollBar* vs = ScrollBox1->verticalScrollBar();
    hs->setRange(0, std::max(0, map_.Image.width - client.width()));
    vs->setRange(0, std::max(0, map_.Image.height - client.height()));
    hs->setPageStep(client.width());
    vs->setPageStep(client.height());
}

void TfmRegMap::SyncScrollBars()
{
    SetScrollRanges();
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
}

void TfmRegMap::LoadRegionalMap(const std::string& fileName)
{
    map_.Loaded = false;
    std::string name = fileName;
    if (name.empty()) {
        platform::FileDialog& dialog = core::FileDialogs().LoadRegMapFile;
        dialog.FileName = core::ReadSetting(kRegionalLastMap);
        const bool chosen = dialog.Execute();
        // As every load does, whatever the dialog did to the current folder.
        data::MakeProgramFolderCurrent();
        if (!chosen) return;
        name = dialog.FileName;
    }
    data::MakeProgramFolderCurrent();
    loading_ = true;
    show();
    loading_ = false;
    raise();
    core::RunSideWrite([&name] { core::WriteSetting(kRegionalLastMap, name); });
    const BusyCursor busy;
    QCoreApplication::processEvents();
    if (!LoadRegionalMapData(map_, name)) return;
    image1_ = {0, 0};
    SyncScrollBars();
    setWindowTitle(platform::ToQString(map_.Map.Title));
    PaintBox1->update();
}

void TfmRegMap::CentreOnPosition(int datum, double lat, double lon)
{
    if (!map_.Loaded || !TrackingMainMap()) return;
    ToRegionalDatum(map_, datum, lat, lon);
    CentreOnRegionalPosition(lat, lon);
}

void TfmRegMap::CentreOnRegionalPosition(double lat, double lon)
{
    int x = 0, y = 0;
    LatLonToRegionalPixel(map_, lat, lon, x, y);
    x = std::max(x, 0);
    y = std::max(y, 0);
    const QSize client = BoxClientSize();
    PlaceImage({client.width() / 2 - x, client.height() / 2 - y});
}

void TfmRegMap::ShowGpsPosition(int datum, double lat, double lon)
{
    if (!map_.Loaded || !TrackingMainMap()) return;
    ToRegionalDatum(map_, datum, lat, lon);
    LatLonToRegionalPixel(map_, lat, lon, map_.MarkerX, map_.MarkerY);
    CentreOnRegionalPosition(lat, lon);
    map_.MarkerX += image1_.x();
    map_.MarkerY += image1_.y();
    PaintBox1->update();
}

void TfmRegMap::SwapWithMainMap()
{
    const std::string mainMap = core::TheMapSession().MapFileName, regionalMap = map_.MapFileName;
    // Without a regional map the main map would be replaced by the blank map.
    if (regionalMap.empty()) return;
    // A map file gone since the regional window read it would leave the main window the
    // blank map, and the regional window the main map.
    if (!core::FileExists(regionalMap)) {
        platform::MessageDlg(core::ResourceString("Cannot Find the Map File") + " " + platform::PathInMessage(regionalMap),
                             platform::MsgDlgType::Warning, platform::mbOK);
        return;
    }
    if (!data::ConfirmSaveMapFile()) return;  // the main map keeps the changes its save could not take
    // A given-up image search keeps the main map, and a map that could not be read has given
    // way to the blank map: the regional window keeps its map either way.
    if (data::OpenMap(regionalMap) != data::MapOpened) return;
    LoadRegionalMap(mainMap);
}

void TfmRegMap::TrackMainMap1Click() { TrackMainMap1->toggle(); }

void TfmRegMap::ApplyTracking()
{
    const bool tracking = TrackingMainMap();
    const Qt::ScrollBarPolicy bars = tracking ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn;
    ScrollBox1->setHorizontalScrollBarPolicy(bars);
    ScrollBox1->setVerticalScrollBarPolicy(bars);
    if (tracking) return;
    SyncScrollBars();
    PlaceImage({0, 0});
}

void TfmRegMap::SizeClick(int n)
{
    const WindowSize size = kSizes[std::clamp(n, 1, 7) - 1];
    resize(size.width, size.height);
    core::WriteSetting(kRegionalMapPlace.Width, size.width);
    core::WriteSetting(kRegionalMapPlace.Height, size.height);
}

void TfmRegMap::PaintBox1Paint(QPainter& painter)
{
    painter.fillRect(PaintBox1->rect(), Qt::white);
    mapview::MapViewState state;
    state.ownImage = &map_.Image;
    paintOrigin_ = {std::max(0, image1_.x()), std::max(0, image1_.y())};
    state.view.h = std::max(0, -image1_.x());
    state.view.v = std::max(0, -image1_.y());
    state.view.clientWidth = PaintBox1->width() - paintOrigin_.x();
    state.view.clientHeight = PaintBox1->height() - paintOrigin_.y();
    state.view.hRange = map_.Image.width;
    state.view.vRange = map_.Image.height;
    painter.save();
    painter.translate(paintOrigin_);
    renderer_.Paint(painter, state);
    painter.restore();
}

void TfmRegMap::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every time the window is shown (not when the system restores it) a map is asked for.
    if (!event->spontaneous() && !loading_) LoadRegionalMap({});
}

void TfmRegMap::closeEvent(QCloseEvent* event)
{
    core::SaveFormPlace(*this, kSection);
    QWidget::closeEvent(event);
}

}  // namespace navigation
