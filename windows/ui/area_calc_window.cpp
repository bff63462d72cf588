// The area calculation window.
#include "windows/ui/area_calc_window.h"
#include "mapview/ui/map_keys.h"

#include "core/globals.h"
#include "core/ui/form_place.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "core/ui/shown_items.h"
#include "core/ui/window_roller.h"
#include "data/object_stores.h"
#include "data/track_store.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "platform/ui/qt_text.h"
#include "windows/area_units.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace windows {

namespace {

constexpr const char* kAreaCalcSection = "Area";
// No reset: the window while it is open, which it clears when it closes
TfmAreaCalc* openWindow = nullptr;

}  // namespace

TfmAreaCalc* TfmAreaCalc::Open() { return openWindow; }

TfmAreaCalc::TfmAreaCalc(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("fmAreaCalc");
    setWindowTitle(tr("Area Calculation"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 24, 8, 8);
    units = new core::TDpnComboBox(this);
    units->setObjectName("units");
    units->SetLabelCaption(tr("Units"));
    units->SetLabelAlignment(1);
    for (const AreaUnit& unit : AreaUnits) units->addItem(platform::ToQString(core::ResourceString(unit.Name)));
    Area1 = new core::TdpnLEdit(this);
    Area1->setObjectName("Area1");
    Area1->SetLabelCaption(tr("Area"));
    Area1->SetLabelAlignment(1);
    Area1->setReadOnly(true);
    auto* fields = new QHBoxLayout;
    fields->addWidget(units);
    fields->addWidget(Area1);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    bClear = new QPushButton(tr("Clear"), this);
    bClear->setObjectName("bClear");
    bClear->setToolTip(tr("Clear the Track Polygon"));
    // Its Italian and Finnish captions are long.
    if (const std::string& language = core::TheProgramFiles().LanguageCode; language == "ITA" || language == "FIN") {
        QFont narrow = bClear->font();
        narrow.setFamily("Arial Narrow");
        bClear->setFont(narrow);
    }
    bHelp = new QPushButton(tr("Help"), this);
    bHelp->setObjectName("bHelp");
    bHelp->setToolTip(tr("Help"));
    bClose = new QPushButton(tr("Close"), this);
    bClose->setObjectName("bClose");
    bClose->setToolTip(tr("Close the Dialog"));
    buttons->addWidget(bClear);
    buttons->addStretch();
    buttons->addWidget(bHelp);
    buttons->addWidget(bClose);
    layout->addLayout(buttons);
    (new core::TWinRoller(this))->SetEnabled(true);

    // The saved unit is selected before the signal is connected, so restoring it does not write
    // the setting again. ShowInUnit is therefore called directly, to set unit_ and show the
    // starting area of 0.
    core::SelectShownItem(*units, core::ReadIniString(kAreaCalcSection, "Units", "Square Meters"));
    ShowInUnit();
    core::RestoreFormPlace(*this, kAreaCalcSection, 100, 100);
    connect(units, &QComboBox::currentTextChanged, this, [this] { unitsChange(); });
    connect(bClear, &QPushButton::clicked, this, &TfmAreaCalc::bClearClick);
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "AreaCalc.html", "", false); });
    // The zoom keys work the map whichever control has the focus (the unit list would take
    // Page Up and Page Down for itself).
    installEventFilter(this);
    // Key events go to the focused control first, so a filter on the window alone would come too
    // late. Only children that exist at this point are found; a control created later needs its
    // own installEventFilter.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// Needed when a shown window is destroyed without being hidden first: hideEvent of this class is
// no longer reached from the base destructor. The comparison leaves another window's registration
// alone.
TfmAreaCalc::~TfmAreaCalc()
{
    if (openWindow == this) openWindow = nullptr;
}

// The area is kept in square metres and converted only for display, so switching units back and
// forth loses no precision. unit_ must be a valid index into AreaUnits.
void TfmAreaCalc::SetArea(double squareMetres)
{
    area_ = squareMetres;
    core::SetWholeText(*Area1, platform::ToQString(AreaText(area_, AreaUnits[unit_])));
}

// Stores the choice at once, so closeEvent has only the window's place to save. Moving the focus
// off the list keeps the next arrow key from picking another unit.
void TfmAreaCalc::unitsChange()
{
    core::RememberSetting(kAreaCalcSection, "Units", platform::FromQString(units->currentText()));
    ShowInUnit();
    if (isVisible()) bClose->setFocus();
}

// Looks the unit up by its shown text and turns the found entry into an index: the third entry
// gives 2. If the text matches no unit, unit_ keeps its value. The area is then written again from
// the stored square metres.
void TfmAreaCalc::ShowInUnit()
{
    if (const AreaUnit* unit = FindAreaUnit(platform::FromQString(units->currentText())))
        unit_ = int(unit - std::begin(AreaUnits));
    SetArea(area_);
}

// Track 1 is the one whose polygons are measured for this window. It is emptied before the
// repaint, so that the map draws without it.
void TfmAreaCalc::bClearClick()
{
    data::ClearTrack(1, true);
    data::StoreMapView().RepaintMap();
    data::StoreOverview().UpdateGuideBox();
    core::SetWholeText(*Area1, QStringLiteral("0"));
}

void TfmAreaCalc::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Must come before the repaint: the drawing asks the AreaWindowOpen hook, which reads this
    // pointer, whether to fill the polygons and report their area.
    openWindow = this;
    data::StoreMapView().RepaintMap();
}

void TfmAreaCalc::hideEvent(QHideEvent* event)
{
    // Cleared before the repaint, so the map draws the track without its polygon fill. Closing
    // also passes through here, since a closed window is hidden.
    if (openWindow == this) openWindow = nullptr;
    data::StoreMapView().RepaintMap();
    QWidget::hideEvent(event);
}

void TfmAreaCalc::closeEvent(QCloseEvent* event)
{
    core::SaveFormPlace(*this, kAreaCalcSection);
    QWidget::closeEvent(event);
}

void TfmAreaCalc::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Returning true swallows the key, so the focused control does not act on it as well. F5 lies
// between F2 and F12 and goes to the map; F1 and Esc are passed on as usual, Esc reaching
// keyPressEvent.
bool TfmAreaCalc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || (key >= Qt::Key_F2 && key <= Qt::Key_F12)) {
            mapview::ZoomKeyDown(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The hooks look the window up on every call instead of holding one, so they can be installed
// before any window exists and stay valid after it closes. An area that arrives with no window
// open is dropped.
void InstallAreaWindow(mapview::MapPane& pane)
{
    mapview::MapObjectsHooks& hooks = pane.Objects().Hooks();
    hooks.AreaWindowOpen = [] { return TfmAreaCalc::Open() != nullptr; };
    hooks.SetArea = [](double squareMetres) {
        if (TfmAreaCalc* window = TfmAreaCalc::Open()) window->SetArea(squareMetres);
    };
}

}  // namespace windows
