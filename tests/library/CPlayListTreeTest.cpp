// The Master Playlist tree: the four views, letter groups, status images, labels, finding
// and selecting an entry's item, and how often a rebuild goes to the disk.
#include "library/CPlayListTree.h"

#include "fakes/CFakeTreeSink.h"
#include "library/CPlayList.h"
#include "library/CSongFile.h"
#include "library/MediaKinds.h"
#include "platform/IFileSystem.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// A disk that holds exactly the listed paths and counts every existence check.
class CCountingFileSystem final : public IFileSystem {
public:
    std::set<std::string> files;
    // Mutable because FileExists is const and still has to count. Tests set it back to zero to
    // measure a single rebuild.
    mutable int existsCalls = 0;

    std::string Resolve(const std::string& path) const override
    {
        // Matches the exact spelling and does not touch the counter, so existsCalls stands for
        // FileExists alone.
        return files.count(path) ? path : "";
    }
    bool FileExists(const std::string& path) const override
    {
        ++existsCalls;
        return files.count(path) != 0;
    }
    bool DirectoryExists(const std::string&) const override { return true; }
    std::int64_t FileSize(const std::string& path) const override
    {
        return files.count(path) ? 1 : -1;
    }
    // Listings are always empty, so a file can't be found by reading a folder here. What the tree
    // locates is found through the counted checks or through a path already cached in the entry.
    std::vector<std::string> ListDirectory(const std::string&) const override { return {}; }
    bool ReadFile(const std::string&, std::string&) const override { return false; }
    bool WriteFileAtomic(const std::string&, const std::string&) override { return false; }
    bool WriteFileInPlace(const std::string&, const std::string&, bool) override { return false; }
    bool Rename(const std::string&, const std::string&) override { return false; }
    bool Remove(const std::string&) override { return false; }
    bool CreateDirectory(const std::string&) override { return false; }
};

class PlayListTreeTest : public ::testing::Test {
protected:
    // The settings get a platform with the counting disk and no prompter. The disk is declared
    // before the settings and so exists when they are constructed.
    PlayListTreeTest() : settings_(SPlatform{&fs_, nullptr})
    {
        // All kinds may play at the start, so status images differ only through missing files and
        // lengths until a test turns a kind off.
        for (int& play : settings_.Play) play = 1;
    }

    // Adds an entry whose file lies in `dir` ("" for a file found nowhere).
    void AddFile(const std::string& name, const std::string& dir, int length = 60,
                 const std::string& title = "", const std::string& desc = "")
    {
        // The entry is added in any case, but its path goes onto the disk only when a folder is
        // given. The folder has to end in a slash, as the two strings are simply joined.
        playlist_.Add(CSongFile(name, title, desc, length));
        if (!dir.empty()) fs_.files.insert(dir + name);
    }

    std::string Build(int view, bool showTitles = false)
    {
        // A new tree object for each build, so nothing can carry over inside it. What lasts from
        // one build to the next is in the playlist, whose entries keep the paths found, and in the
        // settings.
        CPlayListTree(playlist_, settings_).BuildTree(sink_, view, showTitles);
        return sink_.Dump();
    }

    CCountingFileSystem fs_;
    CJinglorSettings settings_;
    CPlayList playlist_;
    CFakeTreeSink sink_;
};

TEST_F(PlayListTreeTest, DefaultLetterGroupsShowOnlyTheGroupsInUse)
{
    settings_.AddDirectory("/m/");
    AddFile("a.mid", "/m/");
    AddFile("B.mid", "/m/");
    AddFile("1.mid", "/m/");
    // In the dump two blanks mark one level, the number in angle brackets is the image, and the
    // number after # is the entry's row in the playlist. Folders have no row. The group # takes
    // names that do not begin with a letter, and letters without entries get no folder.
    EXPECT_EQ(Build(kViewByFileTypeLetter), "MIDI Files <1>\n"
                                            "  # <1>\n"
                                            "    1.mid <0> #0\n"
                                            "  A <1>\n"
                                            "    a.mid <0> #1\n"
                                            "  B <1>\n"
                                            "    B.mid <0> #2\n");
    EXPECT_EQ(sink_.rebuilds, 1);
    // Every insert has to lie between the start and the end of a rebuild, and the rebuild has to
    // be closed again when the build returns.
    EXPECT_EQ(sink_.insertsOutsideRebuild, 0);
    EXPECT_FALSE(sink_.rebuilding);
}

