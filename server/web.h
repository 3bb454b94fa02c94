// The web port: leaderboard pages and their JSON, served by cpp-httplib on
// threads of its own, reading the database through a connection of its own.
#ifndef KV_SERVER_WEB_H
#define KV_SERVER_WEB_H

#include <string>

#include "server/intake.h"
#include "server/options.h"

struct WebSide;

// Binds the web port and starts serving; null with error set when it
// cannot. port receives the port in use.
WebSide* StartWeb(const ServerOptions& options, const IntakeCounts* counts, int* port,
                  std::string* error);

// Stops accepting, lets the requests under way finish, closes the database
// connection. Safe on null.
void StopWeb(WebSide* web);

#endif
