// Tests of the compact cached path: the whole path comes back byte for byte in every form,
// folder texts are shared, a differing name found on disk is kept, and copies, moves and
// pins keep each record's path its own.
#include "library/CCachedPath.h"

#include "library/CFolderNames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(CCachedPath, GivesBackWhatWasSetInEveryForm)
{
    struct SCase {
        const char* path;
        const char* filename;
        const char* folder;
        const char* name;
        // Whether the path follows a rename of the entry (only the folder is kept).
        bool follows;
    };
    static constexpr SCase kCases[] = {
        {"/music/a.mid", "a.mid", "/music/", "a.mid", true},
        {"/music/A.MID", "a.mid", "/music/", "A.MID", false},  // found in another case
        {"/music/other.mid", "a.mid", "/music/", "other.mid", false},
        {"a.mid", "a.mid", "", "a.mid", true},  // no separator at all
        {"C:\\Music\\a.mid", "a.mid", "C:\\Music\\", "a.mid", true},
        {"/mixed\\dir/sub\\a.mid", "a.mid", "/mixed\\dir/sub\\", "a.mid", true},
        {"/music/", "a.mid", "/music/", "", false},  // a folder, no name
        {"/", "", "/", "", true},
        {"/music/a.mid", "", "/music/", "a.mid", false},  // an entry with no name
    };
    for (const SCase& c : kCases) {
        std::string filename = c.filename;
        CCachedPath path;
        path.Set(c.path, filename);
        EXPECT_FALSE(path.IsEmpty()) << c.path;
        EXPECT_EQ(path.Get(filename), c.path);
        EXPECT_EQ(path.Folder(), c.folder) << c.path;
        EXPECT_EQ(path.Name(filename), c.name) << c.path;
        const std::string before = path.Get(filename);
        filename = "renamed.mid";
        EXPECT_EQ(path.Get(filename) == std::string(c.folder) + "renamed.mid", c.follows) << c.path;
        EXPECT_EQ(path.Get(filename) == before, !c.follows) << c.path;
    }
}

TEST(CCachedPath, EmptyUntilSetAndAfterClear)
{
    const std::string filename = "a.mid";
    CCachedPath path;
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(path.Get(filename), "");
    EXPECT_EQ(path.Folder(), "");
    EXPECT_EQ(path.Name(filename), "");
    for (const char* set : {"/music/a.mid", "/music/A.MID"}) {
        path.Set(set, filename);
        path.Set("", filename);
        EXPECT_TRUE(path.IsEmpty()) << set;
        path.Set(set, filename);
        path.Clear();
        EXPECT_TRUE(path.IsEmpty()) << set;
        EXPECT_EQ(path.Get(filename), "") << set;
    }
}

TEST(CCachedPath, FolderTextsAreSharedBetweenPaths)
{
    const std::string a = "a.mid";
    const std::string b = "b.mid";
    CCachedPath first;
    CCachedPath second;
    CCachedPath third;
    first.Set("/shared/folder/a.mid", a);
    const std::size_t folders = CFolderNames::Count();
    second.Set("/shared/folder/b.mid", b);
    third.Set("/shared/folder/B.MID", b);
    EXPECT_EQ(CFolderNames::Count(), folders);
    EXPECT_EQ(first.Folder().data(), second.Folder().data());
    EXPECT_EQ(first.Folder().data(), third.Folder().data());
    // Folders differing in case are different folders to the cache: it keeps bytes.
    CCachedPath other;
    other.Set("/SHARED/folder/a.mid", a);
    EXPECT_NE(other.Folder().data(), first.Folder().data());
    EXPECT_EQ(other.Get(a), "/SHARED/folder/a.mid");
}

TEST(CCachedPath, FolderAndNameFromALookup)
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
        const std::string filename = c.filename;
        CCachedPath path;
        path.Set(CFolderNames::Intern(c.folder), c.nameOnDisk, filename);
        EXPECT_EQ(path.Get(filename), std::string(c.folder) + c.nameOnDisk);
        EXPECT_EQ(path.Folder(), c.folderPart) << c.folder << c.nameOnDisk;
    }
    CCachedPath none;
    none.Set("/music/a.mid", "a.mid");
    none.Set(CFolderNames::Intern(""), "", "a.mid");
    EXPECT_TRUE(none.IsEmpty());
}

TEST(CCachedPath, CopiesAndMovesStayIndependent)
{
    const std::string filename = "a.mid";
    for (const char* set : {"/music/a.mid", "/music/A.MID"}) {
        CCachedPath original;
        original.Set(set, filename);
        CCachedPath copy(original);
        CCachedPath assigned;
        assigned.Set("/elsewhere/X.MID", filename);
        assigned = original;
        original.Set("/changed/Z.MID", filename);
        EXPECT_EQ(copy.Get(filename), set);
        EXPECT_EQ(assigned.Get(filename), set);
        original.Clear();
        EXPECT_EQ(copy.Get(filename), set);

        CCachedPath moved(std::move(copy));
        EXPECT_EQ(moved.Get(filename), set);
        EXPECT_TRUE(copy.IsEmpty());  // NOLINT(bugprone-use-after-move): moved-from is empty
        CCachedPath target;
        target.Set("/old/Q.MID", filename);
        target = std::move(moved);
        EXPECT_EQ(target.Get(filename), set);
        CCachedPath& self = target;
        target = self;
        EXPECT_EQ(target.Get(filename), set);
    }
}

TEST(CCachedPath, SetFromItsOwnNameAndPin)
{
    std::string filename = "a.mid";
    CCachedPath path;
    path.Set("/music/Other.MID", filename);
    // A view of the name it already keeps: the new form must be made before the old goes.
    path.Set(path.Name(filename), filename);
    EXPECT_EQ(path.Get(filename), "Other.MID");

    path.Set("/music/a.mid", filename);
    path.Pin(filename);
    filename = "b.mid";
    EXPECT_EQ(path.Get(filename), "/music/a.mid");
    CCachedPath empty;
    empty.Pin(filename);
    EXPECT_TRUE(empty.IsEmpty());
}

}  // namespace
