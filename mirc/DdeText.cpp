// The text helpers of DDE arguments and of the lines the program sends to mIRC.
#include "mirc/DdeText.h"

std::string ReplaceChar(std::string text, char from, char to)
{
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

std::string MircSafe(const std::string& text, bool evaluated)
{
    std::string out;
    out.reserve(text.size());
    auto isBlankAt = [&text](std::string::size_type i) {
        return i < text.size() &&
               (text[i] == ' ' || text[i] == '\r' || text[i] == '\n' || text[i] == '\0');
    };
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n' || c == '\0') {
            out += ' ';
            continue;
        }
        bool special = evaluated ? (c == '$' || c == '%' || c == '|')
                                 : (c == '|' && ((i > 0 && isBlankAt(i - 1)) || isBlankAt(i + 1) ||
                                                 i == 0 || i + 1 == text.size()));
        if (!special) {
            out += c;
            continue;
        }
        if (!evaluated) {
            out += "\xC2\xA6";  // broken bar: reads like the pipe, separates nothing
            continue;
        }
        // $chr(N) is an identifier of its own; $+ glues it to the neighbouring characters.
        bool joinBefore = !out.empty() && out.back() != ' ';
        bool joinAfter = i + 1 < text.size() && !isBlankAt(i + 1);
        if (joinBefore) out += " $+ ";
        out += c == '$' ? "$chr(36)" : c == '%' ? "$chr(37)" : "$chr(124)";
        if (joinAfter) out += " $+ ";
    }
    return out;
}

bool IsCleanName(const std::string& name)
{
    return name.find_first_of(std::string(" \r\n\0", 4)) == std::string::npos;
}

bool IsNickname(const std::string& nick) { return !nick.empty() && IsCleanName(nick); }
