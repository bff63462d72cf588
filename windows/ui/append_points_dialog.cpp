// The point set append dialog.
#include "windows/ui/append_points_dialog.h"

#include "core/ui/labelled_controls.h"
#include "data/object_stores.h"
#include "data/point_sets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace windows {

TfmAppendPoints::TfmAppendPoints(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmAppendPoints");
    setWindowTitle(tr("Append Point Sets"));
    auto* layout = new QVBoxLayout(this);
    auto* sets = new QHBoxLayout;
    sets->setContentsMargins(150, 0, 0, 0);
    sets->setSpacing(40);
    // Builds one numbered box and adds it to the row. The range keeps both values within 1 to
    // PointSetCount, which is why bAppendClick passes them on without a check of its own.
    auto spin = [this, sets](const char* name, const QString& caption) {
        auto* box = new core::TRxSpinEditLabel(this);
        box->setObjectName(name);
        box->SetLabelCaption(caption);
        box->setRange(1, data::PointSetCount);
        sets->addWidget(box);
        return box;
    };
    cFrom = spin("cFrom", tr("Append from Point Set "));
    cTo = spin("cTo", tr("To"));
    layout->addLayout(sets);
    auto* buttons = new QHBoxLayout;
    bAppend = new QPushButton(tr("Append"), this);
    bAppend->setObjectName("bAppend");
    bCancel = new QPushButton(tr("Cancel"), this);
    bCancel->setObjectName("bCancel");
    buttons->addStretch();
    buttons->addWidget(bAppend);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
    connect(bAppend, &QPushButton::clicked, this, &TfmAppendPoints::bAppendClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The "from" box is filled on showing rather than in the constructor, because the opener sets
// SetNumber after creating the dialog. The "to" box keeps its value.
void TfmAppendPoints::showEvent(QShowEvent* event)
{
    cFrom->setValue(SetNumber);
    QDialog::showEvent(event);
}

// SetNumber changes only here, so after Cancel it still holds the opener's set. Appending set 2 to
// set 5 leaves 5 in it, which is also the "from" set if the dialog is shown again.
void TfmAppendPoints::bAppendClick()
{
    const int from = int(cFrom->value()), to = int(cTo->value());
    data::AppendPointSet(from, to);
    SetNumber = to;
    data::StoreMapView().RepaintMap();
    accept();
}

}  // namespace windows
