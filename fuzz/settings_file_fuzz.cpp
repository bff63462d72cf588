// Fuzz target: the settings file as the program reads it at start-up: every key into the
// configuration and what its value sets beyond it (units, datums, capacities, ports, the
// receiver make and model), the user tool bar as the bar and its customisation window read
// it (and the window writes it back), and the recent map files. The input is the file; the
// windows the reading tells are stood in for by what they keep of it.
#include "app/configuration.h"
#include "app/program_state.h"
#include "core/globals.h"
#include "core/recent_files.h"
#include "core/settings_store.h"
#include "core/toolbar_lists.h"
#include "fuzz/answering_dialogs.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/idle_store_hooks.h"
#include "platform/profile_file.h"
#include "tests/support/config_hooks_without_main_window.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

core::TMRUManager recentMaps;

// The configuration's hooks as its engine tests join them: the program's own that work
// without windows, and stand-ins for the main window's; the recent maps are kept.
void JoinConfigHooks(app::ConfigHooks& hooks)
{
    hooks = testsupport::ConfigHooksWithoutMainWindow();
    hooks.LoadRecentFiles = [](const platform::ProfileDocument& settings) { recentMaps.LoadFromIni(settings); };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static AnsweringDialogs dialogs;
    static const std::string folder = FuzzScratchSubfolder("settings");
    static const bool started = [] {
        app::ResetAllState();
        FillIdleStoreHooks();
        dialogs.folder = folder;
        return true;
    }();
    (void)started;
    core::TheProgramFiles().ProgramFolder = folder;
    if (!WriteFuzzFile(folder + "/" + core::TheProgramFiles().IniFileName,
                       std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    core::TheSettings().FirstSettingsRead = true;
    app::Configuration config;
    JoinConfigHooks(config.hooks);
    config.ReadSettings();
    platform::ProfileDocument settings = platform::ProfileDocument::Load(core::SettingsFilePath());
    core::ToolbarLists toolbar;
    toolbar.Read(settings);
    toolbar.Write(settings);
    recentMaps.Clear();
    return 0;
}
