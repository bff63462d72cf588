// Safe saving: a file is written to a temporary file in the target's folder, flushed to
// disk and renamed over the target, so an interrupted save leaves the old file or the
// new one, never a mix. Every writer of the program's data files goes through it. A file
// with several names (hard links) is the exception: it is written in place, as a rename
// would split it into two files; a write that fails (a full disk, a quota, an input/output
// error) puts its old text back, but a save killed while it writes leaves a mix, and so does
// a failure that the old text cannot be put back after (a copy-on-write disk that fills):
// then the new text is kept whole in the temporary file, which the error names.
// A target that is a symbolic link stays one: the file it leads to is written (the program's
// own index files replace such a link instead).
// The temporary file is hidden, ".<name>.XXXXXX" (and its ending, if any); one left by a save that was killed is
// removed by the next save of the same target when it commits (only when older than this
// program's start, so that a save running in another instance keeps its file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace data {

// An input/output failure while saving; what() is the message shown to the user.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed in-place write whose old text could not be put back: the file may hold parts of
// both, and the whole new text is left in the temporary file that what() names. What was
// saved is then in no file whole, so its owner counts it unsaved again.
class FileDamagedError : public FileWriteError {
public:
    using FileWriteError::FileWriteError;
};

inline bool LeftFileDamaged(const FileWriteError& error)
{
    return dynamic_cast<const FileDamagedError*>(&error) != nullptr;
}

class AtomicFileWriter {
public:
    enum class Mode {
        Replace,  // the new file holds only what is written
        Append,   // the new file starts with the target's current bytes (target must exist)
    };

    // A target that is a symbolic link: a file of the user's is written where the link leads
    // (one that leads nowhere: the name it leads to, which the save creates), so that the link
    // stays; a file of the program's own whose name only it gives (an index) replaces a link
    // in its place and never writes what the link leads to.
    enum class Links { Follow, Replace };

    // Creates the temporary file beside the file written; throws FileWriteError when it cannot.
    // tempEnding ends the temporary file's name, for a library that insists on an extension.
    explicit AtomicFileWriter(std::string targetPath, Mode mode = Mode::Replace, std::string_view tempEnding = {},
                              Links links = Links::Follow);
    // Without Commit the temporary file is removed and the target stays as it was.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Buffered; throws FileWriteError on a failed write.
    void Write(std::string_view bytes);
    // Writes the text as one line followed by CR LF: a CR or LF inside it becomes a blank
    // (core::OneLineText), so that no field can split the record.
    void WriteLine(std::string_view text);
    // Writes at a byte offset (a header completed at the end, rows placed out of order),
    // leaving Position() where it is; the file grows as needed.
    void WriteAt(std::uint64_t offset, std::string_view bytes);
    // The bytes written by Write, WriteLine and the Append copy: where Write goes on.
    std::uint64_t Position() const { return position_; }
    // Flushes, syncs and closes the temporary file: the first half of Commit, for a set of
    // files that are all made durable before any of them replaces its target.
    void Prepare();
    // Prepares, renames over the target and syncs the folder; throws FileWriteError on
    // failure (the target is untouched when the rename did not happen). A target with
    // several names (hard links) is instead written in place, so that all its names keep
    // showing one file; FileDamagedError when that failed and left it damaged.
    void Commit();

    // The file written: the target, or where the symbolic links it names lead.
    const std::string& TargetPath() const { return target_; }
    // For a library that writes a file by its name (the shapefile table): it writes this
    // file, which Prepare still syncs and Commit renames.
    const std::string& TemporaryPath() const { return tempPath_; }

    // For a cache that can always be rebuilt: Commit renames without syncing, so a crash
    // may leave a short new file, which its reader must take as out of date.
    void SkipSync() { sync_ = false; }
    // For a cache whose earlier version serves as well after a crash: the new file is still
    // synced before the rename, so a crash leaves one version or the other whole, but the
    // rename itself is not made durable (one sync instead of two).
    void SkipFolderSync() { syncFolder_ = false; }
    // For a caller that removes the temporaries of killed saves itself, once for many
    // targets of a folder (RemoveStaleTemporaries below): Commit does not look for them.
    void LeaveStaleTemporaries() { removeStale_ = false; }

private:
    void FlushBuffer();
    void WriteInPlace();
    void Discard() noexcept;

    std::string target_;
    std::string tempEnding_;
    std::string tempPath_;
    std::string buffer_;
    std::uint64_t position_ = 0;
    int fd_ = -1;
    bool prepared_ = false;
    bool committed_ = false;
    bool sync_ = true;
    bool syncFolder_ = true;
    bool removeStale_ = true;
};

// Removes the temporaries that killed saves of the targets in the folder left behind
// (".<target>.XXXXXX" and the ending, older than this program's start). Best effort.
void RemoveStaleTemporaries(const std::string& folder, std::string_view ending,
                            const std::function<bool(std::string_view target)>& isTarget);

// Syncs the folder, which makes renames and removals in it durable; throws FileWriteError
// naming `forFile`, the file whose change it is.
void SyncFolderOf(const std::string& forFile);

// Replaces the file by the given bytes through AtomicFileWriter.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
// Replaces `to` by a copy of `from` through AtomicFileWriter (the permissions are the usual
// ones for a new file); throws FileWriteError naming the file that failed.
void CopyFileAtomically(const std::string& from, const std::string& to);

}  // namespace data
