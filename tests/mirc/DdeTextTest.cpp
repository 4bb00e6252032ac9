// ReplaceChar, LeadingInt and the making-safe of other users' text.
#include "mirc/DdeText.h"

#include <gtest/gtest.h>

// Checks three text helpers against fixed inputs, without a fixture or shared state. The tables
// hold the edges: repeated separators, leading blanks, numbers too long for an int, and the same
// kind of text made safe with evaluation off and on.
TEST(ReplaceChar, MapsDelToBlank)
{
    EXPECT_EQ(ReplaceChar("My\x7FSong.mid", '\x7F', ' '), "My Song.mid");
    EXPECT_EQ(ReplaceChar("#a #b", ' ', ','), "#a,#b");
}

TEST(LeadingInt, ReadsSignAndDigits)
{
    struct Case {
        const char* in;
        int value;
    };
    // Reading stops at the first character that is no digit, so "1.30" gives 1. Overlong numbers
    // are clamped to the same magnitude on both sides: the negative one ends at -2147483647, one
    // above the smallest 32-bit int.
    const Case cases[] = {{"3", 3},
                          {"  -12x", -12},
                          {"+7", 7},
                          {"abc", 0},
                          {"", 0},
                          {"1.30", 1},
                          {"99999999999999", 2147483647},
                          {"-99999999999999", -2147483647}};
    for (const Case& c : cases) EXPECT_EQ(LeadingInt(c.in), c.value) << c.in;
}

TEST(MircSafe, NoLineBreakOrCommandSeparatorPassesThrough)
{
    struct Case {
        const char* in;
        bool evaluated;
        const char* out;
    };
    // CR and LF each become one blank, so a line break turns into two. With evaluation on, "$" and
    // "%" become $chr calls joined by $+, which keeps "50$" one word.
    const Case cases[] = {
        {"tune.mid", false, "tune.mid"},
        {"a\r\n/quit", false, "a  /quit"},
        {"x | /exit", false, "x \xC2\xA6 /exit"},
        {"John|away", false, "John|away"},  // a nickname's pipe separates nothing
        {"50$ song", true, "50 $+ $chr(36) song"},
        {"%jg_x", true, "$chr(37) $+ jg_x"},
        {"$$", true, "$chr(36) $+ $chr(36)"},
        {"a | b", true, "a $chr(124) b"},
        {"plain name.mid", true, "plain name.mid"},
    };
    for (const Case& c : cases) EXPECT_EQ(MircSafe(c.in, c.evaluated), c.out) << c.in;
}
