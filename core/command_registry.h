// Command handlers by name ("LoadMapClick", "Zoom100"): the main window registers the
// handlers it has, and menus, tool bars, function keys and the user tool bar all run
// commands through here. A command whose subsystem is not built yet has no handler and
// says so instead of doing nothing.
#pragma once

#include <functional>
#include <string>

namespace core {

using CommandHandler = std::function<void()>;

void RegisterCommand(const std::string& handler, CommandHandler fn);
void UnregisterCommand(const std::string& handler);
void ClearCommands();
bool CommandRegistered(const std::string& handler);

// Runs the handler; without one shows the not-available message for `what` (the
// command's caption; the handler name when empty). False when nothing ran. A failure
// that leaves the handler is shown by the program's exception handler.
bool RunCommand(const std::string& handler, const std::string& what = {});

// "<what> is not available in this version." (the access-key marks of a caption removed).
std::string NotAvailableText(const std::string& what);
void ShowNotAvailable(const std::string& what);

}  // namespace core
