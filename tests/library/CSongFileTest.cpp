// Tests of the song record: lengths, paths, display texts, legacy lines and its .jgm bytes.
#include "library/CSongFile.h"

#include "fakes/CMemoryFileSystem.h"
#include "library/CArchive.h"
#include "library/CFolderNames.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

namespace {

// The fixture puts a.mid in both folders with different sizes, 500 and 10 bytes, so the path or
// the size text shows which folder a lookup chose. The third file is stored as Big.MP3, so looking
// up big.mp3 also exercises a match in another case.
class CSongFileTest : public ::testing::Test {
protected:
    CSongFileTest() : settings_(SPlatform{&fs_, nullptr})
    {
        fs_.AddFile("/one/a.mid", std::string(500, 'x'));
        fs_.AddFile("/two/a.mid", std::string(10, 'x'));
        fs_.AddFile("/two/Big.MP3", std::string(1024 * 1024 + 1, 'x'));
        // One folder is added without its closing slash and one with it; both must yield paths
        // with exactly one separator before the name.
        settings_.AddDirectory("/one");
        settings_.AddDirectory("/two/");
    }
    // Declared before settings_, which is built with its address, so the file system is
    // constructed first and destroyed last.
    CMemoryFileSystem fs_;
    CJinglorSettings settings_;
};

TEST(CSongFile, ConstructionFillsAnEmptyTitle)
{
    const CSongFile fresh;
    EXPECT_EQ(fresh.Filename(), "");
    EXPECT_EQ(fresh.length, -1);
    const CSongFile named("a.mid", "", "", -1);
    EXPECT_EQ(named.Title(), "a.mid");
    EXPECT_EQ(named.length, -1);
    const CSongFile full("a.mid", "Tune", "Me", 90);
    EXPECT_EQ(full.GetTitle(), "Tune");
    EXPECT_EQ(full.GetDescription(), "Me");
    EXPECT_EQ(full.GetLength(), 90);
}

TEST(CSongFile, SetLengthStoresOnlyPositiveLengths)
{
    CSongFile song;
    song.SetLength(0);
    EXPECT_EQ(song.length, -1);
    song.SetLength(-5);
    EXPECT_EQ(song.length, -1);
    song.SetLength(1);
    EXPECT_EQ(song.length, 1);
}

TEST(CSongFile, SetLengthTextReadsWhatUsersType)
{
    struct SCase {
        const char* text;
        int length;
    };
    // A colon splits minutes from seconds, so "3:25" is 3 * 60 + 25 = 205. A negative part counts
    // as nothing: "-2:30" leaves 30 and "3:-5" leaves 180. A total of zero means unknown, -1, and
    // a number too big for an int stops at 2147483647.
    static constexpr SCase kCases[] = {
        {"3:25", 205}, {"0:59", 59},
        {"125", 125},  {"???", -1},
        {"", -1},      {"1.30", 1},
        {"2:", 120},   {":45", 45},
        {"-2:30", 30}, {"3:-5", 180},
        {"0:00", -1},  {"abc", -1},
        {" 7", 7},     {"99999999999", 2147483647},
    };
    for (const SCase& c : kCases) {
        // Starting from 50 makes the -1 rows prove that unreadable text replaces a known length
        // instead of leaving it in place.
        CSongFile song("a.mid", "", "", 50);
        song.SetLengthText(c.text);
        EXPECT_EQ(song.length, c.length) << '"' << c.text << '"';
    }
}

TEST(CSongFile, LengthTextDoesNotSplitHours)
{
    struct SCase {
        int length;
        const char* text;
    };
    // Minutes simply grow past 59: 3600 / 60 gives "60:00" and 6000 / 60 gives "100:00". Two
    // digits are a minimum width, not a limit.
    static constexpr SCase kCases[] = {
        {-1, "???"}, {1, "00:01"}, {3599, "59:59"}, {3600, "60:00"}, {6000, "100:00"},
    };
    for (const SCase& c : kCases) {
        CSongFile song("a.mid", "", "", c.length);
        EXPECT_EQ(song.GetLengthText(), c.text);
    }
}

TEST_F(CSongFileTest, GetPathTakesTheFirstFolderAndCachesIt)
{
    CSongFile song("a.mid", "", "", -1);
    EXPECT_EQ(song.GetPath(settings_, false), "/one/a.mid");
    // With the file gone, the cached answer and a fresh lookup differ, which tells the next two
    // calls apart.
    fs_.files.erase("/one/a.mid");
    EXPECT_EQ(song.GetPath(settings_, false), "/one/a.mid");  // cached
    EXPECT_EQ(song.GetPath(settings_, true), "/two/a.mid");
    CSongFile missing("none.mid", "", "", -1);
    EXPECT_EQ(missing.GetPath(settings_, false), "");
}

TEST_F(CSongFileTest, ForcedLookupFollowsAChangedFolderList)
{
    CSongFile song("a.mid", "", "", -1);
    ASSERT_EQ(song.GetPath(settings_, false), "/one/a.mid");
    // The folder was added as "/one", so this removal also shows that the closing slash does not
    // matter when matching.
    ASSERT_TRUE(settings_.RemoveDirectory("/one/"));
    EXPECT_EQ(song.GetPath(settings_, false), "/one/a.mid");  // the cache is only a cache
    EXPECT_EQ(song.GetPath(settings_, true), "/two/a.mid");
    EXPECT_EQ(song.GetCachedFolder(), "/two/");
    ASSERT_TRUE(settings_.RemoveDirectory("/two/"));
    // A forced lookup that finds nothing must also drop the old path; otherwise the stale
    // /two/a.mid would still be returned.
    EXPECT_EQ(song.GetPath(settings_, true), "");
    EXPECT_FALSE(song.HasCachedPath());
    // An empty cache is looked up again without being forced.
    settings_.AddDirectory("/two");
    EXPECT_EQ(song.GetPath(settings_, false), "/two/a.mid");
}

TEST_F(CSongFileTest, CopiesKeepTheirOwnPaths)
{
    // The first path ends in the entry's own name and the second differs in case, so copying is
    // checked both for a path that follows the entry and for one that keeps its own name.
    for (const char* found : {"/one/a.mid", "/one/A.MID"}) {
        CSongFile song("a.mid", "Tune", "", 90);
        song.SetCachedPath(found);
        CSongFile copy = song;
        CSongFile assigned;
        assigned = song;
        song.SetCachedPath("/elsewhere/a.mid");
        EXPECT_EQ(copy.GetCachedPath(), found);
        EXPECT_EQ(assigned.GetCachedPath(), found);
        copy.GetPath(settings_, true);
        EXPECT_EQ(copy.GetCachedPath(), "/one/a.mid");
        EXPECT_EQ(assigned.GetCachedPath(), found);
        EXPECT_EQ(song.GetCachedPath(), "/elsewhere/a.mid");
        song.ClearCachedPath();
        EXPECT_FALSE(song.HasCachedPath());
        EXPECT_EQ(assigned.GetCachedPath(), found);
    }
}

TEST_F(CSongFileTest, APathFoundInAnotherCaseKeepsItsName)
{
    CSongFile song("big.mp3", "", "", -1);
    song.SetCachedPath(CFolderNames::Intern("/two/"), "Big.MP3");
    EXPECT_EQ(song.GetPath(settings_, false), "/two/Big.MP3");
    // The file has 1048577 bytes, one more than a megabyte, which rounds to 1.00.
    EXPECT_EQ(song.GetSizeText(settings_), "1.00 MB");
    // The name on disk stays when the entry's own name changes; the folder-only form follows.
    song.SetFilename("renamed.mp3");
    EXPECT_EQ(song.GetCachedPath(), "/two/Big.MP3");
    CSongFile plain("a.mid", "", "", -1);
    plain.GetPath(settings_, false);
    // Renaming changes the path without looking at the disk: no /one/b.mid exists in the fixture.
    plain.SetFilename("b.mid");
    EXPECT_EQ(plain.GetCachedPath(), "/one/b.mid");
}

TEST_F(CSongFileTest, ClearInfoKeepsThePath)
{
    CSongFile song("a.mid", "Tune", "Me", 90);
    song.GetPath(settings_, false);
    // The path must survive the emptied filename. If it were still built from folder and name, it
    // would shrink to "/one/".
    song.ClearInfo();
    EXPECT_EQ(song.Filename(), "");
    EXPECT_EQ(song.Title(), "");
    EXPECT_EQ(song.Description(), "");
    EXPECT_EQ(song.length, -1);
    EXPECT_EQ(song.GetCachedPath(), "/one/a.mid");
}

TEST_F(CSongFileTest, PlainDisplayText)
{
    // The size comes from the first folder's 500-byte file, and 225 seconds is 3 * 60 + 45. An
    // empty description drops the parentheses, an unknown length drops the time, and a missing
    // file still shows its length.
    EXPECT_EQ(CSongFile("a.mid", "Song", "Artist", 225).GetDisplayText(false, settings_),
              "Song (Artist) -> 500 bytes (03:45) <-");
    EXPECT_EQ(CSongFile("big.mp3", "Big", "", -1).GetDisplayText(false, settings_),
              "Big -> 1.00 MB <-");
    EXPECT_EQ(CSongFile("gone.mid", "Gone", "", 5).GetDisplayText(false, settings_),
              "Gone -> (size unknown) (00:05) <-");
}

TEST_F(CSongFileTest, ColourDisplayTextUsesMircControlBytes)
{
    // Byte 3 starts or ends a colour and byte 2 toggles bold. The literals are split because a hex
    // escape swallows every hex digit after it: "\x03" followed directly by 4 would become one
    // escape.
    EXPECT_EQ(CSongFile("a.mid", "Song", "Artist", 225).GetDisplayText(true, settings_),
              "\x03"
              "4\x02\x02Song \x03"
              "7(Artist)\x03 \x03"
              "3-> 500 bytes (03:45) <-\x03");
    EXPECT_EQ(CSongFile("a.mid", "Song", "", -1).GetDisplayText(true, settings_),
              "\x03"
              "4\x02\x02Song\x03 \x03"
              "3-> 500 bytes <-\x03");
}

TEST(CSongFile, LegacyLineFormat)
{
    EXPECT_EQ(CSongFile("a.mid", "Tune", "Me", 95).FormatLegacyLine(), "a.mid \\ Tune \\ Me \\ 95");
    // The constructor has already copied the filename into the empty title, hence the repeated
    // name. The empty description still keeps its place between two separators.
    EXPECT_EQ(CSongFile("b.mp3", "", "", -1).FormatLegacyLine(), "b.mp3 \\ b.mp3 \\  \\ -1");
    EXPECT_EQ(CSongFile().FormatLegacyLine(), "");
}

TEST(CSongFile, ReadLegacyLineFillsTheFieldsItHas)
{
    struct SCase {
        const char* line;
        const char* filename;
        const char* title;
        const char* description;
        int length;
    };
    static constexpr SCase kCases[] = {
        {"a.mid \\ Tune \\ Me \\ 95", "a.mid", "Tune", "Me", 95},
        {"a.mid \\ 95", "a.mid", "", "", 95},
        {"a.mid \\ Tune \\ 95", "a.mid", "Tune", "", 95},
        {"a.mid \\ T \\ D \\ 95 \\ more", "a.mid", "T", "D", 95},
        {"b.mp3 \\ b.mp3 \\  \\ -1", "b.mp3", "b.mp3", "", -1},
        {"a.mid \\ A \\ B \\ C \\ 95", "a.mid", "A", "B", -1},  // a title with " \ " shifts
        {"\t a.mid\t\\\tx\t\\ y \\ \t12abc", "a.mid", "x", "y", 12},
        {"no separator", "", "", "", -1},
        {"", "", "", "", -1},
        {"a.mid \\ T \\ D \\ none", "a.mid", "T", "D", -1},
    };
    // A record with a cached path keeps it; one without is read as a fresh one would be.
    for (const char* cached : {"/kept/old.mid", ""}) {
        for (const SCase& c : kCases) {
            // Every field starts filled, so the empty results prove that old values are cleared,
            // even for a line without a separator.
            CSongFile song("old.mid", "Old", "Desc", 10);
            song.SetCachedPath(cached);
            song.ReadLegacyLine(c.line);
            EXPECT_EQ(song.Filename(), c.filename) << c.line;
            EXPECT_EQ(song.Title(), c.title) << c.line;
            EXPECT_EQ(song.Description(), c.description) << c.line;
            EXPECT_EQ(song.length, c.length) << c.line;
            // The kept path ends in the old filename, so it must be fixed before the name changes;
            // otherwise it would turn into "/kept/a.mid".
            EXPECT_EQ(song.GetCachedPath(), cached);
        }
    }
}

TEST(CSongFile, SerializeWritesThreeStringsAndTheLength)
{
    CArchive out;
    CSongFile song("a.mid", "T", "", -1);
    song.SetCachedPath("/never/written");
    song.Serialize(out);
    // Each string is a length byte and its characters, then the length follows as four bytes: 6 +
    // 2 + 1 + 4 = 13. The explicit count is needed because the text contains a zero byte, where
    // the std::string would otherwise end.
    EXPECT_EQ(out.Bytes(), std::string("\x05"
                                       "a.mid"
                                       "\x01"
                                       "T"
                                       "\x00"
                                       "\xff\xff\xff\xff",
                                       13));

    CArchive in(out.Bytes());
    CSongFile back;
    // The path is not part of the stored bytes, so loading must clear this one rather than leave
    // it attached to a different song.
    back.SetCachedPath("/stale");
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_EQ(back.Filename(), "a.mid");
    EXPECT_EQ(back.Title(), "T");
    EXPECT_EQ(back.length, -1);
    EXPECT_EQ(back.GetCachedPath(), "");
}

}  // namespace
