/*
 * Keeps the map's search circle in step with a typed or clicked position, a distance and its unit,
 * and limits the name search to that circle on request. A map click arrives through the
 * PickSearchCentre hook and fills the edits, while the buttons and boxes read the edits back. The
 * circle lives in data::SearchCircleState(), shared with the map, so a change there is followed by
 * a repaint. The edits and the name filter use the working datum, the shared centre WGS84. Closing
 * takes back the hook, the centre and the filter, then saves the settings.
 */
#include "windows/ui/adv_name_search_window.h"

#include "core/ui/form_place.h"
#include "core/ui/hemisphere_keys.h"
#include "core/ui/input_pictures.h"
#include "core/ui/shown_items.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/unknown_values.h"
#include "data/object_stores.h"
#include "geodesy/position_text.h"
#include "data/place_names.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "mapview/map_click_actions.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "ui_fmAdvNameSearch.h"
#include "windows/ui/name_search_window.h"

#include <QCloseEvent>

#include <stdexcept>

namespace windows {

namespace {
constexpr const char* kSection = "Advanced Name Search";
// The number boxes as their typed keys would read, however their text came in.
std::string NumberText(const QLineEdit* e) { return core::TypedNumberString(e->text()); }
}  // namespace

TfmAdvNameSearch::TfmAdvNameSearch(TfmNameSearch* search, QWidget* parent)
    : QWidget(parent, Qt::Tool), ui(std::make_unique<Ui::fmAdvNameSearch>()), search_(search)
{
    ui->setupUi(this);
    // The letters the position texts write, not the form's own items.
    for (auto [box, latitude] : {std::pair{ui->LatNS, true}, std::pair{ui->LongEW, false}}) {
        box->clear();
        box->addItems(core::HemisphereItems(latitude));
    }
    // The window is deleted once it has closed, so whatever has to be saved from its controls is
    // saved in closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    core::RestoreFormPlace(*this, kSection, 100, 100);
    // Opening starts with no radius filter; one is set when the user presses the project button.
    if (search_) search_->SetRadiusFilter(false, core::NoPosition, core::NoPosition, 0);
    core::SelectShownItem(*ui->cDistanceUnit, core::ReadIniString(kSection, "Units", "Kilometers"));
    ui->cDistance->setText(platform::ToQString(core::ReadIniString(kSection, "Distance", "0")));
    ui->cDraw->setChecked(core::ReadIniBool(kSection, "Draw", true));
    ui->cHatch->setChecked(core::ReadIniBool(kSection, "Hatch", true));
    // The shared circle takes over the restored boxes, so that the map and the window agree before
    // the first click. A missing or zero distance gives radius 0 here without a message.
    data::SearchCircle& circle = data::SearchCircleState();
    circle.Draw = ui->cDraw->isChecked(), circle.Hatch = ui->cHatch->isChecked();
    circle.RadiusMetres = GetSearchRadiusMetres(true);
    connect(ui->bProject, &QPushButton::clicked, this, &TfmAdvNameSearch::bProjectClick);
    connect(ui->bRefresh, &QPushButton::clicked, this, &TfmAdvNameSearch::bRefreshClick);
    connect(ui->bCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->cDraw, &QCheckBox::clicked, this, &TfmAdvNameSearch::cDrawClick);
    connect(ui->cHatch, &QCheckBox::clicked, this, &TfmAdvNameSearch::cHatchClick);
    connect(ui->cDistance, &QLineEdit::textEdited, this, &TfmAdvNameSearch::cDistanceChange);
    connect(ui->cDistanceUnit, &QComboBox::activated, this, &TfmAdvNameSearch::cDistanceUnitChange);
    // The hook holds a bare this, so it must be emptied before the window goes; closeEvent and the
    // destructor both do that.
    mapview::ClickHooks().PickSearchCentre = [this](double lat, double lon) { ShowPosition(lat, lon); };
    creating_ = false;
}

// Covers a window destroyed without being closed, for instance with its parent, where closeEvent
// does not run and a later map click would call into a dead object.
TfmAdvNameSearch::~TfmAdvNameSearch() { mapview::ClickHooks().PickSearchCentre = nullptr; }

// Multiplies the number by the metres of the chosen unit: "5" with a unit of 1000 metres gives
// 5000. Blank text counts as 0, and so does text that is no number. Callers take 0 as "no circle"
// and stop; allowZero decides whether the user is told why.
double TfmAdvNameSearch::GetSearchRadiusMetres(bool allowZero)
{
    const std::string text = NumberText(ui->cDistance);
    double distance = 0;
    if (!core::IsBlank(text) && !core::TryTextToNumber(text, distance)) {
        // No circle for a distance that is no number, as for none; not its leading number.
        if (!allowZero) platform::ShowMessage(core::NotANumberMessage("Distance", text));
        return 0;
    }
    const double metres = distance * data::DistanceUnitMetres(platform::FromQString(ui->cDistanceUnit->currentText()));
    if (metres == 0 && !allowZero) platform::ShowMessage(core::ResourceString("Distance not specified"));
    return metres;
}

// Both hemisphere lists go back to their first item before anything else, even when there is no
// position. In that case the typed numbers and the circle stay as they were. Otherwise the circle
// moves at once, but the name filter waits for bProjectClick.
void TfmAdvNameSearch::ShowPosition(double lat, double lon)
{
    ui->LatNS->setCurrentIndex(0);
    ui->LongEW->setCurrentIndex(0);
    if (lat == core::NoPosition) return;
    for (auto [kind, value, deg, min, hemi] : {std::tuple{"lat", lat, ui->LatDeg, ui->LatMin, ui->LatNS},
                                               std::tuple{"lon", lon, ui->LongDeg, ui->LongMin, ui->LongEW}}) {
        geodesy::TLatLonEdits edits;
        geodesy::ShowLatLonInEdits(kind, edits, value);
        deg->setText(platform::ToQString(edits.Degrees));
        min->setText(platform::ToQString(edits.Minutes));
        hemi->setCurrentText(platform::ToQString(edits.Hemisphere));
    }
    SetCircleCentre(lat, lon);
}

// On false, lat and lon may be unset or only half set, as the latitude is written before the
// longitude can fail. Callers must not use them then.
bool TfmAdvNameSearch::EditedPosition(double& lat, double& lon) const
{
    for (const QLineEdit* e : {ui->LatDeg, ui->LatMin, ui->LongDeg, ui->LongMin})
        if (core::IsBlank(NumberText(e))) return false;
    try {
        lat = geodesy::DegMinEditsToDegrees(core::Axis::Latitude, NumberText(ui->LatDeg), NumberText(ui->LatMin),
                                            platform::FromQString(ui->LatNS->currentText()));
        lon = geodesy::DegMinEditsToDegrees(core::Axis::Longitude, NumberText(ui->LongDeg), NumberText(ui->LongMin),
                                            platform::FromQString(ui->LongEW->currentText()));
    } catch (const core::ConversionError&) {
        return false;
    }
    return true;
}

// Works on its own copies: the conversion changes lat and lon in place, and bProjectClick still
// needs the working datum values for the filter after this call.
void TfmAdvNameSearch::SetCircleCentre(double lat, double lon)
{
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, lat, lon);
    data::SearchCircleState().Lat = lat, data::SearchCircleState().Lon = lon;
    data::StoreMapView().RepaintMap();
}

