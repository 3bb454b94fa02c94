// UTF-16 files: the byte-order mark rules, line splitting, and the key file's
// lookups, including lines that pass the key and value limits.
#include "res/unicode_file.h"
#include "res/wstring.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Little-endian UTF-16 of ASCII/Latin-1 text, with the given leading bytes.
std::string Utf16(const std::string& text, const std::string& mark = "\xFF\xFE")
{
    // Each input byte becomes a 16-bit unit with a zero high byte, so "a" gives 61 00 after the
    // mark; only ASCII and Latin-1 text map exactly.
    std::string out = mark;
    for (unsigned char c : text) {
        out += (char)c;
        out += '\0';
    }
    return out;
}

std::string WriteTemp(const char* name, const std::string& data)
{
    // A separate file per name keeps the cases from overwriting each other; the temporary stream
    // is flushed and closed at the end of the statement, before the path is returned.
    std::string path = std::string(KV_BUILD_DIR) + "/res_unicode_test_" + name;
    std::ofstream(path, std::ios::binary) << data;
    return path;
}

std::string Narrow(const WString& s)
{
    // A null text is shown as "<null>" so that it differs from an empty one; the "Blank" key below
    // depends on this.
    if (!s.text)
        return "<null>";
    std::string out;
    for (uint32_t i = 0; i < s.length; i++)
        out += (char)(s.text[i] & 0xFF);
    return out;
}

TEST(UnicodeFile, ByteOrderMarkRules)
{
    // `opens` is both what Open returns and what the first ReadLine returns; `message` says
    // whether stderr gets the complaint, which only the ASCII file prints, while empty and
    // one-byte files fail silently.
    struct Case { const char* name; std::string data; int opens; bool message; } cases[] = {
        {"ff_fe", Utf16("a\n"), 1, false},
        {"fe_ff", Utf16("a\n", "\xFE\xFF"), 1, false},  // taken, yet read little-endian
        {"ascii", "ab\ncd\n", 0, true},
        {"empty", "", 0, false},
        {"one_byte", "\xFF", 0, false},
    };
    for (auto& c : cases) {
        std::string path = WriteTemp(c.name, c.data);
        UnicodeFile file;
        testing::internal::CaptureStderr();
        EXPECT_EQ(file.Open(path.c_str()), c.opens) << c.name;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.message ? path + " : Not a Unicode UTF16 File\n" : "") << c.name;
        WString line;
        // On a file that failed to open, ReadLine returns 0 and no line is checked.
        EXPECT_EQ(file.ReadLine(line), c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(Narrow(line), "a");
        }
        // Close is called twice to show that a second Close on the same file does no harm.
        file.Close();
        file.Close();
    }
    UnicodeFile missing;
    // stderr is not captured here, so whatever a missing file prints is not checked.
    EXPECT_EQ(missing.Open("/nonexistent/text.txt"), 0);
}

TEST(UnicodeFile, LinesWithoutTheirBreaksAndLongLinesInPieces)
{
    std::string longLine(UNICODE_LINE_MAX + 10, 'x');
    // "\r\n" and "\n" both end a line, so "\r\n\r\n" yields one empty line, and the last line has
    // no break at all.
    std::string path = WriteTemp("lines", Utf16("one\r\n\r\ntwo\nlast" "\n" + longLine));
    UnicodeFile file;
    ASSERT_EQ(file.Open(path.c_str()), 1);
    std::vector<std::string> got;
    WString line;
    while (file.ReadLine(line))
        got.push_back(Narrow(line));
    // The overlong line comes back as a UNICODE_LINE_MAX-unit piece, then a second piece holding
    // the 10 units left over.
    std::vector<std::string> want = {"one", "", "two", "last",
                                     std::string(UNICODE_LINE_MAX, 'x'), std::string(10, 'x')};
    EXPECT_EQ(got, want);
}

// The lines cover a blank line, a line with no '=', a space before '=', a repeated key, '=' inside
// a value, an empty value, an empty key and Latin-1 letters.
const char* const kKeys =
    "Title=Kravelon\r\n"
    "\r\n"
    "no equals sign here\r\n"
    "Spaced =with space\r\n"
    "Both=first\r\n"
    "Both=second\r\n"
    "Expr=a=b\r\n"
    "Blank=\r\n"
    "=no key\r\n"
    "Accent=\xE9t\xE9\r\n";

