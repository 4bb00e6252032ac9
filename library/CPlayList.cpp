// CPlayList: the sorted list itself (lookup, insertion, removal, copying, filtering, the
// information import, renames, scans and relocation).
#include "library/CPlayList.h"

#include "library/ListedNameMatches.h"
#include "library/MediaKinds.h"
#include "library/SLibrarySettings.h"
#include "platform/IFileSystem.h"
#include "platform/IListSink.h"
#include "platform/IPrompter.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace {

// One counter for every list, so two lists never share a revision.
std::uint64_t NextRevision()
{
    static std::uint64_t last = 0;
    return ++last;
}

// Matching tens of thousands of folders' names to a big list is mostly waiting on memory, which
// a few threads do side by side.
constexpr std::size_t kMostLocateThreads = 4;

}  // namespace

CPlayList::CPlayList(SPlatform platform)
    : platform_(platform), revision_(NextRevision()), layout_(NextRevision())
{
}

CPlayList::CPlayList(const CPlayList& other)
    : platform_(other.platform_), entries_(other.entries_), title_(other.title_),
      revision_(NextRevision()), layout_(NextRevision())
{
}

void CPlayList::Touch()
{
    revision_ = NextRevision();
    layout_ = NextRevision();
}

void CPlayList::TouchLength() { revision_ = NextRevision(); }

void CPlayList::DropSlack(std::vector<CSongFile>& entries)
{
    if (entries.capacity() - entries.size() > entries.size() / 8) entries.shrink_to_fit();
}

void CPlayList::ReportError(const std::string& text) const
{
    if (platform_.prompter != nullptr) platform_.prompter->Error(text);
}

int CPlayList::Locate(std::string_view name) const
{
    const int n = GetCount();
    if (n == 0) return -1;
    const int type = GetFileType(name);
    if (CompareFileNamesOfType(type, name, entries_[0].Filename()) <= 0) return 0;
    if (CompareFileNamesOfType(type, name, entries_[n - 1].Filename()) >= 0) return n - 1;
    int low = 0;
    int high = n;
    int previous = -1;
    int middle = -1;
    while (low < high) {
        middle = (low + high) / 2;
        if (middle == previous) break;
        const int order = CompareFileNamesOfType(type, name, entries_[middle].Filename());
        if (order == 0) break;
        if (order < 0) high = middle;
        else low = middle;
        previous = middle;
    }
    return middle;
}

int CPlayList::Find(std::string_view name) const
{
    const int p = Locate(name);
    if (p < 0 || CompareFileNames(name, entries_[p].Filename()) != 0) return -1;
    return p;
}

int CPlayList::IndexOf(std::string_view name) const
{
    // Names equal without regard to case have the same extension, so they are exactly the
    // names that compare equal in the list order: the bisection finds them.
    const int p = Find(name);
    return (p >= 0 && EqualsNoCase(entries_[p].Filename(), name)) ? p : -1;
}

CSongFile CPlayList::GetSong(const std::string& name) const
{
    const int p = Find(name);
    return p >= 0 ? entries_[p] : CSongFile();
}

CSongFile CPlayList::GetItem(int i) const
{
    return (i >= 0 && i < GetCount()) ? entries_[i] : CSongFile();
}

std::string CPlayList::GetFilenameAt(int i) const
{
    return (i >= 0 && i < GetCount()) ? entries_[i].GetFilename() : std::string();
}

int CPlayList::CountFiltered()
{
    int passing = 0;
    for (const CSongFile& song : entries_) {
        if (filter.Match(song)) ++passing;
    }
    return passing;
}

std::size_t CPlayList::LowerBoundFrom(std::size_t from, int type, std::string_view name) const
{
    const std::size_t n = entries_.size();
    auto before = [&](std::size_t i) {
        return CompareFileNamesOfType(type, name, entries_[i].Filename()) > 0;
    };
    if (from >= n || !before(from)) return from;
    // entries_[low] sorts before the name; find a high that does not, doubling the step.
    std::size_t low = from;
    std::size_t step = 1;
    std::size_t high = from + step;
    while (high < n && before(high)) {
        low = high;
        step *= 2;
        high = low + step;
    }
    if (high > n) high = n;
    // Now entries_[low] < name and (high == n or entries_[high] >= name).
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (before(middle)) low = middle;
        else high = middle;
    }
    return high;
}

