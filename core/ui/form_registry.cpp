// The list of created windows, the classes registered by form name and the commands that
// open them.
#include "core/ui/form_registry.h"

#include "core/command_registry.h"
#include "core/menu_tables.h"
#include "core/string_helpers.h"
#include "platform/hook.h"
#include "platform/ui/qt_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

namespace core {

namespace {

struct FormClass {
    FormFactory factory;
    FormLife life = FormLife::KeptAtClose;
};

// Registered classes by upper-cased form name.
std::map<std::string, FormClass>& Factories()
{
    // No reset: the window classes registered as the program starts (core::ForgetFormClasses)
    static std::map<std::string, FormClass> factories;
    return factories;
}

// Created windows in creation order; a freed window drops out by itself.
std::vector<QPointer<QWidget>>& CreatedForms()
{
    // No reset: the windows made, which core::FreeAllForms frees
    static std::vector<QPointer<QWidget>> forms;
    return forms;
}

// Dialogs freed at close that left the list but may still be in the hands of whoever ran
// them; deleted when whoever ran them lets them go, when they are made anew, or at the end.
std::vector<QPointer<QWidget>>& ReleasedDialogs()
{
    // No reset: the closed dialogs not yet deleted, which core::FreeAllForms frees
    static std::vector<QPointer<QWidget>> dialogs;
    return dialogs;
}

void Release(QWidget& form)
{
    std::erase_if(CreatedForms(), [&](const QPointer<QWidget>& f) { return f.isNull() || f == &form; });
    if (qobject_cast<QDialog*>(&form))
        ReleasedDialogs().emplace_back(&form);
    else
        form.deleteLater();
}

// Deletes the released dialogs of that upper-cased name (every one when empty).
void DeleteReleasedDialogs(const std::string& wanted)
{
    auto& dialogs = ReleasedDialogs();
    std::vector<QPointer<QWidget>> gone;
    std::erase_if(dialogs, [&](const QPointer<QWidget>& d) {
        if (d && !wanted.empty() && UpperCaseText(platform::FromQString(d->objectName())) != wanted) return false;
        gone.push_back(d);
        return true;
    });
    for (const QPointer<QWidget>& d : gone) delete d.data();
}

// Follows a made window's closing. A dialog's close always ends in done(), which hides it
// without a close event, so its close is taken from finished(); a plain window's close is
// the close event its own handler accepts.
class CloseWatch final : public QObject {
public:
    CloseWatch(QWidget& form, FormLife life) : QObject(&form), form_(form), life_(life)
    {
        if (auto* dialog = qobject_cast<QDialog*>(&form))
            connect(dialog, &QDialog::finished, this, [this] { Closed(); });
        else
            form.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &form_ || event->type() != QEvent::Close) return false;
        // The window's own handler decides first; the close goes on only when it accepts.
        static_cast<QObject&>(form_).event(event);
        if (event->isAccepted()) Closed();
        return true;
    }

private:
    void Closed()
    {
        if (life_ != FormLife::FreedAtClose) return;  // only hidden: its own windows stay
        // Its own windows close with it, each running its close work, before they go with it.
        for (QWidget* child : form_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isWindow() && child->isVisible()) child->close();
        Release(form_);
    }

    QWidget& form_;
    FormLife life_;
};

class IdleOwner final : public FormOwner {
public:
    QWidget* MainWindow() override { return nullptr; }
    void Adopt(QWidget*) override {}
};
IdleOwner idleOwner;
FormOwner* installedOwner = nullptr;
const platform::HostWatch watchedFormOwner{"InstallFormOwner", installedOwner, &idleOwner};

}  // namespace

void RegisterFormClass(const std::string& name, FormFactory factory, FormLife life)
{
    Factories()[UpperCaseText(name)] = FormClass{std::move(factory), life};
}

bool FormClassRegistered(const std::string& name) { return Factories().count(UpperCaseText(name)) != 0; }

