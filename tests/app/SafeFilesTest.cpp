// Tests of the careful move and the bare-name test, on an in-memory disk whose renames and
// writes can be made to fail.
#include "app/SafeFiles.h"

#include "fakes/CMemoryFileSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeFilesTest, BareNamesAreThoseWithoutSeparatorsOrDotDot)
{
    struct SCase {
        const char* name;
        bool bare;
    };
    // Two dots are refused anywhere in the name, even in "song..mid", and a backslash counts as a
    // separator on every platform.
    const SCase cases[] = {{"song.mid", true},     {"!song.mid", true},  {"", false},
                           {"../song.mid", false}, {"a/b.mid", false},   {"a\\b.mid", false},
                           {"..", false},          {"song..mid", false}, {"my song.mp3", true}};
    for (const SCase& c : cases) EXPECT_EQ(IsBareFileName(c.name), c.bare) << c.name;
}

struct SMoveCase {
    const char* what;
    bool failRenames;
    bool failWrites;
    bool targetExists;
    EMoveResult result;
    bool sourceLeft;
    bool targetHasBytes;
};

// After each row the music bytes are in exactly one of the two places: at the target when the move
// succeeds, at the source when it fails. An existing target is never overwritten.
TEST(SafeFilesTest, MoveNeverLosesTheFile)
{
    // A failed rename alone does not fail the move, because copying takes its place; the move
    // fails only when the copy cannot be written either.
    const SMoveCase cases[] = {
        {"rename", false, false, false, EMoveResult::Moved, false, true},
        {"copy across file systems", true, false, false, EMoveResult::Moved, false, true},
        {"copy cannot be written", true, true, false, EMoveResult::Failed, true, false},
        {"target exists", false, false, true, EMoveResult::Failed, true, false},
    };
    for (const SMoveCase& c : cases) {
        CMemoryFileSystem fs;
        fs.AddFile("/in/a.mid", "music bytes");
        fs.AddFolder("/out/");
        if (c.targetExists) fs.AddFile("/out/a.mid", "old");
        // The failures are switched on after the files are in place, so they concern only the
        // move.
        fs.failRenames = c.failRenames;
        fs.failWrites = c.failWrites;
        EXPECT_EQ(MoveFileSafely(fs, "/in/a.mid", "/out/a.mid"), c.result) << c.what;
        EXPECT_EQ(fs.FileExists("/in/a.mid"), c.sourceLeft) << c.what;
        if (c.sourceLeft) {
            EXPECT_EQ(fs.files["/in/a.mid"], "music bytes") << c.what;
        }
        // The count is asked first, because indexing the map would insert an empty entry for a
        // missing target.
        EXPECT_EQ(fs.files.count("/out/a.mid") != 0 && fs.files["/out/a.mid"] == "music bytes",
                  c.targetHasBytes)
            << c.what;
    }
}

TEST(SafeFilesTest, MoveOfAMissingSourceFails)
{
    CMemoryFileSystem fs;
    fs.AddFolder("/out/");
    EXPECT_EQ(MoveFileSafely(fs, "/in/none.mid", "/out/none.mid"), EMoveResult::Failed);
    // A failed move must not leave an empty file at the target.
    EXPECT_FALSE(fs.FileExists("/out/none.mid"));
}

}  // namespace
