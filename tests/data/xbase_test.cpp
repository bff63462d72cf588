// TXBase: tables made by shapelib's dbfcreate/dbfadd, a memo table checked against
// dbfread, damaged headers, and the byte-order reversal.
#include "data/xbase.h"

#include "tests/support/tool_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using data::EXBaseException;
using data::TXBase;
using testsupport::ToolOutput;

// Opens dBase tables with TXBase and walks them by record and field name, covering both files
// built by outside tools and files assembled byte by byte. The fixture gives each test a folder on
// disk, because TXBase works from a file name. SetFilename comes before SetActive, which reads the
// header, and field access and Next follow on the open table. Damaged headers make SetActive
// throw, while a table that does not exist merely leaves it inactive. Memo texts are compared with
// what dbfread extracts from the same files.
class XBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs at the same time from sharing, and deleting, one folder.
        folder = fs::temp_directory_path() / ("xbase_test." + std::to_string(::getpid()) + ".dir");
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    static void Write(const std::string& path, const std::string& bytes)
    {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // can be opened at once.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A town table made by the shapelib tools: NAME (C 20) and POP (N 8).
    std::string MakeTownTable()
    {
        const std::string t = Path("towns.dbf");
        const std::string q = "'" + t + "'";
        // The commands are chained with &&, so "ok" is printed only if all of them succeed; empty
        // output means the table was not made.
        EXPECT_FALSE(ToolOutput("dbfcreate " + q + " -s NAME 20 -n POP 8 0 && dbfadd " + q +
                                " '  Big Creek' 120 && dbfadd " + q + " Alpha 7 && dbfadd " + q +
                                " Omega 9000 && echo ok").empty());
        return t;
    }
    fs::path folder;
};

// dBase III header and descriptors for hand-made tables.
std::string DbfHeader(unsigned char version, std::uint32_t records, std::initializer_list<std::pair<const char*, std::pair<char, int>>> fields)
{
    // The count starts at 1 for the deletion mark in front of each record, so one field of 10
    // gives a record length of 11.
    int recordLength = 1;
    for (auto& f : fields) recordLength += f.second.second;
    std::string h(32, '\0');
    h[0] = char(version);
    std::memcpy(&h[4], &records, 4);
    // 32 bytes of header, 32 for each field and 1 for the closing carriage return: 65 with one
    // field.
    const std::uint16_t headerLength = std::uint16_t(32 + 32 * fields.size() + 1);
    const std::uint16_t rl = std::uint16_t(recordLength);
    // The lengths are copied in the machine's own byte order, which matches the format on a
    // little-endian machine.
    std::memcpy(&h[8], &headerLength, 2);
    std::memcpy(&h[10], &rl, 2);
    for (auto& f : fields) {
        std::string d(32, '\0');
        std::memcpy(&d[0], f.first, std::strlen(f.first));
        d[11] = f.second.first;
        d[16] = char(f.second.second);
        h += d;
    }
    return h + "\r";
}

TEST_F(XBaseTest, WalksAToolMadeTableByNameKeepingLeadingBlanks)
{
    const std::string path = MakeTownTable();
    // Taking away write permission shows that a table can be read without it; the end of the test
    // checks that bytes and permissions are unchanged.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = Read(path);

    TXBase t;
    t.SetFilename(path.substr(0, path.size() - 4));  // the bare name and the full name agree
    EXPECT_EQ(t.Filename(), (folder / "towns").string());
    t.SetFilename(path);
    EXPECT_EQ(t.Filename(), (folder / "towns").string());
    t.SetActive(true);
    ASSERT_TRUE(t.Active());
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.FieldCount(), 2);
    EXPECT_EQ(t.GetFieldName(1), "NAME");
    EXPECT_EQ(t.GetFieldType(1), TXBase::ftCharacter);
    EXPECT_EQ(t.GetFieldType(2), TXBase::ftNumeric);
    EXPECT_EQ(t.FieldIndex("pop"), 2);
    EXPECT_EQ(t.FieldIndex("missing"), 0);

    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.GetFieldByName("name"), "  Big Creek");
    EXPECT_EQ(t.GetFieldByName("POP"), "     120");  // numbers are right-aligned; leading blanks stay
    t.Next();
    // Trailing blanks of the 20-column field are stripped, unlike the leading ones.
    EXPECT_EQ(t.GetFieldByName("NAME"), "Alpha");
    bool asked = false;
    // The handler refuses the move, so Next returns with the table still on record 2.
    t.OnChanging = [&](TXBase&, bool& allow) { asked = true, allow = false; };
    t.Next();
    EXPECT_TRUE(asked);
    EXPECT_EQ(t.Recno(), 2);
    t.OnChanging = nullptr;
    t.Next();
    t.Next();  // never past the end
    // Eof is already true on the last record, whose fields can still be read.
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.GetFieldByName("NAME"), "Omega");

    try {
        // An unknown name throws here, whereas FieldIndex answers 0 for it.
        t.GetFieldByName("NOPE");
        FAIL();
    } catch (const EXBaseException& e) {
        EXPECT_STREQ(e.what(), "Invalid Field Name");
    }
    try {
        // Fields are numbered from 1 and this table has two, so 3 is the first invalid number.
        t.GetFieldName(3);
        FAIL();
    } catch (const EXBaseException& e) {
        EXPECT_STREQ(e.what(), "Invalid Field Number: 3");
    }
    t.SetActive(false);
    EXPECT_FALSE(t.Active());
    EXPECT_THROW(t.Next(), EXBaseException);
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(XBaseTest, EmptyTableOpensAndMissingTableStaysInactive)
{
    Write(Path("empty.dbf"), DbfHeader(0x03, 0, {{"NAME", {'C', 10}}}));
    TXBase t;
    t.SetFilename(Path("empty"));
    t.SetActive(true);
    ASSERT_TRUE(t.Active());
    EXPECT_EQ(t.RecordCount(), 0);
    t.Next();
    // Even without records the position reads as 1, and Next does not move it.
    EXPECT_EQ(t.Recno(), 1);
    EXPECT_FALSE(t.Bof() && t.Eof());

    TXBase missing;
    missing.SetFilename(Path("nothing.dbf"));
    missing.SetActive(true);
    EXPECT_FALSE(missing.Active());
}

