// The first-time wizard's welcome page: the Yes/No answer and the buttons it leaves, the
// playlist file dialog, and Next, which loads (and converts) an existing list and jumps to
// the Directory List page, or stays put when the file cannot be used.
#include "app/CWizFirstTimeCore.h"

#include "CFakeWizardHost.h"
#include "fakes/CFakePrompter.h"
#include "fakes/TempFolder.h"
#include "library/CPlayList.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CJinglorSettings.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Drives the wizard's welcome page against a fake host whose file dialog gives prepared answers,
// with real playlist files in a temporary folder. The clicks settle the answer, the path and the
// buttons; OnWizardNext then loads the chosen file into the playlist and records its path in the
// settings. Its result says where the wizard goes: the next page, this page number after a load,
// or nowhere when the load fails. The number is only handed to the page and expected back.
constexpr int kDirListPage = 173;

class CWizFirstTimeCoreTest : public ::testing::Test {
protected:
    CTempFolder dir_;
    CPosixFileSystem fs_{GetFileType};
    CFakePrompter prompter_;
    CJinglorSettings settings_{SPlatform{&fs_, &prompter_}};
    CPlayList playlist_{SPlatform{&fs_, &prompter_}};
    CFakeWizardHost host_;
    // Built last, since it is given the settings, playlist and host above.
    CWizFirstTimeCore page_{settings_, playlist_, host_, kDirListPage};
};

TEST_F(CWizFirstTimeCoreTest, OpensOnYesWithOnlyNext)
{
    page_.OnSetActive();
    EXPECT_EQ(page_.Answer(), CWizFirstTimeCore::kAnswerYes);
    EXPECT_EQ(page_.Path(), "");
    EXPECT_FALSE(page_.PathEnabled());
    // Compares the whole history, so opening the page must set the buttons exactly once.
    EXPECT_EQ(host_.buttons, std::vector<EWizardButtons>{EWizardButtons::NextOnly});
    EXPECT_TRUE(host_.fileDialogs.empty());
}

// Each row: the clicks after the page opened, with the file dialog's answers; what the page
// then shows and which buttons it left.
TEST_F(CWizFirstTimeCoreTest, ClicksSetPathAndButtons)
{
    enum EClick { No, Yes, Locate };
    struct SCase {
        const char* name;
        std::vector<EClick> clicks;
        // Used up in order, one for each dialog. An empty string, or no answer left, plays a
        // cancelled dialog.
        std::deque<std::string> answers;
        int dialogs;
        // 0 after a No, 1 after a Yes.
        int answer;
        std::string path;
        // Follows the answer, not the path: it is true after a No even when the dialog was
        // cancelled and the path is empty.
        bool enabled;
        EWizardButtons buttons;
    };
    // With No, Yes, No the first No takes a.jgm, Yes empties the path, and the second No finds
    // none and asks again, which gives two dialogs and b.jgm. With No and a cancelled Locate the
    // second dialog brings nothing back, so d.jgm and the Next button stay.
    const SCase cases[] = {
        {"No opens the dialog; cancelled leaves no way on",
         {No},
         {},
         1,
         0,
         "",
         true,
         EWizardButtons::None},
        {"No with a file chosen",
         {No},
         {"/l/my.jgm"},
         1,
         0,
         "/l/my.jgm",
         true,
         EWizardButtons::NextOnly},
        {"No again keeps the path without asking",
         {No, Yes, No},
         {"/l/a.jgm", "/l/b.jgm"},
         2,
         0,
         "/l/b.jgm",
         true,
         EWizardButtons::NextOnly},
        {"Yes forgets the path",
         {No, Yes},
         {"/l/a.jgm"},
         1,
         1,
         "",
         false,
         EWizardButtons::NextOnly},
        {"Locate after a cancel",
         {No, Locate},
         {"", "/l/c.jgm"},
         2,
         0,
         "/l/c.jgm",
         true,
         EWizardButtons::NextOnly},
        {"a cancelled Locate keeps the old path",
         {No, Locate},
         {"/l/d.jgm", ""},
         2,
         0,
         "/l/d.jgm",
         true,
         EWizardButtons::NextOnly},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each row, so that dialogs and buttons are counted from zero.
        CFakeWizardHost host;
        host.fileAnswers = c.answers;
        CWizFirstTimeCore page(settings_, playlist_, host, kDirListPage);
        page.OnSetActive();
        for (EClick click : c.clicks) {
            if (click == No) page.ClickNo();
            if (click == Yes) page.ClickYes();
            if (click == Locate) page.Locate();
        }
        EXPECT_EQ(static_cast<int>(host.fileDialogs.size()), c.dialogs);
        EXPECT_EQ(page.Answer(), c.answer);
        EXPECT_EQ(page.Path(), c.path);
        EXPECT_EQ(page.PathEnabled(), c.enabled);
        EXPECT_EQ(host.Last(), c.buttons);
    }
}