// The files are added in mixed order, so the order in the tree comes from the sorted playlist.
// Rows run on from one folder to the next, and a type without entries would get no folder.
TEST_F(PlayListTreeTest, ByFileTypeKeepsTypeOrderAndPlaylistOrder)
{
    settings_.AddDirectory("/m/");
    AddFile("zz.rm", "/m/");
    AddFile("b.mod", "/m/");
    AddFile("a.it", "/m/");
    AddFile("x.s3m", "/m/");
    AddFile("c.mp3", "/m/");
    AddFile("a.mod", "/m/");
    AddFile("t.xm", "/m/");
    AddFile("r.ra", "/m/");
    AddFile("m.mid", "/m/");
    EXPECT_EQ(Build(kViewByFileType), "MIDI Files <1>\n"
                                      "  m.mid <0> #0\n"
                                      "MOD Files <1>\n"
                                      "  a.mod <0> #1\n"
                                      "  b.mod <0> #2\n"
                                      "S3M Files <1>\n"
                                      "  x.s3m <0> #3\n"
                                      "XM Files <1>\n"
                                      "  t.xm <0> #4\n"
                                      "IT Files <1>\n"
                                      "  a.it <0> #5\n"
                                      "MP3 Files <1>\n"
                                      "  c.mp3 <0> #6\n"
                                      "RA Files <1>\n"
                                      "  r.ra <0> #7\n"
                                      "RM Files <1>\n"
                                      "  zz.rm <0> #8\n");
}

TEST_F(PlayListTreeTest, CustomGroupingPutsANameInTheRunThatSpansIt)
{
    settings_.AddDirectory("/m/");
    // Each token names the first and the last letter of a run. The name bee lies inside A to C,
    // Egg falls into D to F whatever its case, and _x goes to # because it starts with no letter.
    settings_.LetterGrouping = "## AC DF GZ";
    AddFile("Egg.mod", "/m/");
    AddFile("_x.mod", "/m/");
    AddFile("zap.mod", "/m/");
    AddFile("bee.mod", "/m/");
    EXPECT_EQ(Build(kViewByFileTypeLetter), "MOD Files <1>\n"
                                            "  # <1>\n"
                                            "    _x.mod <0> #0\n"
                                            "  A-C <1>\n"
                                            "    bee.mod <0> #1\n"
                                            "  D-F <1>\n"
                                            "    Egg.mod <0> #2\n"
                                            "  G-Z <1>\n"
                                            "    zap.mod <0> #3\n");
}

TEST_F(PlayListTreeTest, OverlappingGroupsTakeTheFirstInTokenOrder)
{
    settings_.AddDirectory("/m/");
    // The letter b fits both runs. The first token wins, and the folder for B is left out as it
    // has no entries.
    settings_.LetterGrouping = "AZ BB";
    AddFile("b.mid", "/m/");
    EXPECT_EQ(Build(kViewByFileTypeLetter), "MIDI Files <1>\n  A-Z <1>\n    b.mid <0> #0\n");
}

TEST_F(PlayListTreeTest, NameInNoGroupStaysUnderItsTypeFolderAfterTheGroups)
{
    settings_.AddDirectory("/m/");
    // No token covers digits or the letter c. Those names are not lost: they follow the groups
    // directly under the type folder, in playlist order. The row of a.mid is 1 although it is
    // shown first, as rows refer to the playlist and not to the tree.
    settings_.LetterGrouping = "AA BB";
    AddFile("a.mid", "/m/");
    AddFile("c.mid", "/m/");
    AddFile("1.mid", "/m/");
    EXPECT_EQ(Build(kViewByFileTypeLetter), "MIDI Files <1>\n"
                                            "  A <1>\n"
                                            "    a.mid <0> #1\n"
                                            "  1.mid <0> #0\n"
                                            "  c.mid <0> #2\n");

    // Without any groups the view by type and letter looks just like the view by type.
    settings_.LetterGrouping = "";
    EXPECT_EQ(Build(kViewByFileTypeLetter), "MIDI Files <1>\n"
                                            "  1.mid <0> #0\n"
                                            "  a.mid <0> #1\n"
                                            "  c.mid <0> #2\n");
}

