// Media kinds, the file-name order and the text helpers every part of the program uses.
#include "library/MediaKinds.h"

#include "platform/IFileSystem.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

struct SExtension {
    const char* ext;  // lower case, with the dot
    int fileType;
    int mediaKind;
    const char* label;
};

// FileType order is the primary key of every sorted list of file names.
constexpr SExtension kExtensions[] = {
    {".mid", 0, KIND_MIDI, "MIDI Files"}, {".mod", 1, KIND_MOD, "MOD Files"},
    {".s3m", 2, KIND_MOD, "S3M Files"},   {".xm", 3, KIND_MOD, "XM Files"},
    {".it", 4, KIND_MOD, "IT Files"},     {".mp3", 5, KIND_MP3, "MP3 Files"},
    {".ra", 6, KIND_RA, "RA Files"},      {".rm", 7, KIND_RA, "RM Files"},
};

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// FoldAscii on each byte of a word: the high bit of a byte is set by the additions exactly
// when its low seven bits are at least 'A', and at least 'Z' + 1; no sum carries into the
// next byte. Bytes at or above 0x80 are left alone, as FoldAscii leaves them.
std::uint64_t FoldAsciiWord(std::uint64_t x)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::uint64_t low = x & ~kHigh;
    const std::uint64_t fromA = low + (0x80 - 'A') * kOnes;
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kOnes;
    const std::uint64_t upper = fromA & ~pastZ & ~x & kHigh;
    return x | (upper >> 2);
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Index just past the last separator: where the last component starts.
std::size_t LastComponentStart(const std::string& path)
{
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) return i;
    }
    return 0;
}

// Position of the extension's dot within the last component, or npos.
std::size_t ExtensionStart(const std::string& path)
{
    const std::size_t start = LastComponentStart(path);
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < start) return std::string::npos;
    return dot;
}

// An extension as one number: its length with the dot, then its letters after the dot.
constexpr std::uint32_t ExtensionKey(const char* ext)
{
    std::uint32_t length = 0;
    std::uint32_t letters = 0;
    for (; ext[length] != '\0'; ++length)
        if (length > 0) letters = letters << 8 | static_cast<unsigned char>(ext[length]);
    return length << 24 | letters;
}

struct SExtensionKeys {
    std::uint32_t key[std::size(kExtensions)];
    constexpr SExtensionKeys() : key()
    {
        for (std::size_t i = 0; i < std::size(kExtensions); ++i)
            key[i] = ExtensionKey(kExtensions[i].ext);
    }
};
constexpr SExtensionKeys kExtensionKeys;

// The table row of a name's extension, or null. Compares in place: sorting and bisecting
// call this for every comparison, so it must not allocate.
//
// Every known extension is a dot and two or three letters, none a dot or a separator; so
// when the name's last three or four characters are one of them, that dot is the last one
// of the last component, and only those characters need looking at. They are folded into
// one number the way ExtensionKey makes a row's, so a name is read once, not once a row.
const SExtension* FindExtension(std::string_view name)
{
    const std::size_t n = name.size();
    for (const std::uint32_t len : {4u, 3u}) {
        if (n < len || name[n - len] != '.') continue;
        std::uint32_t key = len << 24;
        std::uint32_t letters = 0;
        for (std::size_t i = n - len + 1; i < n; ++i)
            letters = letters << 8 | static_cast<unsigned char>(FoldAscii(name[i]));
        key |= letters;
        for (std::size_t row = 0; row < std::size(kExtensions); ++row)
            if (kExtensionKeys.key[row] == key) return &kExtensions[row];
    }
    return nullptr;
}

// The generator behind RandomIndex: the classic 15-bit linear congruential generator, so a
// seed gives the same sequence everywhere.
unsigned long g_randomState = 1;

int NextRandom()
{
    g_randomState = (g_randomState * 214013UL + 2531011UL) & 0xFFFFFFFFUL;
    return static_cast<int>((g_randomState >> 16) & 0x7FFF);
}

