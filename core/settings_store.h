// Single-value access to the settings file, window places kept between runs, and the
// lookup of stored file names that have moved, read-only guards and the data-file folder.
#pragma once

#include <functional>
#include <string>

namespace core {

// ProgramFolder + "/" + IniFileName (an existing file of another letter case is used).
std::string SettingsFilePath();

// Each call opens the settings file, does its one operation and closes it again.
std::string ReadIniString(const std::string& section, const std::string& key, const std::string& def);
// Throws platform::ProfileWriteError ("Unable to write to %s") when the write fails.
void WriteIniString(const std::string& section, const std::string& key, const std::string& value);
int ReadIniInteger(const std::string& section, const std::string& key, int def);
void WriteIniInteger(const std::string& section, const std::string& key, int value);
bool ReadIniBool(const std::string& section, const std::string& key, bool def);
void WriteIniBool(const std::string& section, const std::string& key, bool value);
// Keeps a value that only remembers something for later (the folder of the file just
// chosen): a write that fails is shown, never thrown (see RunSideWrite), and the command
// that keeps it goes on.
void RememberSetting(const std::string& section, const std::string& key, const std::string& value);

// A window's place; the Qt side reads it from and applies it to the widget.
struct FormBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};
// The screen size the placement rules test against; the Qt side sets it at start-up.
void SetScreenSize(int width, int height);
int ScreenWidth();
int ScreenHeight();

void SaveFormBounds(const FormBounds& bounds, const std::string& section);
// The keys of WindowPlace (settings_keys.h); off-screen or negative values are pulled back,
// a stored text that is no integer gives that key's default.
FormBounds RestoreFormBounds(const std::string& section, int defaultWidth, int defaultHeight);
void SaveFormPosition(const FormBounds& bounds, const std::string& section);
// Left and top only; the size of current is kept. A negative value gives 0, and one beyond
// the screen's width or height gives 100.
FormBounds RestoreFormPosition(const FormBounds& current, const std::string& section, int defaultLeft,
                               int defaultTop);

// Where a window opens that has no saved place: the main window installs a rule that
// puts it beside the map, clear of the read-outs and of the other windows; without a
// rule (or when it finds no room) the caller's default place is used.
using FormPlacementRule = std::function<bool(int width, int height, int& left, int& top)>;
void SetFormPlacementRule(FormPlacementRule rule);

// size x ScreenScaleFactor, rounded (halves to even).
int ScaleToScreen(int size);

// A stored file that has moved, looked for by its name part beside the reference file,
// the program, DataFilePath and MapFilePath; name unchanged when found nowhere.
std::string LocateFile(const std::string& name, const std::string& reference);
// A program resource file (symbol bitmap, sound) looked for in the program's folders;
// "$$$" when not found, as for a name holding a NUL, which names no file.
std::string ResolveProgramFilePath(const std::string& name);
// A map feature's symbol, its name held as a file's text holds a path (the code page, or
// UTF-8 for letters outside it): in the program's "symbols" folder, else where
// ResolveProgramFilePath looks, in the reading of the name that is found; "$$$" when none is
// (a name holding a NUL included).
std::string ResolveFeatureSymbol(const std::string& name);

// A file attached to a waypoint or a map feature (an attachment, an alarm picture or sound)
// as it is stored: the file and any parameters after it.
struct AttachmentName {
    std::string File;
    std::string Parameters;  // kept for display only; never passed to anything
};
// Trimmed and unquoted; parameters start at the first " /" after the first character
// (the Windows form "file.ext /param"), so that '/' inside a path stays in the name.
AttachmentName SplitAttachmentName(const std::string& stored);
// The attached file looked for as a program resource file (ResolveProgramFilePath); "$$$"
// when not found.
std::string ResolveAttachedFile(const std::string& stored);
// Asks before saving over a read-only file; true when the save must not go ahead.
bool CheckFileWritable(const std::string& name);
// Remembers the data-file folder and makes it the start folder of the data-file dialogs
// (the advanced map settings window reads it when it shows).
void SetDataFileFolder(const std::string& folder);

}  // namespace core
