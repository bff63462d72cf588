// The Selection Control window.
#include "windows/ui/mark_control_window.h"

#include "core/ui/form_place.h"
#include "core/command_registry.h"
#include "core/exception_handler.h"
#include "core/settings_store.h"
#include "windows/list_hooks.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace windows {
namespace {

// One row per selection mode. The pointer to member lets the same table create the buttons in the
// constructor and read or set them in UpdateButtons and showEvent, so a further mode needs a
// member in the class and a row here.
struct ModeButton {
    QToolButton* TfmMarkControl::*button;
    const char* name;
    const char* text;
    const char* hint;
    const char* item;     // the main-menu mode
    const char* command;  // what a press runs
};
constexpr ModeButton kModes[] = {
    {&TfmMarkControl::bCutWp, "bCutWp", "Wp", "Draw Box to Select Waypoints", "MarkWaypoints1", "MarkWaypoints1Click"},
    {&TfmMarkControl::bCutEvent, "bCutEvent", "Ev", "Draw Box to Select Events", "MarkEvents1", "MarkEvents1Click"},
    {&TfmMarkControl::bCutTrackPoint, "bCutTrackPoint", "Tp", "Draw Box to Select Track Points", "SelectTrackPoints1",
     "SelectTrackPoints1Click"},
};

}  // namespace

TfmMarkControl::TfmMarkControl(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("fmMarkControl");
    setWindowTitle(tr("Selection Control"));
    auto* layout = new QHBoxLayout(this);
    auto make = [this, layout](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        layout->addWidget(b);
        return b;
    };
    for (const ModeButton& m : kModes) {
        QToolButton* b = make(m.name, tr(m.text), tr(m.hint));
        b->setCheckable(true);
        this->*m.button = b;
        // Copied out of the row so that the handler captures plain pointers; they point to string
        // literals, which live as long as the program.
        const char *command = m.command, *item = m.item;
        // The mode commands read the state of their menu item, which the button sets.
        connect(b, &QToolButton::clicked, this, [this, b, command, item] {
            // A checkable button has already toggled when clicked arrives, so this sees the new
            // state. Switching a mode on raises the other buttons; pressing the one that is down
            // leaves it up. setChecked emits no clicked, so raising the others does not run their
            // commands.
            if (b->isChecked())
                for (const ModeButton& other : kModes)
                    if (this->*other.button != b) (this->*other.button)->setChecked(false);
            TheListHooks().SetMenuItemChecked(item, b->isChecked());
            core::RunCommand(command);
            UpdateButtons();
        });
    }
    bSaveObjects = make("bSaveObjects", tr("Save"), tr("Save Selected Objects to New File"));
    bDeleteObjects = make("bDeleteObjects", tr("Delete"), tr("Delete Selected Objects"));
    bInvert = make("bInvert", tr("Invert"), tr("Invert the Selection"));
    connect(bSaveObjects, &QToolButton::clicked, this, [] { core::RunCommand("SaveMarkedObjects1Click"); });
    connect(bDeleteObjects, &QToolButton::clicked, this, [] { core::RunCommand("DeleteMarkedObjects1Click"); });
    connect(bInvert, &QToolButton::clicked, this, [] { core::RunCommand("InvertMarking1Click"); });
}

void TfmMarkControl::UpdateButtons()
{
    bool any = false;
    // One mode down is enough: with "Ev" alone checked, any becomes true and both Delete and Save
    // are enabled. Invert does not depend on a mode.
    for (const ModeButton& m : kModes) any = any || (this->*m.button)->isChecked();
    bDeleteObjects->setEnabled(any);
    bSaveObjects->setEnabled(any);
}

void TfmMarkControl::showEvent(QShowEvent* event)
{
    core::RestoreFormPlace(*this, "MarkControl", 100, 100);
    // The mode is taken from the menu items at each showing. setChecked emits no clicked, so no
    // command runs here. UpdateButtons has to follow, as it reads the buttons.
    for (const ModeButton& m : kModes) (this->*m.button)->setChecked(TheListHooks().MenuItemChecked(m.item));
    UpdateButtons();
    QWidget::showEvent(event);
}

void TfmMarkControl::closeEvent(QCloseEvent* event)
{
    // The window closes also when its place cannot be kept.
    core::RunShowingFailure([this] { core::SaveFormPlace(*this, "MarkControl"); });
    QWidget::closeEvent(event);
}

// Keys that the focused button does not use arrive here and are passed on as bare key codes,
// without their modifiers.
void TfmMarkControl::keyPressEvent(QKeyEvent* event) { TheListHooks().FunctionKey(event->key()); }

}  // namespace windows