bool CPlayList::Insert(CSongFile record, int type)
{
    // Names from a sorted listing land after the last entry: a plain append, told by one
    // comparison.
    if (!entries_.empty() &&
        CompareFileNamesOfType(type, record.Filename(), entries_.back().Filename()) > 0) {
        entries_.push_back(std::move(record));
        Touch();
        return true;
    }
    const int p = Locate(record.Filename());
    if (p < 0) {
        entries_.push_back(std::move(record));
        Touch();
        return true;
    }
    const int order = CompareFileNames(record.Filename(), entries_[p].Filename());
    if (order == 0) return false;
    // Names from a sorted listing land after the last entry: a plain append.
    const int at = order > 0 ? p + 1 : p;
    entries_.insert(entries_.begin() + at, std::move(record));
    Touch();
    return true;
}

bool CPlayList::Add(const CSongFile& record)
{
    if (!Insert(record, GetFileType(record.Filename()))) return false;
    modified_ = true;
    return true;
}

bool CPlayList::AddNewFile(std::string& name)
{
    name = ToLowerAscii(std::move(name));
    const int type = GetFileType(name);
    if (type == NO_KIND) return false;
    if (!Insert(CSongFile(name, name, std::string(), -1), type)) return false;
    modified_ = true;
    return true;
}

void CPlayList::UpdateOrAdd(const CSongFile& record, bool addIfMissing)
{
    const int p = Find(record.Filename());
    if (p >= 0) {
        // Every song start stores its record again, mostly with the length it had.
        const bool lengthChanged = entries_[p].length != record.length;
        entries_[p] = record;
        if (lengthChanged) TouchLength();
    } else if (addIfMissing) {
        Insert(record, GetFileType(record.Filename()));
    }
    modified_ = true;
}

bool CPlayList::RemoveByName(const std::string& name)
{
    const int p = Find(name);
    if (p < 0) return false;
    entries_.erase(entries_.begin() + p);
    Touch();
    modified_ = true;
    return true;
}

void CPlayList::RemoveAt(int i)
{
    if (i >= 0 && i < GetCount()) entries_.erase(entries_.begin() + i);
    Touch();
    modified_ = true;
}

void CPlayList::Clear()
{
    std::vector<CSongFile>().swap(entries_);
    Touch();
    title_.clear();
    modified_ = true;
}

void CPlayList::Assign(const CPlayList& other)
{
    if (this != &other) {
        // A fresh copy: assigning into the old storage would keep all of its room.
        std::vector<CSongFile> copy(other.entries_);
        entries_ = std::move(copy);
        title_ = other.title_;
        Touch();
    }
    modified_ = true;
}

void CPlayList::AddAll(const CPlayList& other)
{
    // Both lists are sorted without two equal names, so one merge gives what an Add of each
    // entry in turn would, without moving the tail of this list for every new entry.
    if (this != &other && !other.entries_.empty()) {
        std::vector<CSongFile> merged;
        merged.reserve(entries_.size() + other.entries_.size());
        auto mine = entries_.begin();
        for (const CSongFile& song : other.entries_) {
            const int type = GetFileType(song.Filename());
            int order = 1;
            while (mine != entries_.end() &&
                   (order = CompareFileNamesOfType(type, song.Filename(), mine->Filename())) > 0)
                merged.push_back(std::move(*mine++));
            if (mine != entries_.end() && order == 0) continue;
            merged.push_back(song);
        }
        while (mine != entries_.end()) merged.push_back(std::move(*mine++));
        DropSlack(merged);  // room was made for names both lists hold
        entries_ = std::move(merged);
        Touch();
    }
    modified_ = true;
}

void CPlayList::AddAll(CPlayList&& other)
{
    if (this != &other && !other.entries_.empty()) {
        if (entries_.empty()) {
            entries_.swap(other.entries_);
            DropSlack(entries_);
        } else {
            std::vector<CSongFile> merged;
            merged.reserve(entries_.size() + other.entries_.size());
            auto mine = entries_.begin();
            // Both sides are in FileType order, so an entry's type is worked out once, when
            // the merge reaches it, not again for every comparison.
            int mineType = GetFileType(mine->Filename());
            for (CSongFile& song : other.entries_) {
                const int type = GetFileType(song.Filename());
                int order = 1;
                while (mine != entries_.end()) {
                    order = type != mineType ? (type < mineType ? -1 : 1)
                                             : CompareNoCase(song.Filename(), mine->Filename());
                    if (order <= 0) break;
                    merged.push_back(std::move(*mine++));
                    if (mine != entries_.end()) mineType = GetFileType(mine->Filename());
                }
                if (mine != entries_.end() && order == 0) continue;
                merged.push_back(std::move(song));
            }
            while (mine != entries_.end()) merged.push_back(std::move(*mine++));
            DropSlack(merged);
            entries_ = std::move(merged);
        }
        std::vector<CSongFile>().swap(other.entries_);
        other.Touch();
        Touch();
    }
    modified_ = true;
}

