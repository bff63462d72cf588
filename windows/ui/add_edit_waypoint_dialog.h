// The dialog "Add/Edit Waypoint" (fmAddEditWp): one waypoint's name, description, symbol,
// altitude and position, typed in degrees and minutes or in the grid of the settings, in a
// datum chosen in the dialog.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class fmAddEditWp;
}

namespace windows {
struct WaypointEntry;
}

namespace windows {

class TfmAddEditWp final : public QDialog {
    Q_OBJECT
public:
    explicit TfmAddEditWp(QWidget* parent = nullptr);
    ~TfmAddEditWp() override;

    // mode "new" (a free slot) or "edit"; format "DEG" or any other text for the grid of
    // PositionFormat. Shows the dialog modally and, unless cancelled, stores the slot.
    void EditWaypoint(const std::string& mode, int index, const std::string& format);

    std::unique_ptr<Ui::fmAddEditWp> ui;
    bool Cancelled = true;
    int LastDatumIndex = 0;  // list position of the datum last used
    int EastingLeft = 0, NorthingLeft = 0;

protected:
    void showEvent(QShowEvent* event) override;  // FormShow

private:
    void LayOut(const std::string& format);
    void Fill(const WaypointEntry& entry);
    WaypointEntry Read() const;
    void bSaveClick();
    void bCancelClick();
};

}  // namespace windows
