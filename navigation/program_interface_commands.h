// The command set of the program interface: the table of copied-data commands (code and
// TAB-separated text, answered through SendApiReply) and the table of posted codes
// (arguments from the clipboard or an exchange file, results on the clipboard or in
// "message2.dat"). Both run on the user-interface thread and reach the stores, the moving
// map, navigation, vehicles and placed symbols through their own routines; what only a
// window can do goes through ProgramInterfaceWindows.
#pragma once

#include <string>
#include <vector>

namespace navigation {

// What the commands ask of the main window and its tool windows. The main window
// installs an implementation; without one the commands run without windows.
class ProgramInterfaceWindows {
public:
    virtual ~ProgramInterfaceWindows() = default;
    // Ends the message loop without the main window's close questions.
    virtual void Quit() = 0;
    virtual void Maximise() = 0;
    virtual void Minimise() = 0;
    virtual void ShowToolBar(bool shown) = 0;
    // The Find Map window lists the maps that hold the position (working datum); false when
    // no search could be made (the window has said why).
    virtual bool ListMapsAtPosition(double lat, double lon) = 0;
    // The main map scrolls so that the position (working datum) is in the middle.
    virtual void CentreMapOnPosition(double lat, double lon) = 0;
    // The marker-waypoint tool button is toggled as by a click on it.
    virtual void ToggleMarkerWaypointTool() = 0;
    // Show-tracks tool buttons and menu item set without running their click actions.
    virtual void ShowTracksButtons(bool down) = 0;
    // The "Navigate To" and "Cancel Navigation" menu items follow navigation.
    virtual void ShowNavigating(bool navigating) = 0;
};

// Installs the window side of the commands (not owned; nullptr: none) and the vehicle
// fields of the vehicle property dialogs.
void InstallProgramInterfaceCommands(ProgramInterfaceWindows* windows);
ProgramInterfaceWindows& ProgramInterfaceWindowsOf();

// One copied-data command: text is the command's text as the link delivers it
// (Windows-1252 bytes, the terminator a client counts and the final line end dropped:
// platform::ApiPayloadText); replies go through SendApiReply. An unknown code does nothing;
// a command that fails shows why in a message box and sends no reply, and one whose text
// names a file with a NUL is refused so before it changes anything. True unless the
// command's work failed.
bool RunApiCommand(int code, const std::string& text);
// One posted code; an unknown code does nothing, a failure is shown as above.
bool RunApiPostedMessage(int code);
// The commands and posted codes that search the map search index (list the maps at a place,
// the best map at a place).
bool ApiCommandSearchesMaps(int code);
bool ApiPostedSearchesMaps(int code);
// The codes of the two tables, in order.
std::vector<int> ApiCommandCodes();
std::vector<int> ApiPostedCodes();

// The clipboard argument of code: blank stays as it is; otherwise line breaks become blanks
// and the text is trimmed, so that it reads as one line of fields (its final line end goes,
// as a command's does). Each field comes as the command's own text holds it
// (platform::ApiTextFromLetters): a text field in the code page, a path field in the form
// its path rule reads back. Throws, with the message for the user,
// when a text field holds a letter the code page lacks or a path field names no file it can
// carry, or a field that names a file holds a NUL.
std::string ReadApiClipboardText(int code);

// The exchange files live in the program folder.
std::string ExchangeFilePath(const std::string& name);

}  // namespace navigation
