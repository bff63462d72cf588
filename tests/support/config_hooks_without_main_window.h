// The configuration's hooks for the tests of its engine and for the settings fuzz target,
// which build no main window: the program's own hooks that work without windows
// (app::ReceiverConfigHooks), and stand-ins for the main window's, whose items, buttons,
// scroller and recent-file list are not there to show what the settings say.
#pragma once

#include "app/configuration.h"

#include <string>

namespace testsupport {

inline app::ConfigHooks ConfigHooksWithoutMainWindow()
{
    app::ConfigHooks hooks = app::ReceiverConfigHooks();
    hooks.MapViewButtonUp = [] {};
    hooks.SetScrollLineStep = [](int) {};
    hooks.PlaceMainWindow = [](bool) {};
    hooks.ShowMapFindLockDir = [](bool) {};
    hooks.ShowAutoLogChecks = [](bool, bool) {};
    hooks.ShowAlwaysCheckForNewMap = [](bool) {};
    hooks.LoadRecentFiles = [](const platform::ProfileDocument&) {};
    hooks.ApplyReceiverMenus = [](const std::string&, const std::string&) {};
    hooks.ApplySymbolSet = [] {};
    hooks.ShowDistancesInNewUnit = [] {};  // no window shows a distance
    return hooks;
}

}  // namespace testsupport
