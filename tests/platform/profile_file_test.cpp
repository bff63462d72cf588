// Profile file semantics checked against files written by hand in the INI format.
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using platform::ProfileDocument;
using platform::ProfileFile;

class ProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "profileXXXXXX").string();
        folder = mkdtemp(pattern.data());
        path = folder + "/trovim.ini";
    }
    void TearDown() override { fs::remove_all(folder); }

    void Put(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string Get() const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string folder, path;
};

TEST_F(ProfileFileTest, ReadsLikeThePrivateProfileCalls)
{
    Put("[System]\r\n"
        "Load Last Map = 1\r\n"
        "  Map Scroll Increment=0x1F\r\n"
        "Hex Dollar=$10\r\n"
        "Bad Number=12abc\r\n"
        "Bool Two=2\r\n"
        "Bool Word=yes\r\n"
        "Quoted=\"  C:\\Maps  \"\r\n"
        "load last map=0\r\n"
        "Degree=12\xb0" "30\xb4\r\n"
        "[ system ]\r\n"
        "Other=second section\r\n"
        "[Map Images]\n"
        "Check Drives=DC\n");
    const ProfileFile file(path);
    // Keys with blanks, any case, the first match of section and key.
    EXPECT_EQ(file.ReadString("SYSTEM", "load LAST map", "x"), "1");
    EXPECT_EQ(file.ReadString("System", "Other", "absent"), "absent");
    EXPECT_EQ(file.ReadInteger("System", "Map Scroll Increment", 0), 31);
    EXPECT_EQ(file.ReadInteger("System", "Hex Dollar", 0), 16);
    EXPECT_EQ(file.ReadInteger("System", "Bad Number", 77), 77);
    EXPECT_TRUE(file.ReadBool("System", "Bool Two", false));
    EXPECT_FALSE(file.ReadBool("System", "Bool Word", false));
    EXPECT_TRUE(file.ReadBool("System", "Bool Word", true));
    EXPECT_EQ(file.ReadString("System", "Quoted", ""), "  C:\\Maps  ");
    EXPECT_EQ(file.ReadString("System", "Degree", ""), "12\xb0" "30\xb4");
    EXPECT_EQ(file.ReadString("Map Images", "Check Drives", ""), "DC");  // LF-only lines too
    EXPECT_EQ(file.ReadString("Missing", "Key", "def"), "def");
    EXPECT_EQ(ProfileFile(folder + "/none.ini").ReadInteger("A", "B", 5), 5);
}

TEST_F(ProfileFileTest, ValuesAsLongAsAPathComeBackWhole)
{
    // A path may run to the file system's 4095 bytes; recent lists and log names hold such.
    std::string longPath;
    while (longPath.size() < 4000) longPath += "/" + std::string(200, 'd');
    Put("[S]\r\nLong=" + longPath + "\r\n");
    EXPECT_EQ(ProfileFile(path).ReadString("S", "Long", ""), longPath);
    EXPECT_EQ(ProfileFile(path).ReadString("S", "Missing", longPath), longPath);
}

TEST_F(ProfileFileTest, AValueHoldingANulIsNotTakenAndSaysSo)
{
    // A folder read up to the NUL would name another folder (".", the start folder).
    Put(std::string("[System]\r\nMap Folder=.\0x\r\nOther=/maps\r\n", 39));
    platform::ScriptedDialogs script;
    EXPECT_EQ(ProfileFile(path).ReadString("System", "Map Folder", "default"), "default");
    EXPECT_EQ(ProfileFile(path).ReadString("System", "Other", ""), "/maps");
    EXPECT_EQ(script.Texts(),
              std::vector<std::string>{"The setting \"Map Folder\" of [System] holds a NUL character and is not used."});
}