// Position and distance are both checked before anything changes, so a refused entry leaves the
// circle and the filter alone. GetSearchRadiusMetres gives its own message, hence the silent
// return on 0.
void TfmAdvNameSearch::bProjectClick()
{
    double lat, lon;
    if (!EditedPosition(lat, lon)) {
        platform::ShowMessage(core::ResourceString("Position is not entered correctly"));
        return;
    }
    const double radius = GetSearchRadiusMetres(false);
    if (radius == 0) return;
    SetCircleCentre(lat, lon);
    data::SearchCircleState().RadiusMetres = radius;
    if (search_) {
        search_->SetRadiusFilter(true, lat, lon, radius);
        search_->RefilterNames();
    }
}

// Redraws the circle from the edits without touching the name filter, and gives up silently when
// the position or distance is missing. The radius goes in first, so the repaint in SetCircleCentre
// finds both values new.
void TfmAdvNameSearch::bRefreshClick()
{
    double lat, lon;
    const double radius = GetSearchRadiusMetres(true);
    if (radius == 0 || !EditedPosition(lat, lon)) return;
    data::SearchCircleState().RadiusMetres = radius;
    SetCircleCentre(lat, lon);
}

void TfmAdvNameSearch::cDrawClick()
{
    if (creating_) return;
    double lat, lon;
    // The position is optional here: if it cannot be read, the circle keeps its present centre.
    if (EditedPosition(lat, lon)) SetCircleCentre(lat, lon);
    // The click has already toggled the box, so isChecked() is the wanted state. Ticking it with
    // distance "0" brings the message, and the tick is taken off again below.
    const double radius = GetSearchRadiusMetres(!ui->cDraw->isChecked());
    if (radius == 0) {
        ui->cDraw->setChecked(false);
        return;
    }
    data::SearchCircleState().RadiusMetres = radius;
    data::SearchCircleState().Draw = ui->cDraw->isChecked();
    data::StoreMapView().RepaintMap();
}

void TfmAdvNameSearch::cHatchClick()
{
    const double radius = GetSearchRadiusMetres(true);
    if (radius == 0) return;
    data::SearchCircleState().RadiusMetres = radius;
    data::SearchCircleState().Hatch = ui->cHatch->isChecked();
    data::StoreMapView().RepaintMap();
}

void TfmAdvNameSearch::cDistanceChange()
{
    // Unchecked here as by a click: the circle drawn at the old distance goes with it.
    if (!ui->cDraw->isChecked()) return;
    // setChecked does not emit clicked, so the handler is called by hand. Further typing returns
    // above, as the box is now off.
    ui->cDraw->setChecked(false);
    cDrawClick();
}

// The same number now means another length, so the radius is worked out again. The name filter
// keeps its old radius until the next bProjectClick.
void TfmAdvNameSearch::cDistanceUnitChange()
{
    const double radius = GetSearchRadiusMetres(true);
    if (radius == 0) return;
    data::SearchCircleState().RadiusMetres = radius;
    data::StoreMapView().RepaintMap();
}

void TfmAdvNameSearch::closeEvent(QCloseEvent* event)
{
    data::SearchCircleState().Lat = data::SearchCircleState().Lon = -1;
    mapview::ClickHooks().PickSearchCentre = nullptr;
    data::StoreMapView().RepaintMap();
    // The filter must be both lifted and reapplied, or the list would go on showing the names
    // limited to the circle. A window opened without a name search has nothing to undo.
    if (search_) {
        search_->SetRadiusFilter(false, core::NoPosition, core::NoPosition, 0);
        search_->RefilterNames();
    }
    QWidget::closeEvent(event);
    // The controls can still be read here, because the deletion asked for by WA_DeleteOnClose
    // follows only after this handler returns.
    core::SaveFormPlace(*this, kSection);
    core::WriteIniString(kSection, "Units", platform::FromQString(ui->cDistanceUnit->currentText()));
    core::WriteIniString(kSection, "Distance", NumberText(ui->cDistance));
    core::WriteIniBool(kSection, "Draw", ui->cDraw->isChecked());
    core::WriteIniBool(kSection, "Hatch", ui->cHatch->isChecked());
}

}  // namespace windows
