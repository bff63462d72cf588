// Windows found by their form name and created on first use. Every window class is
// registered under its form name ("fmTrackControl"); until a subsystem supplies its real
// window, an empty placeholder window stands registered under that name.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace app {

using FormFactory = std::function<QWidget*()>;

// Registers (or replaces) the class created under the form name.
void RegisterFormClass(const std::string& name, FormFactory factory);
template <class Form>
void RegisterFormClass(const std::string& name)
{
    RegisterFormClass(name, [] { return static_cast<QWidget*>(new Form); });
}
// An empty window with the caption, standing in for a window a later subsystem builds.
void RegisterPlaceholderForm(const std::string& name, const std::string& caption);
bool FormClassRegistered(const std::string& name);
// Registered with its real window, not the placeholder (which is never shown).
bool FormBuilt(const std::string& name);

// Registers every window of the program (the catalogue of form names).
void RegisterProgramForms();

// True when a created window has that form name, compared without regard to ASCII case
// and without trimming; hidden windows count.
bool FormExists(const std::string& name);
// The created window of that name, or nullptr.
QWidget* FindForm(const std::string& name);
// Creates the window registered under the name, gives it the name and adds it to the
// list of created windows (in creation order). nullptr when nothing is registered.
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
// Closes and frees every created window, the last created first.
void FreeAllForms();
// Forgets every registered window class and placeholder (windows already made stay).
void ForgetFormClasses();

}  // namespace app
