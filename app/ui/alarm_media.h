// Alarm sounds and pictures of the main window: a WAV file played in a loop through Qt
// Multimedia until the alarm time ends (silent where there is no audio device), and the
// alarm picture shown beside the waypoint; a picture that cannot be loaded is skipped.
#pragma once

#include <memory>
#include <string>

class QLabel;
class QSoundEffect;
class QWidget;

namespace app {

class TAlarmMedia {
public:
    TAlarmMedia();
    ~TAlarmMedia();
    // Starts the sound looping; false when it cannot be played (nothing is reported).
    bool PlayLooped(const std::string& path);
    // Plays once (an attachment opened on its own).
    bool PlayOnce(const std::string& path);
    void Stop();
    bool Playing() const;
    const std::string& SoundFile() const { return file_; }

private:
    bool Play(const std::string& path, int loops);
    std::unique_ptr<QSoundEffect> effect_;
    std::string file_;
};

// Loads the picture into the label and sizes it; false (label untouched) when the file
// cannot be loaded.
bool LoadAlarmPicture(QLabel& label, const std::string& path);

}  // namespace app
