// The merge options window.
#include "gps/ui/merge_waypoints_window.h"

#include "core/globals.h"
#include "gps/receiver_drivers.h"
#include "ui_fmMergeWp.h"

#include <QKeyEvent>

namespace gps {

TfmMergeWp::TfmMergeWp(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::fmMergeWp>())
{
    ui->setupUi(this);
    // Both handlers set result_ before they end the dialog, because callers read Result() after
    // exec() returns and not the dialog's own return code.
    connect(ui->bOK, &QPushButton::clicked, this, [this] {
        result_ = 1;
        accept();
    });
    connect(ui->bCancel, &QPushButton::clicked, this, [this] {
        result_ = 0;
        reject();
    });
    FormCreate();
}

TfmMergeWp::~TfmMergeWp() = default;

// Exactly one of the two groups is visible; without a configured driver it is the Lowrance one.
void TfmMergeWp::FormCreate()
{
    const ReceiverDriver* driver = ConfiguredReceiver();
    const bool garminChoice = driver && driver->mergeKeys == MergeKeys::NameOrPosition;
    ui->rgGarmin->setVisible(garminChoice);
    ui->rgLowrance->setVisible(!garminChoice);
}

void TfmMergeWp::ShowFor(const std::string& kind)
{
    // Cleared first, so a window closed by Escape counts as cancelled.
    result_ = 0;
    if (kind == "wp") {
        setWindowTitle(tr("Merge Waypoints from GPS"));
        kind_ = kind;
    }
    exec();
}

// The order 0 number, 1 name, 2 position must match byNumber in MergeChoiceOf, which is indexed
// with this value.
int TfmMergeWp::LowranceIndex() const
{
    return ui->LowrancePosition->isChecked() ? 2 : ui->LowranceName->isChecked() ? 1 : 0;
}

int TfmMergeWp::GarminIndex() const { return ui->GarminPosition->isChecked() ? 1 : 0; }

void TfmMergeWp::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();  // the result stays as it was
        return;
    }
    QDialog::keyPressEvent(event);
}

// With both boxes checked the options read "map mf"; with the second alone they read " mf" with
// its leading blank. They are filled before the driver is looked up, so a make without a merge
// still returns them, beside an empty key.
MergeChoice MergeChoiceOf(const TfmMergeWp& window, const std::string& make)
{
    MergeChoice c;
    if (window.ui->NotonMap->isChecked()) c.options = "map";
    if (window.ui->MFwaypoint->isChecked()) c.options += " mf";
    const ReceiverDriver* driver = FindReceiverDriver(make);
    if (!driver || !driver->mergeWaypoints) return c;
    static const char* const byNumber[] = {"number", "name", "position"};
    if (driver->mergeKeys == MergeKeys::NumberNameOrPosition)
        c.key = byNumber[window.LowranceIndex()];
    else
        c.key = window.GarminIndex() == 1 ? "position" : "name";
    return c;
}

void MergeWaypointsFromGps(QWidget* parent)
{
    TfmMergeWp window(parent);
    window.ShowFor("wp");
    if (window.Result() != 1) return;
    const MergeChoice choice = MergeChoiceOf(window, core::TheSettings().GpsMake);
    // A driver may have no merge function; the answers are then dropped.
    if (const ReceiverDriver* driver = ConfiguredReceiver(); driver && driver->mergeWaypoints)
        driver->mergeWaypoints(choice.key, choice.options);
}

}  // namespace gps
