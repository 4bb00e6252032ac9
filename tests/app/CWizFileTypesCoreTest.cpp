// The wizards' file-types page: it shows the settings' twelve switches and three players,
// asks for a player when a kind that needs one is ticked without it, never lets a kind play
// without a player, and writes everything back only when it is left.
#include "app/CWizFileTypesCore.h"

#include "CFakeWizardHost.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

namespace {

CJinglorSettings SomeSettings()
{
    CJinglorSettings s;
    const int play[4] = {1, 0, 1, 1}, request[4] = {0, 1, 0, 1}, broadcast[4] = {1, 1, 0, 1};
    for (int k = 0; k < 4; ++k) {
        s.Play[k] = play[k];
        s.AutoRequest[k] = request[k];
        s.Broadcast[k] = broadcast[k];
    }
    s.Players[2] = "/usr/bin/mpg123";
    s.Players[3] = "/opt/real/realplay";
    return s;
}

TEST(CWizFileTypesCoreTest, ShowsEverySwitchAndPlayerOfTheSettings)
{
    CJinglorSettings settings = SomeSettings();
    CFakeWizardHost host;
    CWizFileTypesCore page(settings, host);
    page.OnSetActive();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(page.Play[k], settings.Play[k]);
        EXPECT_EQ(page.AutoRequest[k], settings.AutoRequest[k]);
        EXPECT_EQ(page.Broadcast[k], settings.Broadcast[k]);
        EXPECT_EQ(page.Players[k], settings.Players[k]);
    }
    EXPECT_EQ(host.buttons, std::vector<EWizardButtons>{EWizardButtons::BackNext});
}

// Ticking a kind (the box already toggled when the click arrives) asks for its player only
// when it has none; a dialog that brings none back leaves the kind unticked.
TEST(CWizFileTypesCoreTest, TickingAKindWithoutAPlayerAsksForOne)
{
    struct SCase {
        const char* name;
        int kind;
        bool ticked;
        std::string player;
        std::deque<std::string> answers;
        std::vector<std::string> captions;
        int play;
        std::string playerAfter;
    };
    const SCase cases[] = {
        {"MP3 without player, cancelled", 2, true, "", {}, {"Locate your MP3 Player"}, 0, ""},
        {"MP3 without player, chosen",
         2,
         true,
         "",
         {"/usr/bin/mpv"},
         {"Locate your MP3 Player"},
         1,
         "/usr/bin/mpv"},
        {"MOD without player",
         1,
         true,
         "",
         {"/usr/bin/xmp"},
         {"Locate your MOD Player"},
         1,
         "/usr/bin/xmp"},
        {"RealAudio without player", 3, true, "", {}, {"Locate your RealAudio Player"}, 0, ""},
        {"MP3 with a player", 2, true, "/usr/bin/mpg123", {}, {}, 1, "/usr/bin/mpg123"},
        {"MOD unticked", 1, false, "", {}, {}, 0, ""},
        {"MIDI needs none", 0, true, "", {}, {}, 1, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CJinglorSettings settings;
        settings.Players[c.kind] = c.kind == 0 ? std::string() : c.player;
        CFakeWizardHost host;
        host.playerAnswers = c.answers;
        CWizFileTypesCore page(settings, host);
        page.OnSetActive();
        page.Play[c.kind] = c.ticked ? 1 : 0;
        page.ClickPlay(c.kind);
        std::vector<std::string> captions;
        for (const auto& d : host.playerDialogs) {
            captions.push_back(d.caption);
            EXPECT_EQ(d.kind, c.kind);
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(page.Play[c.kind], c.play);
        EXPECT_EQ(page.Players[c.kind], c.playerAfter);
        // Nothing reaches the settings before the page is left.
        EXPECT_EQ(settings.Play[c.kind], 0);
    }
}

TEST(CWizFileTypesCoreTest, BrowseKeepsOrReplacesThePlayer)
{
    CJinglorSettings settings = SomeSettings();
    CFakeWizardHost host;
    CWizFileTypesCore page(settings, host);
    page.OnSetActive();

    // A cancelled dialog keeps the player and the switch.
    page.Browse(2);
    EXPECT_EQ(page.Players[2], "/usr/bin/mpg123");
    EXPECT_EQ(page.Play[2], 1);
    // A chosen one replaces it, the switch untouched.
    host.playerAnswers = {"/usr/local/bin/mpv"};
    page.Browse(3);
    EXPECT_EQ(page.Players[3], "/usr/local/bin/mpv");
    EXPECT_EQ(page.Play[3], 1);
    // A kind ticked earlier without a player loses the switch when the dialog brings none.
    page.Play[1] = 1;
    page.Browse(1);
    EXPECT_EQ(page.Play[1], 0);
    // MIDI has no player to locate.
    page.Browse(0);
    EXPECT_EQ(host.playerDialogs.size(), 3u);
}

TEST(CWizFileTypesCoreTest, PlayerDialogIsToldTheKindAndTheCurrentPlayer)
{
    CJinglorSettings settings = SomeSettings();
    CFakeWizardHost host;
    CWizFileTypesCore page(settings, host);
    page.OnSetActive();
    page.Browse(1);
    page.Browse(2);
    page.Browse(3);
    ASSERT_EQ(host.playerDialogs.size(), 3u);
    const std::pair<int, std::string> expected[] = {
        {1, ""}, {2, "/usr/bin/mpg123"}, {3, "/opt/real/realplay"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.playerDialogs[i].kind, expected[i].first);
        EXPECT_EQ(host.playerDialogs[i].current, expected[i].second);
    }
}

TEST(CWizFileTypesCoreTest, LeavingThePageWritesEveryValue)
{
    CJinglorSettings settings = SomeSettings();
    CFakeWizardHost host;
    CWizFileTypesCore page(settings, host);
    page.OnSetActive();
    for (int k = 0; k < 4; ++k) {
        page.Play[k] = k % 2;
        page.AutoRequest[k] = 1 - k % 2;
        page.Broadcast[k] = k >= 2;
    }
    page.Players[1] = "/usr/bin/xmp";
    page.Players[3] = "";
    EXPECT_EQ(settings.Players[1], "");
    EXPECT_TRUE(page.OnKillActive());
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(settings.Play[k], k % 2);
        EXPECT_EQ(settings.AutoRequest[k], 1 - k % 2);
        EXPECT_EQ(settings.Broadcast[k], k >= 2 ? 1 : 0);
    }
    EXPECT_EQ(settings.Players[0], "");
    EXPECT_EQ(settings.Players[1], "/usr/bin/xmp");
    EXPECT_EQ(settings.Players[2], "/usr/bin/mpg123");
    EXPECT_EQ(settings.Players[3], "");
}

}  // namespace