// A token is two characters, and one blank separates it from the next. A blank where a token
// should start ends the list, so a leading blank gives no groups at all. Labels are in upper case,
// and a run of a single letter shows just that letter.
TEST_F(PlayListTreeTest, ParsesLetterGroupingTokens)
{
    struct SCase {
        const char* grouping;
        std::vector<std::string> labels;
    };
    const SCase cases[] = {
        {"## AA BB", {"#", "A", "B"}},
        {"#C DZ", {"#-C", "D-Z"}},
        {"## AA  BB CC", {"#", "A"}},  // two blanks end the list
        {"## AA ", {"#", "A"}},
        {" ## AA", {}},
        {"", {}},
        {"xz", {"X-Z"}},
    };
    for (const SCase& c : cases) {
        std::vector<std::string> labels;
        for (const SLetterGroup& g : CPlayListTree::ParseLetterGrouping(c.grouping))
            labels.push_back(g.label);
        EXPECT_EQ(labels, c.labels) << '"' << c.grouping << '"';
    }

    // Positions count # as 0, A as 1 and Z as 26. "#C" thus covers 0 to 3 and "DZ" 4 to 26, with
    // both ends included.
    const std::vector<SLetterGroup> groups = CPlayListTree::ParseLetterGrouping("#C DZ");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].first, 0);
    EXPECT_EQ(groups[0].last, 3);
    EXPECT_EQ(groups[1].first, 4);
    EXPECT_EQ(groups[1].last, 26);

    // Thirty tokens, of which only the first 27 are kept. That equals the number of positions from
    // 0 to 26.
    std::string many;
    for (int i = 0; i < 30; ++i) many += "AA ";
    EXPECT_EQ(CPlayListTree::ParseLetterGrouping(many).size(), 27u);

    EXPECT_EQ(CPlayListTree::LetterPosition("apple.mid"), 1);
    EXPECT_EQ(CPlayListTree::LetterPosition("Zed.mid"), 26);
    EXPECT_EQ(CPlayListTree::LetterPosition("9.mid"), 0);
    // Position 0 also takes names that start with a byte outside A to Z, here the first byte of an
    // accented letter in UTF-8, and the empty name.
    EXPECT_EQ(CPlayListTree::LetterPosition("\xc3\xa9t\xc3\xa9.mid"), 0);
    EXPECT_EQ(CPlayListTree::LetterPosition(""), 0);
}

TEST_F(PlayListTreeTest, EmptyPlaylistGivesAnEmptyTreeInEveryView)
{
    settings_.AddDirectory("/m/");
    for (int view : {0, 1, 2, 3}) {
        EXPECT_EQ(Build(view), "") << "view " << view;
    }
    // An empty playlist still goes through a full rebuild each time, so whatever the tree showed
    // before is cleared.
    EXPECT_EQ(sink_.rebuilds, 4);
}

TEST_F(PlayListTreeTest, UnknownViewTypeIsFileTypeAndLetter)
{
    settings_.AddDirectory("/m/");
    AddFile("a.mid", "/m/");
    const std::string expected = Build(kViewByFileTypeLetter);
    // A view number above or below the known range must not fail or give an empty tree; it falls
    // back to grouping by type and letter.
    EXPECT_EQ(Build(7), expected);
    EXPECT_EQ(Build(-1), expected);
}

TEST_F(PlayListTreeTest, MissingFileWithoutLengthShowsStruckNoteAndWarnsBothFolders)
{
    settings_.AddDirectory("/m/");
    // The file is missing and its length unknown, yet the entry shows image 4, so the missing file
    // outranks the missing length. The warning image 2 rises to the letter group and the type
    // folder, while the group H beside it keeps image 1.
    AddFile("gone.mp3", "", -1);
    AddFile("here.mp3", "/m/", 200);
    EXPECT_EQ(Build(kViewByFileTypeLetter), "MP3 Files <2>\n"
                                            "  G <2>\n"
                                            "    gone.mp3 <4> #0\n"
                                            "  H <1>\n"
                                            "    here.mp3 <0> #1\n");
    EXPECT_EQ(Build(kViewByFileType), "MP3 Files <2>\n"
                                      "  gone.mp3 <4> #0\n"
                                      "  here.mp3 <0> #1\n");
}

