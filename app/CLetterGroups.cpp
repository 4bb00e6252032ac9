// CLetterGroups: reading, showing, joining and splitting the letter groups.
#include "app/CLetterGroups.h"

#include "library/TextScan.h"

#include <algorithm>
#include <cstring>

namespace {

// Parses the LetterGrouping text into a table of alphabet runs, edits it by item position and
// writes it back as text. Read admits a run only when it lies wholly after the previous one, so
// groups_ stays ascending without overlaps, and the later edits preserve that order. The selection
// methods first pass the caller's positions through Clean, so duplicates, stale positions and any
// order are harmless. AlphabetPos turns characters into positions for the range checks in Read and
// the splitting in Ungroup.
int AlphabetPos(char c)
{
    // strchr also matches the terminating null, which would yield a position past the last letter,
    // so '\0' is ruled out first.
    const char* found = c == '\0' ? nullptr : std::strchr(CLetterGroups::kAlphabet, c);
    return found ? static_cast<int>(found - CLetterGroups::kAlphabet) : -1;
}

// Selected positions that name an item, ascending, each once.
std::vector<int> Clean(std::vector<int> selected, int count)
{
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [count](int i) { return i < 0 || i >= count; }),
                   selected.end());
    return selected;
}

}  // namespace

void CLetterGroups::Read(const std::string& letterGrouping)
{
    groups_.clear();
    std::string rest = letterGrouping;
    int lastEnd = -1;
    while (static_cast<int>(groups_.size()) < kMaxGroups) {
        const std::string word = TakeWord(rest);
        if (word.empty()) break;
        if (word.size() != 2) continue;
        const int start = AlphabetPos(word[0]);
        const int end = AlphabetPos(word[1]);
        // An unknown end character gives -1 and fails end < start. With "AC BD DE", AC covers 1 to
        // 3, BD starts at 2 and is dropped, and DE starts at 4 and is kept. Dropped words leave
        // lastEnd alone and do not count towards kMaxGroups.
        if (start < 0 || end < start || start <= lastEnd) continue;
        groups_.push_back({word[0], word[1]});
        lastEnd = end;
    }
}

std::string CLetterGroups::Write() const
{
    std::string text;
    for (const SGroup& g : groups_) {
        if (!text.empty()) text += ' ';
        text += g.start;
        text += g.end;
    }
    return text;
}

std::vector<std::string> CLetterGroups::ShowTexts() const
{
    std::vector<std::string> texts;
    texts.reserve(groups_.size());
    for (const SGroup& g : groups_) {
        std::string t(1, g.start);
        if (g.end != g.start) {
            t += '-';
            t += g.end;
        }
        texts.push_back(t);
    }
    return texts;
}

bool CLetterGroups::CanGroup(const std::vector<int>& selected) const
{
    return Clean(selected, static_cast<int>(groups_.size())).size() > 1;
}

bool CLetterGroups::CanUngroup(const std::vector<int>& selected) const
{
    for (int i : Clean(selected, static_cast<int>(groups_.size())))
        if (groups_[i].start != groups_[i].end) return true;
    return false;
}

bool CLetterGroups::Group(std::vector<int> selected)
{
    selected = Clean(std::move(selected), static_cast<int>(groups_.size()));
    if (selected.size() < 2) return false;
    const int first = selected.front();
    const int last = selected.back();
    // The end is copied before the erase removes the last item. Selecting 0 and 2 in "AA BB CC DD"
    // gives "AC DD"; letters missing between the groups become covered too.
    groups_[first].end = groups_[last].end;
    // Everything between first and last, selected or not, is absorbed.
    groups_.erase(groups_.begin() + first + 1, groups_.begin() + last + 1);
    return true;
}

bool CLetterGroups::Ungroup(const std::vector<int>& selected)
{
    const std::vector<int> chosen = Clean(selected, static_cast<int>(groups_.size()));
    if (chosen.empty()) return false;
    std::vector<SGroup> table;
    std::size_t next = 0;
    for (int i = 0; i < static_cast<int>(groups_.size()); ++i) {
        const SGroup g = groups_[i];
        // chosen is ascending, so one cursor walking beside i finds every selected item.
        if (next < chosen.size() && chosen[next] == i) {
            ++next;
            for (int p = AlphabetPos(g.start); p <= AlphabetPos(g.end); ++p)
                table.push_back({kAlphabet[p], kAlphabet[p]});
        } else {
            table.push_back(g);
        }
    }
    groups_ = std::move(table);
    return true;
}
