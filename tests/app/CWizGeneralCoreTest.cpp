// The wizards' general page: the four switches are written only at Finish, the echo window and
// the channels as their fields are left (with the Options sheet's channel rule), the Incoming
// Directory as it is chosen; the fields show their placeholders while their setting is empty.
#include "app/CWizGeneralCore.h"

#include "CFakeWizardHost.h"
#include "fakes/CFakePrompter.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

namespace {

// The member order matters: C++ builds members in the order they are declared, settings_ takes the
// address of prompter_, and page_ is built from the other three. googletest makes a new fixture
// for each TEST_F, so no setting or recorded call passes from one test to the next.
class CWizGeneralCoreTest : public ::testing::Test {
protected:
    CFakePrompter prompter_;
    CJinglorSettings settings_{SPlatform{nullptr, &prompter_}};
    CFakeWizardHost host_;
    CWizGeneralCore page_{settings_, host_, prompter_};
};

TEST_F(CWizGeneralCoreTest, OpensWithTheSettingsAndPlaceholders)
{
    // RandomPick and AcceptRequests are set to the opposite of what a new settings object holds (1
    // and 0, as the Finish test checks), so the page can only show them by reading the settings.
    settings_.RandomPick = 0;
    settings_.RemoteControl = 1;
    settings_.AcceptRequests = 1;
    settings_.LocalDisplay = 0;
    page_.OnSetActive();
    EXPECT_EQ(page_.RandomPick, 0);
    EXPECT_EQ(page_.RemoteControl, 1);
    EXPECT_EQ(page_.AcceptRequests, 1);
    EXPECT_EQ(page_.LocalDisplay, 0);
    // The window field follows LocalDisplay: it is disabled here at 0 and enabled below once the
    // setting is 1.
    EXPECT_FALSE(page_.TargetWindowEnabled);
    EXPECT_EQ(page_.IncomingText, "<Default mIRC Get Directory>");
    EXPECT_EQ(page_.TargetWindowText, "<Current or Status Window>");
    EXPECT_EQ(page_.ChannelsText, "<All channels you're in>");
    // The whole recorded list is compared, so exactly one button call is expected by now. The
    // check stands before the second OnSetActive, which may record another.
    EXPECT_EQ(host_.buttons, std::vector<EWizardButtons>{EWizardButtons::BackFinish});

    // The same page is activated again, so its texts must be read anew from the settings and the
    // placeholders of the first activation must give way.
    settings_.DirIncoming = "/home/u/incoming/";
    settings_.TargetWindow = "#music";
    settings_.Channels = "#a #b";
    settings_.LocalDisplay = 1;
    page_.OnSetActive();
    EXPECT_TRUE(page_.TargetWindowEnabled);
    EXPECT_EQ(page_.IncomingText, "/home/u/incoming/");
    EXPECT_EQ(page_.TargetWindowText, "#music");
    EXPECT_EQ(page_.ChannelsText, "#a #b");
}

TEST_F(CWizGeneralCoreTest, LocalDisplayBoxEnablesTheWindowField)
{
    page_.OnSetActive();
    // The field starts disabled, so 1, 0, 1 changes its state at each step and also covers
    // enabling it a second time. The box value is set before the click handler runs, because the
    // handler works from that value.
    for (int on : {1, 0, 1}) {
        page_.LocalDisplay = on;
        page_.ClickLocalDisplay();
        EXPECT_EQ(page_.TargetWindowEnabled, on == 1);
    }
    // The box itself is written only at Finish.
    EXPECT_EQ(settings_.LocalDisplay, 0);
}

TEST_F(CWizGeneralCoreTest, ChannelsAreStoredAsTheOptionsSheetStoresThem)
{
    struct SCase {
        const char* typed;
        const char* stored;
        const char* shown;
    };
    // With commas present, the text is cut at them, each piece is trimmed, empty pieces are
    // dropped and the rest is joined by single blanks. " #a, ,#b  " gives "#a", "" and "#b", hence
    // "#a #b". When nothing is left, the setting becomes empty and the field shows its
    // placeholder.
    const SCase cases[] = {
        {" #a, ,#b  ", "#a #b", "#a #b"},          {"#a,,#b,", "#a #b", "#a #b"},
        {"  #solo  ", "#solo", "#solo"},           {"", "", "<All channels you're in>"},
        {" , , ", "", "<All channels you're in>"},
    };
    page_.OnSetActive();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // A known value is put back for each row, so the rows that end empty prove that the old
        // channels were overwritten. OnSetActive is not repeated, so ChannelsFocusIn has to read
        // the setting at the moment of the call.
        settings_.Channels = "#before";
        EXPECT_EQ(page_.ChannelsFocusIn(), "#before");
        page_.ChannelsFocusOut(c.typed);
        EXPECT_EQ(settings_.Channels, c.stored);
        EXPECT_EQ(page_.ChannelsText, c.shown);
    }
}

