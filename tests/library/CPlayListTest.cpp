// Tests of the sorted playlist: probing, insertion order, lookups, changes, copies,
// filtering, the information import, renames, scans and relocation.
#include "library/CPlayList.h"

#include "fakes/CFakeListSink.h"
#include "fakes/CFakePrompter.h"
#include "fakes/CMemoryFileSystem.h"
#include "library/MediaKinds.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Reads each name as stored, so a comparison with the result checks the spelling and case of the
// entries as well as their order.
std::vector<std::string> Names(const CPlayList& list)
{
    std::vector<std::string> names;
    for (const CSongFile& song : list.GetEntries()) names.push_back(song.GetFilename());
    return names;
}

// Builds a list of bare entries: no title, no description and the length -1, which stands for an
// unknown length. Add sets the modified flag, so it is cleared at the end; a test can then tell
// whether its own next step set it.
CPlayList ListOf(std::initializer_list<const char*> names)
{
    CPlayList list;
    for (const char* name : names) list.Add(CSongFile(name, "", "", -1));
    list.SetModified(false);
    return list;
}

// The same for names held in a vector, which the larger tests build in a loop or share between
// several lists.
CPlayList ListOf(const std::vector<std::string>& names)
{
    CPlayList list;
    for (const std::string& name : names) list.Add(CSongFile(name, "", "", -1));
    list.SetModified(false);
    return list;
}

TEST(CPlayList, NewListIsEmptyAndUntitled)
{
    const CPlayList list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetTitle(), "Untitled");
    EXPECT_FALSE(list.IsModified());
    EXPECT_FALSE(list.IsLoaded());
    EXPECT_EQ(list.filter.FilterLogic, 0);
    // -1 is the answer for an empty list. In a list with entries Locate gives a row even for a
    // name that is not there, as the next test shows.
    EXPECT_EQ(list.Locate("a.mid"), -1);
}

// Locate is a probe, not a membership test. A name before the first entry gives row 0 and one past
// the last gives the last row, so whoever calls it has to compare the entry at that row with the
// name before treating it as a match. IndexOf is the lookup that answers -1 for an absent name.
TEST(CPlayList, LocateProbesEqualOrNeighbour)
{
    const CPlayList list = ListOf({"b.mid", "d.mid", "f.mid", "h.mid", "j.mid"});
    EXPECT_EQ(list.Locate("a.mid"), 0);
    EXPECT_EQ(list.Locate("B.MID"), 0);
    EXPECT_EQ(list.Locate("z.mid"), 4);
    EXPECT_EQ(list.Locate("j.mid"), 4);
    EXPECT_EQ(list.Locate("f.mid"), 2);
    EXPECT_EQ(list.Locate("d.mid"), 1);
    EXPECT_EQ(list.Locate("h.mid"), 3);
    // Between entries: a neighbour of the gap.
    EXPECT_EQ(list.Locate("e.mid"), 1);  // mid 2 (f): less; mid 1 (d): greater; mid 1 again
    // In each of these three gaps the lower neighbour comes back: g lies between f (row 2) and h
    // (row 3) and gives 2, i lies between rows 3 and 4 and gives 3.
    EXPECT_EQ(list.Locate("g.mid"), 2);
    EXPECT_EQ(list.Locate("i.mid"), 3);
}

TEST(CPlayList, EntriesComeOutInTypeThenNameOrder)
{
    // The names mix types and cases to pin down the order. Types run mid, mod, s3m, xm, it, mp3,
    // ra, rm. Within a type names compare in lower case: '_' (95) lies below 'a' (97) but above
    // 'A' (65), so _u.mid comes first only because of the folding. A.mid precedes AA.mid since '.'
    // sorts below a letter.
    const char* names[] = {"z.rm",  "b.MID", "c.it", "A.mid",  "x.xm",  "k.mp3",
                           "m.s3m", "q.mod", "r.ra", "_u.mid", "n.mp3", "AA.mid"};
    // Every insertion order gives the same list; a few rotations will do.
    for (int start = 0; start < 12; start += 5) {
        CPlayList list;
        // The index wraps, so every rotation adds all twelve names. With start 10 the sequence is
        // n.mp3, AA.mid, then z.rm from index 0 again.
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(list.Add(CSongFile(names[(start + i) % 12], "", "", -1)));
        EXPECT_EQ(Names(list),
                  (std::vector<std::string>{"_u.mid", "A.mid", "AA.mid", "b.MID", "q.mod", "m.s3m",
                                            "x.xm", "c.it", "k.mp3", "n.mp3", "r.ra", "z.rm"}));
    }
}

TEST(CPlayList, AddRefusesEqualNamesAndTakesAnyExtension)
{
    // Equality ignores case, so Song.mid counts as the song.MID already held. The refused entry
    // changes nothing, not even the modified flag.
    CPlayList list = ListOf({"song.MID"});
    EXPECT_FALSE(list.Add(CSongFile("Song.mid", "", "", -1)));
    EXPECT_FALSE(list.IsModified());
    // Add does not look at the extension: a name of no known kind is stored too. Here it sorts
    // behind the MIDI entry. Checking the kind is left to AddNewFile.
    EXPECT_TRUE(list.Add(CSongFile("notes.txt", "", "", -1)));
    EXPECT_TRUE(list.IsModified());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"song.MID", "notes.txt"}));
}

