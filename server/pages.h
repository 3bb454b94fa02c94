// The leaderboard as HTML and JSON. Every stored text goes through the
// escapes here: names arrive from the network, and a database may hold
// names that the message checks of today would refuse.
#ifndef KV_SERVER_PAGES_H
#define KV_SERVER_PAGES_H

#include <string>
#include <vector>

#include "server/store.h"

enum { PAGE_SIZE = 100 };

// Text safe between tags and inside quoted attributes. Invalid UTF-8 turns
// into U+FFFD first, so no byte sequence can change the page's meaning.
std::string EscapeHtml(const std::string& text);
// Contents of a JSON string (without the quotes).
std::string EscapeJson(const std::string& text);
// A query value: everything but A-Z a-z 0-9 - . _ ~ percent-encoded.
std::string EncodeUrlValue(const std::string& text);

// Valid UTF-8 with each bad byte replaced by U+FFFD.
std::string ValidUtf8(const std::string& text);

// page counts from 1.
std::string LeaderboardPage(const std::string& difficulty, const std::vector<StoredScore>& rows,
                            long long total, int page);
std::string PlayerPage(const std::string& name, const std::vector<StoredScore>& rows,
                       long long total, int page);
std::string MessagePage(const std::string& title, const std::string& text);

std::string ScoresJson(const std::string& key, const std::string& value,
                       const std::vector<StoredScore>& rows, long long total, int limit,
                       int offset);

#endif
