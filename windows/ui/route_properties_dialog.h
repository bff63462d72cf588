// "Route Properties" (fmAddWp2Route): the used waypoints beside the route's waypoints, to
// add, insert, delete and reorder them, with the route's name, description, colour and
// visibility. Colour and visibility act at once; the points only on OK.
#pragma once

#include "data/held_slot.h"

#include <QDialog>

#include <array>
#include <memory>

class QListWidget;

namespace Ui {
class fmAddWp2Route;
}

namespace windows {

class TfmAddWp2Route : public QDialog {
    Q_OBJECT
public:
    explicit TfmAddWp2Route(QWidget* parent = nullptr);
    ~TfmAddWp2Route() override;

    std::unique_ptr<Ui::fmAddWp2Route> ui;

    // Fills the dialog from the route, runs it and on OK writes the route back.
    void EditRoute(int route);
    // Fills the dialog without running it (EditRoute's first half).
    void LoadRoute(int route);
    // OK: the route's name, description and points from the dialog.
    void StoreRoute();

    void SetButtons();
    static int GetFirstSelection(const QListWidget* list);
    void IncludeBtnClick();
    void bInsertClick();
    void bDeleteClick();
    void bUpClick();
    void bDownClick();
    void color1Change();
    void bShow1Click();

private:
    // True when the route list has room for `more` entries; otherwise "This Route is Full".
    bool RoomFor(int more) const;
    void Changed() const;
    bool StoresCurrent() const;
    int route_ = 0;
    std::array<data::HeldSlot, 2> stores_;  // the routes with route_, and the waypoints
    bool loading_ = false;
};

}  // namespace windows
