// CPlayList's files: the ".jgm" layout, loading (with the 6.x text playlist and its
// conversion), saving, and the two exports.
#include "library/CPlayList.h"

#include "library/CArchive.h"
#include "library/MediaKinds.h"
#include "library/SLibrarySettings.h"
#include "library/TextScan.h"
#include "platform/IFileSystem.h"
#include "platform/IPrompter.h"

#include <algorithm>

namespace {

constexpr std::int32_t kSignature1 = 70;
constexpr std::int32_t kSignature2 = 93;
// The smallest record on disk: three empty strings and the length.
constexpr std::size_t kMinRecordBytes = 3 + 4;
constexpr const char* kLegacyHeader = "JGL#54_FORMAT";
constexpr const char* kLineEnd = "\r\n";

bool Before(const CSongFile& a, const CSongFile& b)
{
    return CompareFileNames(a.Filename(), b.Filename()) < 0;
}

bool Same(const CSongFile& a, const CSongFile& b)
{
    return CompareFileNames(a.Filename(), b.Filename()) == 0;
}

}  // namespace

void CPlayList::Write(CArchive& archive) const
{
    archive.WriteInt32(kSignature1);
    archive.WriteInt32(kSignature2);
    archive.WriteString(title_);
    archive.WriteCount(static_cast<std::uint32_t>(entries_.size()));
    for (const CSongFile& song : entries_) song.Write(archive);
}

bool CPlayList::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        Write(archive);
        return true;
    }

    std::int32_t signature1 = 0;
    std::int32_t signature2 = 0;
    if (!archive.ReadInt32(signature1) || !archive.ReadInt32(signature2)) return false;
    if (signature1 != kSignature1 || signature2 != kSignature2) {
        loaded_ = false;
        return true;
    }
    // Everything is read aside first, so a file that ends early changes nothing.
    std::string title;
    std::uint32_t count = 0;
    if (!archive.ReadString(title) || !archive.ReadCount(count)) return false;
    // The count is only a claim: each record takes at least a few bytes, so the bytes
    // left bound what may be reserved.
    if (count > archive.Remaining() / kMinRecordBytes) return false;
    std::vector<CSongFile> entries;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CSongFile song;
        if (!song.Serialize(archive)) return false;
        entries.push_back(std::move(song));
    }
    // The program writes its files sorted, and lookups bisect. A file that is not sorted
    // (edited by hand, or damaged) is put in order, and of equal names the first is kept,
    // so that every entry can still be found.
    if (std::adjacent_find(entries.begin(), entries.end(),
                           [](const CSongFile& a, const CSongFile& b) { return !Before(a, b); }) !=
        entries.end()) {
        std::stable_sort(entries.begin(), entries.end(), Before);
        entries.erase(std::unique(entries.begin(), entries.end(), Same), entries.end());
        DropSlack(entries);
    }
    Clear();
    title_ = std::move(title);
    entries_ = std::move(entries);
    Touch();
    loaded_ = true;
    return true;
}

bool CPlayList::Load(std::string& path, bool convertLegacy)
{
    IFileSystem* fs = platform_.fs;
    if (fs == nullptr) return false;
    std::string bytes;
    if (!fs->ReadFile(path, bytes)) {
        ReportError("ERROR: Unable to open playlist file " + path + " for reading!");
        return false;
    }

    CPlayList scratch(platform_);
    CArchive archive(bytes);
    if (!scratch.Serialize(archive)) {
        ReportError("ERROR: The playlist file " + path + " is damaged and cannot be read.");
        return false;
    }
    if (!scratch.loaded_) {
        std::string_view rest = bytes;
        if (TrimBlanks(std::string(TakeLine(rest))) != kLegacyHeader) {
            ReportError("ERROR: Jinglor does not recognize the file " + path +
                        " as a valid PlayList.");
            return false;
        }
        scratch.ReadLegacy(std::string(rest));
        if (convertLegacy) {
            const std::string newPath = PathDirectory(path) + "!_" + PathFileName(path);
            // Save reports its own failure; the list is still taken, but the caller keeps
            // the old name and is not told of a conversion that did not happen.
            if (scratch.Save(newPath)) {
                path = newPath;
                if (platform_.prompter != nullptr) {
                    platform_.prompter->Info(
                        "NOTE: Your Playlist has been converted into the format used by this "
                        "version of Jinglor.  The new file has been saved as " +
                        newPath + ".");
                }
            }
        }
    }
    // Assign, but the scratch list is not needed afterwards: its entries move over.
    entries_ = std::move(scratch.entries_);
    Touch();
    title_ = std::move(scratch.title_);
    modified_ = false;
    // False after a 6.x list, so the caller can tell which format the file was in.
    loaded_ = scratch.loaded_;
    return true;
}