TEST_F(XBaseTest, HeadersThatDoNotFitTheFileAreRefused)
{
    const std::string good = DbfHeader(0x03, 1, {{"NAME", {'C', 10}}}) + " abcdefghij";
    // The sound file has 65 bytes of header and one 11-byte record. The patched copies claim a
    // header of 0x7FFF bytes, a record of 4 bytes that cannot hold the field, and one of 0x0FA1,
    // which is 4001 and just over the limit.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"more records than the file holds", DbfHeader(0x03, 5, {{"NAME", {'C', 10}}}) + " abcdefghij"},
        {"truncated header", good.substr(0, 20)},
        {"header longer than the file", [&] { std::string b = good; b[8] = char(0xFF), b[9] = char(0x7F); return b; }()},
        {"fields longer than the record", [&] { std::string b = good; b[10] = 4, b[11] = 0; return b; }()},
        {"record longer than 4000 bytes", [&] { std::string b = good; b[10] = char(0xA1), b[11] = 0x0F; return b; }()},
    };
    for (const Case& c : cases) {
        Write(Path("bad.dbf"), c.bytes);
        TXBase t;
        t.SetFilename(Path("bad"));
        try {
            t.SetActive(true);
            // Records the failure without leaving the function, so the remaining cases still run.
            ADD_FAILURE() << c.what;
        } catch (const EXBaseException& e) {
            EXPECT_STREQ(e.what(), "Error Reading Header Info.") << c.what;
        }
    }
}

TEST_F(XBaseTest, MemoTextEqualsDbfread)
{
    // Debian's Python, where python3-dbfread installs.
    if (ToolOutput("/usr/bin/python3 -c 'import dbfread' 2>/dev/null && echo ok").empty())
        GTEST_SKIP() << "dbfread is not installed";
    // Version 0x83 is dBase III with a memo file. The NOTES field holds a block number in ten
    // columns, where 0 or blanks mean no text.
    std::string dbf = DbfHeader(0x83, 4, {{"NAME", {'C', 6}}, {"NOTES", {'M', 10}}});
    dbf += " short          1";
    dbf += " zero           0";
    dbf += " long           2";
    dbf += " blank           ";
    dbf += "\x1A";
    Write(Path("memo.dbf"), dbf);
    std::string dbt(512, '\0');
    // Block 0 is this header, block 1 the first text and blocks 2 and 3 the second, so 4 is the
    // next free one.
    dbt[0] = 4;  // next free block
    std::string first = "River crossing\r\nford at low water\x1A\x1A";
    // Padding to the full 512 bytes puts the next text exactly at the start of block 2.
    first.resize(512, '\0');
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "line " + std::to_string(i) + " ";
    std::string second = longText + "\x1A\x1A";
    second.resize(1024, '\0');
    Write(Path("memo.dbt"), dbt + first + second);

    TXBase t;
    t.SetFilename(Path("memo.dbf"));
    t.SetActive(true);
    std::string ours;
    // Counts records instead of testing Eof, which turns true while the last record is still
    // unread. The bar after each text keeps empty memos visible in the comparison.
    for (int i = 0; i < t.RecordCount(); ++i, t.Next()) ours += t.GetFieldByName("NOTES") + "|";
    const std::string theirs = ToolOutput(
        "/usr/bin/python3 -c \"import dbfread,sys\n"
        "for r in dbfread.DBF(sys.argv[1], encoding='latin1', char_decode_errors='strict'):\n"
        "    sys.stdout.write((r['NOTES'] or '') + '|')\" '" + Path("memo.dbf") + "'");
    EXPECT_EQ(ours, theirs);
    EXPECT_NE(ours.find("ford at low water"), std::string::npos);
    EXPECT_NE(ours.find("line 59 "), std::string::npos);
}

TEST(SwapLongIntBytes, ReversesTheFourBytesBothWays)
{
    EXPECT_EQ(data::SwapLongIntBytes(0x0A270000), 9994);  // 00 00 27 0A read big-endian
    EXPECT_EQ(data::SwapLongIntBytes(9994), 0x0A270000);
    // With the top bit set the number is negative, and the sign must not spread into the other
    // bytes.
    EXPECT_EQ(data::SwapLongIntBytes(std::int32_t(0x80000001u)), 0x01000080);
}

}  // namespace
