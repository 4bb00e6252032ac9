// CPlayListTree: the four views of the Master Playlist tree, and finding an entry's item.
#include "library/CPlayListTree.h"

#include "library/CPlayList.h"
#include "library/CSongFile.h"
#include "library/MediaKinds.h"
#include "player/CJinglorSettings.h"

#include <cstring>
#include <unordered_map>

namespace {

constexpr const char kAlphabet[] = "#ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kAlphabetLength = 27;
constexpr int kFileTypeCount = 8;
// The media kind of each FileType, in FileType order.
constexpr int kKindOfType[kFileTypeCount] = {KIND_MIDI, KIND_MOD, KIND_MOD, KIND_MOD,
                                             KIND_MOD,  KIND_MP3, KIND_RA,  KIND_RA};

char FoldUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Position of a token character in the alphabet string, or -1 when it is not in it, in which
// case the group can hold nothing.
int AlphabetPosition(char c)
{
    c = FoldUpper(c);
    if (c == '\0') return -1;
    const char* at = std::strchr(kAlphabet, c);
    return at == nullptr ? -1 : static_cast<int>(at - kAlphabet);
}

bool IsWarningImage(int image)
{
    return image == kImageNoLength || image == kImageMissing;
}

struct SEntryRef {
    int index;
    int image;
};

// The folders are laid out in full before anything reaches the tree, so folders that stay
// empty are simply never inserted and every item goes in once, already with its final image.
struct SFolder {
    std::string label;
    int image = kImageFolder;
    int parent = -1;
    std::vector<int> subfolders;
    std::vector<SEntryRef> entries;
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

    void AddEntry(int folder, int index, int image)
    {
        SFolder* at = &folders_[static_cast<std::size_t>(folder)];
        at->entries.push_back({index, image});
        const bool warn = IsWarningImage(image);
        // The entry's folder and the folder above it show that something inside needs care.
        for (int level = 0; at != nullptr; ++level) {
            at->shown = true;
            if (warn && level < 2) at->image = kImageFolderWarning;
            at = at->parent < 0 ? nullptr : &folders_[static_cast<std::size_t>(at->parent)];
        }
    }

    SFolder& Folder(int id) { return folders_[static_cast<std::size_t>(id)]; }

    void Emit(ITreeSink& tree, const std::vector<CSongFile>& songs, bool showTitles) const
    {
        for (int root : roots_) EmitFolder(tree, kTreeRoot, root, songs, showTitles);
    }

private:
    void EmitFolder(ITreeSink& tree, HTreeItem parent, int id, const std::vector<CSongFile>& songs,
                    bool showTitles) const
    {
        const SFolder& folder = folders_[static_cast<std::size_t>(id)];
        if (!folder.shown) return;
        HTreeItem item = tree.InsertItem(parent, folder.label, folder.image, kTreeFolderData);
        for (int sub : folder.subfolders) EmitFolder(tree, item, sub, songs, showTitles);
        for (const SEntryRef& ref : folder.entries) {
            const CSongFile& song = songs[static_cast<std::size_t>(ref.index)];
            if (showTitles) tree.InsertItem(item, CPlayListTree::EntryLabel(song, true), ref.image, ref.index);
            else tree.InsertItem(item, song.filename, ref.image, ref.index);
        }
    }

    std::vector<SFolder> folders_;
    std::vector<int> roots_;
};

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

int CPlayListTree::LetterPosition(const std::string& filename)
{
    if (filename.empty()) return 0;
    const char c = FoldUpper(filename.front());
    return c >= 'A' && c <= 'Z' ? c - 'A' + 1 : 0;
}

std::string CPlayListTree::EntryLabel(const CSongFile& song, bool showTitles)
{
    if (!showTitles) return song.filename;
    std::string label = song.title;
    if (!song.description.empty()) {
        label += " (";
        label += song.description;
        label += ')';
    }
    const std::string length = song.GetLengthText();
    if (length != "???") {
        label += " [";
        label += length;
        label += ']';
    }
    return label;
}

int CPlayListTree::EntryImage(const CSongFile& song) const
{
    if (song.GetPath(settings_, false).empty()) return kImageMissing;
    const int kind = GetMediaKind(song.filename);
    if (kind < KIND_MIDI || kind > KIND_RA) return kImageNoteDisabled;
    if (song.length <= 0 && kind != KIND_MIDI) return kImageNoLength;
    return settings_.Play[kind] ? kImageNote : kImageNoteDisabled;
}

void CPlayListTree::BuildTree(ITreeSink& tree, int viewType, bool showTitles) const
{
    const bool byDirectory = viewType == kViewByDirectory || viewType == kViewByDirectoryLetter;
    const bool byLetter = !(viewType == kViewByFileType || viewType == kViewByDirectory);
    const std::vector<SLetterGroup> groups =
        byLetter ? ParseLetterGrouping(settings_.LetterGrouping) : std::vector<SLetterGroup>();

    // Folders of the view, in the order the tree shows them. folderOf[top][group] is the
    // folder an entry goes into; the last slot of a row is the top folder itself, for names
    // that fall in no letter group.
    CTreeLayout layout;
    std::vector<std::vector<int>> folderOf;
    auto addTop = [&](std::string label, int image, bool withGroups) {
        const int top = layout.AddFolder(std::move(label), image, -1);
        std::vector<int> row;
        if (withGroups) {
            for (const SLetterGroup& group : groups) row.push_back(layout.AddFolder(group.label, kImageFolder, top));
        }
        row.push_back(top);
        folderOf.push_back(std::move(row));
    };

    const std::vector<std::string>& dirs = settings_.GetDirList();
    std::unordered_map<std::string, int> dirIndex;  // lower-cased folder -> its top folder
    int couldntLocate = -1;
    if (byDirectory) {
        for (std::size_t d = 0; d < dirs.size(); ++d) {
            addTop(dirs[d], kImageFolder, byLetter);
            dirIndex.emplace(ToLowerAscii(dirs[d]), static_cast<int>(d));
        }
        couldntLocate = static_cast<int>(folderOf.size());
        addTop(kCouldntLocateLabel, byLetter ? kImageFolder : kImageFolderWarning, false);
    } else {
        for (int type = 0; type < kFileTypeCount; ++type) {
            const bool playable = settings_.Play[kKindOfType[type]] != 0;
            addTop(GetFileTypeLabel(type), playable ? kImageFolder : kImageFolderDisabled, byLetter);
        }
    }

    const std::vector<CSongFile>& songs = playlist_.GetEntries();
    const bool filtered = settings_.ShowFiltered != 0;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const CSongFile& song = songs[i];
        if (filtered && !playlist_.filter.Passes(song)) continue;
        const int type = GetFileType(song.filename);
        if (type < 0 || type >= kFileTypeCount) continue;
        const int image = EntryImage(song);

        int top = type;
        bool located = true;
        if (byDirectory) {
            auto found = song.path.empty() ? dirIndex.end()
                                           : dirIndex.find(ToLowerAscii(PathDirectory(song.path)));
            located = found != dirIndex.end();
            top = located ? found->second : couldntLocate;
        }
        const std::vector<int>& row = folderOf[static_cast<std::size_t>(top)];
        int folder = row.back();
        if (located && row.size() > 1) {
            const int group = GroupOf(groups, LetterPosition(song.filename));
            if (group >= 0) folder = row[static_cast<std::size_t>(group)];
        }
        layout.AddEntry(folder, static_cast<int>(i), image);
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