TEST_F(PlayListTreeTest, KindNotAllowedToPlayGreysFolderAndEntries)
{
    settings_.AddDirectory("/m/");
    // With the kind turned off, image 6 appears only where nothing else is wrong: b.mp3 is missing
    // and keeps 4, c.mp3 has no length and keeps 3. For the folder too a warning, 2, comes before
    // the greyed image, 5.
    settings_.Play[KIND_MP3] = 0;
    AddFile("a.mp3", "/m/", 100);
    AddFile("b.mp3", "", 100);
    AddFile("c.mp3", "/m/", -1);
    EXPECT_EQ(Build(kViewByFileType), "MP3 Files <2>\n"
                                      "  a.mp3 <6> #0\n"
                                      "  b.mp3 <4> #1\n"
                                      "  c.mp3 <3> #2\n");

    // Once the two entries with a problem are gone, the folder has nothing to warn about and shows
    // the greyed image.
    playlist_.RemoveByName("b.mp3");
    playlist_.RemoveByName("c.mp3");
    EXPECT_EQ(Build(kViewByFileType), "MP3 Files <5>\n  a.mp3 <6> #0\n");
}

TEST_F(PlayListTreeTest, MidiWithoutLengthIsNeverTheQuestionMark)
{
    settings_.AddDirectory("/m/");
    // Both files are there and neither has a length. For a MIDI file that is no problem and the
    // image stays 0, while the MOD file gets 3 and makes its folder warn.
    AddFile("a.mid", "/m/", -1);
    AddFile("b.mod", "/m/", -1);
    EXPECT_EQ(Build(kViewByFileType), "MIDI Files <1>\n"
                                      "  a.mid <0> #0\n"
                                      "MOD Files <2>\n"
                                      "  b.mod <3> #1\n");
    settings_.Play[KIND_MIDI] = 0;
    EXPECT_EQ(Build(kViewByFileType), "MIDI Files <5>\n"
                                      "  a.mid <6> #0\n"
                                      "MOD Files <2>\n"
                                      "  b.mod <3> #1\n");
}

TEST_F(PlayListTreeTest, EntriesOfNoKindAreShownInNoView)
{
    settings_.AddDirectory("/m/");
    AddFile("readme.txt", "/m/");
    // The extension .midi is not among the known ones, so this entry has no kind either. The
    // playlist holds it all the same.
    AddFile("a.midi", "/m/");
    ASSERT_EQ(playlist_.GetCount(), 2);
    for (int view : {0, 1, 2, 3}) EXPECT_EQ(Build(view), "") << "view " << view;
    EXPECT_EQ(fs_.existsCalls, 0);  // never looked up either
}

TEST_F(PlayListTreeTest, FilterHidesRejectedEntriesWhileShowFilteredIsOn)
{
    settings_.AddDirectory("/m/");
    AddFile("apple.mid", "/m/");
    AddFile("banana.mid", "/m/");
    // A filter text alone hides nothing. It takes effect in the tree only after ShowFiltered is
    // turned on below.
    playlist_.filter.FilterStr1 = "nothing-matches";
    EXPECT_EQ(Build(kViewByFileType), "MIDI Files <1>\n  apple.mid <0> #0\n  banana.mid <0> #1\n");

    settings_.ShowFiltered = 1;
    for (int view : {0, 1, 2, 3}) EXPECT_EQ(Build(view), "") << "view " << view;

    playlist_.filter.FilterStr1 = "nana";
    // The entry keeps its playlist row 1 although it is now the only one shown, so a click on it
    // still leads to the right song.
    EXPECT_EQ(Build(kViewByFileType), "MIDI Files <1>\n  banana.mid <0> #1\n");
}