void CPlayList::RemoveAtMany(const std::vector<int>& sorted)
{
    std::size_t next = 0;
    std::vector<CSongFile> kept;
    kept.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        while (next < sorted.size() && sorted[next] < static_cast<int>(i)) ++next;
        if (next < sorted.size() && sorted[next] == static_cast<int>(i)) continue;
        kept.push_back(std::move(entries_[i]));
    }
    DropSlack(kept);
    entries_ = std::move(kept);
    Touch();
    modified_ = true;
}

int CPlayList::ImportInfo(const CPlayList& source, const SLibrarySettings& settings)
{
    return ImportInfoFrom([&source](int i) { return source.GetItem(i); }, settings);
}

int CPlayList::ImportInfo(CPlayList&& source, const SLibrarySettings& settings)
{
    // A question's modal loop cannot reach a list the caller gave away.
    std::vector<CSongFile> records = std::move(source.entries_);
    source.Clear();
    return ImportInfoFrom(
        [&records](int i) {
            return i < static_cast<int>(records.size()) ? std::move(records[i]) : CSongFile();
        },
        settings);
}

template <class FTake> int CPlayList::ImportInfoFrom(FTake take, const SLibrarySettings& settings)
{
    int held = 0;
    bool ask = true;
    bool takeAll = false;
    // Sources are sorted as this list is, so a cursor walking along this list finds each
    // name without a bisection; a source out of that order is looked up the usual way.
    std::size_t cursor = 0;
    std::string previous;
    bool asked = false;
    for (int i = 0;; ++i) {
        CSongFile s = take(i);
        if (s.Filename().empty()) break;
        const int type = GetFileType(s.Filename());
        int at = -1;
        // Every list is kept sorted, so until a question's modal loop has had the chance to
        // change the source, its next name follows the one before.
        if (i == 0 || !asked || CompareFileNamesOfType(type, s.Filename(), previous) >= 0) {
            cursor = LowerBoundFrom(cursor, type, s.Filename());
            if (cursor < entries_.size() &&
                CompareFileNamesOfType(type, s.Filename(), entries_[cursor].Filename()) == 0)
                at = static_cast<int>(cursor);
            previous = s.Filename();
        } else {
            at = Find(s.Filename());
        }
        if (at < 0) continue;
        ++held;
        const CSongFile& e = entries_[at];
        // A length this list already has is never replaced.
        if (e.length > 0) s.SetLength(e.length);
        bool take = false;
        if (EqualsNoCase(e.Title(), e.Filename())) {
            take = true;
        } else {
            const bool same = EqualsNoCase(e.Title(), s.Title()) &&
                              EqualsNoCase(e.Description(), s.Description()) &&
                              (e.length >= 1 || s.length >= 1);
            if (same) continue;
            if (ask) {
                asked = true;
                EImportAnswer answer = EImportAnswer::No;
                if (platform_.prompter != nullptr) {
                    // A copy: the question's modal loop may change the list, and the display
                    // text finds the file, which is not to be cached in the entry.
                    const CSongFile d = e;
                    answer = platform_.prompter->AskImport(d.GetFilename(),
                                                           d.GetDisplayText(false, settings),
                                                           s.GetDisplayText(false, settings));
                }
                if (answer == EImportAnswer::Cancel) break;
                if (answer == EImportAnswer::All) {
                    ask = false;
                    takeAll = true;
                } else if (answer == EImportAnswer::None) {
                    ask = false;
                    takeAll = false;
                }
                take = answer == EImportAnswer::Yes || answer == EImportAnswer::All;
            } else {
                take = takeAll;
            }
        }
        if (!take) continue;
        // The question's modal loop may have run anything: the place is checked again.
        if (!asked ||
            (at < GetCount() && CompareFileNames(entries_[at].Filename(), s.Filename()) == 0)) {
            if (entries_[at].length != s.length) TouchLength();
            entries_[at] = std::move(s);
        } else {
            UpdateOrAdd(s, false);
        }
    }
    modified_ = true;
    return held;
}

