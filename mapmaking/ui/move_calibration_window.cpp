// The Move Map Calibration window.
#include "mapmaking/ui/move_calibration_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "core/ui/form_place.h"
#include "core/ui/form_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "data/atomic_file.h"
#include "data/map_file.h"
#include "data/object_stores.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_scroll_box.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {

// Lets the user slide a map's calibration in whole pixels and then keep or drop the result. Each
// arrow calls Move, which shifts the calibration and the scroll position together and marks the
// map file as unsaved. backup_ and savedAtOpening_ decide what closing leaves behind: closeEvent
// applies both whichever way the window closes, and Save works by replacing them first. The
// constructor therefore takes them before the arrows are connected.
QString MoveCalibrationTr(const char* text) { return platform::ToQString(core::ResourceString(text)); }
// The same section serves RestoreFormPlace and SaveFormPlace; if they differed, the window's saved
// place would not be found again.
constexpr const char* kSection = "Move Map Calibration";

// The objects follow each change of the calibration by themselves; waypoints and events
// are shown again so that the user sees where the move put them.
void ShowMovedWaypointsAndEvents()
{
    data::ShowWaypointControls(true);
    data::ShowEventControls(true);
}

QToolButton* Arrow(QWidget* parent, const char* name, Qt::ArrowType arrow, QRect at)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setAutoRaise(true);
    b->setGeometry(at);
    return b;
}

}  // namespace

TfmMoveCal::TfmMoveCal(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("fmMoveCal");
    setWindowTitle(MoveCalibrationTr("Move Map Calibration"));
    resize(200, 210);
    auto* label = new QLabel(MoveCalibrationTr("Move Units"), this);
    label->setGeometry(10, 10, 80, 20);
    spDpixel = new QSpinBox(this);
    spDpixel->setObjectName("spDpixel");
    spDpixel->setRange(1, 1000);
    spDpixel->setValue(1);
    spDpixel->setGeometry(95, 10, 80, 22);
    auto* group = new QGroupBox(this);
    group->setObjectName("GroupBox1");
    group->setGeometry(10, 40, 180, 110);
    SpeedButton1 = Arrow(group, "SpeedButton1", Qt::UpArrow, {75, 8, 30, 30});
    SpeedButton2 = Arrow(group, "SpeedButton2", Qt::DownArrow, {75, 72, 30, 30});
    SpeedButton8 = Arrow(group, "SpeedButton8", Qt::LeftArrow, {40, 40, 30, 30});
    SpeedButton5 = Arrow(group, "SpeedButton5", Qt::RightArrow, {110, 40, 30, 30});
    auto* bSave1 = new QPushButton(MoveCalibrationTr("Save"), this);
    bSave1->setObjectName("bSave1");
    bSave1->setToolTip(MoveCalibrationTr("Save The Map with the New Calibration and Exit"));
    bSave1->setGeometry(10, 165, 85, 28);
    auto* bCancel = new QPushButton(MoveCalibrationTr("Cancel"), this);
    bCancel->setObjectName("bCancel");
    bCancel->setToolTip(MoveCalibrationTr("Revert Calibration to state of last Save Map operation and Exit"));
    bCancel->setGeometry(105, 165, 85, 28);

    core::RestoreFormPlace(*this, kSection, 100, 100);
    backup_ = TakeCalPixelBackup();
    savedAtOpening_ = core::TheMapSession().MapFileSaved;

    // The signs follow the scroll position, where a larger value slides the image up or left. So
    // Up and Left add the units, Down and Right subtract them: with 5 units, Left is Move(5, 0)
    // and Down is Move(0, -5).
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Move(0, spDpixel->value()); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { Move(0, -spDpixel->value()); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { Move(spDpixel->value(), 0); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { Move(-spDpixel->value(), 0); });
    connect(bSave1, &QPushButton::clicked, this, [this] { bSave1Click(); });
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
}

void TfmMoveCal::Move(int dx, int dy)
{
    MoveCalibrationPixels(dx, dy);
    data::UpdateMapFileButton(false);
    // Without an active pane the calibration still moves; only the scrolling and repainting are
    // skipped.
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) {
        mapview::TScrollBox1& box = *pane->Frame().ScrollBox1;
        box.setHPosition(box.hPosition() + dx);
        box.setVPosition(box.vPosition() + dy);
        // Read after the scrolling so that it holds the new position. The painted size is the
        // smaller of client size and range: a client height of 600 over a range of 400 paints 400.
        const mapview::PaneView v = pane->View();
        pane->PaintMapImageRect(v.v, std::min(v.clientHeight, v.vRange), v.h, std::min(v.clientWidth, v.hRange));
    }
    ShowMovedWaypointsAndEvents();
}

void TfmMoveCal::bSave1Click()
{
    // The moved calibration becomes the one closeEvent goes back to, so the close() below keeps
    // the moves. It is taken before the write, so they stay on the map even if the write fails.
    backup_ = TakeCalPixelBackup();
    // A write refused (read-only file kept) or failed leaves the moves on the map but not on
    // disk: the map must then show as changed.
    savedAtOpening_ = false;
    try {
        if (data::WriteMapFile(core::TheMapSession().CurrentMapFile)) {
            savedAtOpening_ = true;
            platform::ShowMessage(core::ResourceString("Map File Saved with new Calibration"));
        }
    } catch (const data::FileWriteError& e) {
        platform::MessageDlg(e.what(), platform::MsgDlgType::Error, platform::mbOK);
    }
    close();
}

void TfmMoveCal::closeEvent(QCloseEvent* event)
{
    // The map file button shows what it showed at opening, or saved after a Save.
    data::UpdateMapFileButton(savedAtOpening_);
    // Must come before the redisplay below, which would otherwise place waypoints and events by
    // the dropped calibration.
    RestoreCalPixelBackup(backup_);
    ShowMovedWaypointsAndEvents();
    QWidget::closeEvent(event);
    core::SaveFormPlace(*this, kSection);
}

// Finds the window by the object name set in its constructor, so the two names must stay equal.
// Going through close() makes closeEvent put the calibration back; with no such window nothing
// happens.
void CloseMoveCalibrationWindow()
{
    if (QWidget* window = core::FindForm("fmMoveCal")) window->close();
}

}  // namespace mapmaking
