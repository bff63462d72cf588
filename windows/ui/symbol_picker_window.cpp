// The symbol file picker.
#include "windows/ui/symbol_picker_window.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "windows/picture_fit.h"
#include "windows/ui/list_controls.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace objectlists::ui {
namespace {

constexpr const char* kSection = "Select Symbol";

QPixmap CellPicture(const QImage& image, int cell, int limit)
{
    const PictureFit fit = FitPicture(image.width(), image.height(), cell, limit);
    QImage out(cell, cell, QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    if (fit.scaled)
        painter.drawImage(QRect(fit.left, fit.top, fit.width, fit.height), image);
    else
        painter.drawImage(QPoint(0, 0), image, QRect(0, 0, fit.width, fit.height));
    painter.end();
    return QPixmap::fromImage(out);
}

}  // namespace

TfmSelectSymbol::TfmSelectSymbol(QWidget* parent, const std::string& folder, int cell, int limit) : QDialog(parent)
{
    setObjectName("fmSelectSymbol");
    setWindowTitle(tr("Select Symbol"));
    auto* layout = new QVBoxLayout(this);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setIconSize(QSize(cell, cell));
    ListView1->setSortingEnabled(true);
    layout->addWidget(ListView1);
    auto* buttons = new QHBoxLayout;
    bSelect = new QPushButton(tr("Select"), this);
    bCancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(bSelect);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);

    const app::FormBounds place = app::RestoreFormPosition({x(), y(), width(), height()}, kSection, 550, 360);
    move(place.Left, place.Top);
    const QDir dir(Q(app::ProgramFolder + "/" + folder));
    for (const QString& name : dir.entryList({"*.bmp", "*.BMP"}, QDir::Files)) {
        const QImage image(dir.filePath(name));
        if (image.isNull()) continue;
        new QListWidgetItem(QIcon(CellPicture(image, cell, limit)), name, ListView1);
    }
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

void TfmSelectSymbol::TakeSelected()
{
    if (QListWidgetItem* item = ListView1->currentItem(); item && item->isSelected()) Result = S(item->text());
}

void TfmSelectSymbol::closeEvent(QCloseEvent* event)
{
    try {
        app::SaveFormPosition({x(), y(), width(), height()}, kSection);
    } catch (const std::exception&) {
        // The place is not kept when the settings file cannot be written.
    }
    QDialog::closeEvent(event);
}

}  // namespace objectlists::ui
