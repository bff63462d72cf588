// The Garmin track choice window.
#include "gps/ui/garmin_track_window.h"

#include "app/core/string_helpers.h"
#include "data/track_dates.h"
#include "platform/clock.h"
#include "platform/ui/qt_text.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace gps::ui {

namespace {
const char* const kActiveLog = "ACTIVE LOG";
}

TfmGarminTrack::TfmGarminTrack(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("fmGarminTrack");
    setWindowTitle(tr("Garmin Track Selection"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr(" Track Type"), this);
    group->setObjectName("RadioGroup1");
    auto* columns = new QHBoxLayout(group);
    ActiveTrack = new QRadioButton(tr("Active Track"), group);
    SavedTrack = new QRadioButton(tr("Saved track"), group);
    ActiveTrack->setChecked(true);
    columns->addWidget(ActiveTrack);
    columns->addWidget(SavedTrack);
    layout->addWidget(group);
    layout->addWidget(new QLabel(tr("Track Name"), this));
    cTrackName = new QLineEdit(kActiveLog, this);
    cTrackName->setObjectName("cTrackName");
    cTrackName->setMaxLength(12);
    cTrackName->setEnabled(false);
    // Upper-case input: typed letters are shown and kept in upper case.
    connect(cTrackName, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = cTrackName->cursorPosition();
        cTrackName->setText(text.toUpper());
        cTrackName->setCursorPosition(at);
    });
    layout->addWidget(cTrackName);
    bContinue = new QPushButton(tr("Continue"), this);
    bContinue->setObjectName("bContinue");
    layout->addWidget(bContinue);
    connect(ActiveTrack, &QRadioButton::toggled, this, [this] { RadioGroup1Click(); });
    connect(bContinue, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmGarminTrack::RadioGroup1Click()
{
    if (SavedTrack->isChecked()) {
        cTrackName->setText(platform::ToQString(app::UpperCaseText(data::FormatTrackDate(platform::GetClock().Now()))));
        cTrackName->setEnabled(true);
    } else {
        cTrackName->setText(kActiveLog);
        cTrackName->setEnabled(false);
    }
}

std::string TfmGarminTrack::TrackName() const { return platform::FromQString(cTrackName->text()); }

std::string AskGarminTrackName()
{
    TfmGarminTrack window;
    window.exec();
    return window.TrackName();
}

}  // namespace gps::ui
