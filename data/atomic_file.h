// Safe saving: a file is written to a temporary file in the target's folder, flushed to
// disk and renamed over the target, so an interrupted save leaves the old file or the
// new one, never a mix. Every writer of the program's data files goes through it.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace data {

// An input/output failure while saving; what() is the message shown to the user.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AtomicFileWriter {
public:
    enum class Mode {
        Replace,  // the new file holds only what is written
        Append,   // the new file starts with the target's current bytes (target must exist)
    };

    // Creates the temporary file beside the target; throws FileWriteError when it cannot.
    explicit AtomicFileWriter(std::string targetPath, Mode mode = Mode::Replace);
    // Without Commit the temporary file is removed and the target stays as it was.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Buffered; throws FileWriteError on a failed write.
    void Write(std::string_view bytes);
    // Writes the text followed by CR LF.
    void WriteLine(std::string_view text);
    // Flushes, syncs and renames over the target; throws FileWriteError on failure (the
    // target is then untouched).
    void Commit();

    const std::string& TargetPath() const { return target_; }

    // For a cache that can always be rebuilt: Commit renames without syncing, so a crash
    // may leave a short new file, which its reader must take as out of date.
    void SkipSync() { sync_ = false; }

private:
    void FlushBuffer();
    void Discard() noexcept;

    std::string target_;
    std::string tempPath_;
    std::string buffer_;
    int fd_ = -1;
    bool committed_ = false;
    bool sync_ = true;
};

// Replaces the file by the given bytes through AtomicFileWriter.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace data