TEST_F(PlayListTreeTest, ByDirectoryGroupsByListFolderAndCollectsTheRest)
{
    // The folders come out sorted, /extra/ before /music/, not in the order in which they were
    // added.
    settings_.AddDirectory("/music/");
    settings_.AddDirectory("/extra/");
    AddFile("a.mid", "/music/");
    AddFile("b.mid", "/extra/");
    AddFile("c.mod", "/music/", -1);
    AddFile("lost.mid", "");
    AddFile("moved.mid", "");
    // Cached where the Directory List no longer looks: kept, but in no folder of the view.
    playlist_.GetEntries()[3].SetCachedPath("/old/moved.mid");
    // Cached with other case than the list entry: still that folder.
    playlist_.GetEntries()[1].SetCachedPath("/EXTRA/b.mid");
    // A cached path is taken as it is, without another look at the disk, so moved.mid shows image
    // 0 although it stands among the entries not located. The folder for those warns because of
    // lost.mid, and /music/ because c.mod has no length.
    EXPECT_EQ(Build(kViewByDirectory), "/extra/ <1>\n"
                                       "  b.mid <0> #1\n"
                                       "/music/ <2>\n"
                                       "  a.mid <0> #0\n"
                                       "  c.mod <3> #4\n"
                                       "<<Couldn't locate>> <2>\n"
                                       "  lost.mid <4> #2\n"
                                       "  moved.mid <0> #3\n");
}

// Before its first insert a rebuild tells the sink how many items and label bytes will follow. The
// figures are compared with what was really inserted, folders included, so a change to labels or
// grouping that is not matched in the count shows up here.
TEST_F(PlayListTreeTest, TheStorageHintNamesExactlyWhatTheRebuildInserts)
{
    settings_.AddDirectory("/music/");
    AddFile("apple.mid", "/music/", 100, "Apple", "Band");
    AddFile("berry.mod", "/music/", -1);
    AddFile("zed.mp3", "");
    AddFile("1st.ra", "/music/", 5, "", "Desc");
    for (int view :
         {kViewByFileType, kViewByFileTypeLetter, kViewByDirectory, kViewByDirectoryLetter}) {
        for (bool titles : {false, true}) {
            Build(view, titles);
            ASSERT_EQ(sink_.reserves.size(), 1u) << view << titles;
            const CFakeTreeSink::SReserve& hint = sink_.reserves[0];
            EXPECT_EQ(hint.insertedBefore, 0u) << view << titles;
            EXPECT_EQ(hint.items, sink_.ItemCount()) << view << titles;
            EXPECT_EQ(hint.labelBytes, sink_.insertedLabelBytes) << view << titles;
        }
    }
    playlist_.Clear();
    Build(kViewByFileType);
    ASSERT_EQ(sink_.reserves.size(), 1u);
    // With an empty playlist the hint is still given once, and it must match the empty tree.
    EXPECT_EQ(sink_.reserves[0].items, sink_.ItemCount());
}

TEST_F(PlayListTreeTest, ByDirectoryAndLetterHasNoGroupsUnderCouldntLocate)
{
    settings_.AddDirectory("/music/");
    AddFile("apple.mid", "/music/");
    AddFile("berry.mid", "/music/");
    AddFile("moved.mid", "");
    // The path lies outside the Directory List, so the entry goes into the last folder. The
    // entries there follow without letter groups even in this view.
    playlist_.GetEntries()[2].SetCachedPath("/old/moved.mid");
    EXPECT_EQ(Build(kViewByDirectoryLetter), "/music/ <1>\n"
                                             "  A <1>\n"
                                             "    apple.mid <0> #0\n"
                                             "  B <1>\n"
                                             "    berry.mid <0> #1\n"
                                             "<<Couldn't locate>> <1>\n"
                                             "  moved.mid <0> #2\n");

    // Sorts before moved.mid and pushes it from row 2 to 3; the cached path moves along with the
    // entry. As a missing file it also turns the image of the folder from 1 to 2.
    AddFile("lost.mid", "");
    EXPECT_EQ(Build(kViewByDirectoryLetter), "/music/ <1>\n"
                                             "  A <1>\n"
                                             "    apple.mid <0> #0\n"
                                             "  B <1>\n"
                                             "    berry.mid <0> #1\n"
                                             "<<Couldn't locate>> <2>\n"
                                             "  lost.mid <4> #2\n"
                                             "  moved.mid <0> #3\n");
}

