// Reading plain text: its lines, its first word and its leading number. The readers of the
// program's files and of DDE arguments share these; what differs between them (the range a
// number is held in) is a parameter.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <type_traits>

// The range a leading number is held in instead of overflowing.
struct SIntRange {
    long long lowest;
    long long highest;
};
// Every int, as the C library's atoi would give it had it not overflowed.
inline constexpr SIntRange kIntRange{INT_MIN, INT_MAX};
// A sign before a magnitude that is held at INT_MAX: never below -INT_MAX.
inline constexpr SIntRange kSignedMagnitudeRange{-INT_MAX, INT_MAX};

// The leading decimal integer of a text as atoi reads one: white space (IsBlankChar), an
// optional sign, digits; 0 when there are none. Held within `range`.
long long LeadingInteger(std::string_view text, SIntRange range);

// Splits off the first word: everything before the first blank (a space); `text` keeps what
// follows that blank. Two blanks in a row give an empty word. Without a blank the whole text
// is the word and `text` becomes empty.
std::string TakeWord(std::string& text);

// Splits off the first line, its line end (LF or CR LF) removed; `text` keeps what follows
// it, and is empty after the last line. A last line without a line end is a line.
std::string_view TakeLine(std::string_view& text);

// Calls `onLine` with each line of `text` (as TakeLine gives them): an empty text has no
// lines, "a\r\n" has one. `onLine` may return false to stop.
template <typename FOnLine> void ForEachLine(std::string_view text, FOnLine&& onLine)
{
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        if constexpr (std::is_same_v<std::invoke_result_t<FOnLine&, std::string_view>, bool>) {
            if (!onLine(line)) return;
        } else {
            onLine(line);
        }
    }
}
