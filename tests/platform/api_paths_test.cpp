// Path fields of the program interface: the bytes a client sends name the file it means, also
// where code-page bytes parse as UTF-8 - the disk decides between the readings.
#include "platform/api_paths.h"
#include "platform/cp1252.h"
#include "tests/support/names_beyond_ascii.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A text as a client sends it: the code page where it holds every letter, else UTF-8.
std::string ClientForm(const std::string& utf8)
{
    std::string codePage, refused;
    return platform::Utf8ToCp1252Exact(utf8, codePage, refused) ? codePage : utf8;
}

bool HasLetterBeyondCodePage(const std::string& utf8)
{
    std::string codePage, refused;
    return !platform::Utf8ToCp1252Exact(utf8, codePage, refused);
}

class ApiPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "apipathsXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    // A file, or a folder where the name ends in '/'.
    void Make(const std::string& name) const
    {
        if (name.ends_with('/'))
            fs::create_directories(root + "/" + name);
        else
            std::ofstream(root + "/" + name) << "x";
    }
    std::string root;
};

TEST_F(ApiPaths, TheDiskSettlesWhichNameTheBytesMean)
{
    // The cases send a name's bytes after the folder's UTF-8; only a folder named in ASCII
    // leaves the name alone to settle how the text reads.
    if (!testsupport::IsAscii(root)) GTEST_SKIP() << "the cases need a temporary folder named in ASCII, not " << root;
    const std::string josCp = "JOS\xC9\x92S.plt";  // JOSÉ’S.plt in the code page
    struct Case {
        const char* what;
        std::vector<std::string> onDisk;
        std::string sent;
        std::string means;
    };
    const Case cases[] = {
        {"a code-page name whose bytes are UTF-8 too, its file there", {"JOSÉ’S.plt"}, josCp, "JOSÉ’S.plt"},
        {"the same name for a new file: the code page", {}, josCp, "JOSÉ’S.plt"},
        {"the name that those bytes are in UTF-8, its file there", {"JOSɒS.plt"}, josCp, "JOSɒS.plt"},
        {"both there: the code page, as the clients write it", {"JOSÉ’S.plt", "JOSɒS.plt"}, josCp, "JOSÉ’S.plt"},
        {"a Cyrillic name, its file there", {"маршрут.plt"}, "маршрут.plt", "маршрут.plt"},
        {"a new Cyrillic file in a Cyrillic folder", {"карты/"}, "карты/маршрут.plt", "карты/маршрут.plt"},
        {"a new Cyrillic file beside the code-page reading: the code page",
         {},
         "маршрут.plt",
         platform::Cp1252ToUtf8("маршрут.plt")},
        {"a new file in a folder named in the code page",
         {"Zone Ö–1/"},
         ClientForm("Zone Ö–1/CAFÉ–1.map"),
         "Zone Ö–1/CAFÉ–1.map"},
        {"the same bytes in the folder named by their UTF-8",
         {"Zone ֖1/"},
         ClientForm("Zone Ö–1/CAFÉ–1.map"),
         "Zone ֖1/CAFɖ1.map"},
        {"a folder named in the code page", {"Ü°Ä·É™/"}, ClientForm("Ü°Ä·É™"), "Ü°Ä·É™"},
        {"no folder there: UTF-8, as the file readers take it", {}, "нет/x.plt", "нет/x.plt"},
        {"no folder there for code-page bytes that are UTF-8", {}, "nope/" + josCp, "nope/JOSɒS.plt"},
        {"a name that is no UTF-8, on the disk as its bytes", {"caf\xE9.plt"}, "caf\xE9.plt", "caf\xE9.plt"},
        {"the same bytes for a new file: the code page", {}, "caf\xE9.plt", "café.plt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string& name : c.onDisk) Make(name);
        EXPECT_EQ(platform::PathFromFrameText(root + "/" + c.sent), root + "/" + c.means);
    }
    // A text field with no folder step is taken in the code page.
    EXPECT_EQ(platform::PathFromFrameText("CAF\xC9\x96"
                                          "1"),
              "CAFÉ–1");
}

// Whatever the name and the folder, the form a client sends it in - and the form trovim-ipc
// picks - names it, for a file that is there and for a new one. The one exception is the
// rule's: a new name with a letter the code page lacks, beside the code-page reading of its
// bytes, which trovim-ipc refuses to send.
TEST_F(ApiPaths, EveryNameReadsBackFromTheFormsItIsSentIn)
{
    std::vector<std::string> names = testsupport::NamesBeyondAscii(200);
    for (const std::string& folder : {root + "/plain", root + "/карты é ’"}) {
        fs::create_directories(folder);
        for (const std::string& name : names) {
            const std::string path = folder + "/" + name + ".plt";
            SCOPED_TRACE(path);
            const bool tied = testsupport::IsAscii(folder) && HasLetterBeyondCodePage(name);
            EXPECT_EQ(platform::PathFromFrameText(ClientForm(path)),
                      tied ? platform::Cp1252ToUtf8(ClientForm(path)) : path);
            EXPECT_EQ(platform::PathFromFrameText(platform::PathToFrameText(path)) == path, !tied);
            std::ofstream(path) << "x";
            EXPECT_EQ(platform::PathFromFrameText(ClientForm(path)), path);
            EXPECT_EQ(platform::PathFromFrameText(platform::PathToFrameText(path)), path);
        }
    }
}

// A NUL in a field that names a file - a path, or a text the program takes as a file's name -
// refuses the text, naming the field; a NUL in any other field, or a command without such
// fields, passes.
TEST(ApiFileNames, ANulInAFieldThatNamesAFileRefusesTheText)
{
    const std::string nul(1, '\0');
    const struct {
        int code;
        std::string text;
        const char* refused;  // the field named in the refusal, nullptr: none
    } cases[] = {
        {96, "create_mf\tF\t45.3\t-29.5\t\t\tflag.bmp" + nul + "x", "flag.bmp\\0x"},
        {96, "create_mf\tF\t45.3\t-29.5\t\ta" + nul + "b\tflag.bmp", "a\\0b"},
        {96, "create_mf\tF" + nul + "G\t45.3\t-29.5\t\t\tflag.bmp", nullptr},
        {92, std::string("create_wp") + std::string(20, '\t') + "att" + nul + ".txt", "att\\0.txt"},
        {92, std::string("create_wp") + std::string(19, '\t') + "no" + nul + "file", nullptr},
        {101, "/maps/demo.map" + nul, "demo.map\\0"},
        {503, "Van\tDelivery\tde" + nul + "fault.bmp\t45.3", "de\\0fault.bmp"},
        {503, "Van" + nul + "\tDelivery\tdefault.bmp", nullptr},
        {5006, "name\tsym" + nul + ".bmp", "sym\\0.bmp"},
        {6007, "45.3\t-29.5\t1\t." + nul + "x", ".\\0x"},
        {6005, "2\tname" + nul, nullptr},
        {202, "$GPRMC" + nul, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + testing::PrintToString(c.text));
        if (!c.refused) {
            EXPECT_NO_THROW(platform::RefuseNulInFileNames(c.code, c.text));
            continue;
        }
        try {
            platform::RefuseNulInFileNames(c.code, c.text);
            ADD_FAILURE() << "not refused";
        } catch (const platform::PathHoldsNul& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.refused), std::string::npos) << refused.what();
        }
    }
}

}  // namespace
