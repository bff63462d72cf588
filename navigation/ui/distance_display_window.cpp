// The distance and bearing display window (see distance_display_window.h).
#include "navigation/ui/distance_display_window.h"
#include "core/ui/form_place.h"
#include "core/ui/function_keys.h"

#include "core/globals.h"
#include "core/exception_handler.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "core/ui/box_label.h"
#include "core/ui/window_roller.h"
#include "data/map_calibration.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/magnetic_variation.h"
#include "mapview/distance_tool.h"
#include "mapview/ui/map_pane.h"
#include "navigation/ui/track_tool_windows.h"
#include "platform/ui/qt_text.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace navigation {

namespace {

// Shows the distance and bearings of a line, and the running total, in a floating tool window.
// ShowDistanceAndBearing computes its values from two positions, while ShowLeg receives the total
// as finished text and hands the leg's length on to the leg window. Zeroing resets the shared
// distance tool together with the boxes and then asks for a repaint. The main window, map and leg
// window are reached through hooks, and the leg window is looked up again at each use because it
// may be closed. The window's place is restored at the first show and saved at each close, both
// under this name.
constexpr const char* kPlace = "Distance Display";

core::TBoxLabelLabel* ValueBox(QWidget* parent, const char* name, const QString& label)
{
    auto* box = new core::TBoxLabelLabel(parent);
    box->setObjectName(name);
    box->SetLabelCaption(label);
    // Above its box, in the gap the layout leaves: left of it the caption would lie
    // outside the window.
    box->SetLabelAlignment(core::TLabelAlignment::laTop);
    box->setMinimumSize(110, 20);
    return box;
}

// Double-clicking the total zeroes it.
class DoubleClickFilter final : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true ends the handling here, so the box never sees the double click; other
        // events go on to it as usual.
        if (event->type() == QEvent::MouseButtonDblClick) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

// Finnish uses the literal "Deg" without a lookup; the other languages take their own text for it.
QString UnitText()
{
    return platform::ToQString(core::TheProgramFiles().LanguageCode == "FIN" ? std::string("Deg")
                                                                            : core::ResourceString("Deg"));
}

}  // namespace

TfmDistanceDisplay::TfmDistanceDisplay(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("fmDistanceDisplay");
    setWindowTitle(tr("Distance & Bearing Display"));
    auto* layout = new QVBoxLayout(this);
    // Room above each box for its caption.
    layout->setContentsMargins(4, 22, 4, 4);
    layout->setSpacing(22);
    dDistance = ValueBox(this, "dDistance", tr("Distance"));
    dTrueBearing = ValueBox(this, "dTrueBearing", tr("True Bearing"));
    dMagBearing = ValueBox(this, "dMagBearing", tr("Mag Bearing"));
    dTotalDistance = ValueBox(this, "dTotalDistance", tr("Total Distance"));
    bZero = new QPushButton(tr("Zero Total Distance"), this);
    bZero->setObjectName("bZero");
    // The order of this list is the order from top to bottom in the window.
    for (QWidget* w : std::initializer_list<QWidget*>{dDistance, dTrueBearing, dMagBearing, dTotalDistance, bZero})
        layout->addWidget(w);
    // The Finnish captions are longer: the values in a narrower face.
    if (core::TheProgramFiles().LanguageCode == "FIN")
        for (core::TBoxLabelLabel* box : {dDistance, dTrueBearing, dMagBearing}) box->setFont(QFont("Arial Narrow"));
    WinRoller1 = core::AddCornerRoller(*this, *layout);
    // The filter is a child of the box it watches and is destroyed with it, and the box is a child
    // of this window, so the captured pointer does not outlive its target.
    dTotalDistance->installEventFilter(new DoubleClickFilter(dTotalDistance, [this] { dTotalDistanceDblClick(); }));
    connect(bZero, &QPushButton::clicked, this, &TfmDistanceDisplay::dTotalDistanceDblClick);
}

TfmDistanceDisplay::~TfmDistanceDisplay() = default;

