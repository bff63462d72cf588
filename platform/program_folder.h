// Where the program's files are: the folder of the executable, the user's configuration
// folder that stands in when the program folder cannot be written, the temporary folder,
// and case-insensitive lookup of marker and companion files (the system's file names
// are not case-sensitive, Linux names are).
#pragma once

#include <string>

namespace platform {

// Sets the executable's folder from main's argv[0] (/proc/self/exe is preferred when
// readable). Without a call the folder comes from /proc/self/exe.
void SetExecutablePath(const std::string& argv0);
// Overrides the executable's folder (tests, or a program started from elsewhere).
void SetExecutableFolder(const std::string& folder);
// The executable's folder, '/'-separated, no trailing '/'.
std::string ExecutableFolder();

// The user's configuration folder (the Qt side passes its application config folder);
// empty until set. Created on demand by EnsureFolder.
void SetUserConfigFolder(const std::string& folder);
std::string UserConfigFolder();

// $TMPDIR when set, else "/tmp"; no trailing '/'.
std::string SystemTempFolder();

// True when a file can be created in the folder.
bool IsFolderWritable(const std::string& folder);
// True when the folder lies on a read-only mounted volume.
bool IsOnReadOnlyVolume(const std::string& folder);
// Creates the folder and its parents; false on failure.
bool EnsureFolder(const std::string& folder);

// The folder rules of the settings and scratch files.
struct ProgramFolders {
    std::string programFolder;  // settings and program-written files
    std::string tempFolder;     // scratch files
    bool runningFromReadOnly = false;
};
// Both folders are the executable's folder unless it lies on a read-only volume, cannot
// be written, or holds "OnNetwork.dat": then the program folder is the user's
// configuration folder and the temporary folder the system's temporary folder (the
// configuration folder when the temporary folder equals the executable's).
ProgramFolders DecideProgramFolders();

// The full path of the entry of the folder whose name equals name without regard to
// ASCII case (an exact match preferred); empty when there is none, or when either holds a
// NUL.
std::string FindFileNoCase(const std::string& folder, const std::string& name);
// FindFileNoCase, answering folder + "/" + name when nothing matches, so that a file to
// be created gets the given spelling.
std::string ResolveFileNoCase(const std::string& folder, const std::string& name);
bool FileExistsNoCase(const std::string& folder, const std::string& name);

// The file of the folder a stored file name gives: the name is held as a file's text holds a
// path (the code page, or UTF-8 for letters outside it), and taken in the reading that names
// a file there (PathFromFileText with a lookup), so a name the Windows program stored in the
// code page is found as well. Empty for a name holding a NUL, which names no file.
std::string StoredNameInFolder(const std::string& folder, const std::string& name);

}  // namespace platform
