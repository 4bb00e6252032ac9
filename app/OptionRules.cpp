// OptionRules: the field rules of the Options sheet.
#include "app/OptionRules.h"

#include "library/MediaKinds.h"
#include "platform/IFileSystem.h"
#include "platform/IPrompter.h"
#include "player/CJinglorSettings.h"

#include <cctype>
#include <climits>
#include <cstddef>

namespace {

// Accepts either slash, so a folder that already ends in a backslash is not passed through
// WithSeparator by ApplyChosenIncomingDirectory.
bool EndsWithSeparator(const std::string& path)
{
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// Removes the Directory List entry equal to DirIncoming, telling the user why.
bool RemoveIncomingFromDirList(CJinglorSettings& settings, IPrompter& prompter, const char* message)
{
    // Both callers set DirIncoming before calling, because the entry to remove is looked up by
    // that new value. The note appears only when RemoveDirectory reports that an entry was taken
    // out.
    if (settings.DirIncoming.empty() || !settings.RemoveDirectory(settings.DirIncoming))
        return false;
    prompter.Info(message);
    return true;
}

}  // namespace

std::string PlaceholderText(const std::string& value, const char* placeholder)
{
    return value.empty() ? std::string(placeholder) : value;
}

// The comparison is exact: a placeholder the user has changed by a single character counts as real
// text and is returned as typed.
std::string TextWithoutPlaceholder(const std::string& text, const char* placeholder)
{
    return text == placeholder ? std::string() : text;
}

std::string NormalizeChannelList(const std::string& text)
{
    std::string result;
    std::size_t start = 0;
    // The bound is inclusive so that the text after the last comma is handled too; the final pass
    // sets start to size + 1, which ends the loop. For "#a,,#b" (size 6) the pieces are "#a", an
    // empty one that is skipped, and "#b", giving "#a #b". Blanks inside a piece are kept.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string piece = TrimBlanks(text.substr(start, comma - start));
        if (!piece.empty()) {
            if (!result.empty()) result += ' ';
            result += piece;
        }
        start = comma + 1;
    }
    return TrimBlanks(result);
}

int ClampDelay(long long seconds)
{
    if (seconds < kMinDelay) return kMinDelay;
    if (seconds > kMaxDelay) return kMaxDelay;
    return static_cast<int>(seconds);
}

// Reads optional blanks, one optional sign and then digits, and ignores whatever follows them. So
// "12 sec" gives 12, "-5" clamps to 0, "45" clamps to 30, and "- 5" or "abc" returns `previous`,
// which is not clamped here.
int ParseDelayText(const std::string& text, int previous)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlankChar(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return previous;
    // Saturate: any number past the range clamps to its end, however many digits it has.
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Once the value reaches 1000000 further digits are consumed but not added, so it never
        // exceeds 9999999 and cannot overflow.
        if (value < 1000000) value = value * 10 + (text[i] - '0');
    }
    return ClampDelay(negative ? -value : value);
}

bool AcceptPlayerPath(const std::string& text, const IFileSystem& fs, std::string& player)
{
    if (!text.empty() && EqualsNoCase(PathExtension(text), ".exe") && !fs.FileExists(text))
        return false;
    player = text;
    return true;
}

// Only clears switches: setting a player again enables the box but does not turn Play back on. The
// kind indexes the four-element result directly, so KIND_MOD to KIND_RA must stay within 0 to 3.
std::array<bool, 4> ApplyPlayBoxRule(CJinglorSettings& settings)
{
    std::array<bool, 4> enabled{true, true, true, true};
    for (int kind = KIND_MOD; kind <= KIND_RA; ++kind) {
        if (settings.Players[kind].empty()) {
            settings.Play[kind] = 0;
            enabled[kind] = false;
        }
    }
    return enabled;
}

SIncomingResult ApplyIncomingDirectoryText(CJinglorSettings& settings, const std::string& text,
                                           const IFileSystem& fs, IPrompter& prompter)
{
    SIncomingResult result;
    if (text.empty()) {
        settings.DirIncoming.clear();
        result.accepted = true;
        return result;
    }
    const std::string dir = CJinglorSettings::WithSeparator(text);
    // Returns before any setting is touched, with `accepted` still false.
    if (!fs.DirectoryExists(dir)) return result;
    // Kept as the disk spells it: on Linux a folder spelled in another case is another
    // folder, or none, for the players and the desktop.
    const std::string real = fs.Resolve(dir);
    // If Resolve yields nothing, the typed spelling with its separator is stored instead.
    settings.DirIncoming = real.empty() ? dir : CJinglorSettings::WithSeparator(real);
    result.accepted = true;
    result.removedFromDirList = RemoveIncomingFromDirList(
        settings, prompter,
        "The directory you entered was already in your directory list.\nIt has been removed "
        "from the list so that it won't interfere with your Incoming Directory.");
    return result;
}

SIncomingResult ApplyChosenIncomingDirectory(CJinglorSettings& settings, const std::string& dir,
                                             IPrompter& prompter)
{
    SIncomingResult result;
    // An empty folder leaves DirIncoming as it was, unlike an empty text in
    // ApplyIncomingDirectoryText, which clears it.
    if (dir.empty()) return result;
    settings.DirIncoming = EndsWithSeparator(dir) ? dir : CJinglorSettings::WithSeparator(dir);
    result.accepted = true;
    result.removedFromDirList = RemoveIncomingFromDirList(
        settings, prompter,
        "The directory you selected was already in your directory list.\nIt has been removed "
        "from the list so that it won't interfere with your Incoming Directory.");
    return result;
}
