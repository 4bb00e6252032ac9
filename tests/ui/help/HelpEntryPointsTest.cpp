// The help opens on the topic of the window it was called from: the Options sheet's Help on
// the page shown, the Playlist Editor's Help button and its three Help menu items.
#include "ui/help/CHelpWindow.h"

#include "app/CDlgPlayListEditorCore.h"
#include "fakes/CFakePrompter.h"
#include "fakes/CFakeTrash.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CIgnoreList.h"
#include "player/CJinglorSettings.h"
#include "ui/editor/CDlgPlayListEditor.h"
#include "ui/options/CDlgOptions.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Clicks the help controls of two windows and checks which topic the help window then shows. Each
// test builds its window over the fixture's file system and prompter, fires controls found by
// object name, and reads the outcome through Topic(). The help window is one shared instance that
// carries over from click to click within a test, so TearDown deletes it before the next test
// starts.
class HelpEntryPointsTest : public ::testing::Test {
protected:
    void TearDown() override { delete CHelpWindow::Instance(); }

    static QString Topic()
    {
        CHelpWindow* help = CHelpWindow::Instance();
        EXPECT_NE(help, nullptr);
        // EXPECT_NE records the failure but lets the function run on, so the null case has to
        // leave here before the window is used.
        if (!help) return QString();
        EXPECT_TRUE(help->isVisible());
        return help->CurrentTopic();
    }

    CPosixFileSystem fs_{GetFileType};
    CFakePrompter prompter_;
};

TEST_F(HelpEntryPointsTest, OptionsSheetHelpShowsThePageShown)
{
    CJinglorSettings settings;
    settings.SetPlatform(SPlatform{&fs_, &prompter_});
    CIgnoreList ignore(SPlatform{&fs_, &prompter_});
    int page = 0;
    CDlgOptions sheet(settings, ignore, page, nullptr, &prompter_);
    sheet.show();
    auto* help = sheet.findChild<QPushButton*>(QStringLiteral("helpButton"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isEnabled());
    const char* const topics[] = {"options-filetypes", "options-general", "options-dirlist",
                                  "options-lettergroups"};
    // The tab index picks the expected topic, index 2 giving "options-dirlist", so the count is
    // asserted before any tab is selected.
    ASSERT_EQ(sheet.Tabs()->count(), 4);
    // Out of order, so each answer is the page's and not the last one's.
    for (int index : {2, 0, 3, 1}) {
        SCOPED_TRACE(index);
        sheet.Tabs()->setCurrentIndex(index);
        help->click();
        EXPECT_EQ(Topic(), QString::fromLatin1(topics[index]));
    }
}

TEST_F(HelpEntryPointsTest, PlaylistEditorHelpButtonAndMenu)
{
    CDlgPlayListEditorCore core(SPlatform{&fs_, &prompter_});
    CFakeTrash trash(fs_);
    CDlgPlayListEditor editor(core, &prompter_, trash);
    editor.show();
    // Neighbouring entries expect different topics, so a control that did nothing would leave the
    // previous topic showing and fail.
    struct SCase {
        const char* entry;
        const char* topic;
    } const cases[] = {
        {"searchHelpAction", "search"},
        {"helpButton", "editor"},
        {"contentsHelpAction", "contents"},
        {"editorHelpAction", "editor"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // The name is tried as a push button first and looked up as a menu action only when no
        // button has it.
        if (auto* button = editor.findChild<QPushButton*>(QString::fromLatin1(c.entry))) {
            EXPECT_TRUE(button->isEnabled());
            button->click();
        } else {
            auto* action = editor.findChild<QAction*>(QString::fromLatin1(c.entry));
            ASSERT_NE(action, nullptr);
            EXPECT_TRUE(action->isEnabled());
            action->trigger();
        }
        EXPECT_EQ(Topic(), QString::fromLatin1(c.topic));
    }
}

}  // namespace
