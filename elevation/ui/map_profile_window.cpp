// The elevation profile window.
#include "elevation/ui/map_profile_window.h"

#include <QApplication>
#include <QRadioButton>

#include "core/ui/form_place.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/help.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "core/ui/shown_items.h"
#include "core/ui/window_roller.h"
#include "core/units.h"
#include "data/elevation_source.h"
#include "data/object_stores.h"
#include "data/track_store.h"
#include "elevation/elevation_profile.h"
#include "mapview/map_click_actions.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "ui_fmMapProfile.h"

namespace elevation {
namespace {
// The constructor and closeEvent share this settings section, so what one close stores is what the
// next opening reads back.
constexpr const char* kMapProfileSection = "Elevation Profile";
// No reset: the window while it is open, which it clears when it closes
TfmMapprofile* mapProfileCurrent = nullptr;
}  // namespace

// The stored values are in the controls before PickProfilePoint is installed at the end, so a map
// click finds the track and the choice already set.
TfmMapprofile::TfmMapprofile(QWidget* parent) : QWidget(parent, Qt::Tool), ui(std::make_unique<Ui::fmMapProfile>())
{
    ui->setupUi(this);
    ui->spTrackNo->setDecimals(0);
    ui->spTrackNo->setRange(1, data::TrackCount);
    WinRoller1 = new core::TWinRoller(this);
    WinRoller1->SetEnabled(true);
    connect(ui->bCreate, &QPushButton::clicked, this, &TfmMapprofile::bCreateClick);
    connect(ui->bCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->bHelp, &QPushButton::clicked, this, &TfmMapprofile::bHelpClick);
    connect(ui->bView, &QPushButton::clicked, this, &TfmMapprofile::bViewClick);
    // clicked is emitted for user clicks and not by setChecked, so cPointClick does not run when
    // SetPointChoice moves the choice; SetProfilePoint therefore calls UpdateButtons itself.
    for (auto* radio : {ui->cPoint0, ui->cPoint1, ui->cPoint2})
        connect(radio, &QRadioButton::clicked, this, &TfmMapprofile::cPointClick);
    ui->cPoint0->setChecked(true);

    core::RestoreFormPlace(*this, kMapProfileSection, 100, 100);
    // A stored unit that the combo does not list gives a negative index and falls back to the
    // first item.
    const int unit = core::FindShownItem(*ui->cUnit, core::ReadIniString(kMapProfileSection, "Units", "Meters"));
    ui->cUnit->setCurrentIndex(unit < 0 ? 0 : unit);
    core::SetWholeText(*ui->cDistance, platform::ToQString(core::ReadIniString(kMapProfileSection, "Distance", "100")));
    ui->spTrackNo->setValue(core::ReadIniInteger(kMapProfileSection, "Track Number", 2));
    // Connected after setValue, so restoring the stored track does not run UpdateButtons. Both
    // buttons start disabled until a choice, a track change or a picked point evaluates them.
    connect(ui->spTrackNo, &QDoubleSpinBox::valueChanged, this, &TfmMapprofile::spTrackNoChange);
    ui->bCreate->setEnabled(false);
    ui->bView->setEnabled(false);

    mapProfileCurrent = this;
    // The hook captures nothing and goes through mapProfileCurrent; with no window open it answers
    // false, as for a click that is not wanted here.
    mapview::ClickHooks().PickProfilePoint = [](double lat, double lon) {
        return mapProfileCurrent && mapProfileCurrent->SetProfilePoint(lat, lon);
    };
}

TfmMapprofile::~TfmMapprofile()
{
    // Both are cleared, so a map click after this point cannot reach a destroyed window.
    mapProfileCurrent = nullptr;
    mapview::ClickHooks().PickProfilePoint = nullptr;
}

void TfmMapprofile::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    core::SaveFormPlace(*this, kMapProfileSection);
    core::WriteIniString(kMapProfileSection, "Units", platform::FromQString(ui->cUnit->currentText()));
    core::WriteIniString(kMapProfileSection, "Distance", platform::FromQString(ui->cDistance->text()));
    core::WriteIniInteger(kMapProfileSection, "Track Number", Track());
}

// The spin box range of 1 to TrackCount is what lets the result index TrackTable without a further
// check.
int TfmMapprofile::Track() const { return int(ui->spTrackNo->value()); }

int TfmMapprofile::PointChoice() const { return ui->cPoint2->isChecked() ? 2 : ui->cPoint1->isChecked() ? 1 : 0; }

void TfmMapprofile::SetPointChoice(int index)
{
    (index == 2 ? ui->cPoint2 : index == 1 ? ui->cPoint1 : ui->cPoint0)->setChecked(true);
}

