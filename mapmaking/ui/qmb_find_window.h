// "QMB Find Map" (fmQMBfind): centres the main map on a six-digit map-book reference that
// lies on a chosen map, opening that map when it is not the one shown, and marks it.
#pragma once

#include "platform/hook.h"
#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace mapmaking::ui {

class TfmQMBfind final : public QWidget {
    Q_OBJECT
public:
    explicit TfmQMBfind(QWidget* parent = nullptr);  // FormCreate

    QLineEdit* MapFile = nullptr;
    QLineEdit* cPosition = nullptr;
    QPushButton* bFind = nullptr;
    // Whether the map file holds the position (degrees on the given datum); installed by
    // the program.
    platform::Hook<bool(const std::string& mapFile, double lat, double lon, int datum)> MapHoldsPosition{"TfmQMBfind.MapHoldsPosition"};

    void bFindClick();
    void MapFileChange(const std::string& chosen);

protected:
    void closeEvent(QCloseEvent* event) override;   // FormClose
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyPress
};

}  // namespace mapmaking::ui
