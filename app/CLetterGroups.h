// CLetterGroups: the letter groups of the "& Letter" tree views, as the Letter Grouping page
// edits them.
//
// A group is a run of the alphabet "#ABCDEFGHIJKLMNOPQRSTUVWXYZ" from its start to its end
// character, kept as a two-character word of LetterGrouping ("AC" groups A, B and C).
// Items are addressed by their position in the table, which is also their position in the
// page's list.
#pragma once

#include <string>
#include <vector>

class CLetterGroups {
public:
    static constexpr const char* kAlphabet = "#ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr int kMaxGroups = 28;
    static constexpr const char* kUngrouped =
        "## AA BB CC DD EE FF GG HH II JJ KK LL MM NN OO PP QQ RR SS TT UU VV WW XX YY ZZ";

    struct SGroup {
        char start;
        char end;
    };

    // Reads LetterGrouping: its words at single blanks up to the first empty one. Words a
    // hand-edited file may hold that are no group (not two alphabet characters in order, or
    // overlapping an earlier group) are left out, so every group is a run of its own.
    void Read(const std::string& letterGrouping);
    // LetterGrouping for the table: the words joined with single blanks.
    std::string Write() const;

    const std::vector<SGroup>& Groups() const { return groups_; }
    // The list's texts: "A" for a one-character group, "A-C" for a run.
    std::vector<std::string> ShowTexts() const;

    // Button states for a selection (item positions, in any order).
    bool CanGroup(const std::vector<int>& selected) const;
    bool CanUngroup(const std::vector<int>& selected) const;

    // Each returns whether the command ran (a selection it can act on). Group joins everything from
    // the first selected item to the last into one group; Ungroup splits every selected group into
    // its characters; UngroupAll gives every character its own group.
    bool Group(std::vector<int> selected);
    bool Ungroup(const std::vector<int>& selected);
    void UngroupAll() { Read(kUngrouped); }

private:
    std::vector<SGroup> groups_;
};