TEST(CPlayList, AddNewFileLowerCasesAndChecksTheKind)
{
    CPlayList list;
    // AddNewFile changes the string it is given, so the name has to be a variable. Afterwards the
    // caller holds the lower-case spelling under which the entry was stored.
    std::string name = "Track.MOD";
    EXPECT_TRUE(list.AddNewFile(name));
    EXPECT_EQ(name, "track.mod");
    const CSongFile song = list.GetSong("TRACK.mod");
    EXPECT_EQ(song.Filename(), "track.mod");
    // The entry was stored without a title of its own; Title() then falls back to the filename.
    // Other tests rely on this, such as the import, which treats a title equal to the name as no
    // title.
    EXPECT_EQ(song.Title(), "track.mod");
    EXPECT_EQ(song.Description(), "");
    EXPECT_EQ(song.length, -1);
    // Two different reasons for a refusal: notes.txt is of no music kind, and TRACK.Mod equals the
    // present track.mod once case is ignored. The count stays at 1.
    std::string text = "notes.txt";
    EXPECT_FALSE(list.AddNewFile(text));
    std::string again = "TRACK.Mod";
    EXPECT_FALSE(list.AddNewFile(again));
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(CPlayList, LookupsOnEmptyAndOutOfRange)
{
    CPlayList empty;
    EXPECT_FALSE(empty.RemoveByName("a.mid"));
    EXPECT_EQ(empty.IndexOf("a.mid"), -1);
    // A lookup that fails returns a blank entry instead of reporting an error. The empty filename
    // is the sign of a miss, which is why tests further down ask for Filename().empty().
    EXPECT_TRUE(empty.GetSong("a.mid").Filename().empty());
    EXPECT_EQ(empty.GetSong("a.mid").length, -1);

    const CPlayList list = ListOf({"a.mid", "b.mid"});
    // Valid rows are 0 and 1 here. A row equal to the count and a negative row both give the blank
    // entry, and GetFilenameAt gives an empty string for them.
    EXPECT_TRUE(list.GetItem(2).Filename().empty());
    EXPECT_TRUE(list.GetItem(-1).Filename().empty());
    EXPECT_EQ(list.GetItem(1).Filename(), "b.mid");
    EXPECT_EQ(list.GetFilenameAt(-1), "");
    EXPECT_EQ(list.GetFilenameAt(2), "");
    EXPECT_EQ(list.GetFilenameAt(0), "a.mid");
    EXPECT_EQ(list.IndexOf("B.MID"), 1);
    EXPECT_EQ(list.IndexOf("c.mid"), -1);
}

TEST(CPlayList, UpdateOrAddReplacesAllFieldsOrAdds)
{
    CPlayList list = ListOf({"a.mid"});
    // The name differs from the listed one only in case, so it finds that entry and replaces it
    // whole. Even the stored spelling becomes A.MID, and the cached path comes along.
    CSongFile edited("A.MID", "Tune", "Me", 60);
    edited.SetCachedPath("/m/a.mid");
    list.UpdateOrAdd(edited, false);
    EXPECT_TRUE(list.IsModified());
    const CSongFile got = list.GetItem(0);
    EXPECT_EQ(got.Filename(), "A.MID");
    EXPECT_EQ(got.Title(), "Tune");
    EXPECT_EQ(got.GetCachedPath(), "/m/a.mid");

    list.SetModified(false);
    // The second argument decides what happens to a name that is not listed: false drops it, true
    // adds it. The modified flag is set either way, even where the list stays as it was.
    list.UpdateOrAdd(CSongFile("b.mid", "", "", -1), false);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(list.IsModified()) << "set in every case";
    list.UpdateOrAdd(CSongFile("b.mid", "", "", -1), true);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(CPlayList, RemovalsAndClear)
{
    CPlayList list = ListOf({"a.mid", "b.mid", "c.mid"});
    EXPECT_TRUE(list.RemoveByName("B.mid"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a.mid", "c.mid"}));
    // Clears what the earlier removal may have set, so the next check sees the effect of RemoveAt
    // alone. Row 5 does not exist in a list of two, yet the flag is set.
    list.SetModified(false);
    list.RemoveAt(5);
    EXPECT_TRUE(list.IsModified()) << "even when nothing was removed";
    EXPECT_EQ(list.GetCount(), 2);
    list.RemoveAt(0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c.mid"}));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    // Clear empties the title as well. The result is therefore not the same as a new list, whose
    // title is "Untitled".
    EXPECT_EQ(list.GetTitle(), "");
}

// Two ways of copying with different rules. The copy constructor takes entries, title and platform
// but starts with a clear filter and an unset modified flag. Assign takes entries and title, while
// the target keeps its own filter and platform and is marked as modified.
TEST(CPlayList, CopiesLeaveFilterAndFlagsBehind)
{
    CMemoryFileSystem fs;
    CPlayList source(SPlatform{&fs, nullptr});
    // This Add leaves the source marked as modified, so the check on the copy shows that the flag
    // is not carried over.
    source.Add(CSongFile("a.mid", "", "", -1));
    source.SetTitle("Mine");
    source.filter.FilterStr1 = "rain";

    const CPlayList copy(source);
    EXPECT_EQ(Names(copy), Names(source));
    EXPECT_EQ(copy.GetTitle(), "Mine");
    EXPECT_FALSE(copy.IsModified());
    EXPECT_EQ(copy.filter.FilterStr1, "");
    EXPECT_EQ(copy.GetPlatform().fs, &fs);

    // Made without a platform, so its file system pointer is null. It must still be null after
    // Assign, though the source has one.
    CPlayList target;
    target.filter.FilterStr1 = "keep";
    target.Add(CSongFile("z.mid", "", "", -1));
    target.SetModified(false);
    target.Assign(source);
    EXPECT_EQ(Names(target), (std::vector<std::string>{"a.mid"}));
    EXPECT_EQ(target.GetTitle(), "Mine");
    EXPECT_TRUE(target.IsModified());
    EXPECT_EQ(target.filter.FilterStr1, "keep");
    EXPECT_EQ(target.GetPlatform().fs, nullptr);
}

TEST(CPlayList, AddAllSkipsPresentEntries)
{
    CPlayList list = ListOf({"b.mid"});
    CPlayList other;
    other.Add(CSongFile("a.mid", "", "", -1));
    // Equal to the listed b.mid apart from case, but with a title. After the merge row 1 still
    // shows b.mid as its title, the fallback for an untitled entry, so nothing of this entry was
    // taken over.
    other.Add(CSongFile("B.MID", "Other", "", -1));
    list.AddAll(other);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a.mid", "b.mid"}));
    EXPECT_EQ(list.GetItem(1).Title(), "b.mid");
    EXPECT_TRUE(list.IsModified());
    // The list is its own source here. Every name is already present, so nothing may be added and
    // the walk has to end with the same two entries.
    list.AddAll(list);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(CPlayList, AddAllMergesInterleavedListsAsAddOfEachWould)
{
    // Lists of each kind interleaved, with names present in both: the merged list must equal
    // the one built by adding every entry in turn.
    const std::vector<std::string> mine = {"c.mid", "k.mid", "a.mod", "z.xm", "m.mp3"};
    // C.MID and z.xm are the names also found in the first list. The others fall before, between
    // and after its entries, with the types a.ra and q.rm that it lacks altogether.
    const std::vector<std::string> theirs = {"a.mid", "C.MID", "x.mid", "b.mod",
                                             "z.xm",  "a.ra",  "q.rm"};
    CPlayList merged = ListOf(mine);
    CPlayList added = ListOf(mine);
    CPlayList other = ListOf(theirs);
    merged.AddAll(other);
    // The reference result: one Add per entry, each finding its own place. AddAll has to end in
    // the same order and with the same names refused.
    for (const CSongFile& song : other.GetEntries()) added.Add(song);
    EXPECT_EQ(Names(merged), Names(added));
    // Five entries plus seven, less the two names held by both lists.
    EXPECT_EQ(merged.GetCount(), 10);
    EXPECT_EQ(merged.GetSong("c.mid").Filename(), "c.mid");  // the present entry is kept
    for (const std::string& name : theirs)
        EXPECT_FALSE(merged.GetSong(name).Filename().empty()) << name;
}

TEST(CPlayList, AddAllOfAListMovedInGivesWhatTheCopyGives)
{
    const std::vector<std::string> mine = {"c.mid", "k.mid", "a.mod", "z.xm", "m.mp3"};
    const std::vector<std::string> theirs = {"a.mid", "C.MID", "x.mid", "b.mod",
                                             "z.xm",  "a.ra",  "q.rm"};
    // The target's entries vary, so the merge is checked against a list with names of its own and
    // against one with none.
    struct SCase {
        const char* name;
        std::vector<std::string> mine;
    };
    const SCase cases[] = {{"into a list", mine}, {"into an empty list", {}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayList copied = ListOf(c.mine);
        copied.AddAll(ListOf(theirs));
        CPlayList moved = ListOf(c.mine);
        // The titles differ on purpose: after the merge the target must still be called "Mine",
        // which shows that only the entries move across.
        moved.SetTitle("Mine");
        CPlayList other = ListOf(theirs);
        other.SetTitle("Theirs");
        // Only a difference is asked for later. The revision has to change with the entries, but
        // the test does not depend on by how much.
        const std::uint64_t before = moved.GetRevision();
        moved.AddAll(std::move(other));
        EXPECT_EQ(Names(moved), Names(copied));
        for (std::size_t i = 0; i < copied.GetEntries().size(); ++i)
            EXPECT_EQ(moved.GetItem(static_cast<int>(i)).Title(),
                      copied.GetItem(static_cast<int>(i)).Title());
        EXPECT_NE(moved.GetRevision(), before);
        EXPECT_TRUE(moved.IsModified());
        EXPECT_EQ(moved.GetTitle(), "Mine");  // entries only, as from a copy
        // Reading the source after std::move is meaningful here because AddAll is required to
        // leave it empty.
        EXPECT_EQ(other.GetCount(), 0);       // what was moved is not left behind
    }
}

TEST(CPlayList, ScanAndMarkAgreeWithOneLookupPerName)
{
    // A listed folder and a list that share some names, across kinds and cases, with long
    // runs on both sides: the walk along both must find exactly what a lookup of each
    // name finds.
    CMemoryFileSystem fs;
    fs.AddFolder("/f/");
    CPlayList list(SPlatform{&fs, nullptr});
    std::vector<std::string> listing;
    for (int i = 0; i < 300; ++i) {
        const std::string ext = i % 3 == 0 ? ".mid" : i % 3 == 1 ? ".XM" : ".mp3";
        const std::string name = "n" + std::to_string(i * 7 % 301) + ext;
        if (i % 4 != 0) fs.AddFile("/f/" + name, "");
        if (i % 5 != 0) list.Add(CSongFile(ToLowerAscii(name), "", "", -1));
    }
    // Forty entries with no file in the folder. They sort between the .xm and the .mp3 names, so a
    // walk along both sides has to step over a whole type without losing its place, and MarkListed
    // must leave these rows unmarked.
    for (int i = 0; i < 40; ++i) list.Add(CSongFile("zz" + std::to_string(i) + ".it", "", "", -1));
    // One flag for each kind group, all on, so no name is left out of the scan because of its
    // kind.
    const int all[4] = {1, 1, 1, 1};
    CPlayList found(SPlatform{&fs, nullptr});
    const int count = list.ScanDirectory("/f/", all, found);
    // MarkListed fills one mark per row of the list, with 1 for a row whose name appears in the
    // listing. The marks are therefore indexed by IndexOf, not by the position in the listing.
    std::vector<char> marks;
    list.MarkListed(fs.ListDirectory("/f/"), marks);

    int expected = 0;
    for (const std::string& name : fs.ListDirectory("/f/")) {
        const bool listed = !list.GetSong(name).Filename().empty();
        if (!listed) ++expected;
        // Both sides are booleans: a name is missing from the found list exactly when the playlist
        // holds it. GetSong ignores case, so names with .XM on disk are matched as well.
        EXPECT_EQ(found.GetSong(name).Filename().empty(), listed) << name;
        if (listed) {
            EXPECT_EQ(marks[list.IndexOf(name)], 1) << name;
        }
    }
    EXPECT_EQ(count, expected);
    // The loop above looks only at rows that should be marked. The sum catches a mark set on any
    // other row: it must equal the number of listed files that the playlist holds.
    int marked = 0;
    for (char m : marks) marked += m;
    EXPECT_EQ(marked, static_cast<int>(fs.ListDirectory("/f/").size()) - expected);
}

// Rows refer to positions before the call, so taking out row 0 must not shift what row 3 means:
// {0, 3} leaves b.mid and c.mid. A row past the end, the 9 in the last case, is ignored. The list
// counts as modified even when no rows are given.
TEST(CPlayList, RemoveAtManyRemovesExactlyThoseRows)
{
    struct SCase {
        std::vector<int> rows;
        std::vector<std::string> left;
    };
    const SCase cases[] = {
        {{}, {"a.mid", "b.mid", "c.mid", "d.mid"}},
        {{0, 3}, {"b.mid", "c.mid"}},
        {{1, 2}, {"a.mid", "d.mid"}},
        {{0, 1, 2, 3}, {}},
        {{3, 9}, {"a.mid", "b.mid", "c.mid"}},
    };
    for (const SCase& c : cases) {
        CPlayList list = ListOf({"a.mid", "b.mid", "c.mid", "d.mid"});
        list.RemoveAtMany(c.rows);
        EXPECT_EQ(Names(list), c.left);
        EXPECT_EQ(list.GetCount(), static_cast<int>(c.left.size()));
        EXPECT_TRUE(list.IsModified());
    }
}

TEST(CPlayList, BulkChangesKeepNoRoomForWhatTheListNoLongerHolds)
{
    // A big list made one Add at a time, so its vector has grown by doubling.
    std::vector<std::string> names;
    // Starting at 10000 gives all numbers five digits, so the text order equals the number order.
    // Row i is then names[i], and keeping the first ten rows keeps exactly firstTen.
    for (int i = 0; i < 5000; ++i) names.push_back("song" + std::to_string(10000 + i) + ".mid");
    const std::vector<std::string> firstTen(names.begin(), names.begin() + 10);
    // Each case pairs a change with the count it leaves. The lambdas capture nothing, which lets
    // them convert to the plain function pointer; whatever they need comes in through the
    // arguments.
    struct SCase {
        const char* what;
        void (*change)(CPlayList& list, const std::vector<std::string>& names);
        int left;
    };
    const SCase cases[] = {
        {"remove all but ten rows",
         [](CPlayList& list, const std::vector<std::string>&) {
             // Collects rows 10 to 4999, so ten entries remain in a vector that had room for
             // thousands.
             std::vector<int> rows;
             for (int i = 10; i < list.GetCount(); ++i) rows.push_back(i);
             list.RemoveAtMany(rows);
         },
         10},
        {"assign a short list over a long one",
         [](CPlayList& list, const std::vector<std::string>& all) {
             list.Assign(ListOf(std::vector<std::string>(all.begin(), all.begin() + 10)));
         },
         10},
        {"add a list that holds the same names",
         [](CPlayList& list, const std::vector<std::string>& all) { list.AddAll(ListOf(all)); },
         5000},
        {"read 6.x lines naming the same files",
         [](CPlayList& list, const std::vector<std::string>& all) {
             std::string text;
             // One line for each file with name, title, description and length between
             // backslashes. The names are all listed already, so reading them must not raise the
             // count above 5000.
             for (const std::string& n : all) text += n + " \\ T \\ D \\ 60\r\n";
             list.ReadLegacy(text);
         },
         5000},
    };
    for (const SCase& c : cases) {
        CPlayList list = ListOf(names);
        c.change(list, names);
        ASSERT_EQ(list.GetCount(), c.left) << c.what;
        const std::size_t size = list.GetEntries().size();
        // At most one eighth of spare room is allowed: 11 slots for 10 entries and 5625 for 5000.
        // A vector grown by doubling from one slot would have 8192 for the 5000.
        EXPECT_LE(list.GetEntries().capacity(), size + size / 8) << c.what;
    }
    // The entries themselves survive the move into smaller storage.
    CPlayList list = ListOf(names);
    std::vector<int> rows;
    for (int i = 10; i < list.GetCount(); ++i) rows.push_back(i);
    list.RemoveAtMany(rows);
    EXPECT_EQ(Names(list), firstTen);
}

TEST(CPlayList, CountFilteredAndFillSinks)
{
    CPlayList list;
    list.Add(CSongFile("a.mid", "Summer rain", "", -1));
    // The word stands in the filename but not in the title. With the filter set to titles this
    // entry must not count, which leaves a.mid as the one match.
    list.Add(CSongFile("rain.mid", "Dry", "", 30));
    list.Add(CSongFile("b.mid", "Other", "", -1));
    list.filter.FilterStr1 = "RAIN";
    list.filter.FilterField1 = CPlayListFilter::kTitles;
    // Counting has a side effect: the filter text is put into lower case in place. The check on
    // FilterStr1 therefore has to follow this call.
    EXPECT_EQ(list.CountFiltered(), 1);
    EXPECT_EQ(list.filter.FilterStr1, "rain");

    CFakeListSink box;
    // An old item that must be gone afterwards, as filling replaces the content of the box. The
    // filter is still set at this point, yet all three entries are shown.
    box.items = {"stale"};
    list.FillListBox(box);
    EXPECT_EQ(box.items, (std::vector<std::string>{"a.mid", "b.mid", "rain.mid"}));
    CFakeListSink combo;
    // The cast hands the fake over as a combo box sink. The result has to match the list box,
    // after a single reset.
    list.FillComboBox(static_cast<IComboBoxSink&>(combo));
    EXPECT_EQ(combo.items, box.items);
    EXPECT_EQ(combo.resets, 1);
}

class CPlayListDiskTest : public ::testing::Test {
protected:
    // The platform only holds pointers to the fake file system and prompter, and the settings and
    // the list are built from it. Members are constructed in the order of their declaration, so
    // fs_ and prompter_ have to stay above the members that use them.
    CPlayListDiskTest() : platform_{&fs_, &prompter_}, settings_(platform_), list_(platform_) {}
    CMemoryFileSystem fs_;
    CFakePrompter prompter_;
    SPlatform platform_;
    CJinglorSettings settings_;
    CPlayList list_;
};

// Each entry stands for one rule of the import. An untitled entry takes the new information
// without a question, information that is equal apart from case is left alone, and the rest is put
// to the user. The result counts the names that the list holds, whatever the answer was, so the No
// for no.mid still counts.
TEST_F(CPlayListDiskTest, ImportInfoAsksOnlyAboutDifferingInformation)
{
    list_.Add(CSongFile("fresh.mid", "", "", -1));         // title still its name
    list_.Add(CSongFile("same.mid", "Same", "Desc", 60));  // equal information
    list_.Add(CSongFile("long.mid", "Mine", "", 200));     // differs, keeps its length
    list_.Add(CSongFile("no.mid", "Mine", "", -1));
    list_.Add(CSongFile("later.mid", "Mine", "", -1));
    list_.SetModified(false);

    CPlayList source;
    source.Add(CSongFile("fresh.mid", "New", "D", 5));
    // Title and description differ only in case and the length is unknown, so this is no
    // difference worth a question. The list keeps its own spelling.
    source.Add(CSongFile("same.mid", "SAME", "desc", -1));
    source.Add(CSongFile("long.mid", "Theirs", "", 100));
    source.Add(CSongFile("no.mid", "Theirs", "", 100));
    source.Add(CSongFile("later.mid", "Theirs", "", 100));
    source.Add(CSongFile("absent.mid", "Theirs", "", 100));

    // Asked in list order: later.mid, long.mid, no.mid.
    prompter_.importAnswers = {EImportAnswer::Yes, EImportAnswer::Yes, EImportAnswer::No};
    EXPECT_EQ(list_.ImportInfo(source, settings_), 5) << "every name but absent.mid is held";

    EXPECT_EQ(prompter_.importQueries,
              (std::vector<std::string>{"later.mid", "long.mid", "no.mid"}));
    ASSERT_EQ(prompter_.importTexts.size(), 3u);
    EXPECT_EQ(prompter_.importTexts[1].first, "Mine -> (size unknown) (03:20) <-");
    // The offered text shows 03:20, the 200 seconds of the listed entry, not the 01:40 of the
    // source. It describes what the entry would become, as a known length is kept.
    EXPECT_EQ(prompter_.importTexts[1].second, "Theirs -> (size unknown) (03:20) <-");
    EXPECT_EQ(list_.GetSong("fresh.mid").Title(), "New");
    EXPECT_EQ(list_.GetSong("fresh.mid").length, 5);
    EXPECT_EQ(list_.GetSong("same.mid").Title(), "Same");
    EXPECT_EQ(list_.GetSong("long.mid").Title(), "Theirs");
    EXPECT_EQ(list_.GetSong("long.mid").length, 200) << "a length already there stays";
    EXPECT_EQ(list_.GetSong("no.mid").Title(), "Mine");
    // The entry had no length of its own, so along with the title it takes the 100 seconds from
    // the source.
    EXPECT_EQ(list_.GetSong("later.mid").length, 100);
    EXPECT_EQ(list_.GetCount(), 5) << "import never adds";
    EXPECT_TRUE(list_.IsModified());
}

TEST_F(CPlayListDiskTest, ImportInfoAllNoneAndCancel)
{
    // One row for each answer that settles more than the current entry. All three entries have
    // titles that differ from the source, so each would lead to a question if the first answer did
    // not end the asking.
    struct SCase {
        EImportAnswer answer;
        int questions;
        const char* titleOfB;
        const char* titleOfC;
        int held;  // names met that the list holds, until a Cancel
    };
    static constexpr SCase kCases[] = {
        {EImportAnswer::All, 1, "New", "New", 3},
        {EImportAnswer::None, 1, "Mine", "Mine", 3},
        {EImportAnswer::Cancel, 1, "Mine", "Mine", 1},
    };
    // From a list kept (copied from) and from one given away (moved from), alike.
    for (const bool given : {false, true}) {
        for (const SCase& c : kCases) {
            SCOPED_TRACE(given ? "given away" : "kept");
            CFakePrompter prompter;
            CPlayList list(SPlatform{&fs_, &prompter});
            CPlayList source;
            for (const char* name : {"a.mid", "b.mid", "c.mid"}) {
                list.Add(CSongFile(name, "Mine", "", -1));
                source.Add(CSongFile(name, "New", "", -1));
            }
            // The two further Yes answers are there to show up an error: a second question would
            // use one of them, and then the number of questions would be wrong.
            prompter.importAnswers = {c.answer, EImportAnswer::Yes, EImportAnswer::Yes};
            const int held = given ? list.ImportInfo(std::move(source), settings_)
                                   : list.ImportInfo(source, settings_);
            EXPECT_EQ(held, c.held);
            EXPECT_EQ(static_cast<int>(prompter.importQueries.size()), c.questions);
            EXPECT_EQ(list.GetSong("a.mid").Title(),
                      c.answer == EImportAnswer::All ? "New" : "Mine");
            EXPECT_EQ(list.GetSong("b.mid").Title(), c.titleOfB);
            EXPECT_EQ(list.GetSong("c.mid").Title(), c.titleOfC);
            // A source given away is empty afterwards, even when Cancel ended the import at its
            // first entry. A source that was only lent keeps its three.
            EXPECT_EQ(source.GetCount(), given ? 0 : 3);
        }
    }
}

// RenameFile takes the full path of the file and a bare new name. The file stays in its folder,
// and the entry is found by the filename part of the path and listed under the new name with its
// title and length.
TEST_F(CPlayListDiskTest, RenameFileMovesTheEntry)
{
    fs_.AddFile("/m/old.mid", "x");
    CSongFile song("old.mid", "Tune", "Me", 40);
    song.SetCachedPath("/m/old.mid");
    list_.Add(song);
    list_.SetModified(false);
    ASSERT_TRUE(list_.RenameFile("/m/old.mid", "new.mid"));
    EXPECT_TRUE(fs_.FileExists("/m/new.mid"));
    EXPECT_FALSE(fs_.FileExists("/m/old.mid"));
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"new.mid"}));
    const CSongFile moved = list_.GetItem(0);
    EXPECT_EQ(moved.Title(), "Tune");
    EXPECT_EQ(moved.length, 40);
    EXPECT_EQ(moved.GetCachedPath(), "/m/old.mid") << "callers set the new path themselves";
    EXPECT_TRUE(list_.IsModified());
}

// The name b.mid is already taken in the list, though not on the disk. The file is renamed, the
// entry of a.mid goes away, and the listed b.mid keeps its own title, so no two entries share a
// name.
TEST_F(CPlayListDiskTest, RenameOntoAListedNameKeepsOnlyTheExistingEntry)
{
    fs_.AddFile("/m/a.mid", "x");
    list_.Add(CSongFile("a.mid", "A", "", -1));
    list_.Add(CSongFile("b.mid", "B", "", -1));
    ASSERT_TRUE(list_.RenameFile("/m/a.mid", "b.mid"));
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"b.mid"}));
    EXPECT_EQ(list_.GetItem(0).Title(), "B");
}

TEST_F(CPlayListDiskTest, RenameFailures)
{
    list_.Add(CSongFile("a.mid", "A", "", -1));
    // The entry is listed but there is no such file yet. This failure has its own message, so the
    // file is added below before the other failures are tried.
    EXPECT_FALSE(list_.RenameFile("/m/a.mid", "b.mid"));
    EXPECT_EQ(prompter_.LastText(),
              "ERROR: Unable to locate /m/a.mid - Please verify that this file exists.");

    fs_.AddFile("/m/a.mid", "x");
    fs_.failRenames = true;
    EXPECT_FALSE(list_.RenameFile("/m/a.mid", "b.mid"));
    EXPECT_EQ(prompter_.LastText(), "ERROR: Failed to rename /m/a.mid to b.mid!");
    fs_.failRenames = false;
    // A new name must stay within the folder: either kind of slash and an empty name are turned
    // down. The rename itself would work again at this point, so these refusals come from the name
    // alone.
    for (const char* bad : {"../b.mid", "sub/b.mid", "", "x\\b.mid"}) {
        EXPECT_FALSE(list_.RenameFile("/m/a.mid", bad)) << bad;
        EXPECT_EQ(prompter_.LastText(),
                  std::string("ERROR: Failed to rename /m/a.mid to ") + bad + "!");
    }
    // After all the failures the list still holds the old name and the file is still in its place,
    // so a failed rename changes neither side.
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"a.mid"}));
    EXPECT_TRUE(fs_.FileExists("/m/a.mid"));
}

