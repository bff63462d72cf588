// Readers that open files by name get each fuzz input through files in one scratch folder
// per process, under the temporary folder (or /tmp, under a long TMPDIR), removed when the
// process ends: a libFuzzer campaign or the replay.
#pragma once

#include "platform/program_folder.h"
#include "platform/short_temporary_folder.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// It stands for the executable's folder too: a reader makes that folder current when it
// ends, and a file named after that would be written beside the binary.
inline const std::string& FuzzScratchFolder()
{
    // libFuzzer ends a campaign with exit(), which runs this destructor.
    static const struct Folder {
        std::string path;
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder{[] {
        // Under a long TMPDIR the sockets of the targets that start the program would not fit.
        if (platform::TemporaryFolderTooLongForSockets()) {
            const std::string f = platform::ShortTemporaryFolder("trovim_fuzz");
            platform::SetExecutableFolder(f);
            return f;
        }
        const std::filesystem::path f =
            std::filesystem::temp_directory_path() / ("trovim_fuzz_" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::create_directories(f, ignored);
        platform::SetExecutableFolder(f.string());
        return f.string();
    }()};
    return folder.path;
}

// A folder of the caller's own inside the scratch folder, emptied and made on each call:
// once per process for a caller that keeps it in a static, once per input for one that
// calls it for each.
inline std::string FuzzScratchSubfolder(const std::string& name)
{
    const std::string f = FuzzScratchFolder() + "/" + name;
    std::error_code ignored;
    std::filesystem::remove_all(f, ignored);
    std::filesystem::create_directories(f, ignored);
    return f;
}

// Name of the scratch file now holding the input, empty when it could not be written.
inline std::string FuzzScratchFile(const std::uint8_t* data, std::size_t size, const char* extension)
{
    const std::string name = FuzzScratchFolder() + "/input" + extension;
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return {};
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return name;
}
