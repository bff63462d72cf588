// Alarm sounds and pictures.
#include "app/ui/alarm_media.h"

#include "platform/ui/qt_text.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QSoundEffect>
#include <QUrl>

namespace app {

TAlarmMedia::TAlarmMedia() = default;
TAlarmMedia::~TAlarmMedia() = default;

bool TAlarmMedia::Play(const std::string& path, int loops)
{
    // Comes before the file check, so a missing file still ends the previous sound and leaves
    // file_ empty.
    Stop();
    const QString file = platform::PathToQString(path);
    if (!QFileInfo(file).isFile()) return false;
    // Made on the first playable file and then reused, so Stop has to allow for a null effect_.
    if (!effect_) effect_ = std::make_unique<QSoundEffect>();
    effect_->setSource(QUrl::fromLocalFile(file));
    effect_->setLoopCount(loops);
    effect_->play();
    file_ = path;
    return true;
}

bool TAlarmMedia::PlayLooped(const std::string& path) { return Play(path, QSoundEffect::Infinite); }
bool TAlarmMedia::PlayOnce(const std::string& path) { return Play(path, 1); }

void TAlarmMedia::Stop()
{
    if (effect_) effect_->stop();
    file_.clear();
}

// Answers from file_, which a successful Play sets and Stop clears, not from the effect itself.
bool TAlarmMedia::Playing() const { return !file_.empty(); }

bool LoadAlarmPicture(QLabel& label, const std::string& path)
{
    // Loaded apart from the label, so a failed load changes nothing on it.
    QPixmap picture;
    if (!picture.load(platform::PathToQString(path))) return false;
    label.setPixmap(picture);
    label.resize(picture.size());
    return true;
}

}  // namespace app