TEST_F(CPlayListDiskTest, ScanDirectoryCountsNewFilesOfAllowedKinds)
{
    for (const char* name : {"Known.MID", "New.mid", "new2.MP3", "tune.xm", "readme.txt", "x.ra"})
        fs_.AddFile(std::string("/m/") + name, "x");
    fs_.AddFolder("/m/sub.mid");  // a folder of a music-like name is listed, as on Windows
    list_.Add(CSongFile("known.mid", "", "", -1));
    // Already holds x.ra. The count of the scan must include it all the same: it tells how many
    // names are new to the playlist, not how many were added to this list.
    CPlayList found;
    found.Add(CSongFile("x.ra", "", "", -1));
    const int kinds[4] = {1, 0, 1, 1};
    // New.mid, new2.MP3, x.ra and the folder sub.mid make four. Known.MID is listed apart from
    // case, tune.xm falls to the 0 in the flags, and readme.txt is of no music kind.
    EXPECT_EQ(list_.ScanDirectory("/m/", kinds, found), 4);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"new.mid", "sub.mid", "new2.mp3", "x.ra"}));
    // The scan only reports through the other list; the playlist itself does not grow. A folder
    // that does not exist counts as one without files.
    EXPECT_EQ(list_.GetCount(), 1);
    EXPECT_EQ(list_.ScanDirectory("/none/", kinds, found), 0);
}

