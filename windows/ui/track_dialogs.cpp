// The dialogs of one track and the date and time dialog.
#include "windows/ui/track_dialogs.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/color_combo.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/track_dates.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "windows/track_times.h"
#include "ui_fmEditDate.h"
#include "ui_fmTrackTime.h"
#include "ui_fmTrackprop.h"

#include <algorithm>
#include <cmath>

namespace windows {

namespace {

constexpr const char* kTrackNotLoaded = "Track not loaded";
const QDateTime kDayZero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);

bool ValidTrack(int t) { return t >= 1 && t <= data::TrackCount; }

void SetPickers(core::TDateTimePickerLabel* date, core::TDateTimePickerLabel* time, double dayNumber)
{
    date->SetDateKind(true);
    time->SetDateKind(false);
    // The parts as they stand: a whole date-time would be taken as UTC and shown in the
    // computer's zone, shifting the time by the zone once more. The time picker shows no
    // fraction of a second, so it gets none: what it shows is what it gives back.
    const QDateTime value = DayNumberToDateTime(dayNumber);
    date->setDate(value.date());
    time->setTime(value.time());
}

// Both pickers' texts taken as their values; false when one is refused (it says so).
bool PickersTaken(core::TDateTimePickerLabel* date, core::TDateTimePickerLabel* time)
{
    return date->AcceptShownText() && time->AcceptShownText();
}

double PickedDayNumber(const core::TDateTimePickerLabel* date, const core::TDateTimePickerLabel* time)
{
    return WholeSeconds(DateTimeToDayNumber(QDateTime(date->date(), time->time(), Qt::UTC)));
}

}  // namespace

QDateTime DayNumberToDateTime(double dayNumber)
{
    const data::CalendarTime t = data::DecodeDayNumber(dayNumber);
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
}

double DateTimeToDayNumber(const QDateTime& dateTime)
{
    const QDateTime utc(dateTime.date(), dateTime.time(), Qt::UTC);
    return kDayZero.msecsTo(utc) / 86400000.0;
}

// ---- track properties

TfmTrackProp::TfmTrackProp(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::fmTrackprop>())
{
    ui->setupUi(this);
    core::FillColorComboPalette(*ui->color1);
    core::FillColorComboPalette(*ui->cFillColor);
    connect(ui->cTrackNo, &QDoubleSpinBox::valueChanged, this, [this] {
        if (loading_) return;
        TrackNumber = int(ui->cTrackNo->value());
        ShowTrack();
    });
    connect(ui->TrackDedit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (loading_ || !Shown()) return;
        Shown()->TrackName = platform::FromQString(text).substr(0, data::TrackNameLength);
        Changed(false);
    });
    connect(ui->color1, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_ || !Shown()) return;
        Shown()->TrackColor = ui->color1->GetSelectedColor();
        Changed(true);
    });
    connect(ui->cFillColor, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_ || !Shown()) return;
        Shown()->FillColor = ui->cFillColor->GetSelectedColor();
        Changed(true);
    });
    connect(ui->Width1, &QDoubleSpinBox::valueChanged, this, [this](double width) {
        if (loading_ || !Shown()) return;
        Shown()->TrackWidth = int(std::trunc(width));
        Changed(true);
    });
    // By the item's place: its text is the language's.
    connect(ui->cType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (loading_ || !Shown()) return;
        Shown()->TrackStyle = index == 1 ? 10 : index == 2 ? 20 : 0;
        Changed(true);
    });
    connect(ui->cFillStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (loading_ || !Shown()) return;
        Shown()->FillStyle = index;
        Changed(true);
    });
    connect(ui->bShow1, &QToolButton::clicked, this, [this](bool down) {
        if (!Shown()) return;
        Shown()->TrackShown = down;
        Changed(true);
    });
    connect(ui->bLoad1, &QPushButton::clicked, this, &TfmTrackProp::bLoad1Click);
    connect(ui->bSave1, &QPushButton::clicked, this, &TfmTrackProp::bSave1Click);
    connect(ui->bClear1, &QPushButton::clicked, this, &TfmTrackProp::bClear1Click);
    connect(ui->bClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->bHelp, &QPushButton::clicked, this,
            [] { core::ShowHelpTopic("h", "track_properties.html", "", false); });
}

TfmTrackProp::~TfmTrackProp() = default;

data::TTrackSlot* TfmTrackProp::Shown() const
{
    const int track = shown_.Get();
    return track > 0 ? &data::TrackTable[track] : nullptr;
}

void TfmTrackProp::Changed(bool repaint) const
{
    if (!repaint) return;
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

void TfmTrackProp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ShowTrack();
}

