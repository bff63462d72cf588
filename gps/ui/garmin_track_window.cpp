// The Garmin track choice window.
#include "gps/ui/garmin_track_window.h"

#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "core/ui/typing_limit.h"
#include "core/units.h"
#include "data/track_dates.h"
#include "platform/ui/qt_text.h"
#include "ui_fmGarminTrack.h"

namespace gps {

namespace {
// Asks which track log an upload writes and returns its name. Switching the radio buttons puts
// either the fixed active log name or a dated suggestion into the field, and TrackName reads that
// field, so the text alone carries the choice. AskGarminTrackName returns it however the window
// was closed.
const char* const kActiveLog = "ACTIVE LOG";
}

TfmGarminTrack::TfmGarminTrack(QWidget* parent) : QDialog(parent, Qt::Tool), ui(std::make_unique<Ui::fmGarminTrack>())
{
    ui->setupUi(this);
    // Upper-case input: typed letters are shown and kept in upper case.
    connect(ui->cTrackName, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end; putting it back lets the user go on typing in the
        // middle of a name. It sends no textEdited, so this handler does not call itself.
        const int at = ui->cTrackName->cursorPosition();
        ui->cTrackName->setText(text.toUpper());
        ui->cTrackName->setCursorPosition(at);
    });
    connect(ui->ActiveTrack, &QRadioButton::toggled, this, [this] { RadioGroup1Click(); });
    connect(ui->bContinue, &QPushButton::clicked, this, &QDialog::accept);
}

TfmGarminTrack::~TfmGarminTrack() = default;

void TfmGarminTrack::RadioGroup1Click()
{
    const bool saved = ui->SavedTrack->isChecked();
    core::SetWholeText(*ui->cTrackName,
                       saved ? platform::ToQString(core::UpperCaseText(data::FormatTrackDate(core::LocalTimeNow())))
                             : QString(kActiveLog));
    // Only a saved track's name may be edited; the active log's name stays fixed.
    ui->cTrackName->setEnabled(saved);
}

std::string TfmGarminTrack::TrackName() const { return platform::FromQString(ui->cTrackName->text()); }

std::string AskGarminTrackName()
{
    TfmGarminTrack window;
    core::TheFormOwner().Adopt(&window);  // placed as the windows of the registry are
    window.exec();
    return window.TrackName();
}

}  // namespace gps
