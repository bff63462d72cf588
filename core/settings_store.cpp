// Settings store and window placement (see settings_store.h).
#include "core/settings_store.h"

#include "core/exception_handler.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/string_helpers.h"
#include "platform/dialogs.h"
#include "platform/hook.h"
#include "platform/cp1252.h"
#include "platform/profile_file.h"
#include "platform/program_folder.h"
#include "platform/state_reset.h"

#include <cmath>

namespace core {

namespace {

// Reads and writes single settings, keeps and restores window places, and finds files that stored
// names refer to. The single-value calls work on the file at SettingsFilePath, while the window
// functions load a whole document, change it and save it once. Restoring a place depends on the
// screen size and the placement rule held here, so both should be set before windows are restored.
// The file searches try a fixed order of folders, and the first match wins.
int gScreenWidth = 1024;
int gScreenHeight = 768;
// The reset repeats the starting values above, so a change to one pair must be made in the other.
const platform::StateReset screenSizeReset{"core/settings_store screen", [] {
    gScreenWidth = 1024;
    gScreenHeight = 768;
}};

// The hook is a local static, so it exists from the first call on, whichever source file asks
// first. The restore functions test it before calling it, because no rule may be set.
platform::Hook<bool(int width, int height, int& left, int& top)>& PlacementRule()
{
    static platform::Hook<bool(int width, int height, int& left, int& top)> rule{"SetFormPlacementRule"};
    return rule;
}


// The file of that name part in the folder, any letter case; empty when absent.
std::string InFolder(const std::string& folder, const std::string& part)
{
    // A folder that is not set, or a name without a file part, finds nothing, so callers can pass
    // unset folders in their lists.
    if (folder.empty() || part.empty()) return {};
    const std::string found = platform::FindFileNoCase(RemoveTrailingBackslash(folder), part);
    return FileExists(found) ? found : std::string();
}

}  // namespace

// The path is worked out anew on each call, so a changed program folder or file name counts from
// the next read or write.
std::string SettingsFilePath()
{
    return platform::ResolveFileNoCase(TheProgramFiles().ProgramFolder, TheProgramFiles().IniFileName);
}

std::string ReadIniString(const std::string& section, const std::string& key, const std::string& def)
{
    return platform::ProfileFile(SettingsFilePath()).ReadString(section, key, def);
}

void WriteIniString(const std::string& section, const std::string& key, const std::string& value)
{
    platform::ProfileFile(SettingsFilePath()).WriteString(section, key, value);
}

int ReadIniInteger(const std::string& section, const std::string& key, int def)
{
    return platform::ProfileFile(SettingsFilePath()).ReadInteger(section, key, def);
}

void WriteIniInteger(const std::string& section, const std::string& key, int value)
{
    // Numbers and flags are written as text through WriteIniString, flags as "1" or "0".
    WriteIniString(section, key, std::to_string(value));
}

bool ReadIniBool(const std::string& section, const std::string& key, bool def)
{
    return platform::ProfileFile(SettingsFilePath()).ReadBool(section, key, def);
}

void WriteIniBool(const std::string& section, const std::string& key, bool value)
{
    WriteIniString(section, key, value ? "1" : "0");
}

void RememberSetting(const std::string& section, const std::string& key, const std::string& value)
{
    RunSideWrite([&] { WriteIniString(section, key, value); });
}

// Both sizes are stored unchecked, and the restore functions measure against them; until this is
// called they assume 1024 by 768.
void SetScreenSize(int width, int height)
{
    gScreenWidth = width;
    gScreenHeight = height;
}

int ScreenWidth() { return gScreenWidth; }
int ScreenHeight() { return gScreenHeight; }

void SaveFormBounds(const FormBounds& bounds, const std::string& section)
{
    platform::ProfileDocument doc;
    const std::string path = SettingsFilePath();
    // A file that cannot be loaded ends the save here; going on would write a document holding
    // little more than the window's place over the other settings.
    if (!platform::ProfileDocument::TryLoad(path, doc)) throw platform::ProfileWriteError(path);
    // The rows keep the pointer, not a copy of the text, so the section string must outlive them.
    const WindowPlaceKeys place = WindowPlace(section.c_str());
    WriteSetting(doc, place.Left, bounds.Left);
    WriteSetting(doc, place.Top, bounds.Top);
    WriteSetting(doc, place.Width, bounds.Width);
    WriteSetting(doc, place.Height, bounds.Height);
    doc.Save(path);
}

FormBounds RestoreFormBounds(const std::string& section, int defaultWidth, int defaultHeight)
{
    // Only the default size is scaled; a stored size is used as it was saved.
    const int w = ScaleToScreen(defaultWidth);
    const int h = ScaleToScreen(defaultHeight);
    const auto doc = platform::ProfileDocument::Load(SettingsFilePath());
    // A stored text that is no integer gives the key's default and the others still count.
    const WindowPlaceKeys place = WindowPlace(section.c_str());
    const auto read = [&doc](const NumberKey& key, int def) {
        return StrToIntDef(doc.ReadString(key.section, key.name, std::to_string(def)), def);
    };
    FormBounds b;
    b.Left = read(place.Left, place.Left.def);
    b.Top = read(place.Top, place.Top.def);
    // The row's own default for width and height is 0, so the scaled size is passed instead.
    b.Width = read(place.Width, w);
    b.Height = read(place.Height, h);
    // No place kept yet: the rule's place, as for RestoreFormPosition.
    if (!doc.ValueExists(place.Left.section, place.Left.name) && !doc.ValueExists(place.Top.section, place.Top.name) &&
        PlacementRule())
        PlacementRule()(b.Width, b.Height, b.Left, b.Top);
    // Left and Top are settled first because the size limits below are worked out from them. A
    // place from the rule passes through the same checks.
    if (b.Left < 0 || b.Left > gScreenWidth) b.Left = 100;
    if (b.Top < 0 || b.Top > gScreenHeight) b.Top = 100;
    if (b.Width < 0) b.Width = 200;
    if (b.Height < 0) b.Height = 200;
    // A window reaching past the edge is narrowed to end 100 short of it: on a 1024 screen, Left
    // 800 with Width 400 gives 124.
    if (b.Left + b.Width > gScreenWidth) b.Width = gScreenWidth - b.Left - 100;
    if (b.Top + b.Height > gScreenHeight) b.Height = gScreenHeight - b.Top - 100;
    // The minimum comes last because the step above can give tiny or negative sizes: Left 1000 on
    // a 1024 screen gives -100 + 24 = -76, which becomes 75.
    if (b.Width < 75) b.Width = 75;
    if (b.Height < 75) b.Height = 75;
    return b;
}

// Both restore functions ask the rule only while neither Left nor Top is stored for the section.
void SetFormPlacementRule(FormPlacementRule rule) { PlacementRule() = std::move(rule); }

// Writes only Left and Top, so a Width and Height already stored in the section stay.
void SaveFormPosition(const FormBounds& bounds, const std::string& section)
{
    platform::ProfileDocument doc;
    const std::string path = SettingsFilePath();
    if (!platform::ProfileDocument::TryLoad(path, doc)) throw platform::ProfileWriteError(path);
    const WindowPlaceKeys place = WindowPlace(section.c_str());
    WriteSetting(doc, place.Left, bounds.Left);
    WriteSetting(doc, place.Top, bounds.Top);
    doc.Save(path);
}

// The size comes from the current bounds and only the position from the file. A place accepted
// from the rule is returned at once, without the range checks below.
FormBounds RestoreFormPosition(const FormBounds& current, const std::string& section, int defaultLeft,
                               int defaultTop)
{
    const auto doc = platform::ProfileDocument::Load(SettingsFilePath());
    const WindowPlaceKeys place = WindowPlace(section.c_str());
    FormBounds b = current;
    // Without a rule (no main window: the engines and their tests) the default place is taken.
    if (!doc.ValueExists(place.Left.section, place.Left.name) && !doc.ValueExists(place.Top.section, place.Top.name) &&
        PlacementRule() && PlacementRule()(current.Width, current.Height, defaultLeft, defaultTop))
        return FormBounds{defaultLeft, defaultTop, current.Width, current.Height};
    // When just one of the two values is stored, the other takes its default.
    b.Left = doc.ReadInteger(place.Left.section, place.Left.name, defaultLeft);
    b.Top = doc.ReadInteger(place.Top.section, place.Top.name, defaultTop);
    // A place saved on a larger screen comes back at 100 whatever the window's size (a
    // window that knows its size is pulled wholly onto the screen when it shows).
    b.Left = b.Left < 0 ? 0 : b.Left > gScreenWidth ? 100 : b.Left;
    // With a height of 768, -20 gives 0, 900 gives 100 and 768 stays. RestoreFormBounds differs:
    // there a negative place gives 100.
    b.Top = b.Top < 0 ? 0 : b.Top > gScreenHeight ? 100 : b.Top;
    return b;
}

// In the default rounding mode halves go to the even number: at a factor of 1.5, 75 gives 112 and
// 25 gives 38.
int ScaleToScreen(int size) { return static_cast<int>(std::nearbyint(size * TheSettings().ScreenScaleFactor)); }

std::string LocateFile(const std::string& name, const std::string& reference)
{
    if (FileExists(name)) return name;
    const std::string part = ExtractFileName(name);
    // Only the file part is looked for, first beside the reference file, then in the program, data
    // and map folders.
    for (const std::string& folder : {ExtractFileDir(reference), GetProgramFolder(), TheProgramFiles().DataFilePath,
                                      TheProgramFiles().MapFilePath}) {
        const std::string found = InFolder(folder, part);
        if (!found.empty()) return found;
    }
    // A file not found gives the name back unchanged, so a caller must test for existence itself.
    return name;
}

std::string ResolveProgramFilePath(const std::string& name)
{
    // "$$$" is the answer for a name that leads to no file; ResolveFeatureSymbol compares against
    // it, so the two must stay alike.
    if (platform::HoldsNul(name)) return "$$$";
    // A name with a drive and a doubled separator is taken as it is.
    if (name.find(":\\\\") != std::string::npos || FileExists(name)) return name;
    const std::string part = ExtractFileName(name);
    const std::string exe = GetProgramFolder();
    // The order decides between files of the same name: the program folder comes before the data
    // and map folders, and the folders of the loaded map and its image come last.
    const std::string folders[] = {exe,
                                   TheProgramFiles().DataFilePath,
                                   TheProgramFiles().MapFilePath,
                                   platform::ResolveFileNoCase(exe, "PSymbols"),
                                   platform::ResolveFileNoCase(exe, "Sound Files"),
                                   ExtractFileDir(TheMapSession().MapFileName),
                                   ExtractFileDir(TheMapSession().MapImageFileName)};
    for (const auto& folder : folders) {
        const std::string found = InFolder(folder, part);
        if (!found.empty()) return found;
    }
    return "$$$";
}

std::string ResolveFeatureSymbol(const std::string& name)
{
    if (platform::HoldsNul(name)) return "$$$";
    const std::string symbols = TheProgramFiles().ProgramFolder + "/symbols/";
    // The test lets PathFromFileText try a reading of the name against the disk. Since the
    // resolver falls back to the bare file name, a symbol may also be found outside the symbols
    // folder.
    return ResolveProgramFilePath(symbols + platform::PathFromFileText(name, [&symbols](const std::string& reading) {
                                      return ResolveProgramFilePath(symbols + reading) != "$$$";
                                  }));
}

// Splits at the first blank followed by a slash, and both characters are dropped: "view.exe /p /q"
// gives the file "view.exe" and the parameters "p /q".
AttachmentName SplitAttachmentName(const std::string& stored)
{
    AttachmentName out;
    const std::string text = UnquoteText(TrimBlanks(stored));
    // The search starts at the second character, so the file part is cut from at least one
    // character.
    const std::size_t slash = text.size() > 1 ? text.find(" /", 1) : std::string::npos;
    if (slash == std::string::npos) {
        out.File = TrimBlanks(text);
    } else {
        out.File = TrimBlanks(text.substr(0, slash));
        out.Parameters = TrimBlanks(text.substr(slash + 2));
    }
    return out;
}

std::string ResolveAttachedFile(const std::string& stored)
{
    return ResolveProgramFilePath(SplitAttachmentName(stored).File);
}

// True means an existing read-only file was met and the answer was not Yes, so its attribute
// stays. False covers a missing file, one that is not read-only, and a Yes.
bool CheckFileWritable(const std::string& name)
{
    if (!FileExists(name) || !platform::IsReadOnlyFile(name)) return false;
    const std::string text = ResourceString("This file has an attribute of Read Only and cannot be saved.") +
                             "\r\n\r\n" + ResourceString("Press Yes to change the attribute and save the file.") +
                             "\r\n\r\n" + ResourceString("If the file is on a CDROM it cannot be saved.");
    const auto answer =
        platform::Dialogs().MessageDlg(text, platform::MsgDlgType::Warning, platform::mbYes | platform::mbAbort);
    if (answer != platform::ModalResult::Yes) return true;
    platform::ClearReadOnly(name);
    return false;
}

// The folder is held in the program files and by the data dialogs; setting it here keeps the two
// the same.
void SetDataFileFolder(const std::string& folder)
{
    TheProgramFiles().DataFileFolder = folder;
    SetDataDialogsFolder(folder);
}

}  // namespace core
