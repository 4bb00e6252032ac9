// CPlayListTree: the four views of the Master Playlist tree, and finding an entry's item.
#include "library/CPlayListTree.h"

#include "library/CPlayList.h"
#include "library/CSongFile.h"
#include "library/MediaKinds.h"
#include "library/SLibrarySettings.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>
#include <unordered_map>

namespace {

constexpr const char kAlphabet[] = "#ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kAlphabetLength = 27;
constexpr int kFileTypeCount = 8;
// The media kind of each FileType, in FileType order.
constexpr int kKindOfType[kFileTypeCount] = {KIND_MIDI, KIND_MOD, KIND_MOD, KIND_MOD,
                                             KIND_MOD,  KIND_MP3, KIND_RA,  KIND_RA};

char FoldUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Position of a token character in the alphabet string, or -1 when it is not in it, in which
// case the group can hold nothing.
int AlphabetPosition(char c)
{
    c = FoldUpper(c);
    if (c == '\0') return -1;
    const char* at = std::strchr(kAlphabet, c);
    return at == nullptr ? -1 : static_cast<int>(at - kAlphabet);
}

bool IsWarningImage(int image) { return image == kImageNoLength || image == kImageMissing; }

// "%02d:%02d" of the minutes and seconds of a length above 0, as the song's own length text
// reads, without a printf per entry: a tree of a million titles spent half its rebuild there.
void AppendLengthText(std::string& out, std::int32_t seconds)
{
    char digits[16];
    char* at = std::end(digits);
    std::int32_t minutes = seconds / 60;
    const std::int32_t rest = seconds % 60;
    *--at = static_cast<char>('0' + rest % 10);
    *--at = static_cast<char>('0' + rest / 10);
    *--at = ':';
    const char* const minutesEnd = at;
    do {
        *--at = static_cast<char>('0' + minutes % 10);
        minutes /= 10;
    } while (minutes > 0);
    if (minutesEnd - at < 2) *--at = '0';
    out.append(at, static_cast<std::size_t>(std::end(digits) - at));
}

// The item label: the file name, or the title with its description and known length.
void AppendEntryLabel(std::string& out, const CSongFile& song, bool showTitles)
{
    if (!showTitles) {
        out += song.Filename();
        return;
    }
    out += song.Title();
    const std::string_view description = song.Description();
    if (!description.empty()) {
        out += " (";
        out += description;
        out += ')';
    }
    if (song.length > 0) {
        out += " [";
        AppendLengthText(out, song.length);
        out += ']';
    }
}

// The bytes AppendEntryLabel makes, counted without making them.
std::size_t EntryLabelSize(const CSongFile& song, bool showTitles)
{
    if (!showTitles) return song.Filename().size();
    std::size_t size = song.Title().size();
    const std::size_t description = song.Description().size();
    if (description != 0) size += description + 3;  // " (" and ")"
    if (song.length > 0) {
        // " [", at least two digits of minutes, ":ss", "]"
        std::size_t digits = 1;
        for (std::int32_t minutes = song.length / 60; minutes >= 10; minutes /= 10) ++digits;
        size += (digits < 2 ? 2 : digits) + 6;
    }
    return size;
}

// An entry's place in the layout: its record, its folder and its image.
struct SPlacement {
    std::int32_t index;
    std::uint32_t folder : 28;
    std::uint32_t image : 4;  // one of the seven tree images
};

// The folders are laid out in full before anything reaches the tree, so folders that stay
// empty are simply never inserted and every item goes in once, already with its final image.
struct SFolder {
    std::string label;
    int image = kImageFolder;
    int parent = -1;
    std::vector<int> subfolders;
    std::size_t entries = 0;  // directly inside
    bool warns = false;       // an entry directly inside needs care
    bool shown = false;       // holds an entry, directly or below
};

class CTreeLayout {
public:
    int AddFolder(std::string label, int image, int parent)
    {
        const int id = static_cast<int>(folders_.size());
        SFolder folder;
        folder.label = std::move(label);
        folder.image = image;
        folder.parent = parent;
        folders_.push_back(std::move(folder));
        if (parent < 0) roots_.push_back(id);
        else folders_[static_cast<std::size_t>(parent)].subfolders.push_back(id);
        return id;
    }

    void AddEntry(int folder, int index, int image, std::size_t labelSize)
    {
        placements_.push_back(
            {index, static_cast<std::uint32_t>(folder), static_cast<std::uint32_t>(image)});
        entryLabelBytes_ += labelSize;
        SFolder& at = folders_[static_cast<std::size_t>(folder)];
        ++at.entries;
        if (IsWarningImage(image)) at.warns = true;
    }