TEST_F(PlayListTreeTest, ByDirectoryAndLetterWarnsTheDirectoryAboveAGroup)
{
    settings_.AddDirectory("/music/");
    // The unknown length gives image 3, which makes group A warn and then the directory above it.
    // Group B has no such entry and stays at 1.
    AddFile("apple.mp3", "/music/", -1);
    AddFile("berry.mp3", "/music/", 10);
    EXPECT_EQ(Build(kViewByDirectoryLetter), "/music/ <2>\n"
                                             "  A <2>\n"
                                             "    apple.mp3 <3> #0\n"
                                             "  B <1>\n"
                                             "    berry.mp3 <0> #1\n");
}

// The cost of a rebuild is measured in existence checks. An entry that was found keeps its path
// and costs nothing later; an entry not found is looked for again in every folder at each rebuild.
TEST_F(PlayListTreeTest, RebuildGoesToTheDiskOnlyForEntriesNotLocated)
{
    settings_.AddDirectory("/a/");
    settings_.AddDirectory("/b/");
    for (int i = 0; i < 10; ++i) AddFile("f" + std::to_string(i) + ".mid", "/b/");
    AddFile("gone.mid", "");
    AddFile("gone2.mod", "");

    // First rebuild looks up everything not cached yet: two folders each at most.
    Build(kViewByDirectory);
    // The files lie in the second folder, so each costs a miss and a hit: 10 * 2. The two missing
    // ones fail in both folders, 2 * 2, which makes 24.
    EXPECT_EQ(fs_.existsCalls, 10 * 2 + 2 * 2);

    // Found entries are cached now; only the two missing ones are looked for again.
    for (int view : {0, 1, 2, 3}) {
        fs_.existsCalls = 0;
        Build(view);
        EXPECT_EQ(fs_.existsCalls, 2 * 2) << "view " << view;
    }
}

// With titles on, a label has the title, the description in round brackets if there is one, and
// the length in square brackets if known: 225 seconds are 3 * 60 + 45, so [03:45]. An entry
// without a title shows its filename. The order stays that of the filenames, so Long comes before
// Night Song.
TEST_F(PlayListTreeTest, LabelsShowTitleDescriptionAndKnownLength)
{
    settings_.AddDirectory("/m/");
    AddFile("night.mid", "/m/", 225, "Night Song", "Live");
    AddFile("plain.mid", "/m/", -1, "Plain", "");
    AddFile("long.mid", "/m/", 6000, "Long", "");
    AddFile("untitled.mid", "/m/", -1);
    EXPECT_EQ(Build(kViewByFileType, true), "MIDI Files <1>\n"
                                            "  Long [100:00] <0> #0\n"
                                            "  Night Song (Live) [03:45] <0> #1\n"
                                            "  Plain <0> #2\n"
                                            "  untitled.mid <0> #3\n");
    EXPECT_EQ(Build(kViewByFileType, false), "MIDI Files <1>\n"
                                             "  long.mid <0> #0\n"
                                             "  night.mid <0> #1\n"
                                             "  plain.mid <0> #2\n"
                                             "  untitled.mid <0> #3\n");
}

