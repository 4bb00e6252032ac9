// Lines, words and leading numbers of plain text.
#include "library/TextScan.h"

#include "library/MediaKinds.h"

#include <algorithm>
#include <cstdlib>

long long LeadingInteger(std::string_view text, SIntRange range)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlankChar(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The magnitude stops growing just past the wider end of the range: digits beyond it
    // are read but change nothing, and nothing overflows.
    const long long cap = std::max(std::llabs(range.lowest), std::llabs(range.highest)) + 1;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), cap);
    const long long value = negative ? -magnitude : magnitude;
    return std::clamp(value, range.lowest, range.highest);
}

std::string TakeWord(std::string& text)
{
    const std::string::size_type blank = text.find(' ');
    if (blank == std::string::npos) {
        std::string word;
        word.swap(text);
        return word;
    }
    std::string word = text.substr(0, blank);
    text.erase(0, blank + 1);
    return word;
}

std::string_view TakeLine(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}