TEST_F(CPlayListDiskTest, RelocateAllTakesTheLastFolder)
{
    fs_.AddFile("/one/A.mid", "x");
    fs_.AddFile("/two/a.mid", "x");
    fs_.AddFile("/two/b.mid", "x");
    // Given without a closing slash. The paths checked below show that the separator is put in
    // between folder and name.
    settings_.AddDirectory("/one");
    settings_.AddDirectory("/two");
    CSongFile stale("c.mid", "", "", -1);
    // A path left from an earlier place. Neither folder has c.mid, so the relocation has to empty
    // the path instead of keeping the old one.
    stale.SetCachedPath("/old/c.mid");
    list_.Add(stale);
    list_.Add(CSongFile("a.mid", "", "", -1));
    list_.Add(CSongFile("b.mid", "", "", -1));
    list_.SetModified(false);
    list_.RelocateAll(settings_);
    EXPECT_EQ(list_.GetSong("a.mid").GetCachedPath(), "/two/a.mid");
    EXPECT_EQ(list_.GetSong("b.mid").GetCachedPath(), "/two/b.mid");
    EXPECT_EQ(list_.GetSong("c.mid").GetCachedPath(), "");
    EXPECT_TRUE(list_.IsModified());

    CPlayList none(platform_);
    // This entry had no path and gets none. Since no path changes, the relocation must leave the
    // modified flag unset.
    none.Add(CSongFile("z.mid", "", "", -1));
    none.SetModified(false);
    none.RelocateAll(settings_);
    EXPECT_FALSE(none.IsModified());
}

