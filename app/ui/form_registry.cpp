// The list of created windows and the classes registered by form name.
#include "app/ui/form_registry.h"

#include "app/ui/window_placement.h"

#include "core/string_helpers.h"
#include "core/command_registry.h"
#include "platform/ui/qt_text.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <set>
#include <vector>

namespace app {

namespace {

// Registered classes by upper-cased form name.
std::map<std::string, FormFactory>& Factories()
{
    // Built on the first call, so a class can be registered from any start-up code without
    // depending on the order in which static objects are made.
    static std::map<std::string, FormFactory> factories;
    return factories;
}

// Upper-cased names whose registered class is still the empty placeholder.
std::set<std::string>& PlaceholderNames()
{
    static std::set<std::string> names;
    return names;
}

// Created windows in creation order; a freed window drops out by itself.
std::vector<QPointer<QWidget>>& CreatedForms()
{
    static std::vector<QPointer<QWidget>> forms;
    return forms;
}

class PlaceholderForm final : public QWidget {
public:
    explicit PlaceholderForm(const std::string& caption) : QWidget(nullptr, Qt::Window), caption_(caption)
    {
        setWindowTitle(platform::ToQString(caption));
        resize(240, 160);
    }
    // Never shown empty: whatever asks to show it is told the window is not available.
    void setVisible(bool visible) override
    {
        // QWidget's show() ends in this virtual call, so show() and setVisible(true) both give the
        // message, and the widget stays hidden.
        if (visible) {
            core::ShowNotAvailable(caption_);
            return;
        }
        QWidget::setVisible(false);
    }

private:
    std::string caption_;
};

}  // namespace

void RegisterFormClass(const std::string& name, FormFactory factory)
{
    Factories()[core::UpperCaseText(name)] = std::move(factory);
    // A name registered again stops counting as a placeholder, which is how a real window takes
    // over from one registered earlier.
    PlaceholderNames().erase(core::UpperCaseText(name));
}

void RegisterPlaceholderForm(const std::string& name, const std::string& caption)
{
    RegisterFormClass(name, [caption] { return static_cast<QWidget*>(new PlaceholderForm(caption)); });
    // Must come after RegisterFormClass, which erases the name from this set; in the other order
    // FormBuilt would report the placeholder as a real window.
    PlaceholderNames().insert(core::UpperCaseText(name));
}

bool FormClassRegistered(const std::string& name) { return Factories().count(core::UpperCaseText(name)) != 0; }

bool FormBuilt(const std::string& name)
{
    return FormClassRegistered(name) && PlaceholderNames().count(core::UpperCaseText(name)) == 0;
}

QWidget* FindForm(const std::string& name)
{
    const std::string wanted = core::UpperCaseText(name);
    // The match is on each window's present object name, so renaming a window changes what finds
    // it. Entries whose window was freed are null and skipped; of two windows with one name, the
    // one created first is returned.
    for (const QPointer<QWidget>& form : CreatedForms())
        if (form && core::UpperCaseText(platform::FromQString(form->objectName())) == wanted) return form;
    return nullptr;
}

bool FormExists(const std::string& name) { return FindForm(name) != nullptr; }

void AddForm(QWidget* form)
{
    auto& forms = CreatedForms();
    // Entries of freed windows are dropped here, so the list does not grow each time a window is
    // closed, freed and created again.
    std::erase_if(forms, [](const QPointer<QWidget>& f) { return f.isNull(); });
    forms.emplace_back(form);
}

QWidget* CreateForm(const std::string& name)
{
    auto it = Factories().find(core::UpperCaseText(name));
    if (it == Factories().end()) return nullptr;
    QWidget* form = it->second();
    // FindForm compares object names, so without this the new window would not be found and
    // GetForm would create another one at each call. The name keeps the caller's spelling, as
    // lookups ignore case.
    form->setObjectName(platform::ToQString(name));
    AddForm(form);
    AdoptFormWindow(form);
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
    PlaceholderNames().clear();
}

void FreeAllForms()
{
    auto& forms = CreatedForms();
    while (!forms.empty()) {
        // The entry leaves the list before the delete, so a destructor that looks up or adds forms
        // does not disturb the loop. A window already freed along with its parent has become null
        // here, and deleting null does nothing.
        QPointer<QWidget> form = forms.back();
        forms.pop_back();
        delete form.data();
    }
}

}  // namespace app
