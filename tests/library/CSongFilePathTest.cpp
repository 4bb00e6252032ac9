// Tests of a record's cached path: the whole path comes back byte for byte in every form,
// folder texts are shared, a differing name found on disk is kept, and copies, moves and
// pins keep each record's path its own.
#include "library/CSongFile.h"

#include "library/CFolderNames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

CSongFile Named(const char* filename) { return CSongFile(filename, "Title", "Desc", 60); }

TEST(CSongFilePath, GivesBackWhatWasSetInEveryForm)
{
    struct SCase {
        const char* path;
        const char* filename;
        const char* folder;
        // Whether the path follows a rename of the entry (only the folder is kept).
        bool follows;
    };
    static constexpr SCase kCases[] = {
        {"/music/a.mid", "a.mid", "/music/", true},
        {"/music/A.MID", "a.mid", "/music/", false},  // found in another case
        {"/music/Artist - Some Title (Radio Edit).mp3", "artist - some title (radio edit).mp3",
         "/music/", false},
        {"/music/other.mid", "a.mid", "/music/", false},
        {"/music/A.MIDI", "a.mid", "/music/", false},  // another case and another length
        {"a.mid", "a.mid", "", true},                  // no separator at all
        {"C:\\Music\\a.mid", "a.mid", "C:\\Music\\", true},
        {"/mixed\\dir/sub\\a.mid", "a.mid", "/mixed\\dir/sub\\", true},
        {"/music/", "a.mid", "/music/", false},  // a folder, no name
        {"/", "", "/", true},
        {"/music/a.mid", "", "/music/", false},  // an entry with no name
    };
    for (const SCase& c : kCases) {
        CSongFile song = Named(c.filename);
        song.SetCachedPath(c.path);
        EXPECT_TRUE(song.HasCachedPath()) << c.path;
        EXPECT_EQ(song.GetCachedPath(), c.path);
        EXPECT_EQ(song.GetCachedFolder(), c.folder) << c.path;
        // The texts are untouched by the path.
        EXPECT_EQ(song.Filename(), c.filename) << c.path;
        EXPECT_EQ(song.Title(), "Title") << c.path;
        EXPECT_EQ(song.Description(), "Desc") << c.path;
        const std::string before = song.GetCachedPath();
        song.SetFilename("renamed.mid");
        EXPECT_EQ(song.GetCachedPath() == std::string(c.folder) + "renamed.mid", c.follows)
            << c.path;
        EXPECT_EQ(song.GetCachedPath() == before, !c.follows) << c.path;
        song.SetTitle("Another title");
        EXPECT_EQ(song.GetCachedPath() == before, !c.follows) << c.path;
    }
}

TEST(CSongFilePath, EmptyUntilSetAndAfterClear)
{
    CSongFile song = Named("a.mid");
    EXPECT_FALSE(song.HasCachedPath());
    EXPECT_EQ(song.GetCachedPath(), "");
    EXPECT_EQ(song.GetCachedFolder(), "");
    for (const char* set : {"/music/a.mid", "/music/A.MID", "/music/b.mid"}) {
        song.SetCachedPath(set);
        song.SetCachedPath("");
        EXPECT_FALSE(song.HasCachedPath()) << set;
        song.SetCachedPath(set);
        song.ClearCachedPath();
        EXPECT_FALSE(song.HasCachedPath()) << set;
        EXPECT_EQ(song.GetCachedPath(), "") << set;
        // Cleared, the path is no longer kept apart from the name.
        song.SetCachedPath(CFolderNames::Intern("/x/"), "a.mid");
        song.SetFilename("b.mid");
        EXPECT_EQ(song.GetCachedPath(), "/x/b.mid") << set;
        song.SetFilename("a.mid");
        song.ClearCachedPath();
    }
}

