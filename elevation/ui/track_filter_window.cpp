// The track filter window.
#include "elevation/ui/track_filter_window.h"

#include <QComboBox>

#include <filesystem>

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
#include "data/atomic_file.h"
#include "data/object_stores.h"
#include "data/track_store.h"
#include "elevation/track_filter_setup.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "ui_fmTrackFilter.h"

namespace elevation {
namespace {

// Shared by the constructor, closeEvent and KeepFolderOf; the key texts must agree between them
// too, or a value is stored and not found again.
constexpr const char* kTrackFilterSection = "Track Filter";

QString Q(const std::string& text) { return platform::ToQString(text); }

std::string S(const QString& text) { return platform::FromQString(text); }

// A unit combo shows a stored unit text, known or not: a unit kept in English or in the
// language as the language's item.
void ShowUnit(QComboBox* combo, const std::string& unit)
{
    // FindShownItem gives a negative index when no item matches the stored unit.
    const int index = core::FindShownItem(*combo, unit);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    // A list-only combo cannot show a text outside its items. Made editable, it keeps the unknown
    // unit visible, and Setup reads it back through currentText instead of replacing it with
    // another unit.
    combo->setEditable(true);
    combo->setEditText(Q(unit));
}

}  // namespace

TfmTrackFilter::TfmTrackFilter(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ui(std::make_unique<Ui::fmTrackFilter>())
{
    ui->setupUi(this);
    // The spin boxes count in doubles; no decimals and a range from 1 keep the casts to int exact
    // and within the track numbers.
    for (auto* spin : {ui->cFromTrack, ui->cToTrack}) {
        spin->setDecimals(0);
        spin->setRange(1, data::TrackCount);
    }
    for (auto* edit : {ui->cMaxDistance, ui->cMinDistance, ui->cMaxDeviation, ui->cMaxAngle}) edit->setMaxLength(10);
    WinRoller1 = new core::TWinRoller(this);
    WinRoller1->SetEnabled(true);
    connect(ui->bFilter, &QPushButton::clicked, this, &TfmTrackFilter::bFilterClick);
    connect(ui->bSave, &QPushButton::clicked, this, &TfmTrackFilter::bSaveClick);
    connect(ui->bLoad, &QPushButton::clicked, this, &TfmTrackFilter::bLoadClick);
    connect(ui->bCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->bHelp, &QPushButton::clicked, this, &TfmTrackFilter::bHelpClick);

    core::RestoreFormPlace(*this, kTrackFilterSection, 100, 100);
    // The numbers travel as text from the settings to the boxes, and the defaults used on a first
    // run are texts as well.
    TrackFilterSetup s;
    s.MaxDistance = core::ReadIniString(kTrackFilterSection, "Max Distance", "500");
    s.MaxUnit = core::ReadIniString(kTrackFilterSection, "Max Distance Units", "Meters");
    s.MinDistance = core::ReadIniString(kTrackFilterSection, "Min Distance", "10");
    s.MinUnit = core::ReadIniString(kTrackFilterSection, "Min Distance Units", "Meters");
    s.MaxDeviation = core::ReadIniString(kTrackFilterSection, "Deviation Distance", "15");
    s.DevUnit = core::ReadIniString(kTrackFilterSection, "Deviation Distance Units", "Meters");
    s.MaxAngle = core::ReadIniString(kTrackFilterSection, "Max Angle", "10");
    ShowSetup(s);
    // Text that is no number gives the default, and the spin box range corrects the rest: a stored
    // "0" becomes 1. The defaults 1 and 2 differ, so a first run does not ask to filter a track
    // into itself.
    ui->cFromTrack->setValue(core::StrToIntDef(core::ReadIniString(kTrackFilterSection, "From Track", "1"), 1));
    ui->cToTrack->setValue(core::StrToIntDef(core::ReadIniString(kTrackFilterSection, "To Track", "2"), 2));
    FilterFolder = core::ReadIniString(kTrackFilterSection, "Filter Path", core::GetProgramFolder());
}

// Defined here and not in the header, because the unique_ptr needs the complete Ui::fmTrackFilter
// to delete it.
TfmTrackFilter::~TfmTrackFilter() = default;

void TfmTrackFilter::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    core::SaveFormPlace(*this, kTrackFilterSection);
    // Going through Setup stores the units by their built-in names, so they can still be matched
    // by ShowUnit after the language has changed.
    const TrackFilterSetup s = Setup();
    core::WriteIniString(kTrackFilterSection, "Max Distance", s.MaxDistance);
    core::WriteIniString(kTrackFilterSection, "Max Distance Units", s.MaxUnit);
    core::WriteIniString(kTrackFilterSection, "Min Distance", s.MinDistance);
    core::WriteIniString(kTrackFilterSection, "Min Distance Units", s.MinUnit);
    core::WriteIniString(kTrackFilterSection, "Deviation Distance", s.MaxDeviation);
    core::WriteIniString(kTrackFilterSection, "Deviation Distance Units", s.DevUnit);
    core::WriteIniString(kTrackFilterSection, "Max Angle", s.MaxAngle);
    core::WriteIniString(kTrackFilterSection, "From Track", std::to_string(int(ui->cFromTrack->value())));
    core::WriteIniString(kTrackFilterSection, "To Track", std::to_string(int(ui->cToTrack->value())));
    core::WriteIniString(kTrackFilterSection, "Filter Path", FilterFolder);
}

// The units by their built-in names, which read right under any language; the numbers as
// their typed keys would read.
TrackFilterSetup TfmTrackFilter::Setup() const
{
    // Filtering, saving to a file and closing the window all take their values from here. No box
    // is checked at this point; bFilterClick makes its own checks before it calls this.
    TrackFilterSetup s;
    s.MaxDistance = core::TypedNumberString(ui->cMaxDistance->text());
    s.MaxUnit = core::DistanceUnitKeyword(S(ui->cMaxUnit->currentText()));
    s.MinDistance = core::TypedNumberString(ui->cMinDistance->text());
    s.MinUnit = core::DistanceUnitKeyword(S(ui->cMinUnit->currentText()));
    s.MaxDeviation = core::TypedNumberString(ui->cMaxDeviation->text());
    s.DevUnit = core::DistanceUnitKeyword(S(ui->cDevUnit->currentText()));
    s.MaxAngle = core::TypedNumberString(ui->cMaxAngle->text());
    return s;
}

// Fills the value boxes from the settings or from a loaded file. The From and To tracks are not
// part of the set-up, so loading a file leaves them alone.
void TfmTrackFilter::ShowSetup(const TrackFilterSetup& s)
{
    core::SetWholeText(*ui->cMaxDistance, Q(s.MaxDistance));
    ShowUnit(ui->cMaxUnit, s.MaxUnit);
    core::SetWholeText(*ui->cMinDistance, Q(s.MinDistance));
    ShowUnit(ui->cMinUnit, s.MinUnit);
    core::SetWholeText(*ui->cMaxDeviation, Q(s.MaxDeviation));
    ShowUnit(ui->cDevUnit, s.DevUnit);
    core::SetWholeText(*ui->cMaxAngle, Q(s.MaxAngle));
}

// Takes the full path of the chosen file: "/maps/thin.flt" leaves "/maps" as the folder where the
// next save or load dialog starts.
void TfmTrackFilter::KeepFolderOf(const std::string& file)
{
    // The folder up to the last "/": a "\" belongs to the file's name.
    FilterFolder = std::filesystem::path(file).parent_path().string();
    core::RememberSetting(kTrackFilterSection, "Filter Path", FilterFolder);
}

void TfmTrackFilter::bFilterClick()
{
    // The boxes are checked in this order and the first bad one ends the command, so one message
    // is shown at a time and no track is touched.
    for (const auto& [box, label] :
         {std::pair{ui->cMaxDistance, "Max Distance"}, std::pair{ui->cMinDistance, "Min Distance"},
          std::pair{ui->cMaxDeviation, "Max Deviation"}, std::pair{ui->cMaxAngle, "Max Angle"}}) {
        // Blank is tested first, and by the trimmed text, so a box holding only spaces is reported
        // as not specified and not as a bad number.
        if (box->text().trimmed().isEmpty()) {
            platform::ShowMessage(core::ResourceString(std::string(label) + " not specified"));
            return;
        }
        // The number is read only to prove that the text is one; the filter gets its values as
        // text from Setup.
        double ignored = 0;
        if (!core::ReadNumberBox(box->text(), label, ignored)) return;
    }
    // A false result is taken to mean equal track numbers, so any new reason for RunTrackFilter to
    // fail would need its own message here.
    if (!RunTrackFilter(int(ui->cFromTrack->value()), int(ui->cToTrack->value()), Setup())) {
        platform::ShowMessage(S(tr("The From Track and the To Track cannot be the same number")));
        return;
    }
    // Reached only after a filter run that succeeded; the map then shows the changed track.
    data::StoreMapView().RepaintMap();
}

void TfmTrackFilter::bSaveClick()
{
    platform::FileDialog dialog;
    dialog.kind = platform::FileDialog::Kind::Save;
    dialog.Title = S(tr("Save Track Filter Setup Files"));
    dialog.Filter = "Track Filter setup (*.flt)|*.flt";
    dialog.DefaultExt = "flt";
    dialog.SetInitialDir(FilterFolder);
    // Cancel leaves before KeepFolderOf, so the remembered folder changes only for a file that was
    // really chosen.
    if (!dialog.Execute()) return;
    KeepFolderOf(dialog.FileName);
    // The folder has been kept already, even if the write fails. Only FileWriteError is turned
    // into a message; another exception would pass through.
    try {
        WriteTrackFilterSetup(dialog.FileName, Setup());
    } catch (const data::FileWriteError& error) {
        platform::ShowMessage(error.what());
    }
}

void TfmTrackFilter::bLoadClick()
{
    platform::FileDialog dialog;
    dialog.Title = S(tr("Open Track Filter Setup Files"));
    dialog.Filter = "Track Filter Setup (*.flt)|*.flt";
    dialog.DefaultExt = "flt";
    // The dialog asks for an existing file, yet reading it may still fail, which is why the result
    // of ReadTrackFilterSetup is tested below.
    dialog.Options |= platform::ofFileMustExist;
    dialog.SetInitialDir(FilterFolder);
    if (!dialog.Execute()) return;
    KeepFolderOf(dialog.FileName);
    // Read into a local set-up first, so a file that cannot be read leaves the boxes and the title
    // as they were.
    TrackFilterSetup s;
    if (!ReadTrackFilterSetup(dialog.FileName, s)) {
        platform::ShowMessage(
            core::ResourceString("Cannot open file \"%1\"", {platform::PathInMessage(dialog.FileName)}));
        return;
    }
    ShowSetup(s);
    // Only the file name goes into the title, replacing the old one: "/maps/thin.flt" shows as
    // "thin.flt".
    setWindowTitle(platform::PathToQString(std::filesystem::path(dialog.FileName).filename().string()));
}

void TfmTrackFilter::bHelpClick() { core::ShowHelpTopic("h", "track_filter.html", "", false); }

}  // namespace elevation
