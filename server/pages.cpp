/*
 * Builds the leaderboard pages and the JSON score lists as strings. Any text that came from
 * players or the store passes through ValidUtf8 before it is escaped for HTML or JSON. Values
 * placed in links go through EncodeUrlValue, and those links are then inserted into attributes as
 * they are. Head and Nav wrap every page, and MoreLinks adds paging from the total row count.
 */
#include "server/pages.h"

#include <stdio.h>

static const char* const difficulties[] = {"EASY", "NORMAL", "HARD"};

// Length of the valid UTF-8 sequence at p (of at most left bytes), 0 if none.
static size_t Utf8Length(const unsigned char* p, size_t left)
{
    // The lead byte sets the length: below 0x80 gives 1, 110xxxxx gives 2, 1110xxxx gives 3,
    // 11110xxx gives 4. A continuation byte or 0xF8 and above gives 0.
    size_t n = p[0] < 0x80 ? 1 : (p[0] & 0xE0) == 0xC0 ? 2 : (p[0] & 0xF0) == 0xE0 ? 3
                                  : (p[0] & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || n > left)
        return 0;
    // 0x7F >> n keeps the payload bits of the lead byte: 0x1F for n = 2, 0x0F for 3, 0x07 for 4.
    unsigned long c = n == 1 ? p[0] : p[0] & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // least[] is indexed by n. For example, C0 80 decodes to 0, which is below 0x80 and so
    // rejected. ED A0 80 decodes to 0xD800, a surrogate, and F4 90 80 80 decodes to 0x110000,
    // which is above the top.
    static const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;  // overlong forms and surrogates hide characters from checks
    return n;
}

std::string ValidUtf8(const std::string& text)
{
    std::string out;
    const unsigned char* p = (const unsigned char*)text.data();
    size_t left = text.size();
    while (left > 0) {
        size_t n = Utf8Length(p, left);
        // A bad byte becomes one U+FFFD and only that byte is skipped, so decoding resynchronises
        // at the next byte. For example, "A\xC3" gives "A" then U+FFFD.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            n = 1;
        } else {
            out.append((const char*)p, n);
        }
        p += n;
        left -= n;
    }
    return out;
}

