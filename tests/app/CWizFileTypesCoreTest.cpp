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
        {"MP3 without player, chosen", 2, true, "", {"/usr/bin/mpv"}, {"Locate your MP3 Player"}, 1,
         "/usr/bin/mpv"},
        {"MOD without player", 1, true, "", {"/usr/bin/xmp"}, {"Locate your MOD Player"}, 1,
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
        host.fileAnswers = c.answers;
        CWizFileTypesCore page(settings, host);
        page.OnSetActive();
        page.Play[c.kind] = c.ticked ? 1 : 0;
        page.ClickPlay(c.kind);
        std::vector<std::string> captions;
        for (const auto& d : host.fileDialogs) {
            captions.push_back(d.caption);
            EXPECT_EQ(d.filters, (std::vector<std::pair<std::string, std::string>>{
                                     {"Programs (*.EXE)", "*.EXE"}}));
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
    host.fileAnswers = {"/usr/local/bin/mpv"};
    page.Browse(3);
    EXPECT_EQ(page.Players[3], "/usr/local/bin/mpv");
    EXPECT_EQ(page.Play[3], 1);
    // A kind ticked earlier without a player loses the switch when the dialog brings none.
    page.Play[1] = 1;
    page.Browse(1);
    EXPECT_EQ(page.Play[1], 0);
    // MIDI has no player to locate.
    page.Browse(0);
    EXPECT_EQ(host.fileDialogs.size(), 3u);
}

TEST(CWizFileTypesCoreTest, DialogOpensOnTheCurrentOrSuggestedPlayer)
{
    CJinglorSettings settings = SomeSettings();
    CFakeWizardHost host;
    std::vector<int> asked;
    CWizFileTypesCore page(settings, host, [&asked](int kind) {
        asked.push_back(kind);
        return kind == 1 ? std::string("/usr/bin/xmp") : std::string();
    });
    page.OnSetActive();
    page.Browse(1);  // no player yet: the installed one is suggested
    page.Browse(2);  // a player: the dialog opens on it, nothing else is looked for
    ASSERT_EQ(host.fileDialogs.size(), 2u);
    EXPECT_EQ(host.fileDialogs[0].suggestion, "/usr/bin/xmp");
    EXPECT_EQ(host.fileDialogs[1].suggestion, "/usr/bin/mpg123");
    EXPECT_EQ(asked, std::vector<int>{1});
    // A suggestion is not a choice: the dialog was cancelled, so there is still no player.
    EXPECT_EQ(page.Players[1], "");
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
