// Tests of CIgnoreList: what it accepts, its order, and the "jgreqign.lst" file.
#include "player/CIgnoreList.h"

#include "fakes/CFakeListSink.h"
#include "fakes/CFakePrompter.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The steps share one list, so each result depends on the names taken before it: "SONG.MID" is
// refused because "song.mid" is already there. The name with a line break ends in a known kind and
// is still refused; saved one name a line, it would read back as two.
TEST(IgnoreListTest, AddLowerCasesRefusesUnknownKindsAndTwins)
{
    struct Step {
        std::string name;
        bool added;
    };
    const Step steps[] = {
        {"song.mid", true},
        {"SONG.MID", false},
        {"song.wav", false},
        {"readme", false},
        {"", false},
        {"Tune.MOD", true},
        {"b.mid", true},
        {"_intro.mid", true},
        {"x.mp3", true},
        {"a.it", true},
        {"bad\r\nname.mid", false},
    };
    CIgnoreList list;
    for (const Step& step : steps) EXPECT_EQ(list.Add(step.name), step.added) << step.name;
    // Kind first (.mid, .mod, .it, .mp3), then the name.
    EXPECT_EQ(list.GetNames(),
              (Names{"_intro.mid", "b.mid", "song.mid", "tune.mod", "a.it", "x.mp3"}));
}

TEST(IgnoreListTest, ContainsAndRemoveAt)
{
    // Added against list order: .mid sorts before .mod, so song.mid is at 0 and tune.mod at 1, and
    // RemoveAt(0) takes song.mid.
    CIgnoreList list;
    list.Add("tune.mod");
    list.Add("song.mid");
    EXPECT_TRUE(list.Contains("TUNE.MOD"));
    EXPECT_TRUE(list.Contains("Song.Mid"));
    EXPECT_FALSE(list.Contains("tune.mid"));
    EXPECT_FALSE(list.Contains(""));

    // With two names the valid places are 0 and 1, so these are the nearest misses on either side.
    EXPECT_FALSE(list.RemoveAt(-1));
    EXPECT_FALSE(list.RemoveAt(2));
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(list.GetNames(), Names{"tune.mod"});
    EXPECT_EQ(list.GetAt(0), "tune.mod");
    EXPECT_EQ(list.GetAt(1), "");

    CFakeListSink sink;
    list.FillListBox(sink);
    EXPECT_EQ(sink.items, Names{"tune.mod"});
    EXPECT_EQ(sink.resets, 1);
}

class IgnoreListFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the X's, so this must be a writable array,
        // and root_ can only be built after the call.
        char pattern[] = "/tmp/jinglor-ign-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = std::string(pattern) + "/";
        list_.SetPath(root_ + CIgnoreList::kFileName);
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0); }
    void Write(const std::string& bytes) const
    {
        // Binary mode keeps "\r\n" as given. The unnamed stream closes at the end of the
        // statement, so the bytes are in the file before a test calls Load.
        std::ofstream(root_ + CIgnoreList::kFileName, std::ios::binary) << bytes;
    }
    std::string Read() const
    {
        // A file that can't be opened also reads as "", so check Save's result before relying on
        // an empty answer.
        std::ifstream in(root_ + CIgnoreList::kFileName, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string root_;
    // list_ holds the addresses of fs_ and prompter_, so it stays declared after them: it is then
    // built last and destroyed first.
    CPosixFileSystem fs_{GetFileType};
    CFakePrompter prompter_;
    CIgnoreList list_{SPlatform{&fs_, &prompter_}};
};

TEST_F(IgnoreListFileTest, LoadAddsEachLineAsAddWould)
{
    // This name is missing from the result, since loading a file that exists replaces the list.
    // The text mixes both line endings, a blank line and a last line without an ending; the
    // leading blank of " beta.mid" is kept and sorts before letters.
    list_.Add("stale.mid");
    Write("Zed.MID\r\nalpha.mp3\nsong.wav\n\nALPHA.MP3\r\n beta.mid\r\nlast.xm");
    list_.Load();
    EXPECT_EQ(list_.GetNames(), (Names{" beta.mid", "zed.mid", "last.xm", "alpha.mp3"}));
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(IgnoreListFileTest, MissingFileLeavesTheListAndSaysNothing)
{
    // Unlike the stale name in the test above, this one survives: without a file to read, the list
    // isn't emptied.
    list_.Add("keep.mid");
    list_.Load();
    EXPECT_EQ(list_.GetNames(), Names{"keep.mid"});
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(IgnoreListFileTest, SaveWritesOneNameALineAndRoundTrips)
{
    list_.Add("b.mod");
    list_.Add("A.MID");
    ASSERT_TRUE(list_.Save());
    EXPECT_EQ(Read(), "a.mid\r\nb.mod\r\n");

    // The second list starts empty, so its names can only have come from the file.
    CIgnoreList again({&fs_, &prompter_});
    again.SetPath(list_.GetPath());
    again.Load();
    EXPECT_EQ(again.GetNames(), list_.GetNames());

    list_.Clear();
    ASSERT_TRUE(list_.Save());
    EXPECT_EQ(Read(), "");
}

TEST_F(IgnoreListFileTest, SaveThatCannotWriteSaysSo)
{
    // The "missing" folder is never made, so Save can't open the file and doesn't create the
    // folder itself.
    const std::string path = root_ + "missing/" + CIgnoreList::kFileName;
    list_.SetPath(path);
    list_.Add("a.mid");
    EXPECT_FALSE(list_.Save());
    ASSERT_EQ(prompter_.prompts.size(), 1u);
    EXPECT_EQ(prompter_.LastText(), "ERROR: Unable to open " + path + " for writing!");
    EXPECT_EQ(prompter_.prompts[0].icon, EPromptIcon::Error);
    EXPECT_EQ(prompter_.prompts[0].buttons, EPromptButtons::Ok);
}

}  // namespace
