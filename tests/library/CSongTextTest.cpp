// Tests of a record's packed texts: every combination of sizes and forms comes back byte
// for byte, the name on disk in each of its forms, and edits keep what they do not touch.
#include "library/CSongText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CSongText, GivesBackEveryTextAtEverySize)
{
    // Sizes around the ends of one-, two- and three-byte counts.
    const std::vector<std::size_t> sizes = {0, 1, 15, 16, 127, 128, 129, 16383, 16384, 70000};
    for (std::size_t nameSize : sizes) {
        for (std::size_t titleSize : {std::size_t{0}, std::size_t{128}}) {
            for (std::size_t descriptionSize : {std::size_t{0}, std::size_t{16384}}) {
                const std::string name(nameSize, 'n');
                const std::string title(titleSize, 't');
                const std::string description(descriptionSize, 'd');
                const CSongText text(name, title, description);
                EXPECT_EQ(text.Filename(), name) << nameSize << " " << titleSize;
                EXPECT_EQ(text.Title(), title) << nameSize << " " << titleSize;
                EXPECT_EQ(text.Description(), description) << nameSize;
                EXPECT_TRUE(text.DiskNameIsFilename());
                EXPECT_EQ(text.DiskName(), name);
                const CSongText copy(text);
                EXPECT_EQ(copy.Filename(), name);
                EXPECT_EQ(copy.Title(), title);
                EXPECT_EQ(copy.Description(), description);
            }
        }
    }
}

TEST(CSongText, ATitleEqualToTheNameIsStillItsOwnText)
{
    CSongText text("a.mid", "a.mid", "");
    EXPECT_EQ(text.Title(), "a.mid");
    // The title keeps the old name's text when the name changes.
    text.SetFilename("b.mid");
    EXPECT_EQ(text.Filename(), "b.mid");
    EXPECT_EQ(text.Title(), "a.mid");
    text.SetTitle("b.mid");
    text.SetDescription("by me");
    EXPECT_EQ(text.Title(), "b.mid");
    EXPECT_EQ(text.Description(), "by me");
    // Names with bytes outside ASCII are kept as they are.
    const CSongText utf8("caf\xc3\xa9.mp3", "Caf\xc3\xa9", "\xe2\x99\xab");
    EXPECT_EQ(utf8.Filename(), "caf\xc3\xa9.mp3");
    EXPECT_EQ(utf8.Title(), "Caf\xc3\xa9");
    EXPECT_EQ(utf8.Description(), "\xe2\x99\xab");
}

TEST(CSongText, NameOnDiskInEachForm)
{
    struct SCase {
        const char* filename;
        const char* disk;
        bool followsName;  // kept as the file name itself
    };
    static constexpr SCase kCases[] = {
        {"a.mid", "a.mid", true},
        {"a.mid", "A.MID", false},
        {"artist - title (mix) 1.mp3", "Artist - Title (MIX) 1.mp3", false},
        {"0123456789abcdefg.mid", "0123456789ABCDEFG.MID", false},  // more than one mask byte
        {"a.mid", "b.mid", false},
        {"a.mid", "a.midi", false},
        {"a.mid", "", false},
        {"a[b]c.mid", "A[B]C.mid", false},  // only letters change case
        {"caf\xc3\xa9.mp3", "CAF\xc3\xa9.MP3", false},
    };
    for (const SCase& c : kCases) {
        CSongText text(c.filename, "Title", "Desc");
        text.SetDiskName(c.disk);
        EXPECT_EQ(text.DiskName(), c.disk) << c.disk;
        EXPECT_EQ(text.DiskNameIsFilename(), c.followsName) << c.disk;
        EXPECT_EQ(text.Filename(), c.filename) << c.disk;
        EXPECT_EQ(text.Title(), "Title") << c.disk;
        EXPECT_EQ(text.Description(), "Desc") << c.disk;
        text.SetDescription("Another");
        EXPECT_EQ(text.DiskName(), c.disk) << c.disk;
        const CSongText copy(text);
        EXPECT_EQ(copy.DiskName(), c.disk) << c.disk;
        text.SetFilename("renamed.mid");
        EXPECT_EQ(text.DiskName(), c.followsName ? std::string("renamed.mid") : c.disk) << c.disk;
        text.ResetDiskName();
        EXPECT_EQ(text.DiskName(), "renamed.mid") << c.disk;
    }
}

TEST(CSongText, ANameOnDiskSetAgainOrChangedEndsInTheLastOne)
{
    // Each form followed by each form: the same name again keeps its block, another one
    // builds it anew; either way the last name given is the one kept.
    const char* const kDisks[] = {"artist - a.mp3", "Artist - A.mp3", "ARTIST - A.MP3", "other.mp3",
                                  ""};
    for (const char* first : kDisks) {
        for (const char* second : kDisks) {
            for (bool pinned : {false, true}) {
                CSongText text("artist - a.mp3", "Title", "Desc");
                if (pinned) text.PinDiskName();
                text.SetDiskName(first);
                text.SetDiskName(second);
                EXPECT_EQ(text.DiskName(), second) << first << " then " << second;
                EXPECT_EQ(text.DiskNameIsFilename(), std::string(second) == "artist - a.mp3")
                    << first << " then " << second << " pinned " << pinned;
                EXPECT_EQ(text.Filename(), "artist - a.mp3");
                EXPECT_EQ(text.Title(), "Title");
                EXPECT_EQ(text.Description(), "Desc");
            }
        }
    }
}

TEST(CSongText, APinnedNameStaysThroughRenames)
{
    CSongText text("a.mid", "", "");
    text.PinDiskName();
    EXPECT_FALSE(text.DiskNameIsFilename());
    text.SetFilename("b.mid");
    text.SetTitle("Title");
    EXPECT_EQ(text.DiskName(), "a.mid");
    text.SetFilename("a.mid");
    text.SetFilename("c.mid");
    EXPECT_EQ(text.DiskName(), "a.mid");
    CSongText empty;
    EXPECT_EQ(empty.Filename(), "");
    EXPECT_EQ(empty.Title(), "");
    EXPECT_EQ(empty.DiskName(), "");
    empty.PinDiskName();
    EXPECT_EQ(empty.DiskName(), "");
    empty.SetFilename("x.mid");
    EXPECT_EQ(empty.DiskName(), "");
}

}  // namespace