TEST_F(CPlayListDiskTest, RelocatingAgainEndsWhereAFirstPassWould)
{
    // Entries keep what they had through the walk; after it each one must hold what a
    // list that was never located gets, whatever changed on disk in between.
    for (const char* path : {"/one/Gone.mid", "/one/Moved.mid", "/one/Case.mid", "/one/same.mid",
                             "/two/Twice.mid", "/one/twice.mid"})
        fs_.AddFile(path, "x");
    settings_.AddDirectory("/one");
    settings_.AddDirectory("/two");
    const char* const kNames[] = {"gone.mid", "moved.mid", "case.mid",
                                  "same.mid", "twice.mid", "never.mid"};
    for (const char* name : kNames) list_.Add(CSongFile(name, "", "", -1));
    list_.RelocateAll(settings_);
    ASSERT_EQ(list_.GetSong("case.mid").GetCachedPath(), "/one/Case.mid");
    ASSERT_EQ(list_.GetSong("twice.mid").GetCachedPath(), "/two/Twice.mid");

    // Each file changes in its own way between the passes: Gone.mid disappears, Moved.mid turns up
    // in the other folder, Case.mid changes only its spelling, and Twice.mid loses the copy that
    // had won. The file same.mid is left as it is.
    fs_.Remove("/one/Gone.mid");
    fs_.Remove("/one/Moved.mid");
    fs_.AddFile("/two/MOVED.mid", "x");
    fs_.Remove("/one/Case.mid");
    fs_.AddFile("/one/CASE.MID", "x");
    fs_.Remove("/two/Twice.mid");
    list_.RelocateAll(settings_);

    // The reference: the same names without any earlier path, located on the changed disk. A path
    // left over from the first pass would show up as a difference.
    CPlayList fresh(platform_);
    for (const char* name : kNames) fresh.Add(CSongFile(name, "", "", -1));
    fresh.RelocateAll(settings_);
    for (const char* name : kNames) {
        EXPECT_EQ(list_.GetSong(name).GetCachedPath(), fresh.GetSong(name).GetCachedPath()) << name;
        EXPECT_EQ(list_.GetSong(name).HasCachedPath(), fresh.GetSong(name).HasCachedPath()) << name;
    }
    EXPECT_EQ(list_.GetSong("moved.mid").GetCachedPath(), "/two/MOVED.mid");
    // The old and the new path differ only in case. The entry still has to take the current
    // spelling, so comparing paths without regard to case would not be enough to decide that
    // nothing changed.
    EXPECT_EQ(list_.GetSong("case.mid").GetCachedPath(), "/one/CASE.MID");
    EXPECT_EQ(list_.GetSong("twice.mid").GetCachedPath(), "/one/twice.mid");
    EXPECT_FALSE(list_.GetSong("gone.mid").HasCachedPath());
}