// Unlike the channels, the window name is stored untouched, blanks at both ends included.
// LocalDisplay is 0 throughout, so the focus handlers do their work even while the field counts as
// disabled.
TEST_F(CWizGeneralCoreTest, WindowFieldStoresWhatWasTyped)
{
    page_.OnSetActive();
    // Entering the field yields the setting itself and not the placeholder, which would otherwise
    // become text to edit and be stored when the field is left.
    EXPECT_EQ(page_.TargetWindowFocusIn(), "");
    page_.TargetWindowFocusOut(" Status Window ");
    EXPECT_EQ(settings_.TargetWindow, " Status Window ");
    EXPECT_EQ(page_.TargetWindowText, " Status Window ");
    EXPECT_EQ(page_.TargetWindowFocusIn(), " Status Window ");
    page_.TargetWindowFocusOut("");
    EXPECT_EQ(settings_.TargetWindow, "");
    EXPECT_EQ(page_.TargetWindowText, "<Current or Status Window>");
}

// The chosen folder becomes the Incoming Directory, ending in a separator; a folder of the
// Directory List leaves that list with the note; a cancelled dialog changes nothing.
TEST_F(CWizGeneralCoreTest, ChoosingTheIncomingDirectory)
{
    struct SCase {
        const char* name;
        std::string chosen;
        std::vector<std::string> before;
        std::string incoming;
        std::vector<std::string> after;
        bool note;
    };
    const SCase cases[] = {
        {"a new folder",
         "/home/u/incoming",
         {"/home/u/music/"},
         "/home/u/incoming/",
         {"/home/u/music/"},
         false},
        {"a folder of the list",
         "/home/u/music",
         {"/home/u/music/", "/x/"},
         "/home/u/music/",
         {"/x/"},
         true},
        {"cancelled", "", {"/home/u/music/"}, "/old/", {"/home/u/music/"}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row builds its own prompter, settings, host and page instead of using the
        // fixture's, so the counts of prompts and dialogs start at zero and the Directory List
        // holds only the row's folders.
        CFakePrompter prompter;
        CJinglorSettings settings(SPlatform{nullptr, &prompter});
        settings.DirIncoming = "/old/";
        for (const auto& d : c.before) settings.AddDirectory(d);
        CFakeWizardHost host;
        // Without a queued answer the fake host's dialog ends as cancelled, which the last row
        // relies on.
        if (!c.chosen.empty()) host.directoryAnswers = {c.chosen};
        CWizGeneralCore page(settings, host, prompter);
        page.OnSetActive();
        page.ChooseIncoming();
        // The dialog must have opened in the cancelled row too; only its result is ignored there.
        EXPECT_EQ(host.directoryDialogs, 1);
        EXPECT_EQ(settings.DirIncoming, c.incoming);
        EXPECT_EQ(page.IncomingText, c.incoming);
        // In the second row "/home/u/music" gains its separator and then equals a listed folder,
        // so the list shrinks from two entries to "/x/" alone.
        EXPECT_EQ(settings.GetDirList(), c.after);
        if (c.note) {
            // This is an ASSERT because the next check indexes prompts[0], which must not happen
            // on an empty list.
            ASSERT_EQ(prompter.prompts.size(), 1u);
            EXPECT_EQ(prompter.prompts[0].text,
                      "The directory you selected was already in your directory list.\nIt has "
                      "been removed from the list so that it won't interfere with your Incoming "
                      "Directory.");
        } else {
            EXPECT_TRUE(prompter.prompts.empty());
        }
    }
}

TEST_F(CWizGeneralCoreTest, FinishWritesTheFourSwitches)
{
    page_.OnSetActive();
    page_.RandomPick = 0;
    page_.RemoteControl = 1;
    page_.AcceptRequests = 1;
    // The assignments change only the page's own copies. The settings still hold their starting
    // values until OnWizardFinish copies all four across.
    page_.LocalDisplay = 1;
    // Until Finish, the settings keep their values (Back does not write them).
    EXPECT_EQ(settings_.RandomPick, 1);
    EXPECT_EQ(settings_.AcceptRequests, 0);
    EXPECT_TRUE(page_.OnWizardFinish());
    EXPECT_EQ(settings_.RandomPick, 0);
    EXPECT_EQ(settings_.RemoteControl, 1);
    EXPECT_EQ(settings_.AcceptRequests, 1);
    EXPECT_EQ(settings_.LocalDisplay, 1);
}

}  // namespace