std::string EscapeHtml(const std::string& text)
{
    std::string out;
    // Escaping byte by byte is sound after ValidUtf8, because every byte of a multibyte sequence
    // is 0x80 or above and never matches these ASCII characters. Quotes are escaped too, so the
    // result can go inside attribute values.
    for (char c : ValidUtf8(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string EscapeJson(const std::string& text)
{
    std::string out;
    for (char c : ValidUtf8(text)) {
        unsigned char u = (unsigned char)c;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || c == '<' || c == '>' || c == '&') {
            // The angle brackets too, so that the JSON is harmless even
            // when a careless client writes it into a page.
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string EncodeUrlValue(const std::string& text)
{
    std::string out;
    // Works on raw bytes without checking UTF-8. Only letters, digits and "-._~" stay as they are.
    // For example, a space becomes %20, and é, stored as C3 A9, becomes %C3%A9.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += (char)c;
        } else {
            char escaped[4];
            snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

static const char pageStyle[] =
    "body{font-family:sans-serif;margin:0 auto;max-width:44em;padding:.5em;color:#222;"
    "background:#f4f4f0}"
    "h1{font-size:1.4em;margin:.4em 0}"
    "nav a,nav strong{display:inline-block;padding:.3em .7em;margin:0 .2em .3em 0;"
    "border-radius:.3em;background:#ddd;color:#222;text-decoration:none}"
    "nav strong{background:#246;color:#fff}"
    "table{border-collapse:collapse;width:100%}"
    "th,td{padding:.35em .4em;text-align:left;border-bottom:1px solid #ccc}"
    "td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}"
    "td.name{word-break:break-all}"
    "tr:nth-child(even){background:#ebebe6}"
    "p.more a{margin-right:1em}";

static std::string Head(const std::string& title)
{
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" + EscapeHtml(title) + "</title><style>" + pageStyle + "</style></head><body>\n";
}

static std::string Nav(const std::string& current)
{
    std::string out = "<nav>";
    // The difficulty names are fixed strings, so they go into the links without encoding. An empty
    // current highlights none of them.
    for (const char* d : difficulties) {
        if (current == d)
            out += std::string("<strong>") + d + "</strong>";
        else
            out += std::string("<a href=\"/leaderboard?difficulty=") + d + "\">" + d + "</a>";
    }
    return out + "</nav>\n";
}

// "2026-12-12T17:30:05Z" as "2026-12-12 17:30".
static std::string ShortDate(const std::string& stamp)
{
    // A stamp shorter than 16 characters is returned unchanged, and the callers escape it.
    if (stamp.size() < 16)
        return stamp;
    return stamp.substr(0, 10) + " " + stamp.substr(11, 5);
}

static std::string PlayerLink(const std::string& name)
{
    return "<a href=\"/player?name=" + EncodeUrlValue(name) + "\">" + EscapeHtml(name) + "</a>";
}

static std::string MoreLinks(const std::string& base, long long total, int page)
{
    // Rounds up, so a total of one more than a multiple of PAGE_SIZE adds a page. A total of 0
    // gives 0 pages, and like a single page that yields no links.
    long long pages = (total + PAGE_SIZE - 1) / PAGE_SIZE;
    if (pages <= 1)
        return "";
    std::string out = "<p class=\"more\">";
    // The separator is written as &amp; because the link sits inside an href attribute. base
    // arrives already URL-encoded.
    if (page > 1)
        out += "<a href=\"" + base + "&amp;page=" + std::to_string(page - 1) + "\">&larr; Better</a>";
    out += "Page " + std::to_string(page) + " of " + std::to_string(pages) + " ";
    if (page < pages)
        out += "<a href=\"" + base + "&amp;page=" + std::to_string(page + 1) + "\">More &rarr;</a>";
    return out + "</p>\n";
}

std::string LeaderboardPage(const std::string& difficulty, const std::vector<StoredScore>& rows,
                            long long total, int page)
{
    // The title is escaped inside Head, and the heading escapes the difficulty separately.
    std::string out = Head("Kravelon " + difficulty + " leaderboard") + "<h1>Kravelon leaderboard: " +
                      EscapeHtml(difficulty) + "</h1>\n" + Nav(difficulty);
    if (rows.empty()) {
        out += "<p>No scores here yet.</p>\n";
    } else {
        out += "<table><thead><tr><th class=\"n\">Rank</th><th>Name</th><th class=\"n\">Score</th>"
               "<th>Date (UTC)</th></tr></thead><tbody>\n";
        for (const StoredScore& s : rows)
            out += "<tr><td class=\"n\">" + std::to_string(s.rank) + "</td><td class=\"name\">" +
                   PlayerLink(s.name) + "</td><td class=\"n\">" + std::to_string(s.score) +
                   "</td><td>" + EscapeHtml(ShortDate(s.received)) + "</td></tr>\n";
        out += "</tbody></table>\n";
    }
    out += MoreLinks("/leaderboard?difficulty=" + EncodeUrlValue(difficulty), total, page);
    return out + "</body></html>\n";
}

std::string PlayerPage(const std::string& name, const std::vector<StoredScore>& rows,
                       long long total, int page)
{
    // Nav("") links all three difficulties without highlighting any, since this page spans all of
    // them.
    std::string out = Head("Kravelon scores of " + name) + "<h1>Scores of " + EscapeHtml(name) +
                      "</h1>\n" + Nav("");
    if (rows.empty()) {
        out += "<p>No scores under this name.</p>\n";
    } else {
        out += "<table><thead><tr><th>Difficulty</th><th class=\"n\">Rank</th>"
               "<th class=\"n\">Score</th><th>Date (UTC)</th></tr></thead><tbody>\n";
        for (const StoredScore& s : rows)
            out += "<tr><td>" + EscapeHtml(s.difficulty) + "</td><td class=\"n\">" +
                   std::to_string(s.rank) + "</td><td class=\"n\">" + std::to_string(s.score) +
                   "</td><td>" + EscapeHtml(ShortDate(s.received)) + "</td></tr>\n";
        out += "</tbody></table>\n";
    }
    out += MoreLinks("/player?name=" + EncodeUrlValue(name), total, page);
    return out + "</body></html>\n";
}

std::string MessagePage(const std::string& title, const std::string& text)
{
    return Head(title) + "<h1>" + EscapeHtml(title) + "</h1>\n" + Nav("") + "<p>" +
           EscapeHtml(text) + "</p>\n</body></html>\n";
}

std::string ScoresJson(const std::string& key, const std::string& value,
                       const std::vector<StoredScore>& rows, long long total, int limit,
                       int offset)
{
    // The total, limit and offset are written as plain numbers. Only the string values go through
    // EscapeJson.
    std::string out = "{\"" + key + "\":\"" + EscapeJson(value) + "\",\"total\":" +
                      std::to_string(total) + ",\"limit\":" + std::to_string(limit) +
                      ",\"offset\":" + std::to_string(offset) + ",\"scores\":[";
    for (size_t i = 0; i < rows.size(); ++i) {
        const StoredScore& s = rows[i];
        // Each row after the first is preceded by a comma. The date keeps the full stamp, not the
        // shortened form used on the pages.
        out += std::string(i ? "," : "") + "{\"rank\":" + std::to_string(s.rank) + ",\"name\":\"" +
               EscapeJson(s.name) + "\",\"difficulty\":\"" + EscapeJson(s.difficulty) +
               "\",\"score\":" + std::to_string(s.score) + ",\"date\":\"" +
               EscapeJson(s.received) + "\"}";
    }
    return out + "]}\n";
}
