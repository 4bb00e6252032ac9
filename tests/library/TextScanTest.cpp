// The shared readers of plain text: leading numbers within each reader's range, words, and
// lines with either line end.
#include "library/TextScan.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(LeadingInteger, ReadsAsAtoiWithinTheRangeItIsGiven)
{
    struct Case {
        const char* in;
        SIntRange range;
        long long value;
    };
    constexpr SIntRange kDelay{0, 30};
    const Case cases[] = {
        {"42", kIntRange, 42},
        {" \t\r\n\v\f-12x", kIntRange, -12},
        {"+7", kIntRange, 7},
        {"+-3", kIntRange, 0},
        {"-", kIntRange, 0},
        {"abc", kIntRange, 0},
        {"", kIntRange, 0},
        {"1.30", kIntRange, 1},
        {"007", kIntRange, 7},
        {"x 5", kIntRange, 0},
        // The ends of int: atoi's exact range, and one where the sign flips a magnitude held
        // at INT_MAX (a poke's counts and switches, a song's length).
        {"2147483647", kIntRange, INT_MAX},
        {"2147483648", kIntRange, INT_MAX},
        {"-2147483648", kIntRange, INT_MIN},
        {"-2147483649", kIntRange, INT_MIN},
        {"99999999999999999999999", kIntRange, INT_MAX},
        {"-99999999999999999999999", kIntRange, INT_MIN},
        {"2147483648", kSignedMagnitudeRange, INT_MAX},
        {"-2147483647", kSignedMagnitudeRange, -INT_MAX},
        {"-2147483648", kSignedMagnitudeRange, -INT_MAX},
        {"-99999999999999999999999", kSignedMagnitudeRange, -INT_MAX},
        // A narrow range clamps both ways.
        {"12", kDelay, 12},
        {"31", kDelay, 30},
        {"-1", kDelay, 0},
        {"99999999999999999999", kDelay, 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeadingInteger(c.in, c.range), c.value)
            << "\"" << c.in << "\" in [" << c.range.lowest << ", " << c.range.highest << "]";
    }
}

TEST(TakeWord, SplitsAtTheFirstBlank)
{
    struct Case {
        const char* in;
        const char* word;
        const char* rest;
    };
    const Case cases[] = {
        {"mIRC nick song.mid", "mIRC", "nick song.mid"},
        {"single", "single", ""},
        {"", "", ""},
        {"  two", "", " two"},  // two blanks give an empty word
        {"trailing ", "trailing", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(TakeWord(text), c.word) << c.in;
        EXPECT_EQ(text, c.rest) << c.in;
    }
}

std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(ForEachLine, TakesLfAndCrLfAlike)
{
    struct Case {
        std::string in;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\r\nc\n", {"a", "b", "c"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r", {"a"}},        // a CR at the very end is a line end cut short
        {"a\r\r\n", {"a\r"}},  // only one CR belongs to the line end
        {"a\rb\n", {"a\rb"}},  // a lone CR inside a line is text
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.in), c.lines) << c.in;
}

TEST(ForEachLine, StopsWhenTheCallerSaysSo)
{
    std::vector<std::string> seen;
    ForEachLine("one\r\ntwo\r\nthree\r\n", [&seen](std::string_view line) {
        seen.emplace_back(line);
        return line != "two";
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
}

TEST(TakeLine, LeavesWhatFollowsTheLine)
{
    struct Case {
        const char* in;
        const char* line;
        const char* rest;
    };
    const Case cases[] = {
        {"JGL#54_FORMAT\r\na.mid\\t\\d\\1:00\r\n", "JGL#54_FORMAT", "a.mid\\t\\d\\1:00\r\n"},
        {"head\nbody", "head", "body"},
        {"only", "only", ""},
        {"\r\nnext", "", "next"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string_view text = c.in;
        EXPECT_EQ(TakeLine(text), c.line) << c.in;
        EXPECT_EQ(text, c.rest) << c.in;
    }
}

}  // namespace
