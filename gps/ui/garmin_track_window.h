// "Garmin Track Selection": the track log of an "A301" receiver that a track upload
// writes, the active log or a saved track named by the user.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gps::ui {

class TfmGarminTrack final : public QDialog {
    Q_OBJECT
public:
    explicit TfmGarminTrack(QWidget* parent = nullptr);
    std::string TrackName() const;

    QRadioButton *ActiveTrack = nullptr, *SavedTrack = nullptr;  // RadioGroup1's items
    QLineEdit* cTrackName = nullptr;
    QPushButton* bContinue = nullptr;

    void RadioGroup1Click();
};

// Asks the name in the window, shown modally and released afterwards.
std::string AskGarminTrackName();

}  // namespace gps::ui
