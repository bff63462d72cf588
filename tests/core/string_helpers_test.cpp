// Helpers' edge cases, with expected values worked out from the definitions.
#include "core/string_helpers.h"

#include "platform/clock.h"
#include "tests/support/user_locales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace core;

TEST(FieldReaders, CommaTabAndWordFields)
{
    // Counted from 1, the fields are: a, one blank, nothing, b between blanks, 12.5 m, +42 and 1
    // 2.
    const std::string line = "a, ,,  b  ,12.5 m,+42,1 2";
    EXPECT_EQ(core::GetCommaField(line, 1, "d"), "a");
    EXPECT_EQ(core::GetCommaField(line, 2, "d"), "");      // only a blank: empty, not the default
    EXPECT_EQ(core::GetCommaField(line, 3, "d"), "d");     // empty field
    EXPECT_EQ(core::GetCommaFieldRaw(line, 4, "d"), "  b  ");
    EXPECT_EQ(core::GetCommaField(line, 9, "d"), "d");     // beyond the last
    // A float field gives its leading number, so the unit after 12.5 does no harm. Text without a
    // number gives 0, not the default; the default of -1 comes back when the number overflows.
    EXPECT_DOUBLE_EQ(core::GetCommaFloat(line, 5, -1), 12.5);
    EXPECT_DOUBLE_EQ(core::GetCommaFloat("x,abc", 2, -1), 0.0);
    EXPECT_DOUBLE_EQ(core::GetCommaFloat("x,1e999", 2, -1), -1.0);  // overflow
    EXPECT_EQ(core::GetCommaInt(line, 6, -1), 42);
    // Integers are strict where floats are lenient: the whole field has to be one number, so "1 2"
    // gives the default.
    EXPECT_EQ(core::GetCommaInt(line, 7, -1), -1);
    EXPECT_EQ(core::GetTabField("a\t b \tc", 2, "d"), "b");
    EXPECT_EQ(core::GetTabInt("a\t7", 2, 0), 7);

    // A small code is the number of the word. Code 102 gives everything from word 2 to the end of
    // the line, inner blanks included, and 8003 the first 8 characters of word 3. A tab parts the
    // words of "A\tB", but stays inside the first word of "A\tB C", where there is a blank to
    // split at. A word past the last gives the default.
    struct Case {
        const char* line;
        int code;
        const char* word;
    } words[] = {
        {"  A   B  C", 2, "B"},        {"  A   B  C", 102, "B  C"},   {"A\tB", 2, "B"},
        {"A\tB C", 1, "A\tB"},         {"A B", 3, "def"},             {"NAME12345678 rest", 1, "NAME12345678"},
        {"N1 N2 ABCDEFGHIJ", 8003, "ABCDEFGH"}, {"AB  CDEF", 2002, "C"}};
    for (const auto& c : words) {
        const std::string expected = std::string(c.word).empty() ? "def" : c.word;
        EXPECT_EQ(core::GetWordField(c.line, c.code, "def"), expected) << c.line << " " << c.code;
    }
}

TEST(TextHelpers, PaddingTrimmingAndQuotes)
{
    EXPECT_EQ(core::PadLeftZeros("7", 3), "007");
    // Zero padding leaves a text that is already longer whole, while PadRightSpaces below cuts it
    // to the width.
    EXPECT_EQ(core::PadLeftZeros("1234", 3), "1234");
    EXPECT_EQ(core::PadRightSpaces("ABCDEFGH", 6), "ABCDEF");
    EXPECT_EQ(core::PadWithSpaces("AB", 4), "AB  ");
    EXPECT_EQ(core::PadLeftSpaces("AB", 4), "  AB");
    // Padding stops at 250 characters, whatever width is asked for.
    EXPECT_EQ(core::PadLeftZeros("", 300).size(), 250u);
    EXPECT_EQ(core::TrimBlanks(" \ta b\t "), "\ta b\t");  // tabs are not blanks
    EXPECT_TRUE(core::IsBlank("   "));
    // A tab counts as text here, just as it survives the trimming above.
    EXPECT_FALSE(core::IsBlankText(" \t"));
    // The byte E9 lies outside ASCII and has to come through unchanged.
    EXPECT_EQ(core::UpperCaseText("abc\xe9z"), "ABC\xe9Z");
    EXPECT_EQ(core::UnquoteText("  \"quoted text\" "), "quoted text");
    // An opening quote goes even when no closing one matches it.
    EXPECT_EQ(core::UnquoteText("\"lone"), "lone");
    EXPECT_EQ(core::UnquoteText("   "), "");
}

