// CSongFile: one playlist entry and the texts by which it is shown and announced.
#include "library/CSongFile.h"

#include "library/CArchive.h"
#include "library/MediaKinds.h"
#include "library/SLibrarySettings.h"
#include "library/TextScan.h"

#include <climits>
#include <cstdio>

namespace {

constexpr char kColour = '\x03';
constexpr char kBold = '\x02';

std::string TrimLeft(const std::string& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsBlankChar(text[begin])) ++begin;
    return text.substr(begin);
}

std::int32_t ClampToInt32(long long value)
{
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<std::int32_t>(value);
}

}  // namespace

CSongFile::CSongFile(std::string filename_, std::string title_, std::string description_,
                     std::int32_t length_)
    : filename(std::move(filename_)), title(std::move(title_)),
      description(std::move(description_)), length(length_)
{
    if (title.empty()) title = filename;
}

void CSongFile::SetLength(std::int32_t n) { length = n > 0 ? n : -1; }

void CSongFile::SetLengthText(const std::string& text)
{
    const std::size_t colon = text.find(':');
    long long total = 0;
    if (colon == std::string::npos) {
        total = LeadingInteger(text, kSignedMagnitudeRange);
    } else {
        long long minutes =
            colon > 0 ? LeadingInteger(text.substr(0, colon), kSignedMagnitudeRange) : 0;
        long long seconds = LeadingInteger(text.substr(colon + 1), kSignedMagnitudeRange);
        if (minutes < 0) minutes = 0;
        if (seconds < 0) seconds = 0;
        total = minutes * 60 + seconds;
    }
    SetLength(ClampToInt32(total));
}

std::string CSongFile::GetLengthText() const
{
    if (length <= 0) return "???";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", length / 60, length % 60);
    return buffer;
}

void CSongFile::ClearInfo()
{
    cachedPath_.Pin(filename);
    filename.clear();
    title.clear();
    description.clear();
    length = -1;
}

std::string CSongFile::GetPath(const SLibrarySettings& settings, bool force) const
{
    if (!HasCachedPath() || force) {
        if (filename.empty()) cachedPath_.Clear();
        else cachedPath_.Set(settings.FindFile(filename), filename);
    }
    return cachedPath_.Get(filename);
}

std::string CSongFile::GetSizeText(const SLibrarySettings& settings) const
{
    return GetFileSizeText(settings.fs, GetPath(settings, false));
}

std::string CSongFile::GetDisplayText(bool colour, const SLibrarySettings& settings) const
{
    GetPath(settings, false);
    const std::string size = GetSizeText(settings);
    const bool hasLength = length >= 1;
    std::string text;
    if (!colour) {
        text = description.empty() ? title : title + " (" + description + ")";
        text += hasLength ? " -> " + size + " (" + GetLengthText() + ") <-" : " -> " + size + " <-";
        return text;
    }
    text += kColour;
    text += '4';
    text += kBold;
    text += kBold;
    text += title;
    if (!description.empty()) {
        text += ' ';
        text += kColour;
        text += "7(" + description + ")";
    }
    text += kColour;
    text += ' ';
    text += kColour;
    text += "3-> " + size;
    if (hasLength) text += " (" + GetLengthText() + ")";
    text += " <-";
    text += kColour;
    return text;
}

std::string CSongFile::FormatLegacyLine() const
{
    if (filename.empty()) return {};
    return filename + " \\ " + title + " \\ " + description + " \\ " + std::to_string(length);
}

void CSongFile::ReadLegacyLine(const std::string& line)
{
    ClearInfo();
    std::string rest = line;
    // File name, title and description each end at the next backslash; whatever follows
    // the last one found is the length.
    std::string* fields[] = {&filename, &title, &description};
    for (std::string* field : fields) {
        const std::size_t separator = rest.find('\\');
        if (separator == std::string::npos) break;
        *field = TrimBlanks(rest.substr(0, separator));
        rest = TrimLeft(rest.substr(separator + 1));
    }
    if (!rest.empty()) SetLength(ClampToInt32(LeadingInteger(rest, kSignedMagnitudeRange)));
}

void CSongFile::Write(CArchive& archive) const
{
    archive.WriteString(filename);
    archive.WriteString(title);
    archive.WriteString(description);
    archive.WriteInt32(length);
}

bool CSongFile::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        Write(archive);
        return true;
    }
    CSongFile record;
    if (!archive.ReadString(record.filename) || !archive.ReadString(record.title) ||
        !archive.ReadString(record.description) || !archive.ReadInt32(record.length)) {
        return false;
    }
    *this = std::move(record);
    return true;
}