TEST_F(CWizFirstTimeCoreTest, LocateOffersPlaylistFilesThenAll)
{
    page_.OnSetActive();
    page_.ClickNo();
    ASSERT_EQ(host_.fileDialogs.size(), 1u);
    // The order matters as well as the content: the playlist filter has to come first.
    const auto expected = std::vector<std::pair<std::string, std::string>>{
        {"Jinglor Playlist Files (*.jgm)", "*.JGM"}, {"All files (*.*)", "*.*"}};
    EXPECT_EQ(host_.fileDialogs[0].filters, expected);
}

TEST_F(CWizFirstTimeCoreTest, NextWithYesGoesOnWithoutLoading)
{
    page_.OnSetActive();
    EXPECT_EQ(page_.OnWizardNext(), kWizardNextPage);
    EXPECT_EQ(playlist_.GetCount(), 0);
    // Still empty, as Yes means there is no existing list to point at.
    EXPECT_EQ(settings_.PlayListFile, "");
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(CWizFirstTimeCoreTest, NextWithExistingListLoadsItAndSkipsTitlePage)
{
    // Written by a separate CPlayList through Save, so the page has to read the program's own
    // format from disk and cannot take anything from memory.
    CPlayList old(SPlatform{&fs_, nullptr});
    old.SetTitle("Old Songs");
    old.Add(CSongFile("a.mid", "A", "first", 61));
    old.Add(CSongFile("b.mod", "B", "", -1));
    const std::string path = dir_.Dir() + "old.jgm";
    ASSERT_TRUE(old.Save(path));

    host_.fileAnswers = {path};
    page_.OnSetActive();
    page_.ClickNo();
    // The page number given to the constructor, not kWizardNextPage, so the pages between are
    // skipped.
    EXPECT_EQ(page_.OnWizardNext(), kDirListPage);
    EXPECT_EQ(settings_.PlayListFile, path);
    EXPECT_EQ(playlist_.GetTitle(), "Old Songs");
    EXPECT_EQ(playlist_.GetCount(), 2);
    EXPECT_EQ(playlist_.GetSong("a.mid").Description(), "first");
    // A list in the current format loads without a word; only a conversion or a failure prompts.
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(CWizFirstTimeCoreTest, NextConvertsLegacyListAndPointsAtConvertedFile)
{
    const std::string legacy = dir_.Dir() + "old.jgl";
    // After the header and an empty line, each line holds file name, title, description and
    // length, parted by backslashes. The description of loop.xm is blank.
    WriteText(
        legacy,
        "JGL#54_FORMAT\r\n\r\ntune.mid \\ A Tune \\ hummed \\ 95\r\nloop.xm \\ Loop \\  \\ 0\r\n");
    host_.fileAnswers = {legacy};
    page_.OnSetActive();
    page_.ClickNo();
    EXPECT_EQ(page_.OnWizardNext(), kDirListPage);

    // The new name is the old one with !_ in front, in the same folder and with the same
    // extension.
    const std::string converted = dir_.Dir() + "!_old.jgl";
    EXPECT_EQ(settings_.PlayListFile, converted);
    // The page's path moves along with the setting, so both name the converted file and not the
    // one the user chose.
    EXPECT_EQ(page_.Path(), converted);
    EXPECT_EQ(playlist_.GetCount(), 2);
    EXPECT_EQ(playlist_.GetSong("tune.mid").length, 95);
    ASSERT_EQ(prompter_.prompts.size(), 1u);
    EXPECT_EQ(prompter_.prompts[0].text,
              "NOTE: Your Playlist has been converted into the format used by this version of "
              "Jinglor.  The new file has been saved as " +
                  converted + ".");
    // The converted file is a playlist file in its own right; the old one is untouched.
    std::string bytes;
    ASSERT_TRUE(fs_.ReadFile(converted, bytes));
    // The length is given because the literal holds zero bytes, at the first of which a plain C
    // string would end.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x46\x00\x00\x00\x5d\x00\x00\x00", 8));
    CPlayList back(SPlatform{&fs_, nullptr});
    std::string path = converted;
    // Loading it again into a fresh list shows that the converted file is complete, not just that
    // its first bytes are right.
    ASSERT_TRUE(back.Load(path, false));
    EXPECT_EQ(back.GetCount(), 2);
    std::ifstream in(legacy);
    std::string first;
    std::getline(in, first);
    // getline drops only the line feed, so the carriage return is still there.
    EXPECT_EQ(first, "JGL#54_FORMAT\r");
}

// A file that cannot be used keeps the wizard on its first page with everything as it was;
// the load has said why.
TEST_F(CWizFirstTimeCoreTest, NextWithUnusableFileStays)
{
    struct SCase {
        const char* name;
        const char* file;
        bool exists;
        std::string bytes;
        std::string message;  // empty: the load's own wording is not fixed
    };
    const std::string d = dir_.Dir();
    // The last row gives its length, 13, because its bytes include zeros. It opens with the same
    // eight bytes as a converted file and then breaks off, so it fails later in the load than
    // notes.txt.
    const SCase cases[] = {
        {"missing", "gone.jgm", false, "",
         "ERROR: Unable to open playlist file " + d + "gone.jgm for reading!"},
        {"not a playlist", "notes.txt", true, "shopping list\r\n",
         "ERROR: Jinglor does not recognize the file " + d + "notes.txt as a valid PlayList."},
        {"cut short", "cut.jgm", true, std::string("\x46\x00\x00\x00\x5d\x00\x00\x00\x09Unti", 13),
         ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = d + c.file;
        if (c.exists) WriteText(path, c.bytes);
        // Fresh objects for each row, so that one prompt below means one prompt from this load.
        CFakePrompter prompter;
        CJinglorSettings settings(SPlatform{&fs_, &prompter});
        CPlayList playlist(SPlatform{&fs_, &prompter});
        // A title of its own makes a half-done load visible: the failed file must replace neither
        // the title nor the entries.
        playlist.SetTitle("Before");
        CFakeWizardHost host;
        host.fileAnswers = {path};
        CWizFirstTimeCore page(settings, playlist, host, kDirListPage);
        page.OnSetActive();
        page.ClickNo();
        EXPECT_EQ(page.OnWizardNext(), kWizardStay);
        EXPECT_EQ(settings.PlayListFile, "");
        EXPECT_EQ(playlist.GetTitle(), "Before");
        EXPECT_EQ(playlist.GetCount(), 0);
        // Exactly one message, even for the row whose wording is left open.
        ASSERT_EQ(prompter.prompts.size(), 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(prompter.prompts[0].text, c.message);
        }
        // The chosen path stays on the page although the settings did not take it.
        EXPECT_EQ(page.Path(), path);
    }
}

}  // namespace
