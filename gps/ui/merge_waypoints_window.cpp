// The merge options window.
#include "gps/ui/merge_waypoints_window.h"

#include "app/core/globals.h"
#include "gps/garmin_commands.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gps::ui {

TfmMergeWp::TfmMergeWp(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmMergeWp");
    setWindowTitle(tr("Merge Waypoints"));
    auto* layout = new QVBoxLayout(this);
    auto group = [&](const char* name, const QStringList& items, QRadioButton** buttons) {
        auto* box = new QGroupBox(tr(" Merge By "), this);
        box->setObjectName(name);
        auto* inner = new QVBoxLayout(box);
        for (int i = 0; i < items.size(); ++i) {
            buttons[i] = new QRadioButton(items[i], box);
            inner->addWidget(buttons[i]);
        }
        buttons[0]->setChecked(true);
        layout->addWidget(box);
        return box;
    };
    rgLowrance = group("rgLowrance", {tr("Number"), tr("Name"), tr("Position")}, lowrance_);
    rgGarmin = group("rgGarmin", {tr("Name"), tr("Position")}, garmin_);
    auto* discard = new QGroupBox(tr(" Discard "), this);
    auto* discardLayout = new QVBoxLayout(discard);
    NotonMap = new QCheckBox(tr("If Not on the Map"), discard);
    NotonMap->setObjectName("NotonMap");
    MFwaypoint = new QCheckBox(tr("If Map Feature WP"), discard);
    MFwaypoint->setObjectName("MFwaypoint");
    discardLayout->addWidget(NotonMap);
    discardLayout->addWidget(MFwaypoint);
    layout->addWidget(discard);
    auto* buttons = new QHBoxLayout;
    bOK = new QPushButton(tr("OK"), this);
    bOK->setObjectName("bOK");
    bCancel = new QPushButton(tr("Cancel"), this);
    bCancel->setObjectName("bCancel");
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
    connect(bOK, &QPushButton::clicked, this, [this] {
        result_ = 1;
        accept();
    });
    connect(bCancel, &QPushButton::clicked, this, [this] {
        result_ = 0;
        reject();
    });
    FormCreate();
}

void TfmMergeWp::FormCreate()
{
    const bool garminChoice = app::GpsMake == "garmin" || app::GpsMake == "magellan";
    rgGarmin->setVisible(garminChoice);
    rgLowrance->setVisible(!garminChoice);
}

void TfmMergeWp::ShowFor(const std::string& kind)
{
    result_ = 0;
    if (kind == "wp") {
        setWindowTitle(tr("Merge Waypoints from GPS"));
        kind_ = kind;
    }
    exec();
}

int TfmMergeWp::LowranceIndex() const
{
    for (int i = 0; i < 3; ++i)
        if (lowrance_[i]->isChecked()) return i;
    return 0;
}

int TfmMergeWp::GarminIndex() const { return garmin_[1]->isChecked() ? 1 : 0; }

void TfmMergeWp::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();  // the result stays as it was
        return;
    }
    QDialog::keyPressEvent(event);
}

MergeChoice MergeChoiceOf(const TfmMergeWp& window, const std::string& make)
{
    MergeChoice c;
    if (window.NotonMap->isChecked()) c.options = "map";
    if (window.MFwaypoint->isChecked()) c.options += " mf";
    static const char* const lowrance[] = {"number", "name", "position"};
    if (make == "lowrance") c.key = lowrance[window.LowranceIndex()];
    if (make == "garmin") c.key = window.GarminIndex() == 1 ? "position" : "name";
    return c;
}

void MergeWaypointsFromGps(QWidget* parent)
{
    TfmMergeWp window(parent);
    window.ShowFor("wp");
    if (window.Result() != 1) return;
    const MergeChoice choice = MergeChoiceOf(window, app::GpsMake);
    if (app::GpsMake == "garmin") GarminMergeWaypoints(choice.key, choice.options);
}

}  // namespace gps::ui
