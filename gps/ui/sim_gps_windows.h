// The simulated receiver screens: a picture of a handheld with its 65 x 100 plotter, on
// which the user's waypoints (and on the Lowrance kind events and map features) are drawn
// around a chosen centre at one of the receiver's zoom ranges, and the dispatch that lets
// the rest of the program address the screen of the configured make.
#pragma once

#include "gps/sim_gps_screen.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace gps {

// The 17 x 17 symbol picture of a symbol number (installed by the program; a blank one
// until then).
using SymbolSource = std::function<QImage(int symbol)>;
void SetSimSymbolSource(SymbolSource source);

class SimGpsWindow : public QWidget {
    Q_OBJECT
public:
    ~SimGpsWindow() override;
    SimScreen& Screen() { return screen_; }
    const QImage& Plot() const { return plot_; }
    void Redraw();
    void bZinMouseDown();
    void bZoutMouseDown();

    QLabel* gpsimage;
    QLabel* plotter;
    QPushButton *bZin, *bZout;

protected:
    SimGpsWindow(SimScreenKind kind, const char* formName, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    virtual void DrawObjects(QPainter& p) = 0;
    virtual void DrawRangeBar(QPainter& p) = 0;
    void Show();
    void ShowPlot();
    QImage Symbol(int symbol) const;

    SimScreen screen_;
    QImage plot_;
};

class TfmSimLowrance final : public SimGpsWindow {
    Q_OBJECT
public:
    explicit TfmSimLowrance(QWidget* parent = nullptr);
    void ShowScreen();
    // One event on the screen as it stands.
    void PlotEvent(int event);
    QLabel *GN200image, *EagleImage;

private:
    void DrawObjects(QPainter& p) override;
    void DrawRangeBar(QPainter& p) override;
    void DrawEvent(QPainter& p, int event);
    void DrawLabel(QPainter& p, int x, int y, int number, const std::string& name);
    void Frame(QPainter& p);
};

class TfmSimGarmin final : public SimGpsWindow {
    Q_OBJECT
public:
    explicit TfmSimGarmin(QWidget* parent = nullptr);
    void ShowScreen();

private:
    void DrawObjects(QPainter& p) override;
    void DrawRangeBar(QPainter& p) override;
    void DrawWaypoint(QPainter& p, int x, int y, int symbol, const std::string& text);
};

// True while a screen exists.
bool SimScreenOpen();
// The dispatch on the configured make ("garmin" or "lowrance"); the others do nothing.
void SimGpsShow(QWidget* parent);
void SimGpsRefresh();
void SimGpsPlotEvent(int event);
void SimGpsSetX(int x);
void SimGpsSetY(int y);
// The centre at a clicked position (tool mode 4), then a redraw.
void SimGpsCentreAt(double lat, double lon);
// Called when a screen closes (the program releases its "bShowGPS" button and repaints).
void SetSimScreenClosedHook(std::function<void()> hook);

}  // namespace gps