TEST_F(CPlayListDiskTest, RelocateAllFindsEveryListedNameOfEveryTypeAsALookUpWould)
{
    // Every file type, names that differ only in case or only in their extension, names of
    // no kind, names the list lacks, and a type the list holds nothing of.
    const char* const listed[] = {"A.mid", "a.MOD", "b.xm",  "B.IT",   "c.s3m",  "C.mp3", "d.ra",
                                  "D.RM",  "e.wav", "notes", "zz.mid", "ZZ.mp3", "m.mid", "a.it"};
    for (const char* name : listed) fs_.AddFile(std::string("/one/") + name, "x");
    for (const char* name : {"a.mid", "zz.mp3", "new.xm", "Q.MID"})
        fs_.AddFile(std::string("/two/") + name, "x");
    settings_.AddDirectory("/one");
    settings_.AddDirectory("/two");
    for (const char* name :
         {"a.mid", "a.mod", "b.xm", "b.it", "c.s3m", "c.mp3", "d.ra", "d.rm", "e.wav", "notes",
          "zz.mp3", "q.mid", "absent.mid", "absent.rm", "m.mid"})
        list_.Add(CSongFile(name, "", "", -1));
    // What the locate pass must give: each folder's listing in turn, the last folder that
    // lists an entry winning, every name found as a look-up by name finds it.
    std::vector<std::string> expected(static_cast<std::size_t>(list_.GetCount()));
    for (const char* folder : {"/one/", "/two/"}) {
        for (const std::string& name : fs_.ListDirectory(folder)) {
            // Files that the playlist lacks, such as a.it and new.xm, give -1 and are passed over.
            // A later folder overwrites the path of an earlier one, so /two/a.mid replaces
            // /one/A.mid.
            const int p = list_.IndexOf(name);
            if (p >= 0) expected[static_cast<std::size_t>(p)] = folder + name;
        }
    }
    list_.RelocateAll(settings_);
    std::vector<std::string> paths;
    for (const CSongFile& song : list_.GetEntries()) paths.push_back(song.GetCachedPath());
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(list_.GetSong("a.mid").GetCachedPath(), "/two/a.mid");
    EXPECT_EQ(list_.GetSong("a.mod").GetCachedPath(), "/one/a.MOD");
    EXPECT_EQ(list_.GetSong("absent.rm").GetCachedPath(), "");
}