void TfmDistanceDisplay::ShowDistanceAndBearing(double lat1, double lon1, double lat2, double lon2)
{
    const QString unit = UnitText();
    dDistance->SetCaption(
        platform::ToQString(core::FormatFixed(geodesy::DistanceInUnit("", lat1, lon1, lat2, lon2), 10, 3)));
    const double b = geodesy::BearingDegrees(lat1, lon1, lat2, lon2);
    dTrueBearing->SetCaption(platform::ToQString(core::FormatFixed(b, 10, 1)) + " " + unit);
    // The first argument says that no variation is given. The position passed is the line's start,
    // so on a long line the magnetic bearing holds for the first point, not the far end.
    const double m =
        geodesy::TrueToMagneticBearing(geodesy::kNoMagneticVariation, b, lat1, lon1, data::ManualMagneticVariation());
    // Unknown is a marker, not an angle, so it is tested before formatting and shown as dashes
    // without the unit.
    dMagBearing->SetCaption(m == core::Unknown ? QStringLiteral("----")
                                               : platform::ToQString(core::FormatFixed(m, 10, 1)) + " " + unit);
}

// With no leg window open the leg is dropped; it is not kept for a window opened later.
void TfmDistanceDisplay::ShowLegDistance(double metres)
{
    if (TfmLegDistance* legs = OpenLegWindow()) legs->AddLeg(metres);
}

// An empty caption leaves the present title standing, while the total and the leg are passed on in
// any case. The total is shown as given and is not checked against TotalDistance.
void TfmDistanceDisplay::ShowLeg(const std::string& caption, const std::string& total, double legMetres)
{
    if (!caption.empty()) setWindowTitle(platform::ToQString(caption));
    dTotalDistance->SetCaption(platform::ToQString(total));
    ShowLegDistance(legMetres);
}

// Clears the tool's total and its three positions as well as the display, so that neither the old
// sum nor the old line carries over into the next measurement. The repaint comes last because it
// has to find the positions already empty.
void TfmDistanceDisplay::dTotalDistanceDblClick()
{
    mapview::DistanceTool().TotalDistance = 0;
    dTotalDistance->SetCaption(platform::ToQString(core::FormatFixed(0, 10, 3)));
    if (TfmLegDistance* legs = OpenLegWindow()) legs->Clear();
    mapview::DistanceTool().DistanceOrigin = {};
    mapview::DistanceTool().PreviousDistanceOrigin = {};
    mapview::DistanceTool().MarkedPosition = {};
    RepaintMap();
}

void TfmDistanceDisplay::showEvent(QShowEvent* event)
{
    // Restored once per window object: a later show keeps the place the user has moved it to.
    if (!placed_) {
        core::RestoreFormPlace(*this, kPlace, 100, 100);
        placed_ = true;
    }
    ShowDistanceUnit();
    QWidget::showEvent(event);
}

// A unit that is none of the three leaves the caption as it was. The total is written again too,
// since it lives in the distance tool and may have changed while the window was hidden.
void TfmDistanceDisplay::ShowDistanceUnit()
{
    const std::string& unit = core::TheSettings().DistanceUnit;
    if (core::IsUnit(unit, "Kilometers"))
        dDistance->SetLabelCaption(platform::ToQString(core::ResourceString("Distance Km")));
    else if (core::IsUnit(unit, "Miles"))
        dDistance->SetLabelCaption(platform::ToQString(core::ResourceString("Distance m")));
    else if (core::IsUnit(unit, "Nautical Miles"))
        dDistance->SetLabelCaption(platform::ToQString(core::ResourceString("Distance nm")));
    dTotalDistance->SetCaption(platform::ToQString(core::FormatFixed(mapview::DistanceTool().TotalDistance, 10, 3)));
}

void TfmDistanceDisplay::closeEvent(QCloseEvent* event)
{
    // The leg window depends on this one for its legs, so it closes along with it.
    if (TfmLegDistance* legs = OpenLegWindow()) legs->close();
    OnClosed();
    QWidget::closeEvent(event);
    core::RunSideWrite([this] { core::SaveFormPlace(*this, kPlace); });
}

void TfmDistanceDisplay::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The zoom keys are taken before the pane and the name panel are looked at, so they work
    // without an active map pane. F1 lies outside the range and goes on below.
    if (key >= Qt::Key_F2 && key <= Qt::Key_F12) {
        core::HandleZoomFunctionKey(key);
        return;
    }
    // Arrows scroll the map, Shift+arrows move the mouse, Shift+Enter clicks with the map
    // tool and Page Up/Down zoom, as in the map window itself.
    mapview::MapPane* pane = mapview::ActiveMapPane();
    const bool namePanel = NamePanelVisible();
    // A key that the pane does not take, or that arrives while the name panel is shown, gets Qt's
    // normal handling.
    if (pane && !namePanel && pane->FormKeyDown(key, event->modifiers())) return;
    QWidget::keyPressEvent(event);
}

}  // namespace navigation
