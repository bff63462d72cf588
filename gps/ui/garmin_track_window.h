// "Garmin Track Selection": the track log of an "A301" receiver that a track upload
// writes, the active log or a saved track named by the user.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class fmGarminTrack;
}

namespace gps {

class TfmGarminTrack final : public QDialog {
    Q_OBJECT
public:
    explicit TfmGarminTrack(QWidget* parent = nullptr);
    ~TfmGarminTrack() override;
    std::string TrackName() const;
    void RadioGroup1Click();

    std::unique_ptr<Ui::fmGarminTrack> ui;
};

// Asks the name in the window, shown modally and released afterwards.
std::string AskGarminTrackName();

}  // namespace gps