bool CPlayList::RenameFile(const std::string& oldPath, const std::string& newName)
{
    IFileSystem* fs = platform_.fs;
    if (fs == nullptr) return false;
    if (!fs->FileExists(oldPath)) {
        ReportError("ERROR: Unable to locate " + oldPath +
                    " - Please verify that this file exists.");
        return false;
    }
    // A new name is a bare file name: a separator in it would move the file elsewhere and
    // leave an entry that no folder lookup can find.
    const bool bareName = !newName.empty() && newName.find('/') == std::string::npos &&
                          newName.find('\\') == std::string::npos && newName != "." &&
                          newName != "..";
    if (!bareName || !fs->Rename(oldPath, PathDirectory(oldPath) + newName)) {
        ReportError("ERROR: Failed to rename " + oldPath + " to " + newName + "!");
        return false;
    }
    CSongFile record = GetSong(PathFileName(oldPath));
    RemoveByName(PathFileName(oldPath));
    // The cached path stays what it was (callers that know the new one set it); taken
    // whole before the name changes, which it would otherwise follow.
    const std::string cached = record.GetCachedPath();
    record.SetFilename(newName);
    record.SetCachedPath(cached);
    const int type = GetFileType(record.Filename());
    Insert(std::move(record), type);
    modified_ = true;
    return true;
}

int CPlayList::ScanDirectory(const std::string& folder, const int kindAllowed[4],
                             CPlayList& newFiles) const
{
    if (platform_.fs == nullptr) return 0;
    return ScanListing(platform_.fs->ListDirectory(folder), kindAllowed, newFiles);
}

int CPlayList::ScanListing(const std::vector<std::string>& names, const int kindAllowed[4],
                           CPlayList& newFiles) const
{
    int found = 0;
    // The listing comes in the list's own order, so one walk along both finds every name
    // that is listed already; a name out of that order is looked up by bisection.
    std::size_t cursor = 0;
    const std::string* previous = nullptr;
    std::string name;  // one buffer for every name handed over, which lower-cases it in place
    for (const std::string& listed : names) {
        const int type = GetFileType(listed);
        const int kind = GetMediaKindOfType(type);
        if (kind == NO_KIND || kindAllowed[kind] == 0) continue;
        bool present = false;
        if (previous == nullptr || CompareFileNamesOfType(type, listed, *previous) >= 0) {
            cursor = LowerBoundFrom(cursor, type, listed);
            present = cursor < entries_.size() &&
                      CompareFileNamesOfType(type, listed, entries_[cursor].Filename()) == 0;
            previous = &listed;
        } else {
            present = Find(listed) >= 0;
        }
        if (present) continue;
        ++found;
        name.assign(listed);
        newFiles.AddNewFile(name);
    }
    return found;
}

void CPlayList::MarkListed(const std::vector<std::string>& listing, std::vector<char>& marks) const
{
    marks.resize(entries_.size(), 0);
    std::size_t cursor = 0;
    const std::string* previous = nullptr;
    for (const std::string& listed : listing) {
        const int type = GetFileType(listed);
        if (type == NO_KIND) continue;
        int at = -1;
        if (previous == nullptr || CompareFileNamesOfType(type, listed, *previous) >= 0) {
            cursor = LowerBoundFrom(cursor, type, listed);
            if (cursor < entries_.size() &&
                CompareFileNamesOfType(type, listed, entries_[cursor].Filename()) == 0)
                at = static_cast<int>(cursor);
            previous = &listed;
        } else {
            at = Find(listed);
        }
        if (at >= 0) marks[at] = 1;
    }
}