void TfmMapprofile::UpdateButtons()
{
    ui->bCreate->setEnabled(StartLat + StartLon != 0 && EndLat + EndLon != 0);
    // View needs at least three points. It stays off while a start is being picked, because the
    // next map click would clear this very track.
    ui->bView->setEnabled(data::TrackTable[std::size_t(Track())].PointCount > 2 && PointChoice() != 1);
}

// True means the click was used here. The choice steps from Set Start to Set End to None, so two
// clicks give the pair and a third returns false without touching the track.
bool TfmMapprofile::SetProfilePoint(double lat, double lon)
{
    const int choice = PointChoice();
    if (choice == 0) return false;
    const int track = Track();
    auto& slot = data::TrackTable[std::size_t(track)];
    const double now = platform::GetClock().UtcNow();
    if (choice == 2) {
        // The end point joins the track that the start click began, so nothing is cleared or asked
        // in this branch.
        EndLat = lat;
        EndLon = lon;
        SetPointChoice(0);
        if (data::AddTrackPoint(track, 0, now, data::kNoElevation, lon, lat)) ++slot.PointCount;
    } else {
        // The profile replaces the track: points the user has are cleared only after a Yes.
        if (slot.PointCount > 0 &&
            platform::MessageDlg(platform::FromQString(tr("Clear Track %1 for the profile?").arg(track)),
                                 platform::MsgDlgType::Confirmation, platform::mbYesNo) != platform::ModalResult::Yes)
            return true;
        // Reached only with an empty track or after a Yes. After a No nothing has changed: Set
        // Start is still chosen, and the next click asks again.
        StartLat = lat;
        StartLon = lon;
        // Zero stands for an end not yet picked, so the end of an earlier profile cannot enable
        // Create together with the new start.
        EndLat = EndLon = 0;
        SetPointChoice(2);
        data::ClearTrack(track, false);
        slot.TrackShown = true;
        data::TrackHooks().ShowTracksOnMap();
        // PointCount is raised here, by the caller, and only when AddTrackPoint returns true.
        if (data::AddTrackPoint(track, 1, now, data::kNoElevation, lon, lat)) ++slot.PointCount;
    }
    slot.TrackSaved = false;
    data::StoreStatus().Beep();
    UpdateButtons();
    return true;
}

void TfmMapprofile::bCreateClick()
{
    // A spacing that is no number is refused as such, not read by the number it begins with;
    // a blank one is no distance, as 0 is.
    double distance = 0;
    if (!ui->cDistance->text().trimmed().isEmpty() && !core::ReadNumberBox(ui->cDistance->text(), "Distance", distance))
        return;
    // The request takes its values before the run, because progress lets pending messages through
    // and the controls may change meanwhile.
    ProfileRequest request;
    request.Track = Track();
    request.Start = {StartLat, StartLon};
    request.End = {EndLat, EndLon};
    request.SpacingMetres = core::UnitToMeters(platform::FromQString(ui->cUnit->currentText()), distance);
    request.Now = platform::GetClock().UtcNow();
    // With no elevation source installed each point gets kNoElevation, and the profile can still
    // be made.
    auto elevationFeet = [](double lat, double lon) {
        auto* source = data::InstalledElevationSource();
        return source ? source->Elevation(lat, lon, core::TheMapSession().SourceDatumIndex, 'f').Elevation
                      : data::kNoElevation;
    };
    // The track grows on the map as it is made.
    auto progress = [](int n, int total) {
        data::StoreStatus().SetStatusText(0, platform::FromQString(tr("Point %1 of %2").arg(n).arg(total)));
        data::StoreMapView().RepaintMap();
        data::StoreStatus().ProcessMessages();
    };
    // Only Done goes on to the repaint below; the other results show their message and leave.
    switch (MakeElevationProfile(request, elevationFeet, progress)) {
        case ProfileResult::NoDistance:
            platform::ShowMessage(platform::FromQString(tr("Distance not specified")));
            return;
        case ProfileResult::NoPoints:
            platform::ShowMessage(platform::FromQString(tr("The Start and End points have not been specified.")));
            return;
        case ProfileResult::TooManyPoints:
            platform::ShowMessage(platform::FromQString(
                tr("This profile will generate more than the limit of 10,000 track points and will be aborted.")));
            return;
        case ProfileResult::Done:
            break;
    }
    data::StoreStatus().SetStatusText(0, platform::FromQString(tr("Track Done")));
    // The track may now hold more than two points, which is what View waits for.
    UpdateButtons();
    data::StoreMapView().RepaintMap();
}

void TfmMapprofile::cPointClick() { UpdateButtons(); }

void TfmMapprofile::spTrackNoChange() { UpdateButtons(); }

void TfmMapprofile::bViewClick()
{
    ShowTrackGraph(Track());
}

void TfmMapprofile::bHelpClick() { core::ShowHelpTopic("h", "kiv3d\\kiv3d_Profile.html", "", false); }

}  // namespace elevation
