// What a scan that found nothing says: the folders searched (a long list cut after ten, with
// how many more) and the kinds that were ticked.
#include "app/ScanReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a table of folder lists and kind flags through NothingFoundMessage and compares the whole
// text, so wording, blank lines and separators are all pinned. The cases are a short list, an
// empty one and one past the cut.
TEST(ScanReportTest, NamesTheFoldersAndTheKinds)
{
    std::vector<std::string> twelve;
    std::string firstTen;
    // Twelve folders against a cut of ten leave 12 - 10 = 2, the number in the expected "... and 2
    // more". firstTen stops at /m/10/, each folder led by its line break.
    for (int i = 1; i <= 12; ++i) {
        twelve.push_back("/m/" + std::to_string(i) + "/");
        if (i <= 10) firstTen += "\n/m/" + std::to_string(i) + "/";
    }
    struct SCase {
        const char* name;
        std::vector<std::string> folders;
        // One flag per kind, in the order MIDIs, MODs, MP3s, RealAudio: {1, 0, 1, 0} names MIDIs
        // and MP3s.
        std::vector<int> flags;
        std::string text;
    };
    const SCase cases[] = {
        {"one folder, two kinds",
         {"/home/u/Music/"},
         {1, 0, 1, 0},
         "No new files were found.\n\nFolders searched:\n/home/u/Music/\n\nKinds of files looked "
         "for: MIDIs, MP3s"},
        {"no folders, no kinds",
         {},
         {0, 0, 0, 0},
         "No new files were found.\n\nFolders searched: none (your Directory List is empty)\n\n"
         "Kinds of files looked for: none"},
        {"twelve folders, every kind",
         twelve,
         {1, 1, 1, 1},
         "No new files were found.\n\nFolders searched:" + firstTen +
             "\n... and 2 more\n\nKinds of files looked for: MIDIs, MODs, MP3s, RealAudio"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NothingFoundMessage(c.folders, c.flags.data()), c.text);
    }
}

}  // namespace