void CPlayList::RelocateAll(const SLibrarySettings& settings)
{
    const IFileSystem* fs = settings.fs;
    if (fs == nullptr) fs = platform_.fs;
    if (fs == nullptr) {
        for (CSongFile& song : entries_) song.ClearCachedPath();
        return;
    }
    // Nothing to find: the folders need not be listed.
    if (entries_.empty()) return;
    // Entries keep the path they have until the walk is over: one found again where it was
    // costs nothing, and only those found nowhere lose theirs at the end.
    // The list is in FileType order, so each type holds one run of it. The runs are found
    // once; a listed name then costs one extension look-up and a bisection of its run by
    // name alone, where each probe used to look the probed entry's extension up again.
    std::vector<std::pair<int, std::size_t>> runs;  // (type, first index), in list order
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const int type = GetFileType(entries_[i].Filename());
        if (runs.empty() || runs.back().first != type) runs.emplace_back(type, i);
    }
    const auto runOf = [&](int type, std::size_t& begin, std::size_t& end) {
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (runs[r].first != type) continue;
            begin = runs[r].second;
            end = r + 1 < runs.size() ? runs[r + 1].second : entries_.size();
            return true;
        }
        return false;
    };
    // The listing comes in the list's own order, so a name's place is nearly always just
    // after the last one's: that place is tried first, with two comparisons of records next
    // to each other, and the run is bisected only when it is not the place. A bisection of a
    // million entries per name read a score of scattered records each. This only reads the
    // list: the folders are matched on several threads.
    const FFindEntry find = [&](std::string_view name, std::size_t& next) {
        std::size_t begin = 0;
        std::size_t end = 0;
        if (!runOf(GetFileType(name), begin, end)) return kNoEntry;
        const auto before = [&](std::size_t i) {
            return CompareNoCase(entries_[i].Filename(), name) < 0;
        };
        std::size_t at = next < begin || next > end ? begin : next;
        if (!((at == begin || before(at - 1)) && (at == end || !before(at)))) {
            const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(begin);
            const auto last = entries_.begin() + static_cast<std::ptrdiff_t>(end);
            at = static_cast<std::size_t>(
                std::lower_bound(first, last, name,
                                 [](const CSongFile& song, std::string_view key) {
                                     return CompareNoCase(song.Filename(), key) < 0;
                                 }) -
                entries_.begin());
        }
        next = at;
        if (at == end || CompareNoCase(entries_[at].Filename(), name) != 0) return kNoEntry;
        next = at + 1;
        return at;
    };
    const std::size_t threads = std::min<std::size_t>(
        kMostLocateThreads, std::max(1U, std::thread::hardware_concurrency()));
    const std::vector<SFolderMatches> matches =
        MatchListedNames(*fs, settings.dirList, find, threads);
    // Applied as a walk of the folders in order would: a name found in several folders keeps
    // the last of them.
    constexpr std::uint32_t kNowhere = static_cast<std::uint32_t>(-1);
    std::vector<std::uint32_t> lastFolder(entries_.size(), kNowhere);
    std::vector<std::uint32_t> lastAt(entries_.size(), 0);
    std::vector<std::uint32_t> shared(matches.size(), 0);  // CFolderName numbers
    bool found = false;
    for (std::size_t f = 0; f < matches.size(); ++f) {
        if (matches[f].hits.empty()) continue;
        // One shared folder text for every entry found in it.
        shared[f] = CFolderNames::Intern(settings.dirList[f]).Number();
        for (const auto& [entry, at] : matches[f].hits) {
            lastFolder[entry] = static_cast<std::uint32_t>(f);
            lastAt[entry] = at;
        }
        found = true;
    }
    // In list order, which walks the records' memory front to back: when the disk spells the
    // names in another case than the list (a list of the program's own scan) every record is
    // rebuilt, and in folder order that was twice as slow. (On several threads it was slower
    // still: the records share one text heap and its lock.)
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        if (lastFolder[e] == kNowhere) {
            entries_[e].ClearCachedPath();
            continue;
        }
        const std::string_view rest =
            std::string_view(matches[lastFolder[e]].listing).substr(lastAt[e]);
        entries_[e].SetCachedPath(CFolderName::OfNumber(shared[lastFolder[e]]),
                                  rest.substr(0, rest.find('\0')));
    }
    if (found) modified_ = true;
}

void CPlayList::FillListBox(IListBoxSink& listBox) const
{
    listBox.ResetContent();
    for (const CSongFile& song : entries_) listBox.AddString(song.GetFilename());
}

void CPlayList::FillComboBox(IComboBoxSink& comboBox) const
{
    comboBox.ResetContent();
    for (const CSongFile& song : entries_) comboBox.AddString(song.GetFilename());
}
