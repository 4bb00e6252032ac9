// Tests of the Rename File validation texts, in the order the checks run.
#include "app/CRenameFileCheck.h"

#include "library/CPlayList.h"

#include <gtest/gtest.h>

namespace {

// Runs CheckNewFilename over a table of new names for song.mid, against a playlist holding
// song.mid and taken.mp3. Both the verdict and the exact wording are compared, so a changed word
// in a message fails here.
TEST(CRenameFileCheckTest, EachNameGetsItsText)
{
    CPlayList list;
    list.Add(CSongFile("song.mid", "", "", -1));
    list.Add(CSongFile("taken.mp3", "", "", -1));
    struct SCase {
        const char* newName;
        bool valid;
        const char* text;
    };
    const char* kInvalidType =
        "The new filename you've entered is invalid.  Acceptable types are .MID, .MOD, .S3M, .XM, "
        ".IT and .MP3";
    // A name that breaks several rules shows which check wins: SONG.MID is also in the playlist,
    // yet gets the text for an unchanged name. The rows with a path end in .mid, an accepted type,
    // so that only the slash or the dots can make them fail.
    const SCase cases[] = {
        {"", false, "You must specify a new name for the file."},
        {"song.wav", false, kInvalidType},
        {"New Filename", false, kInvalidType},
        {"song.mid", false, "The new filename and the existing filename are the same."},
        {"SONG.MID", false, "The new filename and the existing filename are the same."},
        {"TAKEN.mp3", false,
         "A file by the same name as the one you've entered already exists in your playlist."},
        {"../up.mid", false, "The new filename may not contain \"/\", \"\\\" or \"..\"."},
        {"sub/x.mid", false, "The new filename may not contain \"/\", \"\\\" or \"..\"."},
        {"other.ra", true, "No problems."},
        {"Other.MOD", true, "No problems."},
    };
    for (const SCase& c : cases) {
        const SRenameCheck check = CheckNewFilename("song.mid", c.newName, list);
        EXPECT_EQ(check.valid, c.valid) << c.newName;
        EXPECT_EQ(check.text, c.text) << c.newName;
    }
}

}  // namespace
