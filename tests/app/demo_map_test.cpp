// The user's copy of the demo map: made once with every file of the demo, kept afterwards,
// and the installed map when no copy can be made.
#include "app/demo_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct DemoMapCopy : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("trovim_demo_" + std::to_string(::getpid()));
    fs::path installed = root / "program" / "demo";
    fs::path data = root / "data";
    void SetUp() override
    {
        fs::remove_all(root);
        fs::create_directories(installed);
        for (const char* name : {"demo.map", "demo.png", "demo.wpt", "demo.plt"}) Write(installed / name, name);
    }
    void TearDown() override { fs::remove_all(root); }
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(DemoMapCopy, FirstStartCopiesTheDemoAndLaterStartsKeepTheCopy)
{
    const std::string map = app::UserDemoMap((installed / "demo.map").string(), data.string());
    EXPECT_EQ(map, (data / "demo" / "demo.map").string());
    for (const char* name : {"demo.map", "demo.png", "demo.wpt", "demo.plt"})
        EXPECT_EQ(Read(data / "demo" / name), name);
    // The user saves over the copy: the next start opens it as it is.
    Write(data / "demo" / "demo.wpt", "mine");
    EXPECT_EQ(app::UserDemoMap((installed / "demo.map").string(), data.string()), map);
    EXPECT_EQ(Read(data / "demo" / "demo.wpt"), "mine");
    EXPECT_EQ(Read(installed / "demo.wpt"), "demo.wpt");
}

TEST_F(DemoMapCopy, WithoutACopyTheInstalledMapOrNothing)
{
    Write(data, "a file where the folder should be");
    EXPECT_EQ(app::UserDemoMap((installed / "demo.map").string(), data.string()), (installed / "demo.map").string());
    EXPECT_EQ(app::UserDemoMap("", data.string()), "");
}

}  // namespace