// An empty slot shows "Track not loaded" in the name field only: the slot's name stays.
void TfmTrackProp::SetControls()
{
    shown_ = {};
    if (!ValidTrack(TrackNumber)) return;
    const data::TTrackSlot& s = data::TrackTable[TrackNumber];
    shown_ = data::HeldSlot(data::TrackEmptiedGeneration, TrackNumber);
    loading_ = true;
    ui->cTrackNo->setValue(TrackNumber);
    ui->Label3->setText(QString::number(TrackNumber));
    ui->color1->SetSelectedColor(s.TrackColor);
    ui->Width1->setValue(s.TrackWidth);
    ui->cFillColor->SetSelectedColor(s.FillColor);
    ui->cFillStyle->setCurrentIndex(std::clamp(s.FillStyle, 0, ui->cFillStyle->count() - 1));
    ui->cType->setCurrentIndex(s.TrackStyle == 10 ? 1 : s.TrackStyle == 20 ? 2 : 0);
    ui->bShow1->setChecked(s.TrackShown);
    const bool loaded = s.PointCount > 0;
    core::SetWholeText(*ui->TrackDedit, loaded ? platform::ToQString(s.TrackName) : tr(kTrackNotLoaded));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->TrackDedit, ui->color1, ui->Width1, ui->cType, ui->cFillColor,
                                                      ui->cFillStyle})
        w->setEnabled(loaded);
    loading_ = false;
    if (loaded) ui->TrackDedit->setFocus();
}

void TfmTrackProp::ShowTrack() { SetControls(); }

void TfmTrackProp::bLoad1Click()
{
    data::ReadTrackFile(TrackNumber, "", true);
    SetControls();
}

// A track emptied while the dialog was open (another map loaded, a file read into it) is
// not the one shown: nothing is written or cleared, and the dialog closes as Escape would.
void TfmTrackProp::bSave1Click()
{
    if (!Shown()) return reject();
    if (ui->TrackDedit->isEnabled())
        Shown()->TrackName = platform::FromQString(ui->TrackDedit->text()).substr(0, data::TrackNameLength);
    data::WriteTrackFile(TrackNumber, "");
}

void TfmTrackProp::bClear1Click()
{
    if (!Shown()) return reject();
    data::ClearTrack(TrackNumber, true);
    SetControls();
    Changed(true);
}

// ---- track times

TfmTrackTime::TfmTrackTime(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::fmTrackTime>())
{
    ui->setupUi(this);
    SetPickers(ui->DateTimePicker1, ui->DateTimePicker2, core::LocalTimeNow());
    connect(ui->bSave, &QPushButton::clicked, this, &TfmTrackTime::bSaveClick);
    connect(ui->bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "track_time.html", "", false); });
}

TfmTrackTime::~TfmTrackTime() = default;

void TfmTrackTime::showEvent(QShowEvent* event)
{
    setWindowTitle(tr("Set Date & Time for Track") + " " + QString::number(TrackNumber));
    shown_ = data::HeldSlot(data::TrackEmptiedGeneration, TrackNumber);
    QDialog::showEvent(event);
}

// A track emptied while the dialog was open is not the one named: it gets no times.
void TfmTrackTime::bSaveClick()
{
    if (!shown_.Get()) return reject();
    if (!PickersTaken(ui->DateTimePicker1, ui->DateTimePicker2)) return;
    const double start = PickedDayNumber(ui->DateTimePicker1, ui->DateTimePicker2);
    data::StoreStatus().SetBusyCursor(true);
    const bool given = GiveTrackTimes(shown_.Get(), start, ui->cSecs->value());
    // A moment for the map and the track control to show the new times before the message.
    if (given) core::DelayWithMessages(1000);
    data::StoreStatus().SetBusyCursor(false);
    if (given) platform::ShowMessage(core::ResourceString("     Done.....     "));
    accept();
}

// ---- one date and time

TfmEditDate::TfmEditDate(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::fmEditDate>())
{
    ui->setupUi(this);
    connect(ui->bSave, &QPushButton::clicked, this, [this] {
        if (PickersTaken(ui->DateTimePicker1, ui->DateTimePicker2)) accept();
    });
    connect(ui->bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmEditDate::~TfmEditDate() = default;

// Saved with the pickers as they were filled, the value keeps its fraction of a second:
// a time read from a file is seldom a whole second, and nothing was edited.
bool TfmEditDate::EditDateTime(double& value)
{
    SetPickers(ui->DateTimePicker1, ui->DateTimePicker2, value);
    const QDate shownDate = ui->DateTimePicker1->date();
    const QTime shownTime = ui->DateTimePicker2->time();
    if (exec() != QDialog::Accepted) return false;
    if (ui->DateTimePicker1->date() != shownDate || ui->DateTimePicker2->time() != shownTime)
        value = PickedDayNumber(ui->DateTimePicker1, ui->DateTimePicker2);
    return true;
}

}  // namespace windows
