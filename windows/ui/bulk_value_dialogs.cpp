// The bulk value dialogs.
#include "windows/ui/bulk_value_dialogs.h"

#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/units.h"
#include "windows/ui/list_controls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace windows {
namespace {

// One row per dialog. The form name is the key that picks the row, and the control name becomes
// the object name of the input. The items fill a plain list; they stay empty where the constructor
// builds another kind of input or fills the list itself.
struct Member {
    const char* form;
    const char* caption;
    const char* control;
    const char* label;
    std::vector<const char*> items;
};

// The order of the items matters, because the result is the index of the chosen one: "Symbol Only"
// answers 5 in fmChangeDformat but 1 in fmChangeGDformat. Inserting or moving an item changes what
// callers receive.
const std::vector<Member>& Members()
{
    static const std::vector<Member> members = {
        {"fmChangeDformat",
         "Select Display Format",
         "WpShowFormatCombo",
         "Display Format",
         {"Number Only", "Name Only", "Number and Name", "Name with Dot", "Name with Symbol", "Symbol Only",
          "Comment with Symbol", "Man Overboard", "Marker"}},
        {"fmChangeGDformat",
         "Select Garmin GPS Display Format",
         "WpShowFormatCombo",
         "Garmin GPS Display",
         {"Name with Symbol", "Symbol Only", "Comment with Symbol"}},
        {"fmChangeFC", "Select New Fore Color", "wpForeColor", "Fore Color", {}},
        {"fmChangeBC", "Select New Back Color", "wpBackColor", "Back Color", {}},
        {"fmChangePointerD",
         "Select Pointer Direction",
         "DisplayPointer",
         "Pointer Direction",
         {"Bottom", "Top", "Left", "Right"}},
        {"fmChangeSS", "Enter New Symbol Size", "WpSymbolSize", "Symbol Size", {}},
        {"fmChangeProximity", "Enter New Proximity", "cProximity", "Proximity Distance", {}},
        {"fmChangeFS", "Enter New Font Size", "WpFontSize", "Font Size", {}},
        {"fmChangeFBold", "Select Font Style", "wpBold", "Bold", {}},
        {"fmChangeSymbol", "Select New Symbol", "Symbol", "Symbol", {}},
    };
    return members;
}

BulkValueRunner& Runner()
{
    // No reset: the bulk value dialogs; a test's stand-in is installed and removed by the test
    static BulkValueRunner runner;
    return runner;
}

}  // namespace

// Taken from the table once, on the first call, so a new row is included without a second list to
// maintain. The returned reference stays valid until the program ends.
const std::vector<std::string>& BulkValueFormNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Member& m : Members()) n.push_back(m.form);
        return n;
    }();
    return names;
}

