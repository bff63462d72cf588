// The Garmin symbol set window.
#include "gps/ui/garmin_symbol_set_window.h"

#include "core/garmin_symbol_sets_file.h"
#include "core/globals.h"
#include "core/ui/help.h"
#include "core/string_helpers.h"
#include "data/data_file_fields.h"
#include "gps/garmin_symbols.h"
#include "gps/ui/garmin_symbol_pictures.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "ui_fmGarminSymbolCreate.h"


#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <stdexcept>

namespace gps {

namespace {

// Edits named sets of Garmin symbols as ticks in a list. FormCreate makes one row per symbol and
// keeps the symbol's code in Qt::UserRole; TickCodes and TickedCodes translate between codes and
// ticks. Choosing a set ticks its codes, and saving writes the ticked codes under the typed name.
// User sets carry a leading "*" in the combo box, which tells them from the model sets and is cut
// off for the name field and for deletion. After a save or a deletion Fill reads the sets again.
std::string Text(const QComboBox* box) { return platform::FromQString(box->currentText()); }

// Draws a symbol row as the receivers' lists show it: the tick, then the picture at the
// row's left edge and the name from x = 40, the selected row white on navy.
class SymbolItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole row without the base class's paint. Mouse clicks on the tick are still
    // handled by the base class, which asks the style for the same indicator rectangle, so the
    // tick must be drawn exactly there.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        // Fills in text, icon, font and check state from the model; the option passed in does not
        // hold them yet.
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        QStyleOptionViewItem checkOpt(opt);
        checkOpt.rect = check;
        checkOpt.state &= ~QStyle::State_HasFocus;
        // The style draws the tick from the State_On and State_Off flags and not from checkState,
        // so it is translated here.
        checkOpt.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        painter->save();
        painter->fillRect(opt.rect, Qt::white);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &checkOpt, painter, widget);
        // The rest of the row after the tick. With check.right() 15 and a right edge of 199 it
        // starts at 16 and is 184 wide, ending at 199 again.
        const QRect row(check.right() + 1, opt.rect.top(), opt.rect.right() - check.right(), opt.rect.height());
        const bool selected = opt.state & QStyle::State_Selected;
        painter->fillRect(row, selected ? QColor(0, 0, 128) : QColor(Qt::white));
        const int side = 17;
        // Centred vertically: a row 21 high leaves 2 pixels above and below the picture.
        opt.icon.paint(painter, QRect(row.left(), row.top() + (row.height() - side) / 2, side, side));
        QFont font = opt.font;
        font.setPointSize(8);
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
        painter->setFont(font);
        painter->setPen(selected ? Qt::white : Qt::black);
        painter->drawText(row.adjusted(40, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, opt.text);
        painter->restore();
    }
};

}  // namespace

TfmGarminSymbolCreate::TfmGarminSymbolCreate(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::fmGarminSymbolCreate>())
{
    ui->setupUi(this);
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted with the list.
    ui->ListBox1->setItemDelegate(new SymbolItemDelegate(ui->ListBox1));
    // activated comes only from a choice by the user. Code that sets the combo box must therefore
    // update the name and the ticks itself, as Fill and bSaveSetClick do.
    connect(ui->cGpsSymbolSet, &QComboBox::activated, this, [this] { cGpsSymbolSetChange(); });
    connect(ui->bAddNew, &QPushButton::clicked, this, [this] { bAddNewClick(); });
    connect(ui->bCopyFrom, &QPushButton::clicked, this, [this] { bCopyFromClick(); });
    connect(ui->bSaveSet, &QPushButton::clicked, this, [this] { bSaveSetClick(); });
    connect(ui->bDelete, &QPushButton::clicked, this, [this] { bDeleteClick(); });
    connect(ui->bClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->bHelp, &QPushButton::clicked, this, [this] { bHelpClick(); });
    FormCreate();
}

TfmGarminSymbolCreate::~TfmGarminSymbolCreate() = default;

void TfmGarminSymbolCreate::FormCreate()
{
    ui->ListBox1->clear();
    for (const TGarminSymbolRow& row : GarminSymbolTable()) {
        // Passing the list to the constructor appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(QIcon(GarminSymbolPicture(row.Icon, row.Name)), platform::ToQString(row.Name),
                                         ui->ListBox1);
        item->setData(Qt::UserRole, row.Code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a tick box only once it has a check state; the value set here is replaced
        // by Fill.
        item->setCheckState(Qt::Checked);
    }
    Fill();
}

