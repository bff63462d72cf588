// Windows found by their form name and created on first use. Each folder registers the
// window classes it owns under their form names ("fmTrackControl") and the commands that
// open them; until a subsystem supplies its real window, an empty placeholder window
// stands registered under that name.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QWidget;

namespace core {

using FormFactory = std::function<QWidget*()>;

// What closing does to a window: hides it, to be shown again as it was, or frees it, so that
// the next GetForm makes it anew from the state of that moment.
enum class FormLife { KeptAtClose, FreedAtClose };

// Registers (or replaces) the class created under the form name.
void RegisterFormClass(const std::string& name, FormFactory factory, FormLife life = FormLife::KeptAtClose);
template <class Form>
void RegisterFormClass(const std::string& name, FormLife life = FormLife::KeptAtClose)
{
    RegisterFormClass(
        name, [] { return static_cast<QWidget*>(new Form); }, life);
}
bool FormClassRegistered(const std::string& name);
// The upper-cased names of the registered classes.
std::vector<std::string> BuiltFormNames();
// The upper-cased names of the classes registered as freed at close.
std::vector<std::string> FreedAtCloseFormNames();

// True when a created window has that form name, compared without regard to ASCII case
// and without trimming; hidden windows count.
bool FormExists(const std::string& name);
// The created window of that name, or nullptr.
QWidget* FindForm(const std::string& name);
// Creates the window registered under the name, gives it the name, adds it to the list
// of created windows (in creation order) and hands it to the form owner. nullptr when
// nothing is registered.
// However a window freed at close closes (its close box, close(), or done() of a dialog), it
// closes its own open windows with it, so that each runs its close work, then leaves the list
// at once (FindForm no longer finds it) and is deleted: a plain window when its close is done,
// a dialog once whoever ran it has let it go (after OpenFormCommand's modal run, or when the
// window is made anew). A kept window only hides, and its own windows stay.
QWidget* CreateForm(const std::string& name);
// The window of that name, created first when absent.
QWidget* GetForm(const std::string& name);
template <class Form>
Form* GetForm(const std::string& name)
{
    return dynamic_cast<Form*>(GetForm(name));
}
// Adds a window made elsewhere to the list under its object name.
void AddForm(QWidget* form);
// The program's end: closes every open window but the main one, the last created first, so
// that each runs its close work, and frees them all.
void FreeAllForms();
// Forgets every registered window class and placeholder (windows already made stay).
void ForgetFormClasses();

// Shows the window of that name (a modal one in its own loop); says the command's
// caption is not available while the window is not built.
void OpenFormCommand(const std::string& form, bool modal, const std::string& caption);
// Closes the window when it shows, else opens it.
void ToggleFormCommand(const std::string& form, const std::string& caption);
// Registers the command handler that opens (or toggles) the window, with the caption of
// the menu item or tool button that runs it.
void RegisterOpenFormCommand(const std::string& handler, const std::string& form, bool modal);
// A folder's table of the commands that open its windows.
struct WindowCommand {
    const char* handler;
    const char* form;
    bool modal;
};
void RegisterOpenFormCommands(std::span<const WindowCommand> commands);
void RegisterToggleFormCommand(const std::string& handler, const std::string& form, const std::string& caption);

// The main window as the owner of every other window: windows made by CreateForm become
// its tool windows, and windows that mirror its menu items or tool buttons find them by
// name. Without a main window (engine runs, tests of a single window) the idle owner
// leaves a window as it was made and finds no item.
class FormOwner {
public:
    virtual QWidget* MainWindow() = 0;
    virtual void Adopt(QWidget* form) = 0;

protected:
    ~FormOwner() = default;
};
void InstallFormOwner(FormOwner* owner);
FormOwner& TheFormOwner();

// The main window's menu item, tool button or other control of that object name, or nullptr.
QAction* MainWindowItem(const std::string& name);
QAbstractButton* MainWindowButton(const std::string& name);
QWidget* MainWindowControl(const std::string& name);
// Sets the check mark of the item or button, when the main window has it.
void SetMainWindowItemChecked(const std::string& name, bool checked);
void SetMainWindowButtonChecked(const std::string& name, bool checked);
// Makes the main window the active window with the keyboard focus again, so that its keys
// reach the map; nothing without a main window.
void ReturnFocusToMainWindow();

}  // namespace core
