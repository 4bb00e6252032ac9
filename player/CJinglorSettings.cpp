// CJinglorSettings: the Directory List operations; the options themselves are plain fields.
#include "player/CJinglorSettings.h"

#include "library/MediaKinds.h"
#include "platform/IFileSystem.h"
#include "platform/IListSink.h"
#include "player/SortedStrings.h"

#include <algorithm>
#include <cstddef>
#include <map>

namespace {

bool EndsWithSeparator(const std::string& path)
{
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// Directory List order: text without regard to ASCII case, with "/" and "\" counting as one
// separator, so C:\Music/ and c:\music\ name the same folder, as the file-system view
// would find it.
char FoldDirChar(char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c == '\\' ? '/' : c;
}

int CompareDirectories(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(FoldDirChar(a[i]));
        const unsigned char y = static_cast<unsigned char>(FoldDirChar(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string Slashed(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// `path` spelled as on disk when each missing component has exactly one case-blind match in
// its folder; "" otherwise. Listings are kept in `listed` across the calls of one pass.
std::string UniqueCaseMatch(const IFileSystem& fs, const std::string& path,
                            std::map<std::string, std::vector<std::string>>& listed)
{
    const std::string slashed = Slashed(path);
    std::string current = !slashed.empty() && slashed.front() == '/' ? "/" : "";
    std::size_t start = current.size();
    while (start < slashed.size()) {
        std::size_t end = slashed.find('/', start);
        if (end == std::string::npos) end = slashed.size();
        const std::string part = slashed.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        auto it = listed.find(current);
        if (it == listed.end()) it = listed.emplace(current, fs.ListDirectory(current)).first;
        std::string found;
        int matches = 0;
        for (const std::string& name : it->second) {
            if (name == part) {
                found = name;
                matches = 1;
                break;
            }
            if (EqualsNoCase(name, part)) {
                found = name;
                ++matches;
            }
        }
        if (matches != 1) return {};
        current += found;
        if (end < slashed.size()) current += '/';
    }
    return current;
}

}  // namespace

void CJinglorSettings::RestorePathCase()
{
    const IFileSystem* fs = platform_.fs;
    if (fs == nullptr) return;
    std::map<std::string, std::vector<std::string>> listed;
    const auto restore = [&](std::string& path) {
        // Most paths exist as written: the view then hands back the same spelling.
        if (path.empty() || fs->Resolve(path) == Slashed(path)) return;
        const std::string real = UniqueCaseMatch(*fs, path, listed);
        if (!real.empty()) path = real;
    };
    for (std::string& dir : dirList_) restore(dir);
    restore(DirIncoming);
    for (std::string& player : Players) restore(player);
}

CJinglorSettings::CJinglorSettings(SPlatform platform) : platform_(platform) {}

std::string CJinglorSettings::FindFile(const std::string& filename) const
{
    return SLibrarySettings(*this).FindFile(filename);
}

CJinglorSettings::operator SLibrarySettings() const
{
    SLibrarySettings library;
    library.fs = platform_.fs;
    library.dirList = dirList_;
    for (int kind = 0; kind < 4; ++kind) library.play[kind] = Play[kind] != 0;
    library.letterGrouping = LetterGrouping;
    library.showFiltered = ShowFiltered != 0;
    return library;
}

std::string CJinglorSettings::WithSeparator(std::string path)
{
    if (!EndsWithSeparator(path)) path += '/';
    return path;
}

bool CJinglorSettings::AddDirectory(std::string path)
{
    // An empty entry would turn every lookup into one in the root folder.
    if (path.empty()) return false;
    return SortedInsert(dirList_, WithSeparator(std::move(path)), CompareDirectories);
}

void CJinglorSettings::AddDirectories(const std::vector<std::string>& paths)
{
    std::vector<std::string> items;
    items.reserve(paths.size());
    for (const std::string& path : paths) {
        if (!path.empty()) items.push_back(WithSeparator(path));
    }
    SortedInsertAll(dirList_, std::move(items), CompareDirectories);
}

bool CJinglorSettings::RemoveDirectory(const std::string& path)
{
    for (auto it = dirList_.begin(); it != dirList_.end(); ++it) {
        if (CompareDirectories(*it, path) == 0) {
            dirList_.erase(it);
            return true;
        }
    }
    return false;
}

void CJinglorSettings::FillListBox(IListBoxSink& sink) const
{
    sink.ResetContent();
    for (const std::string& dir : dirList_) sink.AddString(dir);
}
