// CSongFile: one playlist entry and the texts by which it is shown and announced.
#include "library/CSongFile.h"

#include "library/CArchive.h"
#include "library/MediaKinds.h"
#include "library/SLibrarySettings.h"
#include "library/TextScan.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

namespace {

constexpr char kColour = '\x03';
constexpr char kBold = '\x02';

// Returns a view into the caller's text, valid only as long as that text is.
std::string_view TrimLeftView(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsBlankChar(text[begin])) ++begin;
    return text.substr(begin);
}

std::string_view TrimBlankView(std::string_view text)
{
    text = TrimLeftView(text);
    std::size_t end = text.size();
    while (end > 0 && IsBlankChar(text[end - 1])) --end;
    return text.substr(0, end);
}

std::int32_t ClampToInt32(long long value)
{
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<std::int32_t>(value);
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// An empty title is replaced by the file name. `length_` is stored as given, without the rule of
// SetLength.
CSongFile::CSongFile(std::string_view filename, std::string_view title,
                     std::string_view description, std::int32_t length_)
    : text_(filename, title.empty() ? filename : title, description), length(length_)
{
}

// A folder number of 0 means nothing is cached. A bare name has an empty folder text, so then the
// name on disk decides.
bool CSongFile::HasCachedPath() const
{
    if (folder_ == 0) return false;
    if (!GetCachedFolder().empty()) return true;
    return text_.DiskNameIsFilename() ? !Filename().empty() : !text_.DiskName().empty();
}

std::string_view CSongFile::GetCachedFolder() const
{
    if (folder_ == 0) return {};
    return CFolderName::OfNumber(folder_).Text();
}

std::string CSongFile::GetCachedPath() const
{
    if (folder_ == 0) return {};
    std::string path(GetCachedFolder());
    // The name on disk is kept apart only where it differs from the file name. No separator is
    // added, because the folder text ends with its own.
    if (text_.DiskNameIsFilename()) path += Filename();
    else path += text_.DiskName();
    return path;
}

void CSongFile::SetCachedPath(std::string_view path) const
{
    if (path.empty()) {
        ClearCachedPath();
        return;
    }
    // The last separator stays with the folder: "/music/a.mp3" splits into "/music/" and "a.mp3".
    // Without any separator the folder is empty and the whole path is the name.
    std::size_t split = path.size();
    while (split > 0 && !IsSeparator(path[split - 1])) --split;
    // The name may be a view of this record's own texts: it is copied before they change.
    const std::string name(path.substr(split));
    folder_ = CFolderNames::Intern(path.substr(0, split)).Number();
    text_.SetDiskName(name);
}

void CSongFile::SetCachedPath(CFolderName folder, std::string_view nameOnDisk) const
{
    const std::string& text = folder.Text();
    // Holds when joining the two parts and splitting them again would give the same parts. A
    // folder "/music/" with the name "live/a.mp3" fails the test and is stored as "/music/live/"
    // and "a.mp3"; two empty parts clear the cache.
    const bool split = (text.empty() || IsSeparator(text.back())) &&
                       std::none_of(nameOnDisk.begin(), nameOnDisk.end(), IsSeparator);
    if (!split || (text.empty() && nameOnDisk.empty())) {
        // Not the form of a folder lookup: taken apart like any other path.
        SetCachedPath(text + std::string(nameOnDisk));
        return;
    }
    folder_ = folder.Number();
    text_.SetDiskName(nameOnDisk);
}

void CSongFile::ClearCachedPath() const
{
    folder_ = 0;
    text_.ResetDiskName();
}

// Zero and negative lengths all become -1, the one value for an unknown length.
void CSongFile::SetLength(std::int32_t n) { length = n > 0 ? n : -1; }

// Takes minutes and seconds or plain seconds: "3:25" and "205" both give 205. Nothing before the
// colon counts as 0 minutes, so ":30" gives 30, and a negative part counts as 0. Seconds above 59
// are simply added.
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
    // Minutes are not split into hours: 205 gives "03:25" and 3725 gives "62:05".
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", length / 60, length % 60);
    return buffer;
}

void CSongFile::ClearInfo()
{
    // The cached path may take its last part from the file name. That name is pinned before the
    // file name is emptied, so the path outlives the clearing.
    if (folder_ != 0) text_.PinDiskName();
    text_.SetFilename({});
    text_.SetTitle({});
    text_.SetDescription({});
    length = -1;
}

