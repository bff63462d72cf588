// "Navigate to Waypoint" (fmSetWpRoute): the used waypoints, one of which becomes the
// moving map's navigation target.
#pragma once

#include "platform/hook.h"
#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

namespace windows {

class TfmSetWpRoute : public QDialog {
    Q_OBJECT
public:
    // navigateTo: starts navigation to the waypoint and shows the new state in the program.
    explicit TfmSetWpRoute(std::function<void(int waypoint)> navigateTo, QWidget* parent = nullptr);

    // Set or a double click: the selected waypoint becomes the target; nothing without a selection.
    void bSetClick();

    QListWidget* WpList = nullptr;
    QPushButton *bSet = nullptr, *bCancel = nullptr;

private:
    platform::Hook<void(int waypoint)> navigateTo_;
};

}  // namespace windows
