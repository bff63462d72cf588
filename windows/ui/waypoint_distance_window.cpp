// The distance table window.
#include "windows/ui/waypoint_distance_window.h"

#include "core/ui/help.h"
#include "data/object_tables.h"
#include "windows/ui/list_controls.h"
#include "windows/waypoint_distance.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace windows {
namespace {

// Shows two waypoint lists side by side and, below them, the great-circle and rhumb-line distance
// and bearings between the rows chosen in each. The constructor builds the widgets and signal
// links but leaves the lists empty; showEvent reads the waypoint rows into rows_ and fills both
// grids from it. Both grids therefore share one row order, and UpdateResults can turn either
// grid's current row into a waypoint through rows_. A selection change in either grid brings up
// fresh results.
QTableWidget* MakeGrid(QWidget* parent, const char* name)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({QObject::tr("Name"), QObject::tr("Description")});
    grid->setColumnWidth(0, 90);
    grid->setColumnWidth(1, 120);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(16);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

// Puts a sunken, still empty result field into the given layout cell. The parent owns the label;
// the returned pointer is kept only so that UpdateResults can set its text.
QLabel* Result(QWidget* parent, QGridLayout* layout, int row, int column)
{
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    layout->addWidget(label, row, column);
    return label;
}

}  // namespace

TfmWpDistance::TfmWpDistance(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmWpDistance");
    setWindowTitle(tr("Distance Between Waypoints"));
    auto* layout = new QGridLayout(this);
    FromWp = MakeGrid(this, "FromWp");
    ToWp = MakeGrid(this, "ToWp");
    layout->addWidget(new QLabel(tr("From Waypoint"), this), 0, 0, 1, 2);
    layout->addWidget(new QLabel(tr("To Waypoint"), this), 0, 2, 1, 2);
    layout->addWidget(FromWp, 1, 0, 1, 2);
    layout->addWidget(ToWp, 1, 2, 1, 2);
    layout->addWidget(new QLabel(tr("Great Circle"), this), 2, 1);
    layout->addWidget(new QLabel(tr("Rhumb Line"), this), 2, 2);
    const char* captions[] = {"Distance :", "True Bearing :", "Magnetic Bearing :"};
    // Captions land in rows 3, 4 and 5 of column 0, so they must stay in step with the result
    // fields placed in those rows below.
    for (int i = 0; i < 3; ++i) layout->addWidget(new QLabel(tr(captions[i]), this), 3 + i, 0);
    Label1 = Result(this, layout, 3, 1);
    Label2 = Result(this, layout, 4, 1);
    Label3 = Result(this, layout, 5, 1);
    Label11 = Result(this, layout, 3, 2);
    Label12 = Result(this, layout, 4, 2);
    Label13 = Result(this, layout, 5, 2);
    bHelp = new QPushButton(tr("Help"), this);
    bHelp->setToolTip(tr("Show Help"));
    bClose = new QPushButton(tr("Close"), this);
    bClose->setToolTip(tr("Close the Distance Window"));
    layout->addWidget(bHelp, 6, 2);
    layout->addWidget(bClose, 6, 3);
    connect(FromWp, &QTableWidget::itemSelectionChanged, this, &TfmWpDistance::UpdateResults);
    connect(ToWp, &QTableWidget::itemSelectionChanged, this, &TfmWpDistance::UpdateResults);
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "wpdist.html", "", false); });
    connect(bClose, &QPushButton::clicked, this, &QDialog::close);
}

void TfmWpDistance::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    rows_ = DistanceTableRows();
    for (QTableWidget* grid : {FromWp, ToWp}) {
        // Filling and selecting would otherwise fire itemSelectionChanged and run UpdateResults
        // while the second grid still has its old rows. The block ends with each pass of the loop,
        // and the one call after it does the work.
        const QSignalBlocker block(grid);
        // One row remains even without waypoints, so that selectRow(0) has a row to select.
        grid->setRowCount(std::max<int>(1, static_cast<int>(rows_.size())));
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const data::WayPoints& w = data::WaypointTable[rows_[i]];
            grid->setItem(static_cast<int>(i), 0, new QTableWidgetItem(Q(w.Name)));
            grid->setItem(static_cast<int>(i), 1, new QTableWidgetItem(Q(w.Description)));
        }
        grid->selectRow(0);
    }
    UpdateResults();
}

// Reads the current rows, not the selection. The first row gives 0 + 1 = 1, which stands for
// rows_[0]; a grid without a current row gives -1 + 1 = 0, which is no row.
void TfmWpDistance::UpdateResults()
{
    // Grid rows count from 1 below the header.
    const DistanceTexts t = WaypointDistanceTexts(FromWp->currentRow() + 1, ToWp->currentRow() + 1, rows_);
    Label1->setText(Q(t.GreatCircleDistance));
    Label2->setText(Q(t.GreatCircleTrue));
    Label3->setText(Q(t.GreatCircleMagnetic));
    Label11->setText(Q(t.RhumbLineDistance));
    Label12->setText(Q(t.RhumbLineTrue));
    Label13->setText(Q(t.RhumbLineMagnetic));
}

}  // namespace windows
