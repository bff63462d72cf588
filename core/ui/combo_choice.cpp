// A combo box's change handler for picked and typed choices.
#include "core/ui/combo_choice.h"

#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace core {

void OnComboChoice(QComboBox& box, const QObject& context, const std::function<void()>& handler)
{
    // Typed since the handler last ran.
    auto typed = std::make_shared<bool>(false);
    QObject::connect(&box, &QComboBox::activated, &context, [typed, handler] {
        *typed = false;
        handler();
    });
    QLineEdit* edit = box.lineEdit();
    if (!edit) return;
    box.setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(edit, &QLineEdit::textEdited, &context, [typed] { *typed = true; });
    QObject::connect(edit, &QLineEdit::editingFinished, &context, [typed, handler] {
        if (!*typed) return;
        *typed = false;
        handler();
    });
}

}  // namespace core
