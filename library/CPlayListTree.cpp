// CPlayListTree: the four views of the Master Playlist tree, and finding an entry's item.
#include "library/CPlayListTree.h"

#include "library/CPlayList.h"
#include "library/CSongFile.h"
#include "library/MediaKinds.h"
#include "library/SLibrarySettings.h"

#include <cstdint>
#include <cstring>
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
    const std::string length = song.GetLengthText();
    if (length != "???") {
        out += " [";
        out += length;
        out += ']';
    }
}

// An entry's place in the layout. Its image byte and then its label's bytes sit in the
// layout's label store at labelAt, up to where the next placement's begin.
struct SPlacement {
    std::size_t labelAt;
    std::int32_t index;
    std::int32_t folder;
};

// The folders are laid out in full before anything reaches the tree, so folders that stay
// empty are simply never inserted and every item goes in once, already with its final image.
struct SFolder {
    std::string label;
    int image = kImageFolder;
    int parent = -1;
    std::vector<int> subfolders;
    bool shown = false;  // holds an entry, directly or below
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

    void AddEntry(int folder, int index, int image, const CSongFile& song, bool showTitles)
    {
        placements_.push_back({labels_.size(), index, folder});
        labels_ += static_cast<char>(image);  // one of the few tree images
        AppendEntryLabel(labels_, song, showTitles);
        const bool warn = IsWarningImage(image);
        SFolder* at = &folders_[static_cast<std::size_t>(folder)];
        // The entry's folder and the folder above it show that something inside needs care.
        for (int level = 0; at != nullptr; ++level) {
            at->shown = true;
            if (warn && level < 2) at->image = kImageFolderWarning;
            at = at->parent < 0 ? nullptr : &folders_[static_cast<std::size_t>(at->parent)];
        }
    }

    // Folders first, then the entries folder by folder, each folder's in playlist order.
    // Entries are classified front to back through the playlist and their labels kept in
    // one store, so the widget's items are made in tree order without going back to the
    // scattered records: a tree is freed in tree order, and that way it is freed in the order
    // it was made.
    void Emit(ITreeSink& tree)
    {
        std::size_t items = placements_.size();
        std::size_t labelBytes = labels_.size() - placements_.size();
        for (const SFolder& folder : folders_) {
            if (!folder.shown) continue;
            ++items;
            labelBytes += folder.label.size();
        }
        tree.ReserveItems(items, labelBytes);
        handles_.assign(folders_.size(), kTreeRoot);
        for (int root : roots_) EmitFolder(tree, kTreeRoot, root);

        std::vector<std::size_t> start(folders_.size() + 1, 0);
        for (const SPlacement& at : placements_) ++start[static_cast<std::size_t>(at.folder) + 1];
        for (std::size_t f = 1; f < start.size(); ++f) start[f] += start[f - 1];
        std::vector<const SPlacement*> order(placements_.size());
        for (const SPlacement& at : placements_)
            order[start[static_cast<std::size_t>(at.folder)]++] = &at;

        std::string label;
        for (const SPlacement* at : order) {
            const std::size_t next = static_cast<std::size_t>(at - placements_.data()) + 1;
            const std::size_t end =
                next < placements_.size() ? placements_[next].labelAt : labels_.size();
            const int image = static_cast<signed char>(labels_[at->labelAt]);
            label.assign(labels_, at->labelAt + 1, end - at->labelAt - 1);
            tree.InsertItem(handles_[static_cast<std::size_t>(at->folder)], label, image,
                            at->index);
        }
    }

    void Reserve(std::size_t entries)
    {
        placements_.reserve(entries);
        labels_.reserve(entries * 24);  // pages never written are never resident
    }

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
    std::string labels_;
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
            const int group = GroupOf(groups, LetterPosition(song.Filename()));
            if (group >= 0) folder = row[static_cast<std::size_t>(group)];
        }
        layout.AddEntry(folder, static_cast<int>(i), image, song, showTitles);
    }

    tree.BeginRebuild();
    layout.Emit(tree);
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
