/*
 * Asks how events received from a GPS are to be merged and hands the answers to the configured
 * receiver's driver. MergeEventsFromGpsCommand keeps the dialog on the stack: ShowFor blocks in
 * exec() until the dialog closes, and Result then tells OK from everything else. The choices are
 * read from the controls after that, while the dialog still exists.
 */
#include "windows/ui/merge_events_dialog.h"

#include "gps/receiver_drivers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace windows {

TfmMergeEv::TfmMergeEv(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmMergeEv");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr(" Merge By "), this);
    group->setObjectName("RadioGroup1");
    auto* groupLayout = new QVBoxLayout(group);
    ByNumber = new QRadioButton(tr("Number"), group);
    ByPosition = new QRadioButton(tr("Position"), group);
    ByNumber->setChecked(true);
    groupLayout->addWidget(ByNumber);
    groupLayout->addWidget(ByPosition);
    layout->addWidget(group);
    auto* discard = new QGroupBox(tr(" Discard "), this);
    auto* discardLayout = new QVBoxLayout(discard);
    NotonMap = new QCheckBox(tr("If Not on the Map"), discard);
    NotonMap->setObjectName("NotonMap");
    NotonMap->setChecked(true);
    discardLayout->addWidget(NotonMap);
    layout->addWidget(discard);
    auto* buttons = new QHBoxLayout;
    bOK = new QPushButton(tr("OK"), this);
    bCancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
    connect(bOK, &QPushButton::clicked, this, [this] {
        Result = 1;
        accept();
    });
    connect(bCancel, &QPushButton::clicked, this, [this] {
        Result = 0;
        reject();
    });
}

void TfmMergeEv::ShowFor(const std::string& kind)
{
    // Cleared before each run, so that closing with Escape or the window frame, which sets no
    // Result, counts as Cancel.
    Result = 0;
    if (kind == "ev") setWindowTitle(tr("Merge Events from GPS"));
    exec();
}

std::string TfmMergeEv::MergeKey() const { return ByPosition->isChecked() ? "position" : "number"; }
std::string TfmMergeEv::DiscardOption() const { return NotonMap->isChecked() ? "map" : ""; }

void MergeEventsFromGpsCommand(QWidget* parent)
{
    TfmMergeEv dialog(parent);
    dialog.ShowFor("ev");
    if (dialog.Result != 1) return;
    const gps::ReceiverDriver* driver = gps::ConfiguredReceiver();
    // With no configured receiver, or one whose mergeEvents is unset, nothing happens and no
    // message appears. With the controls left untouched the call is mergeEvents("number", "map").
    if (driver && driver->mergeEvents) driver->mergeEvents(dialog.MergeKey(), dialog.DiscardOption());
}

}  // namespace windows
