// Reading a logo colour from its "r,g,b" text.
#include <gtest/gtest.h>

#include "render/logo_colors.h"

namespace {

TEST(ParseLogoColor, GivenComponentsAreReadAndMissingOnesStayWhite)
{
    struct Case { const char* text; float r, g, b; };
    const Case cases[] = {
        {"0.5,0.25,0", 0.5f, 0.25f, 0.0f},
        {"1,1,1", 1.0f, 1.0f, 1.0f},
        {"0.2", 0.2f, 1.0f, 1.0f},       // cut short
        {"0.2,oops,0.3", 0.2f, 1.0f, 1.0f},
        {"red", 1.0f, 1.0f, 1.0f},       // nothing readable
        {"", 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // Start from values a stale buffer could hold, to see none survive.
        float rgb[3] = {-7.0f, -7.0f, -7.0f};
        ParseLogoColor(c.text, rgb);
        EXPECT_FLOAT_EQ(rgb[0], c.r) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(rgb[1], c.g) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(rgb[2], c.b) << '"' << c.text << '"';
    }
}

}  // namespace