// Rebuilds the combo box and goes back to "Garmin Symbols", so the former choice, typed name and
// ticks are lost. Callers must take what they need from the controls beforehand.
void TfmGarminSymbolCreate::Fill()
{
    ui->cGpsSymbolSet->clear();
    for (const char* name : kGarminModelSetNames) ui->cGpsSymbolSet->addItem(name);
    for (const core::GarminSymbolSet& set : core::ReadGarminSymbolSets(core::GarminSymbolSetsPath()))
        ui->cGpsSymbolSet->addItem(platform::ToQString("*" + set.Name));
    ui->cGpsSymbolSet->setCurrentText("Garmin Symbols");
    ui->cNewName->setText("Garmin Symbols");
    TickCodes(GarminSymbolSetCodes("Garmin Symbols", core::GarminSymbolSetsPath()));
}

// Replaces all ticks rather than adding to them: an empty list clears every row. A code without a
// row in the table is ignored, and so is missing from what TickedCodes returns later.
void TfmGarminSymbolCreate::TickCodes(const std::vector<int>& codes)
{
    for (int i = 0; i < ui->ListBox1->count(); ++i) {
        QListWidgetItem* item = ui->ListBox1->item(i);
        const bool ticked = std::find(codes.begin(), codes.end(), item->data(Qt::UserRole).toInt()) != codes.end();
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

// The codes come in row order, whatever the order in which they were ticked.
std::vector<int> TfmGarminSymbolCreate::TickedCodes() const
{
    std::vector<int> codes;
    for (int i = 0; i < ui->ListBox1->count(); ++i)
        if (ui->ListBox1->item(i)->checkState() == Qt::Checked) codes.push_back(ui->ListBox1->item(i)->data(Qt::UserRole).toInt());
    return codes;
}

void TfmGarminSymbolCreate::cGpsSymbolSetChange()
{
    const std::string choice = Text(ui->cGpsSymbolSet);
    // "*Hiking" is offered as "Hiking", so saving at once writes to the name of the chosen set.
    ui->cNewName->setText(platform::ToQString(choice.starts_with("*") ? choice.substr(1) : choice));
    // The choice is passed with its "*", unlike the name field.
    TickCodes(GarminSymbolSetCodes(choice, core::GarminSymbolSetsPath()));
}

void TfmGarminSymbolCreate::bAddNewClick()
{
    ui->cNewName->setText("Noname1");
    // With no set chosen, bDeleteClick does nothing until the user picks one again.
    ui->cGpsSymbolSet->setCurrentIndex(-1);
    TickCodes({});
    ui->cNewName->setFocus();
    ui->cNewName->selectAll();
}

void TfmGarminSymbolCreate::bCopyFromClick()
{
    // Read before the index is cleared below, since that empties the choice.
    const std::string choice = Text(ui->cGpsSymbolSet);
    if (core::TrimBlanks(platform::FromQString(ui->cNewName->text())).empty())
        ui->cNewName->setText("Noname1");
    else
        ui->cNewName->setText(platform::ToQString((choice.starts_with("*") ? choice.substr(1) : choice) + "1"));
    ui->cNewName->setFocus();
    ui->cNewName->selectAll();
    ui->cGpsSymbolSet->setCurrentIndex(-1);
}

void TfmGarminSymbolCreate::bSaveSetClick()
{
    const std::string name = core::TrimBlanks(platform::FromQString(ui->cNewName->text()));
    if (name.empty()) {
        platform::ShowMessage(core::ResourceString("A New Name was not specified"));
        return;
    }
    // Must be read before Fill, which resets the ticks.
    const std::vector<int> codes = TickedCodes();
    try {
        SaveGarminSymbolSet(core::GarminSymbolSetsPath(), name, codes);
    } catch (const std::runtime_error& e) {
        data::ShowFileError(e.what());
        // Leaves the ticks and the name as they are, so the user can try again.
        return;
    }
    Fill();
    // Fill went back to the default set; this returns to the saved one. As setting the text sends
    // no activated signal, the handler is called directly.
    ui->cGpsSymbolSet->setCurrentText(platform::ToQString("*" + name));
    cGpsSymbolSetChange();
}

void TfmGarminSymbolCreate::bDeleteClick()
{
    const std::string choice = Text(ui->cGpsSymbolSet);
    // Nothing is chosen after "add new" or "copy from", so there is no set to delete.
    if (ui->cGpsSymbolSet->currentIndex() < 0 || choice.empty()) return;
    if (!choice.starts_with("*")) {
        platform::ShowMessage(core::ResourceString("Cannot Delete the Standard symbol sets"));
        return;
    }
    try {
        // The set is deleted by its name without the "*".
        DeleteGarminSymbolSet(core::GarminSymbolSetsPath(), choice.substr(1));
    } catch (const std::runtime_error& e) {
        data::ShowFileError(e.what());
        return;
    }
    Fill();
}

void TfmGarminSymbolCreate::bHelpClick()
{
    core::ShowHelpTopic("h", "Garmin_SymbolSet_Creator.html", "", false);
}

}  // namespace gps