TEST(TextHelpers, StripTrailingZerosOnlyInTheDecimalPart)
{
    // The separator is a global that other tests read too. EXPECT checks carry on after a failure,
    // so the line that puts it back is still reached.
    const char saved = core::DecimalSeparatorChar;
    core::DecimalSeparatorChar = '.';
    // Blanks at the end go first, then the zeros before them, but one digit stays after the
    // separator: 3.000 becomes 3.0. Zeros of a whole number or of an exponent carry value and are
    // kept.
    EXPECT_EQ(core::StripTrailingZeros("12.500  "), "12.5");
    EXPECT_EQ(core::StripTrailingZeros("3.000"), "3.0");
    EXPECT_EQ(core::StripTrailingZeros("100"), "100");
    EXPECT_EQ(core::StripTrailingZeros("1.5E10"), "1.5E10");
    EXPECT_EQ(core::StripTrailingZeros(""), "");
    core::DecimalSeparatorChar = ',';
    EXPECT_EQ(core::StripTrailingZeros("2,50"), "2,5");
    core::DecimalSeparatorChar = saved;
}

TEST(Numbers, TextToFloatAndStrictIntegers)
{
    // The lenient reader takes a comma as well as a point and ignores blanks around the number.
    EXPECT_DOUBLE_EQ(core::TextToFloat(" 12,5 "), 12.5);
    EXPECT_DOUBLE_EQ(core::TextToFloat("-1.5e3"), -1500.0);
    EXPECT_DOUBLE_EQ(core::TextToFloat(".5"), 0.5);
    for (const char* zero : {"", "abc", "-", ".", "e5"}) EXPECT_DOUBLE_EQ(core::TextToFloat(zero), 0.0) << zero;
    EXPECT_DOUBLE_EQ(core::TextToFloat("1e-400"), 0.0);  // underflow is zero, not an error
    EXPECT_EQ(core::StrToIntDef("12abc", 5), 5);
    // A dollar sign marks hexadecimal: 1F is 16 + 15 = 31.
    EXPECT_EQ(core::StrToInt("$1F"), 31);
    try {
        // Caught by hand rather than with EXPECT_THROW, since the wording of the message is
        // checked too. FAIL is reached if nothing is thrown.
        core::StrToInt("abc");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

// A box's value: the whole text one number as the lenient reader reads it; a text without
// one, with anything after it, or overflowing is refused where the lenient reader gives 0 or
// its leading number.
TEST(Numbers, ValueReaderRefusesATextThatIsNoNumber)
{
    const struct {
        const char* text;
        double value;
    } numbers[] = {{"0", 0}, {" -0,5 ", -0.5}, {"-.5", -0.5}, {"12.", 12}, {"1e3", 1000}, {"1e-400", 0}};
    for (const auto& n : numbers) {
        // 99 is none of the expected values, so a reader that returned true without storing its
        // result would show.
        double value = 99;
        EXPECT_TRUE(core::TryTextToNumber(n.text, value)) << n.text;
        EXPECT_EQ(value, n.value) << n.text;
    }
    for (const char* none : {"", "  ", ".", ",", "-", "+", "-.", "+,", "e5", "abc", ". 5", "1e999", "12abc", "12/5",
                             "9 km", "1e", "1e+", "1.5.2", "- 5", "5-"}) {
        double value = 99;
        EXPECT_FALSE(core::TryTextToNumber(none, value)) << none;
        EXPECT_EQ(value, 99) << none;  // untouched
    }
    // The lenient counterpart accepts the lone point that was refused above, and overwrites the 99
    // with 0.
    double lenient = 99;  // file fields rely on 0 for a field without a number
    EXPECT_TRUE(core::TryTextToFloat(".", lenient));
    EXPECT_EQ(lenient, 0);
}

TEST(Numbers, FormattingRoundsHalfAwayFromZero)
{
    const char saved = core::DecimalSeparatorChar;
    core::DecimalSeparatorChar = '.';
    // Precision counts significant digits and is applied before the decimals: 1.23456789 at 4
    // becomes 1.235, then zeros fill it up to six places. 123456 has more whole digits than a
    // precision of 3 allows, so it turns to the exponent form. A negative value that rounds to
    // zero loses its sign.
    struct Case {
        double value;
        int precision, digits;
        const char* fixed;
    } cases[] = {{0.125, 15, 2, "0.13"},        {-0.125, 15, 2, "-0.13"},   {2.5, 15, 0, "3"},
                 {1.23456789, 4, 6, "1.235000"}, {-0.001, 15, 2, "0.00"},   {777.0, 16, 9, "777.000000000"},
                 {9.9999, 15, 2, "10.00"},       {123456.0, 3, 1, "1.23E05"}, {0.0, 15, 3, "0.000"}};
    for (const auto& c : cases)
        EXPECT_EQ(core::FormatFixed(c.value, c.precision, c.digits), c.fixed) << c.value;
    // The general form drops zeros at the end and goes over to an exponent for very large or small
    // values. With a last argument of 2 the exponent 6 is written as 06.
    EXPECT_EQ(core::FormatGeneral(12.5, 15, 0), "12.5");
    EXPECT_EQ(core::FormatGeneral(1.0 / 3, 4, 0), "0.3333");
    EXPECT_EQ(core::FormatGeneral(1.5e20, 15, 0), "1.5E20");
    EXPECT_EQ(core::FormatGeneral(0.000001, 15, 2), "1E-06");
    core::DecimalSeparatorChar = ',';
    EXPECT_EQ(core::FormatFixed(1.5, 15, 1), "1,5");
    EXPECT_EQ(core::PointToDecimalSeparator("1.5"), "1,5");
    core::DecimalSeparatorChar = saved;
    // 7.5 is 1.5 steps of 5 and goes up to 2, while 12.5 is 2.5 steps and goes down to 2, so both
    // give 10. A step of 0 gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(core::RoundToStep(7.5, 5), 10.0);
    EXPECT_DOUBLE_EQ(core::RoundToStep(12.5, 5), 10.0);  // 2.5 steps: halves to even
    EXPECT_DOUBLE_EQ(core::RoundToStep(3, 0), 0.0);
}

// The printf forms of files, replies and library set-up texts keep a point whatever the
// locale. The values are exact in binary (or far from a rounding edge), so each text is
// worked out by hand; the fixed form rounds an exact tie to even as printf does.
TEST(Numbers, PointFormsKeepThePointUnderEveryLocale)
{
    // The table is built inside the lambda so that the formatting itself runs under each locale;
    // built outside, it would run once, under the locale the test started with.
    testsupport::UnderEachUserLocale([] {
        // The width is a minimum: 45.23500000 has 11 characters and gets two blanks to reach 13,
        // while 1234.5 is not cut to 3. SignedExponentText keeps a place for the sign, blank when
        // positive, and writes at least four exponent digits: 0.0009765625 is 9.765625E-4, which
        // rounds to 9.77E-0004.
        const struct {
            std::string text;
            const char* expected;
        } cases[] = {
            {core::PointFixed(45.235, 8, 13), "  45.23500000"},
            {core::PointFixed(-29.48, 8, 13), " -29.48000000"},
            {core::PointFixed(1234.5, 1, 3), "1234.5"},
            {core::PointFixed(2.5, 0), "2"},
            {core::PointGeneral(6377397.25, 17), "6377397.25"},
            {core::PointGeneral(-0.0001220703125, 17), "-0.0001220703125"},
            {core::PointGeneral(std::ldexp(1.0, -20), 17), "9.5367431640625e-07"},
            {core::PointExponent(-777.0, 3), "-7.770E+02"},
            {core::PointExponent(HUGE_VAL, 3), "INF"},
            {core::SignedExponentText(-777.0, 3), "-7.770E+0002"},
            {core::SignedExponentText(1.5, 14), " 1.50000000000000E+0000"},
            {core::SignedExponentText(0.0009765625, 2), " 9.77E-0004"},
            {core::SignedExponentText(std::ldexp(1.0, 1000), 3), " 1.072E+0301"},
        };
        for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
    });
}

// The strict reader takes the whole text as one number with a point, or the system decimal
// separator, whatever the C library's locale; anything else is refused, value untouched.
TEST(Numbers, StrictFloatReadsTheWholeTextUnderEveryLocale)
{
    // Saved outside the lambda, which sets the separator anew on every run.
    const char saved = core::DecimalSeparatorChar;
    testsupport::UnderEachUserLocale([] {
        // Both separators are tried under each locale, because the reader must follow this global
        // and not the locale. The point is accepted with either setting.
        for (const char separator : {'.', ','}) {
            core::DecimalSeparatorChar = separator;
            const struct {
                const char* text;
                double value;
            } numbers[] = {{"45.5", 45.5}, {" +1.5e2 ", 150.0}, {"-0.25", -0.25}, {"7", 7.0}};
            for (const auto& n : numbers) {
                double value = 0;
                EXPECT_TRUE(core::TryStrToFloat(n.text, value)) << n.text;
                EXPECT_EQ(value, n.value) << n.text;
            }
            double comma = 0;
            // A comma counts as the decimal sign only while it is the system separator.
            EXPECT_EQ(core::TryStrToFloat("1,5", comma), separator == ',');
            // C's strtod would take inf, nan and 0x10, and would stop quietly before the x of
            // 1.5x; this reader has to refuse them all.
            for (const char* refused : {"", "  ", "inf", "nan", "0x10", "1.5x", "+-1", "1e999", "1 5"}) {
                double value = -3;
                EXPECT_FALSE(core::TryStrToFloat(refused, value)) << refused;
                EXPECT_EQ(value, -3) << refused;
            }
        }
    });
    core::DecimalSeparatorChar = saved;
    EXPECT_THROW(core::StrToFloat("abc"), core::ConversionError);
}

TEST(Geometry, SegmentIntersection)
{
    int x = -1, y = -1;
    EXPECT_TRUE(core::SegmentIntersection(x, y, 0, 0, 10, 10, 0, 10, 10, 0));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    EXPECT_TRUE(core::SegmentIntersection(x, y, 0, 0, 10, 0, 10, 0, 10, 10));  // touching ends
    EXPECT_EQ(x, 10);
    EXPECT_FALSE(core::SegmentIntersection(x, y, 0, 0, 10, 0, 0, 5, 10, 5));  // parallel
    // x held 10 from the call before, so this 0 shows that a failed call writes its outputs as
    // well. Callers can't count on their old values staying.
    EXPECT_EQ(x, 0);
    // The lines through these segments cross at (2.5, 2.5), which lies beyond the ends of both, so
    // there is no intersection.
    EXPECT_FALSE(core::SegmentIntersection(x, y, 0, 0, 1, 1, 5, 0, 6, -1));
}

TEST(Encodings, FieldEncodingsRoundTrip)
{
    const std::string text = "a,b\r\nc";
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the b would become part of the escape.
    EXPECT_EQ(core::EncodeCommas(text), "a\xd1" "b\r\nc");
    EXPECT_EQ(core::EncodeLineBreaks(text), "a,b\xd5\xd2" "c");
    // Commas and line breaks turn into different bytes, so the two encodings can be stacked and
    // undone in reverse order.
    EXPECT_EQ(core::DecodeLineBreaks(core::DecodeCommas(core::EncodeCommas(core::EncodeLineBreaks(text)))), text);
    EXPECT_EQ(core::DecodeCommas("x\xd1y"), "x,y");  // a 209 already present comes back as a comma
}

TEST(Encodings, OneLineTextBlanksEveryBreakCharacterAndKeepsTheLength)
{
    // Each CR and each LF becomes one blank of its own, so a CR LF pair leaves two. The text with
    // a NUL is given its length, since a plain literal would end at the NUL.
    const struct {
        std::string text, oneLine;
    } cases[] = {
        {"Wp\r\nC", "Wp  C"}, {"Wp\nC", "Wp C"},     {"Wp\rC", "Wp C"},     {"WpC\r\n", "WpC  "},
        {"WpC\n", "WpC "},     {"WpC\r", "WpC "},     {"\n\rX", "  X"},     {"a,b\xd5\xd2", "a,b\xd5\xd2"},
        {"", ""},              {std::string("n\0l", 3), std::string("n\0l", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(core::OneLineText(c.text), c.oneLine) << c.text;
}

TEST(Files, LineReaderAcceptsMixedLineEnds)
{
    std::istringstream in(std::string("ab\rcd\nef\r\ngh\r\rij\r"));
    std::string line;
    // The count covers the bytes consumed, not the text returned: four letters, the dropped CR and
    // the LF make 6.
    EXPECT_EQ(core::ReadTextLineCounted(in, line), 6);
    EXPECT_EQ(line, "abcd");  // a lone CR is dropped; the character after it stays
    ASSERT_TRUE(core::ReadTextLine(in, line));
    EXPECT_EQ(line, "ef");
    ASSERT_TRUE(core::ReadTextLine(in, line));
    // Two CRs in a row do end a line, although a single one inside a line is just dropped.
    EXPECT_EQ(line, "gh");
    ASSERT_TRUE(core::ReadTextLine(in, line));
    EXPECT_EQ(line, "ij");
    // At the end of the input the line is emptied too, so no caller goes on with the last text.
    EXPECT_FALSE(core::ReadTextLine(in, line));
    EXPECT_EQ(line, "");
}

TEST(Files, FolderNames)
{
    EXPECT_EQ(core::RemoveTrailingBackslash(" C:\\Maps\\"), "C:\\Maps");
    EXPECT_EQ(core::RemoveTrailingBackslash("/data/maps/"), "/data/maps");
    // A lone separator is the root and stays; without it the path would be empty.
    EXPECT_EQ(core::RemoveTrailingBackslash("\\"), "\\");
    // An empty folder stays empty, as a separator added to it would name the root.
    EXPECT_EQ(core::AddTrailingBackslash(""), "");
    EXPECT_EQ(core::AddTrailingBackslash("/data"), "/data/");
    // A folder's name may end in blanks: they stay.
    EXPECT_EQ(core::RemoveTrailingBackslash("/data/maps /"), "/data/maps ");
    EXPECT_EQ(core::RemoveTrailingBackslash("/data/maps  "), "/data/maps  ");
    EXPECT_EQ(core::AddTrailingBackslash("/data/maps "), "/data/maps /");
    EXPECT_EQ(core::ExtractFileName("C:\\Maps\\area.map"), "area.map");
    EXPECT_EQ(core::ExtractFileDir("/a/b/c.map"), "/a/b");
}

TEST(Files, CopyExpandsLzCompressedFiles)
{
    namespace fs = std::filesystem;
    // mkdtemp fills in the six X characters in place, so it needs a writable buffer with them at
    // its end.
    std::string pattern = (fs::temp_directory_path() / "lzXXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    // "ABCABCABCX" compressed by hand: literals A B C, a match of 6 from window position
    // 4080 (where the first literal went), then literal X.
    const unsigned char szdd[] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A', 0, 10, 0, 0, 0,
                                  0x17,  // flags: literal, literal, literal, match, literal
                                  'A', 'B', 'C', 0xF0, 0xF3, 'X'};
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read back.
    std::ofstream(dir + "/in._", std::ios::binary).write(reinterpret_cast<const char*>(szdd), sizeof szdd);
    core::CopyFileLZ(dir + "/in._", dir + "/out.txt");
    std::ifstream out(dir + "/out.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    // The match of 6 is longer than the three letters written so far, so it must be copied byte by
    // byte, reading again what it has just written: ABC, then ABCABC, then X.
    EXPECT_EQ(text, "ABCABCABCX");
    // A file that isn't compressed goes through the same call.
    std::ofstream(dir + "/plain.txt") << "plain";
    core::CopyFileLZ(dir + "/plain.txt", dir + "/copy.txt");
    EXPECT_TRUE(core::FileExists(dir + "/copy.txt"));
    EXPECT_THROW(core::CopyFileLZ(dir + "/missing", dir + "/x"), std::runtime_error);
    fs::remove_all(dir);
}

TEST(Timing, WaitCallsTheHookUntilTheTimeIsUp)
{
    platform::FakeClock clock;
    platform::InstallClock(&clock);
    std::vector<int> asked;
    // The hook gets the time still left and has to move the fake clock itself; otherwise no time
    // would pass for the wait.
    core::SetWaitHook([&](int ms) {
        asked.push_back(ms);
        clock.ticks += 30;  // the event loop returned after 30 ms
    });
    core::WaitMilliseconds(0);
    EXPECT_TRUE(asked.empty());
    core::WaitMilliseconds(100);
    // Every call uses up 30 ms, so 100, 70, 40 and 10 are left; the fourth call takes the clock to
    // 120, past the end.
    EXPECT_EQ(asked, (std::vector<int>{100, 70, 40, 10}));
    core::SetWaitHook(nullptr);
    core::WaitMilliseconds(50);  // the default sleeps on the installed clock
    // 120 from the hook's four calls and 50 from the default sleep.
    EXPECT_EQ(clock.ticks, 170);
    // The installed clock is a local of this test, so it has to be taken out before it goes out of
    // scope.
    platform::InstallClock(nullptr);
}

}  // namespace
