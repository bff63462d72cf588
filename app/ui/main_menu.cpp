// Menu bar and popup menus of the main window, built from the command tables.
#include "app/ui/main_menu.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "app/ui/main_form.h"
#include "platform/ui/qt_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <set>
#include <vector>

namespace app {

namespace {

// Items whose command toggles their own check mark.
const std::set<std::string>& ToggleItems()
{
    // Being listed here makes an item checkable even without a check or radio flag in its table.
    // Qt flips the mark of a checkable action before it emits triggered, so RunMenuItem already
    // sees the new state.
    static const std::set<std::string> items = {
        "UserToolbar1",     "LogTrackToMemoryMap1", "LogTracktoFile1",  "AttachCursorLinetoPosition1",
        "NightVisionRed1",  "NightVisionBlue1",     "NightVisionGray1", "ShowCompassatCursor1",
        "NewTrackSection1", "MainToolbar1",         "IgnoreValidDataFlag1", "AutoCenterPosition1",
        "ViewWaypointProximityZones1", "Normal1",   "N751",             "N501",
        "N251",             "NoGrid1",              "N10Degrees1",      "N5Degrees1",
        "N2Degrees1",       "N1Degree1",            "N30Minutes1",      "N15Minutes1",
        "N10Minutes1",      "N5Minutes1",           "N2Minutes1",       "N1Minute1",
    };
    return items;
}

// The table holds C strings, so names are compared by content, not by pointer. AddItems uses the
// answer twice: a mirrored item becomes checkable, and it gets no RunMenuItem connection.
bool IsMirrored(const char* item)
{
    for (const core::MirrorDef& m : core::MirrorTable())
        if (std::string(m.item) == item) return true;
    return false;
}

QString Text(const char* s) { return platform::ToQString(core::ResourceString(s)); }

// Adds the items of one menu level by level; popup menus keep their shortcuts to the menu
// itself, so that the menu bar's items own Alt+O and Alt+K while the popup is closed.
void AddItems(TfmMainForm& form, QMenu* menu, std::span<const core::MenuItemDef> items, bool popup)
{
    // parents[n] is the menu that takes items of level n, and groups[n] is the radio group open at
    // that level. Both vectors must grow and shrink together.
    std::vector<QMenu*> parents{menu};
    std::vector<QActionGroup*> groups{nullptr};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const core::MenuItemDef& item = items[i];
        // Cutting back to the item's level closes deeper submenus. With levels 0, 1, 1, 0 the
        // first item pushes its submenu as parents[1], the next two go into it, and the last
        // shrinks the vector to the top menu alone. A level may rise by one step at most: a jump
        // from 0 to 2 would leave a null parent here.
        parents.resize(item.level + 1);
        groups.resize(item.level + 1);
        QMenu* parent = parents[item.level];
        const bool hidden = item.flags & core::miHidden;

        QAction* separator = nullptr;
        if (item.separator) {
            separator = parent->addSeparator();
            separator->setObjectName(item.separator);
            separator->setVisible(!hidden);
        }
        const bool hasChildren = i + 1 < items.size() && items[i + 1].level > item.level;
        QAction* action = nullptr;
        if (hasChildren) {
            auto* sub = parent->addMenu(Text(item.caption));
            // The suffix keeps the submenu's name apart from its action's, which bears the plain
            // item name that lookups use.
            sub->setObjectName(QString(item.name) + "_menu");
            action = sub->menuAction();
            parents.push_back(sub);
            groups.push_back(nullptr);
        } else {
            action = parent->addAction(Text(item.caption));
        }
        action->setObjectName(item.name);
        if (*item.shortcut) {
            action->setShortcut(QKeySequence(QString(item.shortcut)));
            if (popup) action->setShortcutContext(Qt::WidgetShortcut);
        }
        const bool checkable = (item.flags & (core::miChecked | core::miRadio)) || IsMirrored(item.name)
                               || ToggleItems().count(item.name);
        action->setCheckable(checkable && !hasChildren);
        action->setChecked(item.flags & core::miChecked);
        action->setEnabled(!(item.flags & core::miDisabled));
        action->setVisible(!hidden);
        if (item.flags & core::miRadio) {
            // Radio items of one level share a group until the list returns to a shallower level,
            // even with plain items between them. The reference is taken after the push_back
            // above, which could have moved the elements.
            QActionGroup*& group = groups[item.level];
            if (!group) {
                group = new QActionGroup(parent);
                // ExclusiveOptional lets the user uncheck the checked item, so a group may have no
                // choice at all.
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            group->addAction(action);
        }
        // Only a separator that starts hidden follows its item's visibility; one that starts
        // visible stays when the item is hidden later.
        if (separator && hidden)
            QObject::connect(action, &QAction::visibleChanged, separator,
                             [separator, action] { separator->setVisible(action->isVisible()); });
        // Mirrored items are left to ConnectMirrors; a connection here as well would handle one
        // click twice. The lambda keeps a pointer into the table, so the table must outlive the
        // action.
        if (!hasChildren && !IsMirrored(item.name)) {
            const core::MenuItemDef* def = &item;
            QObject::connect(action, &QAction::triggered, &form, [&form, def, action] { form.RunMenuItem(*def, action); });
        }
    }
}

QMenu* PopupMenu(TfmMainForm& form, const char* name, std::span<const core::MenuItemDef> items)
{
    auto* menu = new QMenu(&form);
    menu->setObjectName(name);
    AddItems(form, menu, items, true);
    return menu;
}

}  // namespace

void BuildMainMenus(TfmMainForm& form)
{
    QMenuBar* bar = form.menuBar();
    for (const core::MenuDef& def : core::MainMenuTable()) {
        QAction* action = nullptr;
        if (def.items.empty()) {
            // The caption-less first item: hint "Show/Hide Toolbar", its click does nothing.
            action = bar->addAction(QString());
            action->setToolTip(Text("Show/Hide Toolbar"));
        } else {
            auto* menu = bar->addMenu(Text(def.caption));
            menu->setObjectName(QString(def.name) + "_menu");
            AddItems(form, menu, def.items, false);
            action = menu->menuAction();
            if (std::string(def.name) == "FileMenu") form.FileMenu = menu;
        }
        action->setObjectName(def.name);
        // The caption-less item would show as an empty entry before "File".
        action->setVisible(!(def.flags & core::miHidden) && !def.items.empty());
    }
    form.GpsObjectMenu = PopupMenu(form, "GpsObjectMenu", core::GpsObjectMenuTable());
    form.MapMenu = PopupMenu(form, "MapMenu", core::MapMenuTable());
    form.LoadMenu = PopupMenu(form, "LoadMenu", core::LoadMenuTable());
    form.SaveMenu = PopupMenu(form, "SaveMenu", core::SaveMenuTable());
    form.ExitItem = form.findChild<QAction*>("ExitItem");
}

void ConnectMirrors(TfmMainForm& form)
{
    // Menus and tool buttons must both exist by now. A pair with either half absent is skipped,
    // and its item then has no click handler, since AddItems gave it none.
    for (const core::MirrorDef& m : core::MirrorTable()) {
        auto* action = form.findChild<QAction*>(m.item);
        auto* button = form.findChild<QAbstractButton*>(m.button);
        if (!action || !button) continue;
        action->setChecked(button->isChecked());
        // setChecked emits toggled but not triggered, so following the button cannot start the
        // click handler below.
        QObject::connect(button, &QAbstractButton::toggled, action, [action](bool down) { action->setChecked(down); });
        QObject::connect(action, &QAction::triggered, &form, [&form, action, button] {
            // The item's new check mark is the opposite of the old one: the button takes it
            // and its handler runs.
            button->setChecked(action->isChecked());
            // Setting the check state from code emits no clicked signal, so the handler has to be
            // called explicitly.
            form.RunToolButton(button);
        });
    }
}

void ApplyStates(QWidget& root, const core::StateChanges& changes)
{
    for (const core::StateChange& c : changes) {
        const QString name = platform::ToQString(c.name);
        // Actions are looked up first, and a match ends the work for that change, so a widget of
        // the same name is left alone. Checking a mirrored item here doesn't move its button;
        // naming the button updates both.
        if (auto* action = root.findChild<QAction*>(name)) {
            switch (c.prop) {
            case core::StateProp::Visible: action->setVisible(c.value); break;
            case core::StateProp::Enabled: action->setEnabled(c.value); break;
            case core::StateProp::Checked: action->setChecked(c.value); break;
            }
            continue;
        }
        QWidget* widget = root.findChild<QWidget*>(name);
        // Names that match nothing are ignored. Menus are passed over because making a QMenu
        // visible would open it on screen.
        if (!widget || qobject_cast<QMenu*>(widget)) continue;
        switch (c.prop) {
        case core::StateProp::Visible: widget->setVisible(c.value); break;
        case core::StateProp::Enabled: widget->setEnabled(c.value); break;
        case core::StateProp::Checked:
            if (auto* b = qobject_cast<QAbstractButton*>(widget)) b->setChecked(c.value);
            break;
        }
    }
}

}  // namespace app