TEST_F(PlayListTreeTest, TitleLabelsShowEveryLengthAsTheSongsOwnLengthText)
{
    // Minutes are never split into hours, and take as many digits as they need.
    const std::int32_t lengths[] = {1,    9,     59,    60,     61,      599,        600, 5999,
                                    6000, 59999, 60000, 599999, 6000000, 2147483647, 0,   -1};
    settings_.AddDirectory("/m/");
    for (std::int32_t length : lengths)
        AddFile("t" + std::to_string(length) + ".mid", "/m/", length, "T", "D");
    Build(kViewByFileType, true);
    ASSERT_EQ(sink_.Roots().size(), 1u);
    const std::vector<STreeItem*>& items = sink_.Roots()[0]->children;
    ASSERT_EQ(items.size(), std::size(lengths));
    for (const STreeItem* item : items) {
        // The playlist sorts the names as text, so items do not follow the order of the array. The
        // item's data gives the row and with it the song whose label is expected.
        const CSongFile& song = playlist_.GetEntries()[static_cast<std::size_t>(item->data)];
        const std::string expected =
            song.length > 0 ? "T (D) [" + song.GetLengthText() + "]" : std::string("T (D)");
        EXPECT_EQ(item->label, expected) << song.length;
        EXPECT_EQ(CPlayListTree::EntryLabel(song, true), expected) << song.length;
    }
    // The storage hint counts those labels to the byte.
    ASSERT_EQ(sink_.reserves.size(), 1u);
    EXPECT_EQ(sink_.reserves[0].labelBytes, sink_.insertedLabelBytes);
}

TEST_F(PlayListTreeTest, FindTreeItemReturnsOnlyEntryItems)
{
    settings_.AddDirectory("/m/");
    AddFile("a.mid", "/m/");
    AddFile("b.mid", "/m/");
    AddFile("c.mod", "/m/");
    for (int view : {0, 1, 2, 3}) {
        Build(view);
        // Not the object that built the tree: finding an item needs only the sink and the
        // playlist, so a tree made at any time can be used.
        const CPlayListTree tree(playlist_, settings_);
        HTreeItem b = tree.FindTreeItem(sink_, "B.MID");
        ASSERT_NE(b, nullptr) << "view " << view;
        EXPECT_EQ(sink_.GetItemData(b), 1);
        EXPECT_EQ(b->label, "b.mid");
        // The found item has to be the entry itself and not a folder, which would have children.
        EXPECT_FALSE(sink_.ItemHasChildren(b));
        // Folders carry -1, yet a name not in the playlist finds nothing.
        EXPECT_EQ(tree.FindTreeItem(sink_, "nothere.mid"), nullptr);
        EXPECT_EQ(tree.FindTreeItem(sink_, ""), nullptr);
    }
}

TEST_F(PlayListTreeTest, SelectInTreeSelectsShownEntriesOnly)
{
    settings_.AddDirectory("/m/");
    AddFile("apple.mid", "/m/");
    AddFile("banana.mid", "/m/");
    const CPlayListTree tree(playlist_, settings_);

    // The tree must have been built before an item can be selected, as the selection works on the
    // items in the sink.
    Build(kViewByFileTypeLetter);
    EXPECT_TRUE(tree.SelectInTree(sink_, "banana.mid"));
    ASSERT_NE(sink_.selected, nullptr);
    EXPECT_EQ(sink_.selected->data, 1);
    EXPECT_FALSE(tree.SelectInTree(sink_, "cherry.mid"));
    EXPECT_EQ(sink_.selected->data, 1);  // a failed search leaves the selection alone

    playlist_.filter.FilterStr1 = "apple";
    settings_.ShowFiltered = 1;
    Build(kViewByFileTypeLetter);
    // The name is in the playlist but hidden by the filter, so there is no item to select and the
    // call reports false.
    EXPECT_FALSE(tree.SelectInTree(sink_, "banana.mid"));
    EXPECT_TRUE(tree.SelectInTree(sink_, "APPLE.MID"));
    EXPECT_EQ(sink_.selected->data, 0);
}

TEST_F(PlayListTreeTest, SubtreeOfADirectoryFolderListsItsEntriesInTreeOrder)
{
    settings_.AddDirectory("/m/");
    AddFile("b.mid", "/m/");
    AddFile("a.mod", "/m/");
    AddFile("a.mid", "/m/");
    Build(kViewByDirectoryLetter);
    ASSERT_EQ(sink_.Roots().size(), 1u);
    // The playlist rows are a.mid 0, b.mid 1 and a.mod 2, as the type comes before the name. Below
    // the directory the letters come first: group A holds rows 0 and 2, group B row 1. Collecting
    // must follow the tree from top to bottom and leave out the group folders.
    EXPECT_EQ(sink_.CollectEntries(sink_.Roots()[0]), (std::vector<int>{0, 2, 1}));
}

}  // namespace
