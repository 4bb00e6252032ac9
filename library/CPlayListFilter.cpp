// CPlayListFilter: the rule a playlist entry must pass to be shown or queued as filtered.
#include "library/CPlayListFilter.h"

#include "library/CSongFile.h"
#include "library/MediaKinds.h"

namespace {

bool Contains(const std::string& haystack, const std::string& needle)
{
    // Case matters here, so Passes hands in both sides already folded by ToLowerAscii.
    return haystack.find(needle) != std::string::npos;
}

// One criterion over lower-case copies of the entry's texts; an empty text always holds.
bool Criterion(const std::string& text, int field, const std::string& filename,
               const std::string& title, const std::string& description)
{
    if (text.empty()) return true;
    switch (field) {
    case CPlayListFilter::kFilenames: return Contains(filename, text);
    case CPlayListFilter::kTitles: return Contains(title, text);
    case CPlayListFilter::kDescriptions: return Contains(description, text);
    default:
        // Takes kAnyField and any unlisted value. The text must lie whole within one of the three;
        // it is not matched across two of them.
        return Contains(filename, text) || Contains(title, text) || Contains(description, text);
    }
}

}  // namespace

bool CPlayListFilter::Match(const CSongFile& song)
{
    // Passes folds its own copies, so it does not rely on these writes; their lasting effect is on
    // the stored criteria.
    FilterStr1 = ToLowerAscii(FilterStr1);
    FilterStr2 = ToLowerAscii(FilterStr2);
    return Passes(song);
}

bool CPlayListFilter::Passes(const CSongFile& song) const
{
    const std::string filename = ToLowerAscii(song.GetFilename());
    const std::string title = ToLowerAscii(song.GetTitle());
    const std::string description = ToLowerAscii(song.GetDescription());
    const std::string text1 = ToLowerAscii(FilterStr1);
    const std::string text2 = ToLowerAscii(FilterStr2);
    const bool first = Criterion(text1, FilterField1, filename, title, description);
    const bool second = Criterion(text2, FilterField2, filename, title, description);
    // Applies before the logic and whatever it says: with the switch on, a song of length 200
    // fails even if both texts match, while 0 or below goes on.
    if (FilterNoLength != 0 && song.length > 0) return false;
    switch (FilterLogic) {
    case kAnd: return first && second;
    case kOr: return first || second;
    // An empty second text counts as met, so this choice then rejects every entry.
    case kButNot: return first && !second;
    default: return first;
    }
}