std::string Printf(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string PathFileName(const std::string& path) { return path.substr(LastComponentStart(path)); }

std::string PathDirectory(const std::string& path)
{
    return path.substr(0, LastComponentStart(path));
}

std::string PathExtension(const std::string& path)
{
    const std::size_t dot = ExtensionStart(path);
    if (dot == std::string::npos) return {};
    return ToLowerAscii(path.substr(dot));
}

int GetFileType(std::string_view name)
{
    const SExtension* row = FindExtension(name);
    return row ? row->fileType : NO_KIND;
}

int GetMediaKind(std::string_view name)
{
    const SExtension* row = FindExtension(name);
    return row ? row->mediaKind : NO_KIND;
}

int GetMediaKindOfType(int fileType)
{
    for (const SExtension& row : kExtensions) {
        if (row.fileType == fileType) return row.mediaKind;
    }
    return NO_KIND;
}

std::string GetFileTypeLabel(int fileType)
{
    for (const SExtension& row : kExtensions) {
        if (row.fileType == fileType) return row.label;
    }
    return {};
}

int CompareFileNames(std::string_view a, std::string_view b)
{
    return CompareFileNamesOfType(GetFileType(a), a, b);
}

int CompareFileNamesOfType(int fileTypeA, std::string_view a, std::string_view b)
{
    const int typeB = GetFileType(b);
    if (fileTypeA != typeB) return fileTypeA < typeB ? -1 : 1;
    return CompareNoCase(a, b);
}

std::string FormatFileSize(std::int32_t bytes)
{
    if (bytes < 0) return "(size unknown)";
    if (bytes < 1000) return std::to_string(bytes) + " bytes";
    if (bytes <= 1023999) return Printf("%.02f KB", bytes / 1024.0);
    return Printf("%.02f MB", bytes / 1024.0 / 1024.0);
}

std::string GetFileSizeText(const IFileSystem* fs, const std::string& path)
{
    if (fs == nullptr || path.empty()) return FormatFileSize(-1);
    std::int64_t size = fs->FileSize(path);
    // The size is a signed 32-bit count; a larger file reads as the largest one rather
    // than wrapping round to "(size unknown)".
    if (size > std::numeric_limits<std::int32_t>::max())
        size = std::numeric_limits<std::int32_t>::max();
    return FormatFileSize(static_cast<std::int32_t>(size < 0 ? -1 : size));
}

std::string FormatTime(int seconds, bool longForm)
{
    if (seconds < 0) return longForm ? "Time unknown" : "???";
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int secs = seconds % 60;
    char buffer[96];
    if (!longForm) {
        if (hours > 0) std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, secs);
        else std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, secs);
        return buffer;
    }
    std::string text;
    if (hours > 0) {
        std::snprintf(buffer, sizeof buffer, "%d hr%s ", hours, hours > 1 ? "s" : "");
        text += buffer;
    }
    if (minutes > 0) text += std::to_string(minutes) + " min ";
    if (secs > 0) text += std::to_string(secs) + " sec ";
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? "0 sec" : text;
}

void SeedRandom(unsigned seed) { g_randomState = seed; }

int RandomIndex(int n)
{
    // Every call draws, so one seed gives one sequence whatever the callers ask for.
    const long long r = NextRandom();
    if (n <= 1) return 0;
    const long long index = static_cast<long long>(n) * r / 32767;
    return static_cast<int>(index > n - 1 ? n - 1 : index);
}

std::string ToLowerAscii(std::string text)
{
    for (char& c : text) c = FoldAscii(c);
    return text;
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time, folded together: names of one list share long beginnings
        // ("artist - album - 01"), and a list's lower-case names are compared with the
        // disk's own spelling, which differs from them in nearly every word.
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x == y) continue;
            x = FoldAsciiWord(x);
            y = FoldAsciiWord(y);
            if (x == y) continue;
            // The first differing byte is the lowest one that differs.
            const int shift = std::countr_zero(x ^ y) & ~7;
            return ((x >> shift) & 0xFF) < ((y >> shift) & 0xFF) ? -1 : 1;
        }
    }
    for (; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(FoldAscii(a[i]));
        const unsigned char cb = static_cast<unsigned char>(FoldAscii(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool IsBlankChar(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string TrimBlanks(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlankChar(text[begin])) ++begin;
    while (end > begin && IsBlankChar(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string TrimSpaces(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}
