// The main window's commands as data: the menu bar, the popup menus, the main tool bar
// and the file panel with captions, shortcuts, initial states, radio groups and handler
// names, and the rules that change item states at run time (receiver make, navigation,
// moving map, map image, calibration panel, object popup by object kind). The window
// side builds its menus from these tables; the rules are testable without a display.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace core {

enum MenuItemFlag : unsigned {
    miChecked = 1u << 0,
    miDisabled = 1u << 1,
    miHidden = 1u << 2,
    miRadio = 1u << 3,  // radio group 1 of its submenu
};

// One menu item. Level 0 items stand directly in their menu, level 1 in the submenu of
// the level-0 item above, and so on. An item followed by deeper items is a submenu.
struct MenuItemDef {
    int level;
    const char* name;
    const char* caption;   // as stored: "&" marks the access key, "&&" shows one "&"
    const char* shortcut;  // "Alt+C", "Ctrl+D", "F1"; "" none
    unsigned flags;
    // The handler run by the item: nullptr = name + "Click"; "" = no action.
    const char* handler = nullptr;
    // The separator standing above the item, by its component name; nullptr = none.
    const char* separator = nullptr;
};

struct MenuDef {
    const char* name;
    const char* caption;
    unsigned flags;
    std::span<const MenuItemDef> items;
};

// The handler name an item runs ("" = none).
std::string ItemHandler(const MenuItemDef& item);

// The top-level menus of the menu bar in order.
std::span<const MenuDef> MainMenuTable();
// The popup menus.
std::span<const MenuItemDef> GpsObjectMenuTable();  // object popup
std::span<const MenuItemDef> MapMenuTable();        // map popup
std::span<const MenuItemDef> LoadMenuTable();
std::span<const MenuItemDef> SaveMenuTable();
// An item of any menu by name; nullptr when none.
const MenuItemDef* FindMenuItem(const std::string& name);

// ---- main tool bar and file panel
enum class ToolKind { Push, DropDown, ClickTool, Toggle, Combo, Hidden };

struct ToolButtonDef {
    int place;             // 1..21; 0 = kept hidden outside the places
    const char* name;
    const char* caption;   // "" none
    const char* hint;
    ToolKind kind;
    const char* handler;   // "" none
    bool tag23;            // hidden
    bool downAtStart;
};
std::span<const ToolButtonDef> MainToolbarTable();
// The stored caption of the menu item or tool button that runs the handler; the handler
// name when none does.
std::string CaptionOfHandler(const std::string& handler);
// Dividers after a place: name and the button it shows and hides with.
struct ToolDividerDef {
    int afterPlace;
    const char* name;
    const char* button;  // "" = always shown
    bool tag23;
};
std::span<const ToolDividerDef> MainToolbarDividers();

struct FilePanelButtonDef {
    const char* name;
    const char* caption;
    const char* hint;
    const char* handler;
};
std::span<const FilePanelButtonDef> FilePanelTable();

// Menu items that mirror a tool button: the item's check mark follows the button.
struct MirrorDef {
    const char* item;
    const char* button;
};
std::span<const MirrorDef> MirrorTable();

// ---- run-time state rules
enum class StateProp { Visible, Enabled, Checked };
struct StateChange {
    std::string name;
    StateProp prop;
    bool value;
    friend bool operator==(const StateChange&, const StateChange&) = default;
};
using StateChanges = std::vector<StateChange>;

// The receiver menus, the Lowrance software items, `SimulatedGPS1` and `bShowGPS` for
// the make and model in force.
StateChanges ReceiverMenuStates(const std::string& make, const std::string& model);
// Navigation running: the two "Navigate To" items off, the two "Cancel Navigation" on.
StateChanges NavigationStates(bool navigating);
// Moving map running (Start off, Stop on, both "Set Waypoint at Position" on) or stopped.
StateChanges MovingMapStates(bool running);
// A map image on display.
StateChanges MapImageStates(bool imageShown);
// The calibration panel exists: the map popup items it disables.
StateChanges CalibrationPanelStates(bool panelOpen);
// A map-creation feature is being edited.
StateChanges MapCreateEditStates(bool editing);

// Kinds of object under the mouse when the object popup opens.
enum class PopupObjectKind { Waypoint, Event, MapFeature, MapComment, TrackPoint, Point };
struct ObjectPopupContext {
    PopupObjectKind kind = PopupObjectKind::Waypoint;
    std::string gpsMake;
    std::string attachment;       // the waypoint's or feature's attached file name
    bool newSegment = false;      // the track point starts a segment
    bool navigating = false;
    int featureWaypoint = 0;      // the map feature's waypoint number, -1 when it has none
};
struct ObjectPopupState {
    StateChanges changes;
    std::string attachmentCaption;  // "" keeps "Open File Attachment"
};
ObjectPopupState ObjectPopupStates(const ObjectPopupContext& context);

// The find-map mode of an object kind ("wp", "ev", "mf", "mc", "tp", "pt").
std::string FindMapMode(PopupObjectKind kind);

}  // namespace core