TEST_F(CPlayListDiskTest, RelocateAllOfLongRunsWithGapsOnBothSidesAgreesWithALookUpPerName)
{
    // The listing and the list share most names in the same order; each lacks some of the
    // other's, and some names on disk differ in case.
    for (int i = 0; i < 300; ++i) {
        char name[16];
        // Three digits keep the text order equal to the number order, and the result of eight
        // characters fits the buffer. Every eleventh name is in upper case on disk, while the list
        // always gets the lower-case form.
        std::snprintf(name, sizeof name, i % 11 == 0 ? "T%03d.MID" : "t%03d.mid", i);
        // The gaps differ on the two sides: the disk lacks the multiples of 5 and the list those
        // of 7. So 10 is listed without a file, 7 is a file without an entry, and 35 is on neither
        // side.
        if (i % 5 != 0) fs_.AddFile(std::string("/m/") + name, "x");
        if (i % 7 != 0) list_.Add(CSongFile(ToLowerAscii(name), "", "", -1));
    }
    settings_.AddDirectory("/m");
    std::vector<std::string> expected(static_cast<std::size_t>(list_.GetCount()));
    for (const std::string& name : fs_.ListDirectory("/m/")) {
        const int p = list_.IndexOf(name);
        if (p >= 0) expected[static_cast<std::size_t>(p)] = "/m/" + name;
    }
    list_.RelocateAll(settings_);
    std::vector<std::string> paths;
    for (const CSongFile& song : list_.GetEntries()) paths.push_back(song.GetCachedPath());
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(list_.GetSong("t011.mid").GetCachedPath(), "/m/T011.MID");
    EXPECT_EQ(list_.GetSong("t010.mid").GetCachedPath(), "");
}