bool CPlayList::Save(const std::string& path) const
{
    IFileSystem* fs = platform_.fs;
    if (fs == nullptr) return false;
    CArchive archive;
    Write(archive);
    if (!fs->WriteFileAtomic(path, archive.Bytes())) {
        ReportError("ERROR: Unable to save the playlist file " + path + ".");
        return false;
    }
    return true;
}

void CPlayList::ReadLegacy(const std::string& text)
{
    // The lines come in any order. Each one used to be put in its sorted place at once,
    // which moves the rest of the list for every line; they are read first and put in order
    // once, with their file types worked out once each.
    struct SRead {
        int type;
        CSongFile song;
    };
    std::vector<SRead> read;
    read.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    ForEachLine(text, [&](std::string_view line) {
        CSongFile record;
        record.ReadLegacyLine(line);
        if (record.Filename().empty()) return;
        const int type = GetFileType(record.Filename());
        read.push_back({type, std::move(record)});
    });
    if (read.empty()) return;
    const auto order = [](const SRead& a, const SRead& b) {
        if (a.type != b.type) return a.type < b.type;
        return CompareNoCase(a.song.Filename(), b.song.Filename()) < 0;
    };
    // A file this program wrote is in order already, one line a name: it needs neither the
    // sort nor the weeding out. One the Auditioner has appended to since is in order but for
    // its last few lines: only those are sorted, then merged in after their equals, so the
    // last line read for a name still comes last.
    const auto firstOutOfOrder = std::adjacent_find(
        read.begin(), read.end(), [&](const SRead& a, const SRead& b) { return !order(a, b); });
    const bool inOrder = firstOutOfOrder == read.end();
    if (!inOrder) {
        const auto tail = firstOutOfOrder + 1;
        std::stable_sort(tail, read.end(), order);
        std::inplace_merge(read.begin(), tail, read.end(), order);
    }
    // Of lines naming the same file the last one read counts, as it replaced the others.
    std::vector<CSongFile> lines;
    lines.reserve(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!inOrder && i + 1 < read.size() && !order(read[i], read[i + 1])) continue;
        lines.push_back(std::move(read[i].song));
    }
    if (entries_.empty()) {
        // A list being loaded: the lines are the list.
        DropSlack(lines);
        entries_ = std::move(lines);
        Touch();
        modified_ = true;
        return;
    }
    // Merged into what the list holds: a line replaces the entry of its name.
    std::vector<CSongFile> merged;
    merged.reserve(entries_.size() + lines.size());
    std::size_t e = 0;
    std::size_t l = 0;
    while (e < entries_.size() || l < lines.size()) {
        if (l == lines.size()) {
            merged.push_back(std::move(entries_[e++]));
            continue;
        }
        if (e == entries_.size()) {
            merged.push_back(std::move(lines[l++]));
            continue;
        }
        const int compared = CompareFileNames(entries_[e].Filename(), lines[l].Filename());
        if (compared < 0) {
            merged.push_back(std::move(entries_[e++]));
        } else {
            if (compared == 0) ++e;
            merged.push_back(std::move(lines[l++]));
        }
    }
    DropSlack(merged);  // lines that replaced an entry took none of the room made
    entries_ = std::move(merged);
    Touch();
    modified_ = true;
}

bool CPlayList::ExportLegacy(const std::string& path, ESaveSync sync) const
{
    IFileSystem* fs = platform_.fs;
    if (fs == nullptr) return false;
    std::string text = std::string(kLegacyHeader) + kLineEnd + kLineEnd;
    // Room for lines of the usual length at once, rather than a string copied as it grows.
    text.reserve(text.size() + entries_.size() * 64);
    for (const CSongFile& song : entries_) {
        song.AppendLegacyLine(text);
        text += kLineEnd;
    }
    if (!fs->ReplaceFileAtomic(path, text, sync)) {
        ReportError("ERROR: Unable to open " + path + " for writing.");
        return false;
    }
    return true;
}

bool CPlayList::ExportText(const std::string& path, const SLibrarySettings& settings) const
{
    IFileSystem* fs = platform_.fs;
    if (fs == nullptr) return false;
    std::size_t width = 0;
    for (const CSongFile& song : entries_) width = std::max(width, song.Filename().size());
    std::string text;
    for (const CSongFile& song : entries_) {
        if (song.GetPath(settings, false).empty()) continue;
        // "%*s: %s": the name right-aligned in the width of the longest one.
        text.append(width - song.Filename().size(), ' ');
        text += song.GetFilename() + ": " + song.GetDisplayText(false, settings) + kLineEnd;
    }
    if (!fs->WriteFileAtomic(path, text)) {
        ReportError("ERROR: Unable to open " + path + " for writing.");
        return false;
    }
    return true;
}
