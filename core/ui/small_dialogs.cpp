// The small one-question dialogs.
#include "core/ui/small_dialogs.h"

#include "core/globals.h"
#include "core/ui/folder_bitmaps.h"
#include "platform/program_folder.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace core {

namespace {

// Turns a built-in caption into the text ResourceString gives for it, as a QString for the
// widgets.
QString Tr(const char* text) { return platform::ToQString(ResourceString(text)); }

// Room above a labelled control for its label, then the control, then the buttons.
QPushButton* AddButton(QHBoxLayout* row, const char* caption, bool isDefault)
{
    // Created without a parent: the dialog becomes its owner when the row is added to the layout
    // installed on that dialog.
    auto* button = new QPushButton(Tr(caption));
    button->setDefault(isDefault);
    row->addWidget(button);
    return button;
}

// Hands the control to the dialog, which then owns it, and places it by fixed coordinates outside
// the layout. The control keeps its own height; only the width is imposed.
void PlaceWithLabel(QDialog* dialog, QWidget* control, int left, int top, int width)
{
    // Must come before setGeometry, because setParent moves a widget to the new parent's origin.
    control->setParent(dialog);
    control->setGeometry(left, top, width, control->height());
}

}  // namespace

TfmPlotNumber::TfmPlotNumber(QWidget* parent) : QDialog(parent), TrailNumber(new TRxSpinEditLabel)
{
    setObjectName(QStringLiteral("fmPlotNumber"));
    setWindowTitle(Tr("Specify Track Number"));
    // The size is fixed because the number box sits at absolute coordinates and would not follow a
    // resize.
    setFixedSize(230, 90);
    PlaceWithLabel(this, TrailNumber, 110, 15, 60);
    TrailNumber->setObjectName(QStringLiteral("TrailNumber"));
    TrailNumber->SetLabelCaption(Tr("Track Number"));
    TrailNumber->setRange(1, 9);
    TrailNumber->setValue(1);
    auto* row = new QHBoxLayout;
    connect(AddButton(row, "OK", false), &QPushButton::clicked, this, &QDialog::accept);
    connect(AddButton(row, "Cancel", false), &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // The stretch takes up the free height and pushes the buttons to the bottom edge, below the
    // box that the layout knows nothing about.
    layout->addStretch();
    layout->addLayout(row);
}

TfmGetString::TfmGetString(QWidget* parent) : QDialog(parent), cString(new TdpnLEdit)
{
    setObjectName(QStringLiteral("fmGetString"));
    setWindowTitle(Tr("Enter Name"));
    setFixedSize(260, 90);
    PlaceWithLabel(this, cString, 70, 15, 160);
    cString->setObjectName(QStringLiteral("cString"));
    cString->SetPicture(QStringLiteral("normal"));
    cString->SetLabelCaption(Tr("Name"));
    auto* row = new QHBoxLayout;
    connect(AddButton(row, "OK", true), &QPushButton::clicked, this, &QDialog::accept);
    connect(AddButton(row, "Cancel", false), &QPushButton::clicked, this, &QDialog::reject);
    // Escape and the close box reject as Cancel does: the caller reads an empty name.
    connect(this, &QDialog::rejected, cString, &QLineEdit::clear);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(row);
}

TfmChangePriority::TfmChangePriority(QWidget* parent) : QDialog(parent), cPriority(new TRxSpinEditLabel)
{
    setObjectName(QStringLiteral("fmChangePriority"));
    setWindowTitle(Tr("Change Priority"));
    setFixedSize(300, 160);
    auto* text = new QLabel(Tr("The Priority determines the drawing priority on the VazoRadu map display. "
                               "A priority of 1 shows on top of all other POI's displayed on the map."),
                            this);
    text->setWordWrap(true);
    text->setGeometry(10, 8, 280, 60);
    PlaceWithLabel(this, cPriority, 120, 80, 60);
    cPriority->setObjectName(QStringLiteral("cPriority"));
    cPriority->SetLabelCaption(Tr("Priority 1..255"));
    cPriority->setRange(1, 255);
    cPriority->setValue(1);
    auto* row = new QHBoxLayout;
    connect(AddButton(row, "Save", true), &QPushButton::clicked, this, [this] {
        // Copied before accept(), so code that runs on acceptance already sees the new value.
        NewPriority = static_cast<int>(cPriority->value());
        accept();
    });
    connect(AddButton(row, "Cancel", false), &QPushButton::clicked, this, &QDialog::reject);
    // Cancel, Escape and the close box all end in rejected. The 0 lies outside the box's range
    // 1..255, so a caller can tell it from a real choice, even when an earlier showing had saved
    // one.
    connect(this, &QDialog::rejected, this, [this] { NewPriority = 0; });
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(row);
}

QImage FitPoiSymbol(const QImage& picture)
{
    constexpr int kSide = 13;
    QImage fitted(kSide, kSide, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without this fill the area around the picture would
    // show garbage.
    fitted.fill(Qt::transparent);
    QPainter p(&fitted);
    // One side over 13 is enough to scale. A null picture is 0 x 0 and takes the other branch, so
    // the division below does not meet a zero height, and the result stays wholly transparent.
    if (picture.width() > kSide || picture.height() > kSide) {
        const double ratio = static_cast<double>(picture.width()) / picture.height();
        // The longer side becomes 13 and the other follows the ratio, with halves rounded to even.
        // A 26 x 13 picture has ratio 2, so w is 13, h is 6.5 rounded to 6, and it is drawn at x
        // 0, y 3.
        const int w = ratio > 1 ? kSide : static_cast<int>(std::nearbyint(ratio * kSide));
        const int h = ratio > 1 ? static_cast<int>(std::nearbyint(kSide / ratio)) : kSide;
        p.drawImage(QRect((kSide - w) / 2, (kSide - h) / 2, w, h), picture);
    } else {
        p.drawImage(0, 0, picture);
    }
    return fitted;
}

std::string PoiSymbolFolder() { return platform::ResolveFileNoCase(platform::ExecutableFolder(), "Dsymbols"); }

TfmPoiSymbol::TfmPoiSymbol(QWidget* parent) : QDialog(parent), ListView1(new QListWidget(this))
{
    setObjectName(QStringLiteral("fmPoiSymbol"));
    setWindowTitle(Tr("POI Symbol"));
    resize(320, 300);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setViewMode(QListView::ListMode);
    ListView1->setIconSize(QSize(13, 13));
    // Switched on before the list is filled, so the items are kept in order as they arrive. The
    // loop sets each icon through the item pointer and does not depend on the row it lands in.
    ListView1->setSortingEnabled(true);
    // The folder is read once, here: a dialog object that is shown again lists the same pictures.
    for (const FolderBitmap& bitmap : FolderBitmaps(PoiSymbolFolder()))
        platform::AddPathItem(*ListView1, bitmap.name)->setIcon(QIcon(QPixmap::fromImage(FitPoiSymbol(bitmap.image))));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListView1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    connect(AddButton(row, "Select", false), &QPushButton::clicked, this, [this] { SelectClick(); });
    connect(AddButton(row, "Cancel", false), &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(row);
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] { SelectClick(); });
}

int TfmPoiSymbol::exec()
{
    // The dialog object can be shown more than once; without this, Cancel would leave the name
    // chosen the time before.
    SelectedName.clear();
    return QDialog::exec();
}

void TfmPoiSymbol::SelectClick()
{
    // A list can have a current item that is not selected, so both are checked. With nothing
    // selected the dialog still accepts and SelectedName stays empty, so the name, not the modal
    // result, tells whether a picture was chosen.
    if (QListWidgetItem* item = ListView1->currentItem(); item && item->isSelected())
        SelectedName = platform::ItemPath(*item);
    accept();
}

}  // namespace core
