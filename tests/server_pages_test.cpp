// The leaderboard's HTML and JSON: stored text can never become markup or
// break out of a JSON string, whatever bytes the database holds.
#include <gtest/gtest.h>

#include "server/pages.h"

namespace {

// Each input goes through all three encoders. HTML and JSON replace every byte that is not valid
// UTF-8 with the three-byte replacement sequence, one per bad byte, so the overlong pair yields
// two and the surrogate three. URL encoding percent-encodes each raw byte as it is. Tab, newline
// and backslash pass through HTML untouched but become escapes in JSON.
TEST(PageText, Escapes)
{
    struct Case {
        std::string in, html, json, url;
    } cases[] = {
        {"Ann Lee", "Ann Lee", "Ann Lee", "Ann%20Lee"},
        {"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;", "\\u003cscript\\u003ex\\u003c/script\\u003e",
         "%3Cscript%3Ex%3C%2Fscript%3E"},
        {"a\"b'c&d", "a&quot;b&#39;c&amp;d", "a\\\"b'c\\u0026d", "a%22b%27c%26d"},
        {"back\\slash\ttab\n", "back\\slash\ttab\n", "back\\\\slash\\u0009tab\\u000a",
         "back%5Cslash%09tab%0A"},
        {"J\xC3\xB6rg", "J\xC3\xB6rg", "J\xC3\xB6rg", "J%C3%B6rg"},
        // Bad UTF-8: a stray byte, a cut sequence, an overlong '<', a surrogate.
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b", "a\xEF\xBF\xBD" "b", "a%FFb"},
        {"\xC3", "\xEF\xBF\xBD", "\xEF\xBF\xBD", "%C3"},
        {"\xC0\xBC", "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD", "%C0%BC"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
         "%ED%A0%80"},
    };
    // The three escapers are checked independently, and the input is printed on failure to name
    // the case.
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeHtml(c.in), c.html) << c.in;
        EXPECT_EQ(EscapeJson(c.in), c.json) << c.in;
        EXPECT_EQ(EncodeUrlValue(c.in), c.url) << c.in;
    }
}

// The rank fills both of the first two fields, and difficulty and stamp are fixed; the page shows
// that stamp cut to the minute.
StoredScore Row(long long rank, const std::string& name, uint32_t score)
{
    return StoredScore{rank, rank, name, "HARD", score, "2026-12-12T17:30:05Z"};
}

TEST(LeaderboardPage, ShowsRowsWithEveryNameEscaped)
{
    std::string page = LeaderboardPage("HARD", {Row(1, "<b>Eve</b>", 900), Row(2, "Ann Lee", 500)}, 2, 1);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    // The same name appears twice in the row: percent-encoded inside the player link and
    // HTML-escaped as the link text.
    EXPECT_NE(page.find("<td class=\"n\">1</td><td class=\"name\"><a href=\"/player?name=%3Cb%3EEve%3C%2Fb%3E\">"
                        "&lt;b&gt;Eve&lt;/b&gt;</a></td><td class=\"n\">900</td><td>2026-12-12 17:30</td>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<strong>HARD</strong>"), std::string::npos);
    EXPECT_NE(page.find("name=\"viewport\""), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("class=\"more\""), std::string::npos) << "one page needs no links";
}

TEST(LeaderboardPage, LinksToTheNeighbouringPages)
{
    struct Case {
        long long total;
        int page;
        bool better, more;
    } cases[] = {{250, 1, false, true}, {250, 2, true, true}, {250, 3, true, false}, {200, 2, true, false}};
    for (const Case& c : cases) {
        std::string page = LeaderboardPage("EASY", {Row(1, "Ann", 1)}, c.total, c.page);
        // The ampersand is escaped as in HTML source, and the closing quote and bracket keep
        // page=1 from matching inside a longer number.
        std::string prev = "difficulty=EASY&amp;page=" + std::to_string(c.page - 1) + "\">";
        std::string next = "difficulty=EASY&amp;page=" + std::to_string(c.page + 1) + "\">";
        EXPECT_EQ(page.find(prev) != std::string::npos, c.better) << c.total << " " << c.page;
        EXPECT_EQ(page.find(next) != std::string::npos, c.more) << c.total << " " << c.page;
    }
}

TEST(PlayerPage, EscapesTheNameAskedFor)
{
    std::string page = PlayerPage("\"><script>alert(1)</script>", {}, 0, 1);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("Scores of &quot;&gt;&lt;script&gt;"), std::string::npos) << page;
}

TEST(ScoresJson, ListsRowsInOrder)
{
    // The total of 7 is printed as given, independent of the two rows passed, followed by limit 2
    // and offset 0. The stamp keeps its full form in JSON, and the output ends with a newline.
    EXPECT_EQ(ScoresJson("difficulty", "HARD", {Row(1, "A\"b", 9), Row(2, "Cy", 8)}, 7, 2, 0),
              "{\"difficulty\":\"HARD\",\"total\":7,\"limit\":2,\"offset\":0,\"scores\":["
              "{\"rank\":1,\"name\":\"A\\\"b\",\"difficulty\":\"HARD\",\"score\":9,\"date\":\"2026-12-12T17:30:05Z\"},"
              "{\"rank\":2,\"name\":\"Cy\",\"difficulty\":\"HARD\",\"score\":8,\"date\":\"2026-12-12T17:30:05Z\"}]}\n");
}

}  // namespace
