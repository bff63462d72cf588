// "Waypoint Properties" (fmWpProperties): one waypoint's name, description, symbol,
// display, colours, font, position, date, proximity and altitude, and the defaults of new
// waypoints; "Waypoint Attachments" (fmWpAttachments): its attached files and proximity
// behaviour.
#pragma once

#include "data/held_slot.h"

#include <QDialog>

#include <memory>
#include <string>

class QComboBox;
class QPushButton;

namespace Ui {
class fmWpProperties;
}
namespace core {
class TFilenameEditLabel;
class TRxSpinEditLabel;
}  // namespace core

namespace windows {

class TfmWpAttachments final : public QDialog {
    Q_OBJECT
public:
    explicit TfmWpAttachments(QWidget* parent = nullptr);

    // Shows the six values; after Save they come back changed, otherwise as they were.
    void EditWaypointAttachments(std::string& attachedFile, std::string& proximityFile, int& proximityUse,
                                 int& symbolPosition, float& proximityTime, std::string& symbolFile);

    core::TFilenameEditLabel *cAttachment, *cProximity, *cProximitySymbol;
    QComboBox *cProximitySymbolPosition, *cProximityRoute;
    core::TRxSpinEditLabel* cProximityTime;
    QPushButton *bSave, *bCancel, *bHelp;
    bool Cancelled = true;
};

class TfmWpProperties final : public QDialog {
    Q_OBJECT
public:
    explicit TfmWpProperties(QWidget* parent = nullptr);  // FormCreate
    ~TfmWpProperties() override;

    // Fills the window from waypoint n, as the map's Properties does before showing it.
    void Fill(int n);
    void bSaveClick();
    void bDefaultClick();

    std::unique_ptr<Ui::fmWpProperties> ui;
    TfmWpAttachments* Attachments = nullptr;
    // The values without a control of their own.
    double Lat = 0, Lon = 0, Date = 0;
    std::string AttachmentFile, ProximityFile, ProximitySymbolFile;
    int ProximitySymbolPosition = 0, ProximityMode = 2;
    float ProximityTime = 10;

protected:
    void showEvent(QShowEvent* event) override;  // FormShow

private:
    data::HeldSlot waypoint_;
};

// The property command of a waypoint on the map: the window shown modally for slot n.
void ShowWaypointPropertiesDialog(int n, QWidget* parent);

}  // namespace windows
