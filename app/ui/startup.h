// Program start-up and shut-down: the entry sequence that chooses the language and the
// settings file, creates the permanent windows in order, initialises the object stores,
// reads the marker files and the command line (or reopens the last map) and runs the
// message loop; the parts that tests drive on their own are offered separately.
#pragma once

#include "app/ui/startup_steps.h"

#include <string>
#include <vector>

namespace platform {
class DialogService;
}

namespace app {

class TfmMainForm;

// The marker file whose presence switches an option on, looked for beside the program.
bool ProgramFileExists(const std::string& name);
// A companion program beside the program, by its Windows name or the same without ".exe".
bool CompanionProgramExists(const std::string& exeName);

// Step 8: the permanent windows in their order, the file dialog module and the settings
// read among them. Returns the main window.
TfmMainForm* CreatePermanentWindows(StartupSteps& steps = StartupStepsOf());
// The window toggles of the tool bar at start: Zoom Window as its setting says; a toggle
// whose window is not built yet starts up.
void SetWindowTogglesAtStart(TfmMainForm& main);

// Step 11: EffectiveScreenWidth from the screen width and pixels per inch; the tool-bar
// controls hidden for lack of room (they get tag 23 on the main window when it exists).
std::vector<std::string> FitToolbar(int screenWidth, int pixelsPerInch);

// Step 13: the object stores, in their fixed order.
void InitialiseObjectStores(StartupSteps& steps = StartupStepsOf());

// Step 21 and the other marker and companion files.
void ApplyMarkerFiles();

// Step 25: the switches, only looked at when the first parameter is not blank.
void ReadCommandLineSwitches(const std::vector<std::string>& params);
// Steps 26 to 28: the map named on the command line, else the last map, else the blank
// map when "loadblankmap.dat" is there.
void OpenStartupMap(StartupSteps& steps, const std::vector<std::string>& params);
// Loads the first command-line file of the kind ("WPT", "EVT", "RTE", "PLT", "PNT").
void LoadCommandLineDataFile(StartupSteps& steps, const std::string& kind, const std::vector<std::string>& params);
// Step 32: the switch actions.
void RunSwitchActions(StartupSteps& steps = StartupStepsOf());

// Command-line parameters that name a file relative to the folder the program was
// started from are looked up there first (start-up changes to the program folder).
void SetStartFolder(const std::string& folder);

// How the program is started: the command-line parameters. The program folder is the
// executable's folder in force (platform::ExecutableFolder).
struct ProgramStart {
    std::vector<std::string> params;
    platform::DialogService* dialogs = nullptr;  // nullptr: the program's own dialog boxes
};
// Everything between creating the application and running its message loop: the
// settings, the permanent windows, the hooks, the start-up map. Returns the main window;
// nullptr when the program folder cannot be entered.
TfmMainForm* StartMainWindow(const ProgramStart& start);
// Ends the program's message loop (RunProgram's), also while a window refuses to close
// because its work runs (the Find Map window during its search): Qt's quit() would take
// that refusal as the user's and let the program run on without its main window. The loop
// ends once that work has returned to it. Outside that loop (a test that starts the main
// window itself) nothing.
void EndMessageLoop();
// What follows the message loop: the windows freed, the dialogs and the call log.
void ShutDownMainWindow();

// The whole entry routine; returns the exit code.
int RunProgram(int argc, char** argv);

}  // namespace app