TEST_F(ProfileFileTest, WritesKeepTheRestOfTheFile)
{
    ProfileFile file(path);
    file.WriteString("System", "Load Last Map", "1");  // creates the file
    file.WriteString("Map Images", "Check Drives", "C");
    file.WriteInteger("SYSTEM", "Window Top", 40);       // joins the existing section
    file.WriteBool("system", "LOAD LAST MAP", false);   // replaces, keeps the stored spelling
    EXPECT_EQ(Get(),
              "[System]\r\n"
              "Load Last Map=0\r\n"
              "Window Top=40\r\n"
              "\r\n"
              "[Map Images]\r\n"
              "Check Drives=C\r\n");

    Put("; hand edited\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    file.WriteString("A", "z", "3");
    EXPECT_EQ(Get(), "; hand edited\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
}

TEST_F(ProfileFileTest, AValueHoldingALineBreakAddsNoLineAndRemovesTheKey)
{
    Put("[System]\r\nLast Map File=/maps/old.map\r\nLoad Last Map=1\r\n");
    ProfileFile file(path);
    for (const std::string& value : {std::string("/maps/nl\n[Evil]\r\nkey=1.map"), std::string("/maps/cr\r.map")}) {
        file.WriteString("System", "Last Map File", value);
        file.WriteString("Other", "Name", value);
        EXPECT_EQ(Get(), "[System]\r\nLoad Last Map=1\r\n") << value;
        EXPECT_EQ(file.ReadString("System", "Last Map File", "default"), "default");
    }
    // A section or key so named (a vehicle's name sent by a client) is not written either.
    for (const std::string& name : {std::string("V\r\nX"), std::string("V\nX]"), std::string("V\r")}) {
        file.WriteString(name, "Symbol", "car.bmp");
        file.WriteString("System", name, "1");
        EXPECT_EQ(Get(), "[System]\r\nLoad Last Map=1\r\n") << name;
    }
    // Nor is the line of such a key that the file holds (a CR inside a hand-edited line) lost.
    Put("[System]\r\nLoad\rLast=1\r\n");
    file.WriteString("System", "Load\rLast", "0");
    EXPECT_EQ(Get(), "[System]\r\nLoad\rLast=1\r\n");
    EXPECT_EQ(file.ReadString("System", "Load\rLast", "default"), "1");
}

// Reading takes blanks off both ends and one pair of enclosing quotes, as the private-profile
// calls do: a value that reading would change beyond its leading blanks (a folder ending in a
// blank) is written between quotes; every other value as it is, so files without such values
// stay as they were (the fixed-width numbers' leading blanks are read away, as ever).
TEST_F(ProfileFileTest, ValuesEndingInBlanksOrQuotedReadBackWhole)
{
    const struct {
        std::string value, line, read;
    } cases[] = {
        {"/home/u/maps ", "\"/home/u/maps \"", "/home/u/maps "},
        {"maps\t", "\"maps\t\"", "maps\t"},
        {"\"quoted\"", "\"\"quoted\"\"", "\"quoted\""},
        {"'single'", "\"'single'\"", "'single'"},
        {"  'x'", "\"  'x'\"", "  'x'"},
        {"  ", "\"  \"", "  "},
        {"     -4000000.00", "     -4000000.00", "-4000000.00"},
        {"/home/u/my maps", "/home/u/my maps", "/home/u/my maps"},
        {"\"only before", "\"only before", "\"only before"},
        {"a=b \"c\"", "a=b \"c\"", "a=b \"c\""},
        {"\"", "\"", "\""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        ProfileFile(path).WriteString("System", "Map File Path", c.value);
        EXPECT_EQ(Get(), "[System]\r\nMap File Path=" + c.line + "\r\n") << c.value;
        EXPECT_EQ(ProfileFile(path).ReadString("System", "Map File Path", "default"), c.read);
    }
    // Any text of blanks, tabs, quotes and signs that the format gives meaning to: it reads
    // back whole, or without its leading blanks when it ends in none.
    std::srand(7);
    const std::string alphabet = " \t\"'a=;[]";
    for (int round = 0; round < 500; ++round) {
        std::string value(static_cast<std::size_t>(std::rand() % 8), ' ');
        for (char& ch : value) ch = alphabet[static_cast<std::size_t>(std::rand()) % alphabet.size()];
        ProfileFile(path).WriteString("S", "K", value);
        ProfileFile(path).WriteString("S", "After", "1");
        const std::string read = ProfileFile(path).ReadString("S", "K", "default");
        const std::size_t start = std::min(value.find_first_not_of(" \t"), value.size());
        const bool endsInBlank = !value.empty() && (value.back() == ' ' || value.back() == '\t');
        if (read != value) {
            ASSERT_TRUE(!endsInBlank && read == value.substr(start)) << Get();
        }
        ASSERT_EQ(ProfileFile(path).ReadString("S", "After", ""), "1") << Get();
    }
}

TEST_F(ProfileFileTest, ReadOnlyFileIsReportedAndLeftAsItWas)
{
    Put("[System]\r\nA=1\r\n");
    chmod(path.c_str(), 0444);
    ProfileFile file(path);
    try {
        file.WriteString("System", "A", "2");
        FAIL() << "no error";
    } catch (const platform::ProfileWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    EXPECT_EQ(Get(), "[System]\r\nA=1\r\n");
    EXPECT_TRUE(platform::IsReadOnlyFile(path));
    ASSERT_TRUE(platform::ClearReadOnly(path));
    file.WriteString("System", "A", "2");
    EXPECT_EQ(file.ReadString("System", "A", ""), "2");
    // A folder that does not exist cannot take the file either.
    EXPECT_THROW(ProfileFile(folder + "/no/such.ini").WriteString("S", "K", "v"), platform::ProfileWriteError);
}

// A settings file that exists but cannot be read (a link to a file whose reads fail, for
// the superuser too; a link loop) is never replaced by the few keys of one write: every
// way of writing it says it cannot, and leaves it.
TEST_F(ProfileFileTest, AFileThatCannotBeReadIsNeverReplaced)
{
    for (const fs::path& target : {fs::path("/proc/self/mem"), fs::path(path)}) {
        SCOPED_TRACE(target.string());
        fs::remove(path);
        fs::create_symlink(target, path);
        EXPECT_THROW(ProfileFile(path).WriteString("S", "K", "v"), platform::ProfileWriteError);
        ProfileDocument loaded = ProfileDocument::Load(path);
        loaded.WriteString("S", "K", "v");
        EXPECT_THROW(loaded.Save(path), platform::ProfileWriteError);
        ProfileDocument tried;
        EXPECT_FALSE(ProfileDocument::TryLoad(path, tried));
        tried.WriteString("S", "K", "v");
        EXPECT_THROW(tried.Save(path), platform::ProfileWriteError);
        EXPECT_EQ(fs::read_symlink(path), target);
    }
    // A missing file is a new, empty one.
    fs::remove(path);
    ProfileDocument fresh;
    EXPECT_TRUE(ProfileDocument::TryLoad(path, fresh));
    fresh.WriteString("S", "K", "v");
    fresh.Save(path);
    EXPECT_EQ(Get(), "[S]\r\nK=v\r\n");
}

// A settings file kept elsewhere and reached through a link (relative, or a chain) stays
// reached so: the file the link leads to takes each write, and no temporary is left.
TEST_F(ProfileFileTest, ASettingsFileReachedThroughALinkIsWrittenWhereItLeads)
{
    fs::create_directories(folder + "/kept");
    for (const bool chain : {false, true}) {
        SCOPED_TRACE(chain);
        fs::remove(path);
        fs::remove(folder + "/middle.ini");
        std::ofstream(folder + "/kept/settings.ini", std::ios::binary) << "[S]\r\nK=old\r\n";
        if (chain) fs::create_symlink("middle.ini", path);
        fs::create_symlink("kept/settings.ini", chain ? folder + "/middle.ini" : path);
        ProfileFile(path).WriteString("S", "K", "new");
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(Get(), "[S]\r\nK=new\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/kept"), fs::directory_iterator()), 1);
    }
}

TEST_F(ProfileFileTest, DocumentSavesWholeAndListsSections)
{
    ProfileDocument doc;
    doc.WriteString("Recent Files", "File1", "a.map");
    doc.WriteString("Recent Files", "File2", "b.map");
    doc.WriteString("Other", "K", "v");
    doc.Save(path);
    const ProfileDocument back = ProfileDocument::Load(path);
    EXPECT_EQ(back.Text(), "[Recent Files]\r\nFile1=a.map\r\nFile2=b.map\r\n\r\n[Other]\r\nK=v\r\n");
    EXPECT_EQ(back.ReadString("recent files", "FILE2", ""), "b.map");
    EXPECT_TRUE(back.ValueExists("OTHER", "k"));
    // No temporary file is left beside the settings.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(ParseInteger, StrictConversion)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"42", true, 42},   {"  -7", true, -7},        {"+5", true, 5},  {"0x1F", true, 31},
                 {"$ff", true, 255}, {"$FFFFFFFF", true, -1},   {"12abc", false, 0}, {"", false, 0},
                 {"1 2", false, 0},     {"2147483648", false, 0},     {"0x", false, 0},    {"7 ", false, 0}};
    for (const auto& c : cases) {
        int value = 0;
        EXPECT_EQ(platform::TryParseInteger(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
