/*
 * Turns command-line arguments and config files into ServerOptions. Integer settings come from one
 * table that names the field through a pointer to member, with bounds and a
 * seconds-to-milliseconds scale. SetServerOption looks at that table first, then the two rates,
 * then the two strings. ReadServerConfig feeds it trimmed name and value pairs. ParseServerOptions
 * walks argv in pairs and reads a config file at the point where it appears, so a later setting
 * overrides an earlier one.
 */
#include "server/options.h"

#include <errno.h>
#include <stdlib.h>

#include <fstream>

const char serverUsage[] =
    "usage: kravelon-server [--NAME VALUE]... [--config FILE]\n"
    "\n"
    "Collects the game's high-score messages in an SQLite database and serves\n"
    "leaderboard pages. Settings are applied in order, so a later one wins;\n"
    "--config FILE reads 'NAME = VALUE' lines at its place.\n"
    "\n"
    "  --bind ADDR                 IPv4 address of both ports (127.0.0.1)\n"
    "  --score-port N              the game's messages, 0 for any free port (4242)\n"
    "  --web-port N                leaderboard pages, 0 for any free port (8080)\n"
    "  --database PATH             SQLite file, made on first start (scores.db)\n"
    "  --score-connections N       messages being received at once (256)\n"
    "  --score-timeout SECONDS     time one message may take (5)\n"
    "  --score-rate N              messages per second per address (1)\n"
    "  --score-burst N             messages per address at once (10)\n"
    "  --web-threads N             requests served at once (8)\n"
    "  --web-connections N         web connections open or waiting at once (64)\n"
    "  --web-timeout SECONDS       time one web connection may stay open (10)\n"
    "  --web-rate N                requests per second per address (20)\n"
    "  --web-burst N               requests per address at once (60)\n"
    "  --config FILE               read settings from FILE\n"
    "  --help                      this text\n"
    "\n"
    "The first lines on standard output name the ports in use:\n"
    "  kravelon-server: scores on ADDR:PORT\n"
    "  kravelon-server: web on ADDR:PORT\n"
    "SIGTERM or SIGINT stops it after the messages already received are stored.\n";

// errno is cleared first because strtol sets it only on overflow. The empty check is needed
// because strtol reads "" as 0. The *end check rejects trailing text: for example "12x" stops at
// 'x' and fails. strtol skips leading white space, so " 5" is accepted.
static bool ParseLong(const std::string& text, long min, long max, long* value)
{
    char* end = nullptr;
    errno = 0;
    long v = strtol(text.c_str(), &end, 10);
    if (text.empty() || errno || *end || v < min || v > max)
        return false;
    *value = v;
    return true;
}

static bool ParseRate(const std::string& text, double* value)
{
    char* end = nullptr;
    errno = 0;
    double v = strtod(text.c_str(), &end);
    // !(v > 0) rejects zero, negatives and NaN, since every comparison with NaN is false. "inf"
    // parses, but fails the 1e6 bound.
    if (text.empty() || errno || *end || !(v > 0) || v > 1e6)
        return false;
    *value = v;
    return true;
}

struct IntSetting {
    const char* name;
    int ServerOptions::*field;
    long min, max;
    // For example, "score-timeout 5" is stored as 5000. The largest value, 600 × 1000, still fits
    // an int.
    int scale;  // seconds given, milliseconds kept
};

static const IntSetting intSettings[] = {
    {"score-port", &ServerOptions::scorePort, 0, 65535, 1},
    {"web-port", &ServerOptions::webPort, 0, 65535, 1},
    {"score-connections", &ServerOptions::scoreConnections, 1, 10000, 1},
    {"score-timeout", &ServerOptions::scoreTimeoutMs, 1, 600, 1000},
    {"score-burst", &ServerOptions::scoreBurst, 1, 1000000, 1},
    {"web-threads", &ServerOptions::webThreads, 1, 256, 1},
    {"web-connections", &ServerOptions::webConnections, 1, 10000, 1},
    {"web-timeout", &ServerOptions::webTimeoutMs, 1, 600, 1000},
    {"web-burst", &ServerOptions::webBurst, 1, 1000000, 1},
};

bool SetServerOption(ServerOptions* options, const std::string& name, const std::string& value,
                     std::string* error)
{
    for (const IntSetting& s : intSettings) {
        if (name != s.name)
            continue;
        long v = 0;
        if (!ParseLong(value, s.min, s.max, &v)) {
            *error = name + ": '" + value + "' is not a number from " + std::to_string(s.min) +
                     " to " + std::to_string(s.max);
            return false;
        }
        // ParseLong has already bounded v, so the multiplication by scale cannot overflow.
        options->*s.field = (int)v * s.scale;
        return true;
    }
    // A null rate means the name is neither rate, and the lookup falls through to the string
    // settings.
    double* rate = name == "score-rate" ? &options->scoreRate
                   : name == "web-rate" ? &options->webRate
                                        : nullptr;
    if (rate) {
        if (ParseRate(value, rate))
            return true;
        *error = name + ": '" + value + "' is not a positive number";
        return false;
    }
    if (name == "bind" || name == "database") {
        // Rejects an empty value and any value with an embedded NUL byte, which a config file line
        // can carry.
        if (value.empty() || value.find('\0') != std::string::npos) {
            *error = name + ": empty";
            return false;
        }
        (name == "bind" ? options->bindAddress : options->database) = value;
        return true;
    }
    *error = "unknown setting '" + name + "'";
    return false;
}

static std::string Trim(const std::string& text)
{
    // Strips carriage returns too, so files with CRLF line endings read the same. A line of
    // nothing but blanks becomes "".
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool ReadServerConfig(const std::string& path, ServerOptions* options, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    // Lines are numbered from 1 for the messages. The first bad line stops reading, but the
    // settings from earlier lines stay applied.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.size() > 4096) {
            *error = path + ":" + std::to_string(number) + ": line too long";
            return false;
        }
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first '=' splits the line, so "a = b = c" sets a to "b = c". Every line goes
        // through SetServerOption, which has no "config" entry, so a config file cannot read
        // another one.
        size_t equals = line.find('=');
        std::string why;
        if (equals == std::string::npos)
            why = "expected NAME = VALUE";
        else if (SetServerOption(options, Trim(line.substr(0, equals)),
                                 Trim(line.substr(equals + 1)), &why))
            continue;
        *error = path + ":" + std::to_string(number) + ": " + why;
        return false;
    }
    return true;
}

OptionsResult ParseServerOptions(int argc, char** argv, ServerOptions* options, std::string* error)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help wins only if it comes before any bad argument, because arguments are handled left
        // to right.
        if (arg == "--help" || arg == "-h")
            return OPTIONS_HELP;
        // Every other argument must be a "--NAME" followed by a value. For example, a trailing
        // "--score-port" with no value is an error. A bare "--" gives an empty name, which
        // SetServerOption reports as unknown.
        if (arg.compare(0, 2, "--") != 0 || i + 1 >= argc) {
            *error = "unexpected '" + arg + "' (try --help)";
            return OPTIONS_ERROR;
        }
        std::string name = arg.substr(2), value = argv[++i];
        bool ok = name == "config" ? ReadServerConfig(value, options, error)
                                   : SetServerOption(options, name, value, error);
        if (!ok)
            return OPTIONS_ERROR;
    }
    return OPTIONS_OK;
}
