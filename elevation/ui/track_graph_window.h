// "Track Profile" (fmTrackGraph): one track drawn as altitude or speed against distance or
// elapsed time, with zoom and pan bars per axis and a click read-out of the nearest point.
#pragma once

#include <QWidget>

#include <memory>

#include "elevation/track_profile.h"

class QPainter;

namespace Ui {
class fmTrackGraph;
}

namespace core {
class TWinRoller;
}  // namespace core

namespace elevation {

class TfmTrackGraph final : public QWidget {
    Q_OBJECT
public:
    explicit TfmTrackGraph(QWidget* parent = nullptr);
    ~TfmTrackGraph() override;

    // section 0: all sections. Nothing for a track number of 0 or less.
    void LoadTrack(int track, int section);
    // Shows track n from another window (the elevation profile's View button).
    void ShowTrack(int track);
    void ComputeFullScales();
    // Draws the plot on any painter of the paint box's size.
    void Paint(QPainter& painter);
    // A press on the plot at the paint box pixel: highlights the nearest point and returns
    // the four-line read-out ("" outside the plot or without points).
    QString PickPoint(QPoint at);

    std::unique_ptr<Ui::fmTrackGraph> ui;
    core::TWinRoller* WinRoller1 = nullptr;
    TrackProfile Profile;
    bool SpeedProfile = false, TimeAxis = false, Lines = true, Dots = true;
    int CurrentTrack = -1, CurrentSection = -1, Highlighted = -1;
    int BackColor = 65535;
    double FullScaleX = 10, FullScaleY = 10, ScaleX = 10, ScaleY = 10, OriginX = 0, OriginY = 0;

public slots:
    void bRefreshClick();
    void ScalesChange();
    void bHelpClick();

protected:
    void closeEvent(QCloseEvent* event) override;  // keeps the place, size, units and axes
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double XMin() const;
    double XMax() const;
    double YMin() const;
    double YMax() const;
    double XOf(const TProfilePoint& p) const { return TimeAxis ? p.Time : p.Distance; }
    double YOf(const TProfilePoint& p) const { return SpeedProfile ? p.Speed : p.Altitude; }
    int Bottom() const;
    QPoint Pixel(double x, double y) const;
    void Reload();
};

}  // namespace elevation
