// The text helpers of DDE arguments and of the lines the program sends to mIRC.
#pragma once

#include <string>

// Splits off the first word: everything before the first blank; `text` keeps what follows
// that blank. Two blanks in a row give an empty word. Without a blank the whole text is the
// word and `text` becomes empty.
std::string TakeWord(std::string& text);

std::string ReplaceChar(std::string text, char from, char to);

// The leading decimal integer of a text: optional white space and sign, then digits; 0 when
// there are none. Saturates instead of overflowing.
int LeadingInt(const std::string& text);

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