std::vector<std::string> BuiltFormNames()
{
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

std::vector<std::string> FreedAtCloseFormNames()
{
    std::vector<std::string> names;
    for (const auto& [name, form] : Factories())
        if (form.life == FormLife::FreedAtClose) names.push_back(name);
    return names;
}

QWidget* FindForm(const std::string& name)
{
    const std::string wanted = UpperCaseText(name);
    for (const QPointer<QWidget>& form : CreatedForms())
        if (form && UpperCaseText(platform::FromQString(form->objectName())) == wanted) return form;
    return nullptr;
}

bool FormExists(const std::string& name) { return FindForm(name) != nullptr; }

void AddForm(QWidget* form)
{
    auto& forms = CreatedForms();
    std::erase_if(forms, [](const QPointer<QWidget>& f) { return f.isNull(); });
    forms.emplace_back(form);
}

QWidget* CreateForm(const std::string& name)
{
    auto it = Factories().find(UpperCaseText(name));
    if (it == Factories().end()) return nullptr;
    // The window of that name closed before goes now that it is made anew.
    DeleteReleasedDialogs(it->first);
    QWidget* form = it->second.factory();
    form->setObjectName(platform::ToQString(name));
    new CloseWatch(*form, it->second.life);
    AddForm(form);
    TheFormOwner().Adopt(form);
    return form;
}

QWidget* GetForm(const std::string& name)
{
    if (QWidget* form = FindForm(name)) return form;
    return CreateForm(name);
}

void ForgetFormClasses()
{
    Factories().clear();
}

void FreeAllForms()
{
    QWidget* main = TheFormOwner().MainWindow();
    auto& forms = CreatedForms();
    while (!forms.empty()) {
        QPointer<QWidget> form = forms.back();
        forms.pop_back();
        if (form && form != main && form->isVisible()) form->close();
        delete form.data();
    }
    DeleteReleasedDialogs("");
}

void OpenFormCommand(const std::string& form, bool modal, const std::string& caption)
{
    if (!FormClassRegistered(form)) {
        ShowNotAvailable(caption);
        return;
    }
    QWidget* window = GetForm(form);
    if (!window) return;
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && modal) {
        QPointer<QWidget> ran = dialog;
        dialog->exec();
        // A dialog freed at close left the list as it closed; nothing else holds it now.
        if (ran && std::erase(ReleasedDialogs(), ran) != 0) ran->deleteLater();
        return;
    }
    if (modal) window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
}

void ToggleFormCommand(const std::string& form, const std::string& caption)
{
    if (QWidget* window = FindForm(form); window && window->isVisible()) {
        window->close();
        return;
    }
    OpenFormCommand(form, false, caption);
}

void RegisterOpenFormCommand(const std::string& handler, const std::string& form, bool modal)
{
    RegisterCommand(handler, [form, modal, caption = CaptionOfHandler(handler)] { OpenFormCommand(form, modal, caption); });
}

void RegisterOpenFormCommands(std::span<const WindowCommand> commands)
{
    for (const WindowCommand& command : commands) RegisterOpenFormCommand(command.handler, command.form, command.modal);
}

void RegisterToggleFormCommand(const std::string& handler, const std::string& form, const std::string& caption)
{
    RegisterCommand(handler, [form, caption] { ToggleFormCommand(form, caption); });
}

void InstallFormOwner(FormOwner* owner) { installedOwner = owner; }
FormOwner& TheFormOwner() { return installedOwner ? *installedOwner : idleOwner; }

QAction* MainWindowItem(const std::string& name)
{
    QWidget* main = TheFormOwner().MainWindow();
    return main ? main->findChild<QAction*>(platform::ToQString(name)) : nullptr;
}

QAbstractButton* MainWindowButton(const std::string& name)
{
    QWidget* main = TheFormOwner().MainWindow();
    return main ? main->findChild<QAbstractButton*>(platform::ToQString(name)) : nullptr;
}

QWidget* MainWindowControl(const std::string& name)
{
    QWidget* main = TheFormOwner().MainWindow();
    return main ? main->findChild<QWidget*>(platform::ToQString(name)) : nullptr;
}

void ReturnFocusToMainWindow()
{
    if (QWidget* main = TheFormOwner().MainWindow()) {
        main->activateWindow();
        main->setFocus();
    }
}

void SetMainWindowItemChecked(const std::string& name, bool checked)
{
    if (QAction* item = MainWindowItem(name)) item->setChecked(checked);
}

void SetMainWindowButtonChecked(const std::string& name, bool checked)
{
    if (QAbstractButton* button = MainWindowButton(name)) button->setChecked(checked);
}

}  // namespace core
