// "QMB Find Map" (fmQMBfind): centres the main map on a six-digit map-book reference that
// lies on a chosen map, opening that map when it is not the one shown, and marks it.
// "DUZ Find Map" (fmCFSfind) finds the DUZ grid references, which are the same six figures
// on the same datum and zones: the same window under its own names and settings.
#pragma once

#include "platform/hook.h"
#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace mapmaking {

// What tells the two finders apart.
struct MapBookFinderNames {
    const char* form;
    const char* caption;
    const char* section;  // of the settings
    const char* helpPage;
};

class TfmQMBfind : public QWidget {
    Q_OBJECT
public:
    explicit TfmQMBfind(QWidget* parent = nullptr);  // FormCreate

    QLineEdit* MapFile = nullptr;
    QLineEdit* cPosition = nullptr;
    QPushButton* bFind = nullptr;
    // Whether the map file holds the position (degrees on the given datum): the moving
    // map's border test, installed by the program.
    static inline platform::Hook<bool(const std::string& mapFile, double lat, double lon, int datum)> MapHoldsPosition{
        "TfmQMBfind.MapHoldsPosition"};

    void bFindClick();
    void MapFileChange(const std::string& chosen);

protected:
    TfmQMBfind(const MapBookFinderNames& names, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;   // FormClose
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyPress

private:
    const MapBookFinderNames& names_;
};

class TfmCFSfind final : public TfmQMBfind {
    Q_OBJECT
public:
    explicit TfmCFSfind(QWidget* parent = nullptr);
};

}  // namespace mapmaking