TEST(UnicodeKeyFile, LookupsAreExactAndTheFirstLineWins)
{
    UnicodeKeyFile keys;
    ASSERT_EQ(keys.Load(WriteTemp("keys", Utf16(kKeys)).c_str()), 1);
    EXPECT_EQ(keys.entries.count, 9);  // blank line skipped, the line without "=" counted
    // `found` is GetText's return value; `value` is what `out` holds afterwards, and "<untouched>"
    // means a miss left it alone.
    struct Case { const char* key; int found; const char* value; } cases[] = {
        {"Title", 1, "Kravelon"},
        {"title", 0, "<untouched>"},     // case-sensitive
        {"Spaced", 0, "<untouched>"},
        {"Spaced ", 1, "with space"},
        {"Both", 1, "first"},
        {"Expr", 1, "a=b"},
        {"Blank", 1, "<null>"},
        {"", 1, "no key"},
        {"no equals sign here", 0, "<untouched>"},
        {"Accent", 1, "\xE9t\xE9"},
    };
    for (auto& c : cases) {
        WString out;
        // Set beforehand so that a lookup which leaves `out` unchanged can be seen.
        out.AssignAnsi("<untouched>");
        EXPECT_EQ(keys.GetText(c.key, out), c.found) << c.key;
        EXPECT_EQ(Narrow(out), c.value) << c.key;
    }
}

TEST(UnicodeKeyFile, KeysAndValuesPastTheirLimitsAreCut)
{
    // A key longer than the limit is stored cut to UNICODE_KEY_MAX units, so the full key misses
    // and its first UNICODE_KEY_MAX units hit.
    std::string longKey(UNICODE_KEY_MAX + 100, 'K');
    std::string longValue(UNICODE_VALUE_MAX + 500, 'v');
    UnicodeKeyFile keys;
    ASSERT_EQ(keys.Load(WriteTemp("limits", Utf16(longKey + "=x\r\nValue=" + longValue + "\r\n")).c_str()), 1);
    WString out;
    EXPECT_EQ(keys.GetText(longKey.c_str(), out), 0);
    EXPECT_EQ(keys.GetText(std::string(UNICODE_KEY_MAX, 'K').c_str(), out), 1);
    ASSERT_EQ(keys.GetText("Value", out), 1);
    // The value is cut to exactly UNICODE_VALUE_MAX units, not refused.
    EXPECT_EQ(out.length, (uint32_t)UNICODE_VALUE_MAX);
}

TEST(UnicodeKeyFile, FailedLoadLeavesItEmpty)
{
    UnicodeKeyFile keys;
    ASSERT_EQ(keys.Load(WriteTemp("ok", Utf16("A=1\n")).c_str()), 1);
    EXPECT_EQ(keys.Load(nullptr), 0);
    EXPECT_EQ(keys.entries.count, 1);  // a null path does not even clear
    testing::internal::CaptureStderr();
    // A file that is not UTF-16 fails after the old entries are cleared, so the list is left empty
    // rather than holding A=1.
    EXPECT_EQ(keys.Load(WriteTemp("plain", "A=1\n").c_str()), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(keys.entries.count, 0);
    EXPECT_EQ(keys.entries.first, nullptr);
    EXPECT_EQ(keys.entries.last, nullptr);
}

TEST(WString, AssignClearAndNarrow)
{
    WString a;
    EXPECT_EQ(a.text, nullptr);
    EXPECT_STREQ(a.ToAnsiTemp(), "");
    // The 0x0101 unit shows that narrowing keeps only the low byte.
    const WChar hello[] = {'h', 0x0101, 'i', 0};
    a.Assign(hello);
    EXPECT_EQ(a.length, 3u);
    EXPECT_STREQ(a.ToAnsiTemp(), "h\x01i");  // the low byte of every unit
    a.Assign((const WChar*)nullptr);
    EXPECT_EQ(a.length, 3u);  // a null source changes nothing
    WString empty, b;
    b.Assign(a);
    EXPECT_EQ(b.length, 3u);
    // Assigning an empty WString leaves text null, whereas the empty array below gives a non-null
    // text of length 0.
    b.Assign(empty);
    EXPECT_EQ(b.text, nullptr);
    const WChar none[] = {0};
    b.Assign(none);
    ASSERT_NE(b.text, nullptr);
    EXPECT_EQ(b.length, 0u);
}

TEST(WString, ToAnsiTempOfLongTextIsCutToItsBuffer)
{
    WString s;
    s.AssignAnsi(std::string(1000, 'n').c_str());
    const char* ansi = s.ToAnsiTemp();
    // The result is cut to WSTRING_ANSI_MAX - 1 characters, leaving room for the terminator.
    EXPECT_EQ(std::string(ansi), std::string(WSTRING_ANSI_MAX - 1, 'n'));
    WString shorter;
    shorter.AssignAnsi("ok");
    // Both calls return the same buffer, so a later call overwrites the earlier text, and callers
    // must copy it before calling again.
    EXPECT_EQ(shorter.ToAnsiTemp(), ansi);  // one shared buffer
    EXPECT_STREQ(ansi, "ok");
}

}  // namespace
