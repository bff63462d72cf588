/*
 * Makes four dialog classes and the help commands reachable by name. The dialogs are registered
 * one by one, the commands from a table in which each row pairs a handler name with the two texts
 * passed to ShowHelpTopic when the command runs. A further help command therefore needs only a new
 * row.
 */
#include "core/ui/registration.h"

#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "core/ui/help.h"
#include "core/ui/small_dialogs.h"

namespace core {

namespace {

struct HelpCommand {
    const char* handler;
    const char* kind;
    const char* topic;
};
constexpr HelpCommand kHelpCommands[] = {
    {"Contents1Click", "h", "contents.html"},         {"DemonstrationDataHelp1Click", "h", "demodata.html"},
    {"ProgramHistory1Click", "h", "history.html"},    {"FAQ", "h", "faq.html"},
    {"ConditionsofUse1Click", "h", "conduse.html"},   {"StartupDetails1Click", "startup1", "startup.html"},
    {"MapCreateHelp1Click", "hkivmc", "kivmc.html"},  {"RIKSupportHelp1Click", "hrik", "rik_map_support.html"},
};

}  // namespace

void RegisterWindowsAndCommands()
{
    RegisterFormClass<TfmPlotNumber>("fmPlotNumber");
    RegisterFormClass<TfmGetString>("fmGetString");
    RegisterFormClass<TfmChangePriority>("fmChangePriority");
    RegisterFormClass<TfmPoiSymbol>("fmPoiSymbol");
    for (const HelpCommand& h : kHelpCommands) {
        // Captured by value, so each command keeps its own row's texts after the loop has ended.
        const std::string kind = h.kind, topic = h.topic;
        RegisterCommand(h.handler, [kind, topic] { ShowHelpTopic(kind, topic, "", true); });
    }
}

}  // namespace core