TEST(CSongFilePath, FolderTextsAreSharedBetweenPaths)
{
    CSongFile first = Named("a.mid");
    CSongFile second = Named("b.mid");
    CSongFile third = Named("b.mid");
    first.SetCachedPath("/shared/folder/a.mid");
    const std::size_t folders = CFolderNames::Count();
    second.SetCachedPath("/shared/folder/b.mid");
    third.SetCachedPath("/shared/folder/B.MID");
    EXPECT_EQ(CFolderNames::Count(), folders);
    EXPECT_EQ(first.GetCachedFolder().data(), second.GetCachedFolder().data());
    EXPECT_EQ(first.GetCachedFolder().data(), third.GetCachedFolder().data());
    // Folders differing in case are different folders to the cache: it keeps bytes.
    CSongFile other = Named("a.mid");
    other.SetCachedPath("/SHARED/folder/a.mid");
    EXPECT_NE(other.GetCachedFolder().data(), first.GetCachedFolder().data());
    EXPECT_EQ(other.GetCachedPath(), "/SHARED/folder/a.mid");
    EXPECT_EQ(CFolderNames::Intern("/shared/folder/").Text(), "/shared/folder/");
    EXPECT_EQ(CFolderNames::Intern("/shared/folder/").Number(),
              CFolderNames::Intern(std::string("/shared/") + "folder/").Number());
}

TEST(CSongFilePath, FolderAndNameFromALookup)
{
    struct SCase {
        const char* folder;
        const char* nameOnDisk;
        const char* filename;
        const char* folderPart;
    };
    static constexpr SCase kCases[] = {
        {"/music/", "a.mid", "a.mid", "/music/"},
        {"/music/", "A.Mid", "a.mid", "/music/"},
        {"C:\\music\\", "a.mid", "a.mid", "C:\\music\\"},
        // Not the form of a folder lookup: split after the last separator like any path.
        {"/music", "a.mid", "a.mid", "/"},
        {"/music/", "sub/a.mid", "a.mid", "/music/sub/"},
        {"/music/", "odd\\a.mid", "a.mid", "/music/odd\\"},
        {"", "a.mid", "a.mid", ""},
    };
    for (const SCase& c : kCases) {
        const CSongFile song = Named(c.filename);
        song.SetCachedPath(CFolderNames::Intern(c.folder), c.nameOnDisk);
        EXPECT_EQ(song.GetCachedPath(), std::string(c.folder) + c.nameOnDisk);
        EXPECT_EQ(song.GetCachedFolder(), c.folderPart) << c.folder << c.nameOnDisk;
    }
    const CSongFile none = Named("a.mid");
    none.SetCachedPath("/music/a.mid");
    none.SetCachedPath(CFolderNames::Intern(""), "");
    EXPECT_FALSE(none.HasCachedPath());
}

TEST(CSongFilePath, CopiesAndMovesStayIndependent)
{
    for (const char* set : {"/music/a.mid", "/music/A.MID", "/music/other.mid"}) {
        CSongFile original = Named("a.mid");
        original.SetCachedPath(set);
        CSongFile copy(original);
        CSongFile assigned = Named("a.mid");
        assigned.SetCachedPath("/elsewhere/X.MID");
        assigned = original;
        original.SetCachedPath("/changed/Z.MID");
        EXPECT_EQ(copy.GetCachedPath(), set);
        EXPECT_EQ(assigned.GetCachedPath(), set);
        original.ClearCachedPath();
        EXPECT_EQ(copy.GetCachedPath(), set);

        CSongFile moved(std::move(copy));
        EXPECT_EQ(moved.GetCachedPath(), set);
        EXPECT_EQ(moved.Filename(), "a.mid");
        CSongFile target = Named("a.mid");
        target.SetCachedPath("/old/Q.MID");
        target = std::move(moved);
        EXPECT_EQ(target.GetCachedPath(), set);
        CSongFile& self = target;
        target = self;
        EXPECT_EQ(target.GetCachedPath(), set);
        EXPECT_EQ(target.Title(), "Title");
    }
}

TEST(CSongFilePath, SetFromItsOwnTextsAndPin)
{
    CSongFile song = Named("a.mid");
    song.SetCachedPath("/music/Other.MID");
    // A view of the texts it already keeps: the new form must be made before the old goes.
    song.SetCachedPath(song.Title());
    EXPECT_EQ(song.GetCachedPath(), "Title");
    song.SetFilename(song.Description());
    EXPECT_EQ(song.Filename(), "Desc");
    EXPECT_EQ(song.Description(), "Desc");

    song.SetFilename("a.mid");
    song.SetCachedPath("/music/a.mid");
    song.ClearInfo();  // pins the path, then empties the texts
    EXPECT_EQ(song.Filename(), "");
    EXPECT_EQ(song.GetCachedPath(), "/music/a.mid");
    song.SetFilename("b.mid");
    EXPECT_EQ(song.GetCachedPath(), "/music/a.mid");
    CSongFile empty;
    empty.ClearInfo();
    EXPECT_FALSE(empty.HasCachedPath());
}

}  // namespace
