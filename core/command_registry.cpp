// Command handlers by name.
#include "core/command_registry.h"

#include "core/exception_handler.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "platform/dialogs.h"

#include <map>

namespace core {

namespace {
std::map<std::string, CommandHandler>& Handlers()
{
    // No reset: the handlers each subsystem registers as the program starts
    static std::map<std::string, CommandHandler> handlers;
    return handlers;
}

// "Change Image File Name, Path && Drive" -> "Change Image File Name, Path & Drive".
std::string PlainCaption(const std::string& caption)
{
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    return TrimBlanks(out);
}
}  // namespace

void RegisterCommand(const std::string& handler, CommandHandler fn) { Handlers()[handler] = std::move(fn); }
void UnregisterCommand(const std::string& handler) { Handlers().erase(handler); }
void ClearCommands() { Handlers().clear(); }

bool CommandRegistered(const std::string& handler)
{
    auto it = Handlers().find(handler);
    return it != Handlers().end() && it->second;
}

bool RunCommand(const std::string& handler, const std::string& what)
{
    auto it = Handlers().find(handler);
    if (it == Handlers().end() || !it->second) {
        ShowNotAvailable(what.empty() ? handler : what);
        return false;
    }
    // A copy: the handler may register or remove commands while it runs. A command that
    // fails is shown and the program goes on, also where no event loop dispatched it.
    const CommandHandler fn = it->second;
    const UserAction action;
    RunShowingFailure(fn);
    return true;
}

std::string NotAvailableText(const std::string& what)
{
    return "\"" + PlainCaption(what) + "\" " + ResourceString("is not available in this version.");
}

void ShowNotAvailable(const std::string& what) { platform::ShowMessage(NotAvailableText(what)); }

}  // namespace core
