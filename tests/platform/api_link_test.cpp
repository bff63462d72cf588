// Program interface frames, checked against bytes written out by hand from the frame
// layout (three little-endian uint32, then the payload), and the socket's folder.
#include "platform/api_link.h"
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using platform::ApiFrame;
using platform::ApiFrameReader;
using Status = ApiFrameReader::Status;

// Takes ints so that zeros and values above 127 can be listed as they are; a plain string literal
// would end at its first zero.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// Header of a frame, written byte by byte.
std::string Header(std::uint32_t kind, std::uint32_t code, std::uint32_t length)
{
    // The lowest byte goes first, so 51 (0x33) becomes 33 00 00 00. Building it here keeps the
    // reader's tests independent of AppendApiFrame.
    std::string s;
    for (std::uint32_t v : {kind, code, length})
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Takes frames until the reader gives another status, and leaves that status in last, so the
// caller can tell waiting for more bytes from a bad stream.
std::vector<ApiFrame> ReadAll(ApiFrameReader& reader, Status& last)
{
    std::vector<ApiFrame> frames;
    ApiFrame f;
    while ((last = reader.Next(f)) == Status::Frame) frames.push_back(f);
    return frames;
}

TEST(ApiFrames, EncodeAsTheLayoutSays)
{
    std::string out;
    platform::AppendApiFrame(out, platform::kApiCommand, 0x00010033, "ab");
    EXPECT_EQ(out, Bytes({1, 0, 0, 0, 0x33, 0, 1, 0, 2, 0, 0, 0}) + "ab");
    EXPECT_EQ(platform::ApiResultPayload(1), Bytes({1, 0, 0, 0}));
    EXPECT_EQ(platform::ApiResultValue(Bytes({0, 0, 0, 0})), 0);
    // A payload shorter than the four bytes of a result gives -1.
    EXPECT_EQ(platform::ApiResultValue("\1"), -1);
}

TEST(ApiFrames, FramesSurviveAnySplitOfTheStream)
{
    // Four frames, 52 bytes in all: two without payload, one with a tab in it and one whose
    // payload is a single zero byte.
    const std::string stream = Header(1, 51, 0) + Header(4, 0xFFFFFFFF, 0) + Header(5, 0, 3) + "x\ty"
                               + Header(3, 160, 1) + std::string(1, '\0');
    // Cuts from 0 to 52 include an empty first or second part and splits inside a header or a
    // payload.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        ApiFrameReader reader;
        Status last{};
        reader.Add(stream.data(), cut);
        // Frames already complete are taken out before the rest arrives, so the reader must carry
        // an unfinished one over to the next Add.
        std::vector<ApiFrame> frames = ReadAll(reader, last);
        reader.Add(stream.data() + cut, stream.size() - cut);
        for (ApiFrame& f : ReadAll(reader, last)) frames.push_back(f);
        ASSERT_EQ(frames.size(), 4u) << "cut at " << cut;
        EXPECT_EQ(last, Status::NeedMore);
        EXPECT_FALSE(reader.HasPartialFrame());
        EXPECT_EQ(frames[0].code, 51u);
        // The code travels unsigned; 0xFFFFFFFF read as a signed number is -1.
        EXPECT_EQ(static_cast<std::int32_t>(frames[1].code), -1);
        EXPECT_EQ(frames[2].payload, "x\ty");
        EXPECT_EQ(frames[3].payload, std::string(1, '\0'));
    }
}

TEST(ApiFrames, BadHeadersAreJudgedBeforeThePayload)
{
    struct Case {
        const char* what;
        std::string header;
        Status expected;
    };
    // Only headers are fed here, so the verdict cannot depend on a payload. A length of 65536 is
    // still accepted and waits; 65537 is refused.
    const Case cases[] = {
        {"length above 64 KiB", Header(1, 51, 64 * 1024 + 1), Status::Bad},
        {"huge length", Header(1, 51, 0xFFFFFFFF), Status::Bad},
        {"kind 0", Header(0, 51, 0), Status::Bad},
        {"kind 7", Header(7, 51, 0), Status::Bad},
        {"64 KiB exactly waits for its payload", Header(1, 51, 64 * 1024), Status::NeedMore},
    };
    for (const Case& c : cases) {
        ApiFrameReader reader;
        reader.Add(c.header.data(), c.header.size());
        ApiFrame f;
        EXPECT_EQ(reader.Next(f), c.expected) << c.what;
        // A bad stream stays bad whatever follows.
        const std::string good = Header(1, 1, 0);
        reader.Add(good.data(), good.size());
        // In the waiting case these 12 bytes merely count towards the 65536 of the payload, so
        // only the bad streams are checked again.
        if (c.expected == Status::Bad) {
            EXPECT_EQ(reader.Next(f), Status::Bad) << c.what;
        }
    }
}

