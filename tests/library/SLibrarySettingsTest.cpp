// Tests of the library's settings value: the Directory List lookup and what the program's
// settings hand down.
#include "library/SLibrarySettings.h"

#include "fakes/CMemoryFileSystem.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The order of the folder list decides: x.mid is in both /b/ and /c/, and /b/ is listed first. A
// name found nowhere and an empty name both give an empty path.
TEST(SLibrarySettings, FindFileTakesTheFirstFolderThatHoldsTheName)
{
    CMemoryFileSystem fs;
    fs.AddFile("/b/x.mid", "x");
    fs.AddFile("/c/x.mid", "x");
    fs.AddFile("/c/y.mid", "y");
    const std::vector<std::string> dirs = {"/a/", "/b/", "/c/"};
    SLibrarySettings settings;
    settings.fs = &fs;
    settings.dirList = dirs;
    struct SCase {
        const char* name;
        const char* found;
    };
    static constexpr SCase kCases[] = {
        {"x.mid", "/b/x.mid"}, {"y.mid", "/c/y.mid"}, {"z.mid", ""}, {"", ""}};
    for (const SCase& c : kCases) EXPECT_EQ(settings.FindFile(c.name), c.found) << c.name;
    // Without a file system the lookup gives an empty path instead of using the pointer.
    settings.fs = nullptr;
    EXPECT_EQ(settings.FindFile("x.mid"), "");
}

// The conversion takes the values of the moment, so a later change shows up only in a new
// conversion.
TEST(SLibrarySettings, TheProgramSettingsHandDownTheirCurrentValues)
{
    CMemoryFileSystem fs;
    CJinglorSettings program(SPlatform{&fs, nullptr});
    program.AddDirectory("/music");
    program.AddDirectory("/Alpha/");
    program.Play[0] = 1;
    // Any nonzero number has to arrive as true, not just 1.
    program.Play[2] = 7;
    program.LetterGrouping = "AC DZ";
    program.ShowFiltered = 1;
    const SLibrarySettings library = program;
    EXPECT_EQ(library.fs, &fs);
    ASSERT_EQ(library.dirList.size(), 2u);
    // "/Alpha/" was added second yet comes first, and "/music" has gained its closing separator on
    // the way.
    EXPECT_EQ(library.dirList[0], "/Alpha/");
    EXPECT_EQ(library.dirList[1], "/music/");
    EXPECT_TRUE(library.play[0]);
    EXPECT_FALSE(library.play[1]);
    EXPECT_TRUE(library.play[2]);
    EXPECT_FALSE(library.play[3]);
    EXPECT_EQ(library.letterGrouping, "AC DZ");
    EXPECT_TRUE(library.showFiltered);

    program.ShowFiltered = 0;
    program.Play[0] = 0;
    const SLibrarySettings later = program;
    EXPECT_FALSE(later.showFiltered);
    EXPECT_FALSE(later.play[0]);
}

}  // namespace