    // Folders first, then the entries in playlist order, each at the end of its folder, so
    // every folder holds its entries in playlist order. Entries are only classified on the
    // first way through the playlist; their labels are made on the second, as they go into
    // the tree, so no store of every label is written and read back, and the records are read
    // front to back both times, whatever the view.
    void Emit(ITreeSink& tree, const std::vector<CSongFile>& songs, bool showTitles)
    {
        // The folder of an entry and the folder above it show that something inside needs
        // care; every folder above an entry is shown.
        for (SFolder& folder : folders_) {
            if (folder.entries == 0) continue;
            if (folder.warns) {
                folder.image = kImageFolderWarning;
                if (folder.parent >= 0)
                    folders_[static_cast<std::size_t>(folder.parent)].image = kImageFolderWarning;
            }
            for (SFolder* up = &folder; up != nullptr && !up->shown;
                 up = up->parent < 0 ? nullptr : &folders_[static_cast<std::size_t>(up->parent)])
                up->shown = true;
        }
        std::size_t items = placements_.size();
        std::size_t labelBytes = entryLabelBytes_;
        for (const SFolder& folder : folders_) {
            if (!folder.shown) continue;
            ++items;
            labelBytes += folder.label.size();
        }
        tree.ReserveItems(items, labelBytes);
        handles_.assign(folders_.size(), kTreeRoot);
        for (int root : roots_) EmitFolder(tree, kTreeRoot, root);

        std::string label;
        for (const SPlacement& at : placements_) {
            label.clear();
            AppendEntryLabel(label, songs[static_cast<std::size_t>(at.index)], showTitles);
            tree.InsertItem(handles_[at.folder], label, static_cast<int>(at.image), at.index);
        }
    }

    void Reserve(std::size_t entries) { placements_.reserve(entries); }

private:
    void EmitFolder(ITreeSink& tree, HTreeItem parent, int id)
    {
        const SFolder& folder = folders_[static_cast<std::size_t>(id)];
        if (!folder.shown) return;
        HTreeItem item = tree.InsertItem(parent, folder.label, folder.image, kTreeFolderData);
        handles_[static_cast<std::size_t>(id)] = item;
        for (int sub : folder.subfolders) EmitFolder(tree, item, sub);
    }

    std::vector<SFolder> folders_;
    std::vector<int> roots_;
    std::vector<SPlacement> placements_;
    std::size_t entryLabelBytes_ = 0;
    std::vector<HTreeItem> handles_;
};

// Directory List folders looked up by a cached path's directory without regard to ASCII
// case, straight from the path's bytes: a rebuild makes no string per entry.
struct SFoldHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const
    {
        std::size_t hash = 1469598103934665603ull;
        for (char c : text)
            hash = (hash ^ static_cast<unsigned char>(FoldUpper(c))) * 1099511628211ull;
        return hash;
    }
};
struct SFoldEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const
    {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (FoldUpper(a[i]) != FoldUpper(b[i])) return false;
        }
        return true;
    }
};
using CFolderIndex = std::unordered_map<std::string, int, SFoldHash, SFoldEqual>;

// The entry image rules, first that applies: not found, no length (not for MIDI), then
// whether the kind may play.
int ImageOfKind(const CSongFile& song, int kind, const SLibrarySettings& settings)
{
    // A cached path is the answer without putting its text together.
    if (!song.HasCachedPath() && song.GetPath(settings, false).empty()) return kImageMissing;
    if (kind < KIND_MIDI || kind > KIND_RA) return kImageNoteDisabled;
    if (song.length <= 0 && kind != KIND_MIDI) return kImageNoLength;
    return settings.play[kind] ? kImageNote : kImageNoteDisabled;
}

// The first group, in token order, that spans the position; -1 when none does.
int GroupOf(const std::vector<SLetterGroup>& groups, int position)
{
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].first <= position && groups[g].last >= position) return static_cast<int>(g);
    }
    return -1;
}

}  // namespace

std::vector<SLetterGroup> CPlayListTree::ParseLetterGrouping(const std::string& grouping)
{
    std::vector<SLetterGroup> groups;
    std::size_t start = 0;
    while (groups.size() < static_cast<std::size_t>(kAlphabetLength) && start < grouping.size()) {
        std::size_t end = grouping.find(' ', start);
        if (end == std::string::npos) end = grouping.size();
        if (end == start) break;  // two blanks in a row end the list
        const std::string token = grouping.substr(start, end - start);
        SLetterGroup group;
        const char firstChar = FoldUpper(token.front());
        const char lastChar = FoldUpper(token.back());
        group.first = AlphabetPosition(firstChar);
        group.last = AlphabetPosition(lastChar);
        if (group.first < 0 || group.last < 0) group.first = group.last = -1;
        group.label = firstChar == lastChar ? std::string(1, firstChar)
                                            : std::string{firstChar, '-', lastChar};
        groups.push_back(std::move(group));
        start = end + 1;
    }
    return groups;
}

int CPlayListTree::LetterPosition(std::string_view filename)
{
    if (filename.empty()) return 0;
    const char c = FoldUpper(filename.front());
    return c >= 'A' && c <= 'Z' ? c - 'A' + 1 : 0;
}

std::string CPlayListTree::EntryLabel(const CSongFile& song, bool showTitles)
{
    std::string label;
    AppendEntryLabel(label, song, showTitles);
    return label;
}

