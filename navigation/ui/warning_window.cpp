// The alarm window.
#include "navigation/ui/warning_window.h"
#include "platform/hook.h"

#include "core/globals.h"
#include "core/ui/color_combo.h"
#include "core/ui/form_place.h"
#include "core/ui/form_registry.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace navigation {

namespace {

// Plays each alarm once on the sound device; a file that is not there is not played.
class DeviceSoundSink final : public AlarmSoundSink {
public:
    // Returns false when there is no such file, which makes PlayAlarmSound beep instead. True
    // means only that playing was started, since play() returns at once.
    bool Play(const std::string& path) override
    {
        const QString file = platform::PathToQString(path);
        if (!QFileInfo(file).isFile()) return false;
        effect_.setSource(QUrl::fromLocalFile(file));
        effect_.play();
        return true;
    }
    void Beep() override { QApplication::beep(); }

private:
    // A member because the sound goes on after Play has returned; a local object would be
    // destroyed and cut it off.
    QSoundEffect effect_;
};

AlarmSoundSink* installedSink = nullptr;

// An installed sink goes first. The device is created the first time it is needed without one, and
// is then kept until the program ends.
AlarmSoundSink& Sink()
{
    if (installedSink) return *installedSink;
    // No reset: the sound device, which keeps no values
    static DeviceSoundSink device;
    return device;
}

struct KindStyle {
    const char* kind;
    core::TColor background;  // -1: unchanged
    bool whiteText;
    const char* sound;
};
// Looked up by ShowWarning with a kind cut to 10 characters, so a longer name entered here would
// never match.
constexpr KindStyle Styles[] = {
    {"routewp", 0xF7CB1C, true, "route_leg.wav"},
    {"routeend", 0x32AEF4, true, "route_end.wav"},
    {"wp", core::clLime, false, "wp_appr.wav"},
    {"az", core::clRed, false, "entering_alarm_zone.wav"},
};

}  // namespace

TfmWarning::TfmWarning(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("fmWarning");
    setWindowTitle(tr("Warning   Warning   Warning"));
    setAutoFillBackground(true);
    Message1 = new QLabel(this);
    Message1->setObjectName("Message1");
    Message1->setAlignment(Qt::AlignCenter);
    QFont font = Message1->font();
    font.setBold(true);
    font.setPointSize(14);
    Message1->setFont(font);
    bOK = new QPushButton(tr("OK"), this);
    bOK->setObjectName("bOK");
    bQuiet = new QPushButton(tr("Quiet"), this);
    bQuiet->setObjectName("bQuiet");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bOK);
    buttons->addWidget(bQuiet);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Message1);
    layout->addLayout(buttons);
    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
    connect(bQuiet, &QPushButton::clicked, this, [this] { bQuietClick(); });
}

TfmWarning::~TfmWarning() = default;

namespace {
const platform::HostWatch watchedSoundSink{"InstallSoundSink", installedSink};
}  // namespace
// Keeps the plain pointer and does not own it: the sink must live until another one, or nullptr
// for the sound device, is installed.
void TfmWarning::InstallSoundSink(AlarmSoundSink* sink) { installedSink = sink; }

// Sets up colours, text and sound for one alarm, shows the window and starts the timer that
// repeats the sound and finally closes it. It may be called again while the window is still open.
void TfmWarning::ShowWarning(const std::string& kind, int waypointNo, const std::string& text)
{
    kind_ = kind.substr(0, 10);
    std::string sound = "default.wav";
    soundOn_ = core::TheSettings().AlarmDuration != 0;
    // One repeat for each tick of 2 seconds. A duration of 10 gives 5 repeats, and the window
    // closes at the sixth tick, 12 seconds after it was shown. A duration of 0 is silent and
    // closes at the first tick.
    repeats_ = core::TheSettings().AlarmDuration / 2;
    // Starts from the present palette, so a kind missing from Styles keeps the background already
    // set and gets white text and default.wav.
    QPalette palette = this->palette();
    QColor textColour = Qt::white;
    for (const KindStyle& style : Styles) {
        if (kind_ != style.kind) continue;
        palette.setColor(QPalette::Window, core::ColorFromTColor(style.background));
        textColour = style.whiteText ? Qt::white : Qt::black;
        sound = style.sound;
    }
    palette.setColor(QPalette::WindowText, textColour);
    setPalette(palette);
    soundFile_ = core::TheProgramFiles().ProgramFolder + "/" + sound;
    Message1->setText(platform::ToQString(text));
    waypointNo_ = waypointNo;
    show();
    raise();
    if (soundOn_) PlayAlarmSound();
    // The count and the timer start afresh, so an alarm that arrives while the window is open gets
    // its full time.
    ticks_ = 0;
    Timer1->start(2000);
}

void TfmWarning::PlayAlarmSound()
{
    // A sound that cannot be played still gives an audible alarm.
    if (!Sink().Play(soundFile_)) Sink().Beep();
}

void TfmWarning::Timer1Timer()
{
    if (soundOn_) PlayAlarmSound();
    // Tested after the sound, so the tick that closes the window is still heard unless it was
    // quieted.
    if (++ticks_ > repeats_) {
        Timer1->stop();
        close();
    }
}

void TfmWarning::bOKClick()
{
    // Without this the timer would go on sounding the alarm after the window was closed.
    Timer1->stop();
    close();
}

// Silences the present alarm only: the window stays until its time is up, and the next ShowWarning
// sets soundOn_ anew from the settings.
void TfmWarning::bQuietClick() { soundOn_ = false; }

void TfmWarning::showEvent(QShowEvent* event)
{
    // Over the map's top left-hand part, below the tool bars, where it hides no read-out.
    if (!placed_) {
        // Set on the first show even if the map control is not found, so later shows leave the
        // window where the user has moved it.
        placed_ = true;
        if (const QWidget* map = core::MainWindowControl("ScrollBox1"))
            core::MoveFrameTo(*this, map->mapToGlobal(QPoint(0, 0)) + QPoint(6, 280));
    }
    QWidget::showEvent(event);
}

void TfmWarning::keyPressEvent(QKeyEvent* event)
{
    // Escape does the same as OK, including stopping the timer.
    if (event->key() == Qt::Key_Escape) {
        bOKClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace navigation
