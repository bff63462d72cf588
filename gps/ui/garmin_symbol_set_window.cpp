// The Garmin symbol set window.
#include "gps/ui/garmin_symbol_set_window.h"

#include "app/core/garmin_symbol_sets_file.h"
#include "app/core/globals.h"
#include "app/core/startup_services.h"
#include "app/core/string_helpers.h"
#include "gps/garmin_symbols.h"
#include "gps/ui/garmin_symbol_pictures.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace gps::ui {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

std::string Text(const QComboBox* box) { return platform::FromQString(box->currentText()); }

}  // namespace

TfmGarminSymbolCreate::TfmGarminSymbolCreate(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmGarminSymbolCreate");
    setWindowTitle(tr("Garmin Symbol Set Creator"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QHBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setIconSize(QSize(kGarminSymbolPictureSize, kGarminSymbolPictureSize));
    layout->addWidget(ListBox1);
    auto* side = new QVBoxLayout;
    cGpsSymbolSet = new QComboBox(this);
    cGpsSymbolSet->setObjectName("cGpsSymbolSet");
    cNewName = new QLineEdit(this);
    cNewName->setObjectName("cNewName");
    bAddNew = Button(this, "bAddNew", tr("Add New"), tr("Create a Blank symbol set using the New Name"));
    bCopyFrom = Button(this, "bCopyFrom", tr("Copy From"), tr("Copy the currently selected symbol set to the New Name"));
    bSaveSet = Button(this, "bSaveSet", tr("Save"), tr("Save the Symbol Set to the specified name"));
    bDelete = Button(this, "bDelete", tr("Delete"), tr("Delete the Selected Symbol"));
    bClose = Button(this, "bClose", tr("Close"), {});
    bHelp = Button(this, "bHelp", tr("Help"), tr("Show the available help"));
    for (QWidget* w : std::initializer_list<QWidget*>{cGpsSymbolSet, cNewName, bAddNew, bCopyFrom, bSaveSet, bDelete,
                                                      bClose, bHelp})
        side->addWidget(w);
    side->addStretch();
    layout->addLayout(side);
    connect(cGpsSymbolSet, &QComboBox::activated, this, [this] { cGpsSymbolSetChange(); });
    connect(bAddNew, &QPushButton::clicked, this, [this] { bAddNewClick(); });
    connect(bCopyFrom, &QPushButton::clicked, this, [this] { bCopyFromClick(); });
    connect(bSaveSet, &QPushButton::clicked, this, [this] { bSaveSetClick(); });
    connect(bDelete, &QPushButton::clicked, this, [this] { bDeleteClick(); });
    connect(bClose, &QPushButton::clicked, this, &QDialog::close);
    connect(bHelp, &QPushButton::clicked, this, [this] { bHelpClick(); });
    FormCreate();
}

void TfmGarminSymbolCreate::FormCreate()
{
    ListBox1->clear();
    for (const TGarminSymbolRow& row : GarminSymbolTable()) {
        auto* item = new QListWidgetItem(QIcon(GarminSymbolPicture(row.Icon, row.Name)), platform::ToQString(row.Name),
                                         ListBox1);
        item->setData(Qt::UserRole, row.Code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    Fill();
}

void TfmGarminSymbolCreate::Fill()
{
    cGpsSymbolSet->clear();
    for (const char* name : kGarminModelSetNames) cGpsSymbolSet->addItem(name);
    for (const app::GarminSymbolSet& set : app::ReadGarminSymbolSets(app::GarminSymbolSetsPath()))
        cGpsSymbolSet->addItem(platform::ToQString("*" + set.Name));
    cGpsSymbolSet->setCurrentText("Garmin Symbols");
    cNewName->setText("Garmin Symbols");
    TickCodes(GarminSymbolSetCodes("Garmin Symbols", app::GarminSymbolSetsPath()));
}

void TfmGarminSymbolCreate::TickCodes(const std::vector<int>& codes)
{
    for (int i = 0; i < ListBox1->count(); ++i) {
        QListWidgetItem* item = ListBox1->item(i);
        const bool ticked = std::find(codes.begin(), codes.end(), item->data(Qt::UserRole).toInt()) != codes.end();
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<int> TfmGarminSymbolCreate::TickedCodes() const
{
    std::vector<int> codes;
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->checkState() == Qt::Checked) codes.push_back(ListBox1->item(i)->data(Qt::UserRole).toInt());
    return codes;
}

void TfmGarminSymbolCreate::cGpsSymbolSetChange()
{
    const std::string choice = Text(cGpsSymbolSet);
    cNewName->setText(platform::ToQString(choice.starts_with("*") ? choice.substr(1) : choice));
    TickCodes(GarminSymbolSetCodes(choice, app::GarminSymbolSetsPath()));
}

void TfmGarminSymbolCreate::bAddNewClick()
{
    cNewName->setText("Noname1");
    cGpsSymbolSet->setCurrentIndex(-1);
    TickCodes({});
    cNewName->setFocus();
    cNewName->selectAll();
}

void TfmGarminSymbolCreate::bCopyFromClick()
{
    const std::string choice = Text(cGpsSymbolSet);
    if (app::TrimBlanks(platform::FromQString(cNewName->text())).empty())
        cNewName->setText("Noname1");
    else
        cNewName->setText(platform::ToQString((choice.starts_with("*") ? choice.substr(1) : choice) + "1"));
    cNewName->setFocus();
    cNewName->selectAll();
    cGpsSymbolSet->setCurrentIndex(-1);
}

void TfmGarminSymbolCreate::bSaveSetClick()
{
    const std::string name = app::TrimBlanks(platform::FromQString(cNewName->text()));
    if (name.empty()) {
        platform::ShowMessage(app::ResourceString("A New Name was not specified"));
        return;
    }
    const std::vector<int> codes = TickedCodes();
    SaveGarminSymbolSet(app::GarminSymbolSetsPath(), name, codes);
    Fill();
    cGpsSymbolSet->setCurrentText(platform::ToQString("*" + name));
    cGpsSymbolSetChange();
}

void TfmGarminSymbolCreate::bDeleteClick()
{
    const std::string choice = Text(cGpsSymbolSet);
    if (cGpsSymbolSet->currentIndex() < 0 || choice.empty()) return;
    if (!choice.starts_with("*")) {
        platform::ShowMessage(app::ResourceString("Cannot Delete the Standard symbol sets"));
        return;
    }
    DeleteGarminSymbolSet(app::GarminSymbolSetsPath(), choice.substr(1));
    Fill();
}

void TfmGarminSymbolCreate::bHelpClick()
{
    app::CallService("ShowHelpTopic", app::Services().ShowHelpTopic, std::string("h"),
                     std::string("Garmin_SymbolSet_Creator.html"), std::string(), false);
}

}  // namespace gps::ui
