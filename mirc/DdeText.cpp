// The text helpers of DDE arguments and of the lines the program sends to mIRC.
#include "mirc/DdeText.h"

#include <cctype>
#include <climits>

std::string TakeWord(std::string& text)
{
    std::string::size_type blank = text.find(' ');
    if (blank == std::string::npos) {
        std::string word;
        word.swap(text);
        return word;
    }
    std::string word = text.substr(0, blank);
    text.erase(0, blank + 1);
    return word;
}

std::string ReplaceChar(std::string text, char from, char to)
{
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

int LeadingInt(const std::string& text)
{
    std::string::size_type i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            value = INT_MAX;
            // Keep consuming digits; the value stays saturated.
        }
    }
    if (negative) value = -value;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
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
