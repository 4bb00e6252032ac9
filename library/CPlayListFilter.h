// CPlayListFilter: the criteria of the playlist filter (two search texts, the field each
// searches, how they combine, and the no-length switch) and the rule an entry must pass.
#pragma once

#include <string>

class CSongFile;

class CPlayListFilter {
public:
    enum EField { kAnyField = 0, kFilenames = 1, kTitles = 2, kDescriptions = 3 };
    enum ELogic { kAlone = 0, kAnd = 1, kOr = 2, kButNot = 3 };

    // True when the entry passes. Folds the two search texts to lower case first; they stay
    // that way (the ini file then stores them in lower case).
    bool Match(const CSongFile& song);
    // The same rule without touching the criteria, for callers that hold the filter const.
    bool Passes(const CSongFile& song) const;
    void Reset() { *this = CPlayListFilter(); }

    // Fields named after their keys in "Jinglor.ini".
    int FilterNoLength = 0;
    std::string FilterStr1;
    std::string FilterStr2;
    int FilterField1 = kAnyField;
    int FilterField2 = kAnyField;
    int FilterLogic = kAlone;
};
