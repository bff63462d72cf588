// A temporary program folder holding the settings file, with every global reset.
#pragma once

#include "app/program_state.h"
#include "core/globals.h"
#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Gives each test a fresh folder that acts as the executable's folder while it runs. SetUp
// switches to it before resetting the state, and TearDown puts the saved folder back before
// deleting the temporary one and resetting again. A derived fixture that overrides either method
// has to call it.
class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "settingsXXXXXX").string();
        // mkdtemp writes the unique name over the X's in pattern's own buffer.
        folder = mkdtemp(pattern.data());
        savedExe = platform::ExecutableFolder();
        platform::SetExecutableFolder(folder);
        app::ResetAllState();
        iniPath = folder + "/trovim.ini";
    }
    void TearDown() override
    {
        platform::SetExecutableFolder(savedExe);
        std::filesystem::remove_all(folder);
        app::ResetAllState();
    }
    void WriteFile(const std::string& name, const std::string& text)
    {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }
    std::string ReadFile(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string folder, savedExe, iniPath;
};
