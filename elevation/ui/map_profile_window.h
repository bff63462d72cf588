// "Map Profile" (fmMapProfile): start and end of an elevation profile picked on the map,
// the spacing and the track to fill; Create makes the profile track, View shows its graph.
#pragma once

#include <QWidget>
#include "platform/hook.h"

#include <functional>
#include <memory>

namespace Ui {
class fmMapProfile;
}

namespace core {
class TWinRoller;
}  // namespace core

namespace elevation {

class TfmMapprofile final : public QWidget {
    Q_OBJECT
public:
    explicit TfmMapprofile(QWidget* parent = nullptr);
    ~TfmMapprofile() override;

    // A left click on the map while a start or end is being picked; false when neither is.
    bool SetProfilePoint(double lat, double lon);
    int PointChoice() const;  // 0 None, 1 Set Start, 2 Set End

    std::unique_ptr<Ui::fmMapProfile> ui;
    core::TWinRoller* WinRoller1 = nullptr;
    double StartLat = 0, StartLon = 0, EndLat = 0, EndLon = 0;
    // Opens the track profile graph on a track (the program installs it).
    static inline platform::Hook<void(int track)> ShowTrackGraph{"TfmMapprofile.ShowTrackGraph"};

public slots:
    void bCreateClick();
    void cPointClick();
    void spTrackNoChange();
    void bViewClick();
    void bHelpClick();

protected:
    void closeEvent(QCloseEvent* event) override;  // keeps the place, unit, distance and track

private:
    int Track() const;
    void SetPointChoice(int index);
    void UpdateButtons();
};

}  // namespace elevation