// The one zero that ends a payload is a C client's terminator, and the one line end before
// it a line-based client's; any other zero or line break stays.
TEST(ApiFrames, PayloadTextDropsTheTerminatorAndTheFinalLineEndAlone)
{
    // Payloads with a zero inside are given with their length, or the literal would be cut there.
    // The zero goes first and then one line end: "s2.map\r\n\0" loses three bytes, while "a\n\r"
    // loses only the "\r", since that order is no pair.
    const struct {
        std::string payload, text;
    } cases[] = {
        {std::string(1, '\0'), ""},
        {std::string("$GPRMC\0", 7), "$GPRMC"},
        {std::string("a.map\0\0", 7), std::string("a.map\0", 6)},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {std::string("a\0\tb", 4), std::string("a\0\tb", 4)},
        {"", ""},
        {"plain", "plain"},
        {"s2.map\r\n", "s2.map"},
        {"s2.map\n", "s2.map"},
        {"s2.map\r", "s2.map"},
        {std::string("s2.map\r\n\0", 9), "s2.map"},
        {"\r\n", ""},
        {"\n", ""},
        // One line end only: the one before it belongs to the last field.
        {"a\r\n\r\n", "a\r\n"},
        {"a\n\n", "a\n"},
        {"a\r\r\n", "a\r"},
        {"a\n\r", "a\n"},
        {"a\r\r", "a\r"},
        // A zero before the line end ends no C string: it stays.
        {std::string("a\0\r\n", 4), std::string("a\0", 2)},
        {"a\r\nb\tc\rd\ne", "a\r\nb\tc\rd\ne"},
        {"create_mf\tM1\r\nMX\t45.28\r\n", "create_mf\tM1\r\nMX\t45.28"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ApiPayloadText(c.payload), c.text) << testing::PrintToString(c.payload);
}

TEST(ApiFrames, ExactCodePageConversion)
{
    std::string out, refused;
    // Three bytes or two become one: C3 BC gives FC, E2 82 AC gives 80 and E2 80 94 gives 97.
    ASSERT_TRUE(platform::Utf8ToCp1252Exact("Z\xC3\xBCrich \xE2\x82\xAC\xE2\x80\x94", out, refused));
    EXPECT_EQ(out, "Z\xFCrich \x80\x97");
    EXPECT_FALSE(platform::Utf8ToCp1252Exact("ab\xE4\xB8\xAD", out, refused));
    // The refused character is handed back whole, with all its UTF-8 bytes, and without the "ab"
    // before it.
    EXPECT_EQ(refused, "\xE4\xB8\xAD");
    EXPECT_FALSE(platform::Utf8ToCp1252Exact("a\xC3", out, refused));  // broken sequence
}

struct ApiSocketFolder : ::testing::Test {
    void SetUp() override
    {
        // The process ID in the name keeps test runs at the same time apart; a folder left under
        // that name is removed first.
        root = std::filesystem::temp_directory_path() / ("api_link_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directory(root);
        // The value is copied because the pointer from getenv may not outlive the setenv calls in
        // the test.
        if (const char* x = std::getenv("XDG_RUNTIME_DIR")) savedRuntime = x;
    }
    void TearDown() override
    {
        std::filesystem::remove_all(root);
        // An empty saved value stands for a variable that was not set, so it is removed again.
        if (savedRuntime.empty()) unsetenv("XDG_RUNTIME_DIR");
        else setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    }
    std::filesystem::path root;
    std::string savedRuntime;
};

TEST_F(ApiSocketFolder, DefaultPlaceAndPrivateFolder)
{
    setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
    EXPECT_EQ(platform::DefaultApiSocketPath(), "/run/user/4242/Trovimapper");
    unsetenv("XDG_RUNTIME_DIR");
    // Without the runtime folder, the user ID in the folder's name gives each user a separate
    // place.
    EXPECT_TRUE(platform::DefaultApiSocketPath().ends_with("/trovim-" + std::to_string(getuid()) + "/Trovimapper"));

    std::string error;
    const std::string made = (root / "trovim-x" / "Trovimapper").string();
    ASSERT_TRUE(platform::PrepareApiSocketFolder(made, error)) << error;
    struct stat st {};
    ASSERT_EQ(stat((root / "trovim-x").c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: everything for the owner and
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Open to others, or a link planted in its place: refused.
    std::filesystem::create_directory(root / "open");
    // The mode is set explicitly because the one from create_directory depends on the umask.
    chmod((root / "open").c_str(), 0755);
    EXPECT_FALSE(platform::PrepareApiSocketFolder((root / "open" / "Trovimapper").string(), error));
    // The link leads to the very folder accepted above, so only the link itself can be the reason
    // for the refusal.
    std::filesystem::create_directory_symlink(root / "trovim-x", root / "link");
    EXPECT_FALSE(platform::PrepareApiSocketFolder((root / "link" / "Trovimapper").string(), error));
}

}  // namespace
