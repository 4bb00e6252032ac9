// The text helpers of DDE arguments and of the lines the program sends to mIRC.
#pragma once

#include "library/TextScan.h"

#include <string>

// DDE arguments are split into words with TakeWord.

std::string ReplaceChar(std::string text, char from, char to);

// The leading decimal integer of a DDE argument: optional white space and sign, then digits;
// 0 when there are none. The magnitude saturates at INT_MAX, so a count or a switch never
// goes below -INT_MAX.
inline int LeadingInt(const std::string& text)
{
    return static_cast<int>(LeadingInteger(text, kSignedMagnitudeRange));
}

// Text from other IRC users (nicknames, file names, info lines) made safe for one mIRC
// command line. A line break would end the line and start another command, and " | " is
// mIRC's command separator, so: CR, LF and NUL become blanks, and a "|" next to a blank
// becomes the broken bar. In a line that starts with "//" mIRC also evaluates "$" and "%":
// with `evaluated` those characters are written as $chr(N) joined with $+, so they reach
// the screen as typed and run nothing.
std::string MircSafe(const std::string& text, bool evaluated);

// A nickname or a reply service as a poke names it. IRC nicknames and DDE service names
// never hold a blank, CR, LF or NUL; one that does would split the mIRC command line it goes
// into and send it to another target, so a poke that names one is refused whole.
bool IsCleanName(const std::string& name);
// A nickname must also name someone: an empty one would make the next word the target.
bool IsNickname(const std::string& nick);
