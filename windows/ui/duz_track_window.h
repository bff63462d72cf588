// "DUZ Draw Track" (fmCFStrack): a line or filled-area track from up to 15 six-figure grid
// references on a named map, which is opened when it is not the loaded one. "QMB Draw Track"
// (fmQMBtrack) draws from map-book references, which are the same six figures on the same
// datum and zones: the same window under its own names and settings.
#pragma once

#include "platform/hook.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>

class QLineEdit;

namespace Ui {
class fmCFStrack;
}

namespace windows {

// What tells the two track windows apart.
struct GridTrackWindowNames {
    const char* form;
    const char* caption;
    const char* section;  // of the settings
    const char* helpPage;
};

class TfmCFStrack : public QWidget {
    Q_OBJECT
public:
    explicit TfmCFStrack(QWidget* parent = nullptr);
    ~TfmCFStrack() override;

    std::unique_ptr<Ui::fmCFStrack> ui;
    std::array<QLineEdit*, 15> cPoint{};  // cPoint1 .. cPoint15
    // Whether the map file holds the position (degrees on the given datum): the moving
    // map's border test, installed by the program.
    static inline platform::Hook<bool(const std::string& mapFile, double lat, double lon, int datum)> MapHoldsPosition{
        "TfmCFStrack.MapHoldsPosition"};

public slots:
    void bFindClick();
    void MapFileChange();

protected:
    TfmCFStrack(const GridTrackWindowNames& names, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const GridTrackWindowNames& names_;
};

class TfmQMBtrack final : public TfmCFStrack {
    Q_OBJECT
public:
    explicit TfmQMBtrack(QWidget* parent = nullptr);
};

}  // namespace windows