// Builds the one input the form name calls for and sets just the matching pointer among Combo,
// Spin, cProximity and wpBold. bChangeClick relies on this to know which input to read.
TfmChangeValue::TfmChangeValue(const std::string& formName, QWidget* parent) : QDialog(parent), form_(formName)
{
    setObjectName(Q(formName));
    setWindowFlag(Qt::Tool);
    // An unknown form name falls back to the first row, though the object name keeps the name that
    // was passed.
    const Member* member = &Members().front();
    for (const Member& m : Members())
        if (formName == m.form) member = &m;
    setWindowTitle(tr(member->caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(90, 12, 12, 12);
    QWidget* input = nullptr;
    const std::string control = member->control;
    if (formName == "fmChangeFC" || formName == "fmChangeBC") {
        auto* colours = new core::TFnpComboColorLabel(this);
        core::FillColorCombo(*colours, formName == "fmChangeBC");
        colours->SetLabelCaption(tr(member->label));
        Combo = colours;
        input = colours;
    } else if (formName == "fmChangeSymbol") {
        auto* symbols = new core::TImageComboBoxLabel(this);
        FillSymbolCombo(*symbols);
        symbols->SetLabelCaption(tr(member->label));
        Combo = symbols;
        input = symbols;
    } else if (!member->items.empty()) {
        auto* combo = new core::TDpnComboBox(this);
        for (const char* item : member->items) combo->addItem(tr(item));
        // Nothing is preselected, so pressing Change without a choice answers index -1, which
        // callers read as no change, just like Cancel.
        combo->setCurrentIndex(-1);
        combo->SetLabelCaption(tr(member->label));
        Combo = combo;
        input = combo;
    } else if (formName == "fmChangeSS" || formName == "fmChangeFS") {
        auto* spin = new core::TRxSpinEditLabel(this);
        const bool symbol = formName == "fmChangeSS";
        spin->setRange(symbol ? 10 : 5, symbol ? 51 : 72);
        spin->setValue(symbol ? 17 : 10);
        spin->SetLabelCaption(tr(member->label));
        Spin = spin;
        input = spin;
    } else if (formName == "fmChangeProximity") {
        auto* edit = new core::TdpnLEdit(this);
        edit->setMaxLength(6);
        edit->SetPicture("posint");
        edit->SetLabelCaption(tr(member->label));
        cProximity = edit;
        input = edit;
    } else {
        // Reached by fmChangeFBold. A new row without items also ends up here as a check box
        // unless it gets a branch of its own above.
        wpBold = new QCheckBox(tr(member->label), this);
        input = wpBold;
    }
    input->setObjectName(Q(control));
    layout->addWidget(input);
    auto* buttons = new QHBoxLayout;
    bChange = new QPushButton(tr("Change"), this);
    bChange->setObjectName("bChange");
    bChange->setToolTip(tr("Save the Changes"));
    bCancel = new QPushButton(tr("Cancel"), this);
    bCancel->setObjectName("bCancel");
    bCancel->setToolTip(tr("Cancel any Changes"));
    buttons->addWidget(bChange);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
    connect(bChange, &QPushButton::clicked, this, &TfmChangeValue::bChangeClick);
    // Closing the dialog with Esc gives the same answer, since Result starts at -1 and only
    // bChangeClick sets another value.
    connect(bCancel, &QPushButton::clicked, this, [this] {
        Result = -1;
        reject();
    });
}

void TfmChangeValue::bChangeClick()
{
    // The colour list is tested first because it is a combo box too, and the next branch would
    // answer its index instead of the colour. The cast gives null for the other dialogs, including
    // those with no Combo at all.
    if (auto* colours = dynamic_cast<core::TFnpComboColor*>(Combo))
        Result = colours->GetSelectedColor();
    else if (Combo)
        Result = Combo->currentIndex();
    else if (Spin)
        Result = static_cast<int>(std::trunc(Spin->value()));
    else if (cProximity) {
        double proximity = 0;  // a blank box is no proximity
        // Text that cannot be read as a number returns before accept(), so the dialog stays open
        // and Result is untouched. A blank box answers 0, which is a value to store and not the -1
        // of no change.
        if (!cProximity->text().trimmed().isEmpty() &&
            !core::ReadNumberBox(cProximity->text(), "Proximity Distance", proximity, false))
            return;
        // Rounded to the nearest whole number, halves upwards: 2.4 gives 2 and 2.5 gives 3.
        Result = core::TruncToInt(std::round(proximity));
    } else if (wpBold)
        Result = wpBold->isChecked() ? 1 : 0;
    accept();
}

void SetBulkValueRunner(BulkValueRunner runner) { Runner() = std::move(runner); }

// The dialog lives on the stack, so a runner must finish with it before returning and must not
// keep the reference. The outcome is read from Result alone; what exec() returns is not needed,
// because a cancelled dialog holds -1.
int AskBulkValue(const std::string& formName, QWidget* parent)
{
    TfmChangeValue dialog(formName, parent);
    core::TheFormOwner().Adopt(&dialog);  // placed as the windows of the registry are
    if (Runner())
        Runner()(dialog);
    else
        dialog.exec();
    return dialog.Result;
}

}  // namespace windows