// Nested folders matched on several threads give what one thread gives: every folder's
// names in list order, the last folder that lists a name winning, names in the disk's case.
TEST_F(CPlayListDiskTest, RelocateAllOnSeveralThreadsAgreesWithOneThread)
{
    for (int artist = 0; artist < 12; ++artist) {
        for (int album = 0; album < 30; ++album) {
            const std::string folder =
                "/m/Artist" + std::to_string(artist) + "/Album" + std::to_string(album) + "/";
            settings_.AddDirectory(folder);
            for (int song = 0; song < 7; ++song) {
                // The number runs on through the albums of an artist, so no song name occurs
                // twice: album 1, song 1 gives 1 * 7 + 1 = 8, the Song 8 looked up at the end.
                const std::string name = "Artist" + std::to_string(artist) + " - Song " +
                                         std::to_string(album * 7 + song) + ".mp3";
                fs_.AddFile(folder + name, "x");
                // Files where album plus song is a multiple of 9 are left off the list, so folders
                // contain names without an entry.
                if ((album + song) % 9 != 0) list_.Add(CSongFile(ToLowerAscii(name), "", "", -1));
            }
            // The same song in two albums: the later folder keeps it.
            fs_.AddFile(folder + "Shared " + std::to_string(artist) + ".MID", "x");
        }
        // One entry for each artist against thirty files of that name, one in every album. Which
        // path it ends up with depends on the folder order, not on which thread finishes first.
        list_.Add(CSongFile("shared " + std::to_string(artist) + ".mid", "", "", -1));
    }
    list_.Add(CSongFile("nowhere.mp3", "", "", -1));
    // A second list with the same entries, copied before any path is set. It is located first,
    // while the flag for listing on any thread has not yet been turned on, and serves as the
    // reference.
    CPlayList serial(platform_);
    for (const CSongFile& song : list_.GetEntries()) serial.Add(song);
    serial.RelocateAll(settings_);

    fs_.listsOnAnyThread = true;
    // Cleared so that the later check shows the flag being set by the threaded pass and not by the
    // Add calls above.
    list_.SetModified(false);
    list_.RelocateAll(settings_);
    ASSERT_EQ(list_.GetCount(), serial.GetCount());
    for (int i = 0; i < list_.GetCount(); ++i) {
        EXPECT_EQ(list_.GetItem(i).GetCachedPath(), serial.GetItem(i).GetCachedPath())
            << list_.GetItem(i).GetFilename();
    }
    EXPECT_TRUE(list_.IsModified());
    EXPECT_EQ(list_.GetSong("shared 3.mid").GetCachedPath(),
              "/m/Artist3/Album9/Shared 3.MID");  // the list is sorted: Album9 comes last
    EXPECT_EQ(list_.GetSong("artist5 - song 8.mp3").GetCachedPath(),
              "/m/Artist5/Album1/Artist5 - Song 8.mp3");
    EXPECT_FALSE(list_.GetSong("nowhere.mp3").HasCachedPath());
}

}  // namespace
