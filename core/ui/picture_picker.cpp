// The picture folder picker.
#include "core/ui/picture_picker.h"

#include "core/exception_handler.h"
#include "core/ui/folder_bitmaps.h"
#include "core/ui/form_place.h"
#include "core/globals.h"
#include "core/picture_fit.h"
#include "core/settings_store.h"
#include "platform/ui/path_controls.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {
namespace {

// Returns a cell by cell picture on white. FitPicture decides the case: a scaled picture is
// stretched into the rectangle it gives, any other is drawn pixel for pixel from the top left
// corner, cut to fit.width by fit.height.
QPixmap CellPicture(const QImage& image, int cell, int limit)
{
    const PictureFit fit = FitPicture(image.width(), image.height(), cell, limit);
    QImage out(cell, cell, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the fill must come before any drawing; it also shows
    // around a small picture and through transparent parts.
    out.fill(Qt::white);
    QPainter painter(&out);
    if (fit.scaled)
        painter.drawImage(QRect(fit.left, fit.top, fit.width, fit.height), image);
    else
        painter.drawImage(QPoint(0, 0), image, QRect(0, 0, fit.width, fit.height));
    // The painter has to let go of the image before it is turned into a pixmap.
    painter.end();
    return QPixmap::fromImage(out);
}

}  // namespace

TPicturePicker::TPicturePicker(QWidget* parent, const std::string& folder, int cell, int limit,
                               const std::string& placeSection, int defaultLeft, int defaultTop)
    : ClosingDialog(parent), placeSection_(placeSection)
{
    auto* layout = new QVBoxLayout(this);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setIconSize(QSize(cell, cell));
    // Sorting is on before the list is filled, so the order in which FolderBitmaps returns the
    // files does not matter.
    ListView1->setSortingEnabled(true);
    layout->addWidget(ListView1);
    auto* buttons = new QHBoxLayout;
    bSelect = new QPushButton(tr("Select"), this);
    bSelect->setObjectName("bSelect");
    bCancel = new QPushButton(tr("Cancel"), this);
    bCancel->setObjectName("bCancel");
    buttons->addWidget(bSelect);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);

    if (!placeSection_.empty()) {
        RestoreFormPlace(*this, placeSection_, defaultLeft, defaultTop);
    }
    for (const FolderBitmap& bitmap : FolderBitmaps(TheProgramFiles().ProgramFolder + "/" + folder))
        platform::AddPathItem(*ListView1, bitmap.name)->setIcon(QIcon(CellPicture(bitmap.image, cell, limit)));
    // Result is set before accept() ends the modal loop, so it is ready when Execute returns. With
    // nothing selected the dialog is accepted all the same, so the caller has to test Result for
    // empty.
    connect(bSelect, &QPushButton::clicked, this, [this] {
        TakeSelected();
        accept();
    });
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] {
        TakeSelected();
        accept();
    });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A list can have a current item that is not selected, so both are checked. Without a selected
// item Result keeps its former value, as it does on Cancel.
void TPicturePicker::TakeSelected()
{
    if (QListWidgetItem* item = ListView1->currentItem(); item && item->isSelected())
        Result = platform::ItemPath(*item);
}

void TPicturePicker::FormClose()
{
    // The choice closes also when the place cannot be kept.
    if (!placeSection_.empty()) RunShowingFailure([this] { SaveFormPlace(*this, placeSection_); });
}

}  // namespace core
