// The alarm window "fmWarning": a navigation alarm's text in the colours of its kind,
// with the kind's sound played every two seconds for the configured alarm duration.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QTimer;

namespace navigation {

// Where the alarm sounds go; the window plays through QSoundEffect unless a test
// installs another sink.
class AlarmSoundSink {
public:
    virtual ~AlarmSoundSink() = default;
    // False when the file cannot be played.
    virtual bool Play(const std::string& path) = 0;
    virtual void Beep() = 0;
};

class TfmWarning : public QWidget {
    Q_OBJECT
public:
    explicit TfmWarning(QWidget* parent = nullptr);
    ~TfmWarning() override;

    // Not owned; nullptr restores the sound device.
    static void InstallSoundSink(AlarmSoundSink* sink);

    void ShowWarning(const std::string& kind, int waypointNo, const std::string& text);
    void Timer1Timer();
    void bOKClick();
    void bQuietClick();

    QLabel* Message1 = nullptr;
    QPushButton* bOK = nullptr;
    QPushButton* bQuiet = nullptr;
    QTimer* Timer1 = nullptr;

    const std::string& SoundFile() const { return soundFile_; }
    int WaypointNumber() const { return waypointNo_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PlayAlarmSound();

    std::string kind_, soundFile_;
    bool soundOn_ = true;
    int repeats_ = 0, ticks_ = 0, waypointNo_ = 0;
    bool placed_ = false;
};

}  // namespace navigation