int CPlayListTree::EntryImage(const CSongFile& song) const
{
    return ImageOfKind(song, GetMediaKind(song.Filename()), settings_);
}

void CPlayListTree::BuildTree(ITreeSink& tree, int viewType, bool showTitles) const
{
    const bool byDirectory = viewType == kViewByDirectory || viewType == kViewByDirectoryLetter;
    const bool byLetter = !(viewType == kViewByFileType || viewType == kViewByDirectory);
    const std::vector<SLetterGroup> groups =
        byLetter ? ParseLetterGrouping(std::string(settings_.letterGrouping))
                 : std::vector<SLetterGroup>();

    // Folders of the view, in the order the tree shows them. folderOf[top][group] is the
    // folder an entry goes into; the last slot of a row is the top folder itself, for names
    // that fall in no letter group.
    CTreeLayout layout;
    std::vector<std::vector<int>> folderOf;
    auto addTop = [&](std::string label, int image, bool withGroups) {
        const int top = layout.AddFolder(std::move(label), image, -1);
        std::vector<int> row;
        if (withGroups) {
            for (const SLetterGroup& group : groups)
                row.push_back(layout.AddFolder(group.label, kImageFolder, top));
        }
        row.push_back(top);
        folderOf.push_back(std::move(row));
    };

    const std::span<const std::string> dirs = settings_.dirList;
    // Folder -> its top folder, the first of equal ones winning. Cached paths are nearly
    // always a list entry followed by the name, byte for byte, so the exact index answers
    // first and the case-blind one only for the rest.
    std::unordered_map<std::string_view, int> exactDirIndex;
    CFolderIndex dirIndex;
    int couldntLocate = -1;
    if (byDirectory) {
        for (std::size_t d = 0; d < dirs.size(); ++d) {
            addTop(dirs[d], kImageFolder, byLetter);
            exactDirIndex.emplace(dirs[d], static_cast<int>(d));
            dirIndex.emplace(dirs[d], static_cast<int>(d));
        }
        couldntLocate = static_cast<int>(folderOf.size());
        addTop(kCouldntLocateLabel, byLetter ? kImageFolder : kImageFolderWarning, false);
    } else {
        for (int type = 0; type < kFileTypeCount; ++type) {
            const bool playable = settings_.play[kKindOfType[type]];
            addTop(GetFileTypeLabel(type), playable ? kImageFolder : kImageFolderDisabled,
                   byLetter);
        }
    }

    // The group of each letter position, worked out once rather than per entry.
    std::array<int, kAlphabetLength> groupOf{};
    for (int position = 0; position < kAlphabetLength; ++position)
        groupOf[static_cast<std::size_t>(position)] = GroupOf(groups, position);

    const std::vector<CSongFile>& songs = playlist_.GetEntries();
    layout.Reserve(songs.size());
    const bool filtered = settings_.showFiltered;
    std::uint32_t lastFolder = 0;
    int lastTop = -1;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const CSongFile& song = songs[i];
        if (filtered && !playlist_.filter.Passes(song)) continue;
        const int type = GetFileType(song.Filename());
        if (type < 0 || type >= kFileTypeCount) continue;
        const int image = ImageOfKind(song, kKindOfType[type], settings_);

        int top = type;
        bool located = true;
        if (byDirectory) {
            // Entries of one folder mostly come in runs: the folder found for the last one
            // answers by its number alone.
            const std::uint32_t number = song.GetCachedFolderNumber();
            if (number != 0 && number == lastFolder) {
                top = lastTop;
            } else {
                top = couldntLocate;
                const std::string_view dir = song.GetCachedFolder();
                if (!dir.empty()) {
                    if (auto exact = exactDirIndex.find(dir); exact != exactDirIndex.end())
                        top = exact->second;
                    else if (auto found = dirIndex.find(dir); found != dirIndex.end())
                        top = found->second;
                }
                lastFolder = number;
                lastTop = top;
            }
            located = top != couldntLocate;
        }
        const std::vector<int>& row = folderOf[static_cast<std::size_t>(top)];
        int folder = row.back();
        if (located && row.size() > 1) {
            const int group = groupOf[static_cast<std::size_t>(LetterPosition(song.Filename()))];
            if (group >= 0) folder = row[static_cast<std::size_t>(group)];
        }
        layout.AddEntry(folder, static_cast<int>(i), image, EntryLabelSize(song, showTitles));
    }

    tree.BeginRebuild();
    layout.Emit(tree, songs, showTitles);
    tree.EndRebuild();
}

HTreeItem CPlayListTree::FindTreeItem(const ITreeSink& tree, const std::string& name) const
{
    const int index = playlist_.IndexOf(name);
    if (index < 0) return nullptr;
    return tree.FindItemByData(index);
}

bool CPlayListTree::SelectInTree(ITreeSink& tree, const std::string& name) const
{
    HTreeItem item = FindTreeItem(tree, name);
    if (item == nullptr) return false;
    tree.SelectItem(item);
    return true;
}