// Looks the file up only when no path is cached or `force` is set. An empty result caches nothing,
// so the next call searches again.
std::string CSongFile::GetPath(const SLibrarySettings& settings, bool force) const
{
    if (!HasCachedPath() || force) {
        if (Filename().empty()) ClearCachedPath();
        else SetCachedPath(settings.FindFile(GetFilename()));
    }
    return GetCachedPath();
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
    // These views are taken after the path look-up, which may change the texts they point into.
    const std::string_view title = Title();
    const std::string_view description = Description();
    std::string text;
    if (!colour) {
        text = title;
        if (!description.empty()) {
            text += " (";
            text += description;
            text += ')';
        }
        // With a description and a length of 205 the plain form reads "Title (Description) -> size
        // (03:25) <-"; an unknown length leaves its brackets out.
        text += hasLength ? " -> " + size + " (" + GetLengthText() + ") <-" : " -> " + size + " <-";
        return text;
    }
    text += kColour;
    text += '4';
    // An IRC colour number may have two digits, so a title beginning with a digit would be read as
    // part of the 4 before it. Two bold marks keep them apart and, as bold is a toggle, cancel
    // each other.
    text += kBold;
    text += kBold;
    text += title;
    if (!description.empty()) {
        text += ' ';
        text += kColour;
        text += "7(";
        text += description;
        text += ')';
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
    std::string line;
    AppendLegacyLine(line);
    return line;
}

void CSongFile::AppendLegacyLine(std::string& text) const
{
    if (Filename().empty()) return;
    text += Filename();
    text += " \\ ";
    text += Title();
    text += " \\ ";
    text += Description();
    text += " \\ ";
    // A 32-bit number takes at most 11 characters, so to_chars cannot run out of room. It writes
    // no terminator, hence the append up to written.ptr.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, length);
    text.append(digits, written.ptr);
}

void CSongFile::ReadLegacyLine(std::string_view line)
{
    std::string_view rest = line;
    // File name, title and description each end at the next backslash; whatever follows
    // the last one found is the length.
    std::string_view fields[3];
    for (std::string_view& field : fields) {
        const std::size_t separator = rest.find('\\');
        if (separator == std::string_view::npos) break;
        field = TrimBlankView(rest.substr(0, separator));
        rest = TrimLeftView(rest.substr(separator + 1));
    }
    if (folder_ == 0 && text_.DiskNameIsFilename()) {
        // No name on disk to keep: the texts are packed once, as clearing them and storing
        // each in turn would leave them. A file of thousands of lines is read so.
        text_ = CSongText(fields[0], fields[1], fields[2]);
        length = -1;
    } else {
        // The fields are views of `line`, which may point into this record's own texts; they are
        // copied before ClearInfo empties those.
        const std::string filename(fields[0]);
        const std::string title(fields[1]);
        const std::string description(fields[2]);
        ClearInfo();
        text_.SetFilename(filename);
        text_.SetTitle(title);
        text_.SetDescription(description);
    }
    // With nothing after the last backslash the length stays -1, as set above.
    if (!rest.empty()) SetLength(ClampToInt32(LeadingInteger(rest, kSignedMagnitudeRange)));
}

// The field order is the stored format, and Serialize reads in the same order, so the two must
// change together. The cached path is not written.
void CSongFile::Write(CArchive& archive) const
{
    archive.WriteString(Filename());
    archive.WriteString(Title());
    archive.WriteString(Description());
    archive.WriteInt32(length);
}

bool CSongFile::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        Write(archive);
        return true;
    }
    // Read into locals first, so an archive that ends early leaves this record as it was.
    std::string filename;
    std::string title;
    std::string description;
    std::int32_t length_ = -1;
    if (!archive.ReadString(filename) || !archive.ReadString(title) ||
        !archive.ReadString(description) || !archive.ReadInt32(length_)) {
        return false;
    }
    // Read as written: an empty title stays empty.
    CSongFile record;
    record.text_ = CSongText(filename, title, description);
    // Stored directly and not through SetLength, so a 0 in the archive stays 0; the texts show it
    // as unknown all the same.
    record.length = length_;
    *this = std::move(record);
    return true;
}
