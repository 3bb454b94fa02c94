// Extension-string token matching and the supervisor argument check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/supervisor.h"
#include "front/video.h"

namespace {

TEST(HasGLExtension, MatchesWholeSpaceTerminatedTokensOnly)
{
    const char* name = "GL_EXT_texture_edge_clamp";
    struct Case { const char* extensions; int found; };
    const Case cases[] = {
        {"GL_EXT_texture_edge_clamp ", 1},
        {"GL_ARB_multitexture GL_EXT_texture_edge_clamp GL_EXT_abgr ", 1},
        {"GL_ARB_multitexture GL_EXT_texture_edge_clamp", 0},   // last, no space
        {"GL_EXT_texture_edge_clamp_plus ", 0},                 // longer token
        {"GL_EXT_texture_edge_cla ", 0},                        // shorter token
        {"XGL_EXT_texture_edge_clamp ", 0},
        {"gl_ext_texture_edge_clamp ", 0},                      // case matters
        {"", 0},
        {" ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasGLExtension(name, c.extensions), c.found) << '"' << c.extensions << '"';
}

TEST(HasGLExtension, OverlongTokensNeitherOverrunNorMatch)
{
    const std::string edge = "GL_EXT_texture_edge_clamp";
    const std::string huge = edge + std::string(600, 'x');
    const std::string prefix(255, 'y');  // fills the token buffer exactly
    struct Case { std::string name, extensions; int found; };
    const Case cases[] = {
        {edge, huge + " " + edge + " ", 1},   // a match after a huge token
        {edge, huge + " ", 0},
        {prefix, prefix + " ", 1},            // the longest token that fits
        {prefix, prefix + "z ", 0},           // cut to the buffer, still no match
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasGLExtension(c.name.c_str(), c.extensions.c_str()), c.found)
            << c.name.size() << "-character name in " << c.extensions.size() << " characters";
}

TEST(IsSupervisorArgument, NeedsExactlyOneArgumentStartingWithTheCode)
{
    const char* code = "TILTB4LL";
    struct Case { std::vector<const char*> argv; int supervisor; };
    const Case cases[] = {
        {{"kravelon"}, 0},
        {{"kravelon", code}, 1},
        {{"kravelon", "TILTB4LL and more"}, 1},  // beyond the eighth: ignored
        {{"kravelon", "TILTB4L"}, 0},             // one character missing
        {{"kravelon", "tiltb4ll"}, 0},
        {{"kravelon", "XILTB4LL"}, 0},
        {{"kravelon", ""}, 0},
        {{"kravelon", code, code}, 0},            // two arguments never
        {{"kravelon", "other", code}, 0},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = c.argv;
        argv.push_back(nullptr);
        EXPECT_EQ(IsSupervisorArgument((int)c.argv.size(), argv.data()), c.supervisor)
            << c.argv.size() << " words";
    }
}

}  // namespace
