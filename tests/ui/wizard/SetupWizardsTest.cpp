// The two setup wizards as the user walks them, page by page, with the dialogs behind the
// pages' steps scripted: the page order and captions, the buttons each page offers, what the
// pages write as they go, and what a cancel on each page leaves behind.
#include "ui/wizard/SetupWizards.h"

#include "fakes/CFakePrompter.h"
#include "fakes/TempFolder.h"
#include "library/CPlayList.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CJinglorSettings.h"
#include "ui/wizard/CWizSetup_FirstTime.h"
#include "ui/wizard/CWizSetup_NewMPL.h"
#include "ui/wizard/CWiz_OptDirList.h"
#include "ui/wizard/CWiz_OptFileTypes.h"
#include "ui/wizard/CWiz_OptGeneral.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>

namespace {

// What the buttons of the sheet offer: Back, Next, Finish (Cancel is always there).
struct SButtons {
    bool back;
    bool next;
    bool finish;
    // Needed by EXPECT_EQ, which compares the three flags in one go.
    bool operator==(const SButtons&) const = default;
};

// Next and Finish count as offered when they are both visible and enabled, since a hidden button
// can still be enabled. isVisible() is also false while the sheet itself is hidden, so this is
// meaningful only while the wizard is open.
SButtons Offered(const CWizardSheet& sheet)
{
    return {sheet.BackButton()->isEnabled(),
            sheet.NextButton()->isVisible() && sheet.NextButton()->isEnabled(),
            sheet.FinishButton()->isVisible() && sheet.FinishButton()->isEnabled()};
}

// Lets a failed EXPECT_EQ print the three flags by name. It has to stay in the namespace of
// SButtons, where the test library's lookup finds it.
std::ostream& operator<<(std::ostream& out, const SButtons& b)
{
    return out << "{back " << b.back << ", next " << b.next << ", finish " << b.finish << "}";
}

// The values are in the order back, next, finish.
constexpr SButtons kNextOnly{false, true, false};
// Leaves the user nothing but Cancel, as on the directories page while its list is empty.
constexpr SButtons kNone{false, false, false};
constexpr SButtons kBackNext{true, true, false};
constexpr SButtons kBackFinish{true, false, true};

// Null when the active page is of another class, so a null check on the result doubles as the
// check that the wizard is on the expected page.
template <typename T> T* Page(CWizardSheet& sheet) { return qobject_cast<T*>(sheet.ActivePage()); }

// Runs the real pages against settings_ and playlist_, with the dialogs they open replaced by the
// lambdas in options_.services. A test queues its answers, drives the sheet through Run(), then
// checks the counters and what the pages wrote.
class SetupWizardsTest : public ::testing::Test {
protected:
    SetupWizardsTest()
    {
        std::filesystem::create_directory(dir_.Dir() + "music");
        // musicFolder stays empty unless a test fills it in, so most tests see no folder offered.
        options_.musicFolderSet = true;
        options_.services.askOpenFileName = [this](QWidget*, const SWizardFileDialog& d) {
            captions_.push_back(d.caption);
            // An empty answer stands for a cancelled dialog, so a test that queues nothing cancels
            // each file question.
            if (fileAnswers_.empty()) return std::string();
            std::string a = fileAnswers_.front();
            fileAnswers_.pop_front();
            return a;
        };
        // Takes from the same answer queue and notes its caption in the same list as
        // askOpenFileName, so answers must be queued in the order the dialogs will open, whichever
        // kind they are.
        options_.services.locatePlayer = [this](QWidget*, const std::string& caption, int,
                                                const std::string&) {
            captions_.push_back(caption);
            if (fileAnswers_.empty()) return std::string();
            std::string a = fileAnswers_.front();
            fileAnswers_.pop_front();
            return a;
        };
        options_.services.searchDirSetup = [this](QWidget*, CJinglorSettings& copy) {
            ++searchDirSetups_;
            // Added without a trailing slash, while the scan below expects "music/": AddDirectory
            // supplies the slash.
            copy.AddDirectory(dir_.Dir() + "music");
        };
        options_.services.selectDirectory = [this](QWidget*, const std::string&) {
            return incomingAnswer_;
        };
        // Stands in for both the scan and the import question. It checks that the page hands over
        // the chosen directory and always adds two entries, which is where the counts of 2 in the
        // tests come from.
        options_.services.scanForNewFilesAndImport = [this](QWidget*, const CJinglorSettings& s,
                                                            CPlayList& copy) {
            ++scans_;
            EXPECT_EQ(s.GetDirList(), std::vector<std::string>{dir_.Dir() + "music/"});
            for (std::string name : {"tune.mid", "loop.xm"}) copy.AddNewFile(name);
        };
        options_.services.help = [this](QWidget*) { ++helps_; };
    }

    // Runs a wizard; `script` drives it once it is open and must end it.
    bool Run(bool firstTime, std::function<void(CWizardSheet&)> script)
    {
        // The wizard call below blocks until the sheet closes, so the script is queued with a zero
        // timer and starts when the event loop runs. The sheet is the timer's context object, so
        // the script is dropped if the sheet is destroyed first.
        options_.onOpen = [script](CWizardSheet& sheet) {
            QTimer::singleShot(0, &sheet, [&sheet, script] {
                script(sheet);
                // A script that failed half-way must not leave the test waiting.
                if (sheet.isVisible()) sheet.reject();
            });
        };
        // Both wizards work directly on the fixture's settings_ and playlist_. True means Finish;
        // the tests expect false after a cancel.
        return firstTime
                   ? RunFirstTimeSetupWizard(nullptr, settings_, playlist_, prompter_, options_)
                   : RunNewPlayListWizard(nullptr, settings_, playlist_, prompter_, options_);
    }

    // fs_ and prompter_ must stay above settings_ and playlist_, which are given their addresses
    // during construction.
    CTempFolder dir_;
    CPosixFileSystem fs_{GetFileType};
    CFakePrompter prompter_;
    CJinglorSettings settings_{SPlatform{&fs_, &prompter_}};
    CPlayList playlist_{SPlatform{&fs_, &prompter_}};
    SSetupWizardOptions options_;
    // Answers are used up from the front, one for each file dialog opened.
    std::deque<std::string> fileAnswers_;
    // Captions in the order the dialogs opened, including those answered with an empty string.
    std::vector<std::string> captions_;
    std::string incomingAnswer_;
    int searchDirSetups_ = 0;
    int scans_ = 0;
    int helps_ = 0;
};

TEST_F(SetupWizardsTest, FirstTimeWizardWalkedPageByPage)
{
    // With true the wizard starts on the welcome page and walks all five pages.
    const bool finished = Run(true, [this](CWizardSheet& sheet) {
        // Welcome: Yes, only Next.
        auto* first = Page<CWizSetup_FirstTime>(sheet);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Jinglor Setup"));
        EXPECT_TRUE(first->YesRadio()->isChecked());
        // The path and its button belong to the No choice, so they are off while Yes is chosen.
        EXPECT_FALSE(first->PathEdit()->isEnabled());
        EXPECT_FALSE(first->LocateButton()->isEnabled());
        EXPECT_EQ(Offered(sheet), kNextOnly);
        sheet.NextButton()->click();

        // The title page sets no buttons: still only Next.
        auto* title = Page<CWizSetup_NewMPL>(sheet);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Creating a New Playlist"));
        EXPECT_EQ(title->TitleEdit()->text(), QStringLiteral("Untitled"));
        EXPECT_EQ(Offered(sheet), kNextOnly);
        title->TitleEdit()->setText(QStringLiteral("Chat Tunes"));
        sheet.NextButton()->click();
        // The title is written when the page is left by Next, and the playlist is marked as
        // modified.
        EXPECT_EQ(playlist_.GetTitle(), "Chat Tunes");
        EXPECT_TRUE(playlist_.IsModified());

        // Directory List: nothing to scan yet, so only Cancel; never a Back.
        auto* dirs = Page<CWiz_OptDirList>(sheet);
        ASSERT_NE(dirs, nullptr);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Directory List"));
        EXPECT_EQ(Offered(sheet), kNone);
        // The button is not offered, so the click must leave the wizard where it is.
        sheet.NextButton()->click();
        EXPECT_EQ(sheet.ActivePage(), dirs);
        dirs->ModifyButton()->click();
        EXPECT_EQ(dirs->List()->count(), 1);
        EXPECT_EQ(Offered(sheet), kNextOnly);
        sheet.NextButton()->click();
        // The scan runs when Next leaves the directories page, not when the directory is added.
        EXPECT_EQ(scans_, 1);
        EXPECT_EQ(playlist_.GetCount(), 2);

        // File types: Back and Next; Back returns to the Directory List, which does not scan
        // a playlist that has entries.
        auto* types = Page<CWiz_OptFileTypes>(sheet);
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Filetype-Specific Options"));
        EXPECT_EQ(Offered(sheet), kBackNext);
        sheet.BackButton()->click();
        EXPECT_EQ(sheet.ActivePage(), dirs);
        EXPECT_EQ(Offered(sheet), kNextOnly);
        // The playlist already has its 2 entries, so a second Next must not scan again; otherwise
        // scans_ would be 2.
        sheet.NextButton()->click();
        EXPECT_EQ(scans_, 1);
        // The pages are kept, not rebuilt: going back and forth returns to the same object.
        ASSERT_EQ(sheet.ActivePage(), types);
        types->PlayBox(0)->click();
        types->PlayBox(2)->click();  // no MP3 player: the dialog opens; cancelled, unticked
        EXPECT_EQ(captions_, std::vector<std::string>{"Locate your MP3 Player"});
        EXPECT_FALSE(types->PlayBox(2)->isChecked());
        // Has to be queued before the click, because the player dialog opens and returns inside
        // it.
        fileAnswers_ = {"/usr/bin/xmp"};
        types->PlayBox(1)->click();
        EXPECT_TRUE(types->PlayBox(1)->isChecked());
        EXPECT_EQ(types->PlayerEdit(1)->text(), QStringLiteral("/usr/bin/xmp"));
        types->BroadcastBox(3)->click();
        // The box is ticked, but the setting is still 0: the page holds its switches until Next
        // writes them.
        EXPECT_EQ(settings_.Play[0], 0);
        sheet.NextButton()->click();
        EXPECT_EQ(settings_.Play[0], 1);
        EXPECT_EQ(settings_.Play[1], 1);
        // The path is stored together with the Play switch for the same index, 1.
        EXPECT_EQ(settings_.Players[1], "/usr/bin/xmp");
        EXPECT_EQ(settings_.Broadcast[3], 1);

        // General: Back and Finish.
        auto* general = Page<CWiz_OptGeneral>(sheet);
        ASSERT_NE(general, nullptr);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("General Options"));
        EXPECT_EQ(Offered(sheet), kBackFinish);
        EXPECT_TRUE(general->RandomPickBox()->isChecked());
        // The box starts unticked and this click turns it on; random pick is already on and is
        // left alone, so both end up as 1.
        general->AcceptRequestsBox()->click();
        sheet.FinishButton()->click();
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(settings_.AcceptRequests, 1);
    EXPECT_EQ(settings_.RandomPick, 1);
    // The directories page was visited twice, but the dialog opened just the once, through Modify.
    EXPECT_EQ(searchDirSetups_, 1);
}

// Each page writes what it owns as it goes; a cancel keeps what was written and nothing of
// the page it was on.
// Alt+N on the first page reaches the "&No" its label promises; the sheet's Next gives its
// letter up there (Enter still presses it) and has it back on the pages after.
TEST_F(SetupWizardsTest, AltNOnTheFirstPageChoosesNo)
{
    // Set on the script's last line, so it also proves that the script ran to its end.
    bool reached = false;
    Run(true, [&](CWizardSheet& sheet) {
        sheet.activateWindow();
        // Alt shortcuts are matched against the active window, so the key below would do nothing
        // before the sheet is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        auto* page = Page<CWizSetup_FirstTime>(sheet);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->NoRadio()->text(), QStringLiteral("&No"));
        EXPECT_EQ(sheet.NextButton()->text(), QStringLiteral("Next >"));
        ASSERT_TRUE(page->YesRadio()->isChecked());
        // A letter presses its button after the button's short pressed-down look.
        QTest::keyClick(&sheet, Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([page] { return page->NoRadio()->isChecked(); }, 5000));
        EXPECT_EQ(sheet.ActivePage(), page);  // not pressed Next
        // Yes again (its own letter), then Enter goes on to the next page.
        QTest::keyClick(&sheet, Qt::Key_Y, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([page] { return page->YesRadio()->isChecked(); }, 5000));
        // Sent to the widget that has the focus, as a real key press would be, to show that Enter
        // still reaches Next from there.
        QTest::keyClick(sheet.focusWidget(), Qt::Key_Return);
        ASSERT_NE(Page<CWizSetup_NewMPL>(sheet), nullptr);
        EXPECT_EQ(sheet.NextButton()->text(), QStringLiteral("&Next >"));
        reached = true;
    });
    EXPECT_TRUE(reached);
}

// Shows when each page writes. The title, the scan and the Play switches need the Next on their
// own page, the two directory settings are written at once by their buttons, and the random pick
// switch waits for Finish.
TEST_F(SetupWizardsTest, CancelOnEachPageKeepsWhatThePagesWrote)
{
    for (int cancelAt = 0; cancelAt < 5; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        CJinglorSettings settings(SPlatform{&fs_, &prompter_});
        CPlayList playlist(SPlatform{&fs_, &prompter_});
        // The wizard works on the fixture's members, so they are reset to fresh values in place;
        // without this a round would inherit the previous round's directory, entries and title.
        settings_ = settings;
        playlist_.Assign(playlist);
        playlist_.SetTitle("Untitled");
        scans_ = 0;
        const bool finished = Run(true, [&](CWizardSheet& sheet) {
            // Each page is changed before the cancel or the next page.
            for (int page = 0; page <= cancelAt; ++page) {
                if (page == 1) Page<CWizSetup_NewMPL>(sheet)->TitleEdit()->setText("Typed");
                if (page == 2) Page<CWiz_OptDirList>(sheet)->ModifyButton()->click();
                if (page == 3) Page<CWiz_OptFileTypes>(sheet)->PlayBox(0)->click();
                if (page == 4) {
                    auto* general = Page<CWiz_OptGeneral>(sheet);
                    general->RandomPickBox()->click();
                    // Must be set before the click below, which asks for the folder straight away.
                    incomingAnswer_ = dir_.Dir() + "incoming";
                    general->IncomingButton()->click();
                }
                // The last page in the round is changed but not left, so what it holds back until
                // Next must be lost.
                if (page < cancelAt) sheet.NextButton()->click();
            }
            sheet.CancelButton()->click();
        });
        EXPECT_FALSE(finished);
        // Page 1 writes the title on Next, so a cancel on that page itself still leaves
        // "Untitled".
        EXPECT_EQ(playlist_.GetTitle(), cancelAt > 1 ? "Typed" : "Untitled");
        // Already 1 when the cancel is on page 2: Modify writes the directory without waiting for
        // Next.
        EXPECT_EQ(settings_.GetDirList().size(), cancelAt >= 2 ? 1u : 0u);
        // The scan comes with the Next on page 2. With cancelAt 2 the directory is there but the
        // count is still 0.
        EXPECT_EQ(playlist_.GetCount(), cancelAt >= 3 ? 2 : 0);
        // The box on page 3 was clicked in round 3 as well, but its Next was not, so the setting
        // stays 0 there.
        EXPECT_EQ(settings_.Play[0], cancelAt >= 4 ? 1 : 0);
        // The folder is stored as soon as it is chosen, with a slash added to the answer.
        EXPECT_EQ(settings_.DirIncoming, cancelAt >= 4 ? dir_.Dir() + "incoming/" : "");
        // The general switches are written at Finish only.
        EXPECT_EQ(settings_.RandomPick, 1);
    }
}

TEST_F(SetupWizardsTest, ExistingPlaylistSkipsTheTitlePageAndTheScan)
{
    CPlayList old(SPlatform{&fs_, nullptr});
    old.SetTitle("From 6.22");
    old.Add(CSongFile("old.mid", "Old", "", 12));
    const std::string path = dir_.Dir() + "old.jgm";
    ASSERT_TRUE(old.Save(path));
    // Exists and can be read but is no playlist, so it is the load that fails and not the search
    // for the file.
    fs_.WriteFileAtomic(dir_.Dir() + "broken.jgm", "not a playlist\r\n");

    const bool finished = Run(true, [&](CWizardSheet& sheet) {
        auto* first = Page<CWizSetup_FirstTime>(sheet);
        // A file that is no playlist keeps the wizard on its first page.
        fileAnswers_ = {dir_.Dir() + "broken.jgm"};
        // Choosing No opens the file dialog at once: the path is filled in without a click on
        // Locate.
        first->NoRadio()->click();
        EXPECT_TRUE(first->PathEdit()->isEnabled());
        EXPECT_EQ(first->PathEdit()->text().toStdString(), dir_.Dir() + "broken.jgm");
        EXPECT_EQ(Offered(sheet), kNextOnly);
        sheet.NextButton()->click();
        EXPECT_EQ(sheet.ActivePage(), first);
        // One prompt for the failed load, and none for picking the file.
        EXPECT_EQ(prompter_.prompts.size(), 1u);

        fileAnswers_ = {path};
        // Locate asks again and replaces the broken path with the good one.
        first->LocateButton()->click();
        sheet.NextButton()->click();
        // The next page is already the directory list, as a loaded playlist brings its own title.
        auto* dirs = Page<CWiz_OptDirList>(sheet);
        ASSERT_NE(dirs, nullptr);
        // The loaded playlist has an entry but the settings have no directory, and it is the
        // directory that Next waits for.
        EXPECT_EQ(Offered(sheet), kNone);
        dirs->ModifyButton()->click();
        sheet.NextButton()->click();
        EXPECT_NE(Page<CWiz_OptFileTypes>(sheet), nullptr);
        sheet.CancelButton()->click();
    });
    EXPECT_FALSE(finished);
    // The list came with one entry, so leaving the directories page must not scan, although a
    // directory was added.
    EXPECT_EQ(scans_, 0);
    // Kept in spite of the cancel: the first page stored the path and loaded the list when it was
    // left.
    EXPECT_EQ(settings_.PlayListFile, path);
    EXPECT_EQ(playlist_.GetTitle(), "From 6.22");
    EXPECT_EQ(playlist_.GetCount(), 1);
}

TEST_F(SetupWizardsTest, NewPlaylistWizardStartsOnTheTitlePage)
{
    playlist_.SetTitle("Untitled");
    const bool finished = Run(false, [this](CWizardSheet& sheet) {
        auto* title = Page<CWizSetup_NewMPL>(sheet);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Creating a New Playlist"));
        EXPECT_EQ(title->TitleEdit()->text(), QStringLiteral("Untitled"));
        EXPECT_EQ(Offered(sheet), kNextOnly);
        title->TitleEdit()->setText(QStringLiteral("Second List"));
        sheet.NextButton()->click();
        ASSERT_NE(Page<CWiz_OptDirList>(sheet), nullptr);
        Page<CWiz_OptDirList>(sheet)->ModifyButton()->click();
        sheet.NextButton()->click();
        ASSERT_NE(Page<CWiz_OptFileTypes>(sheet), nullptr);
        sheet.NextButton()->click();
        ASSERT_NE(Page<CWiz_OptGeneral>(sheet), nullptr);
        // Back and Next again on the way to Finish.
        sheet.BackButton()->click();
        EXPECT_NE(Page<CWiz_OptFileTypes>(sheet), nullptr);
        sheet.NextButton()->click();
        sheet.FinishButton()->click();
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(playlist_.GetTitle(), "Second List");
    EXPECT_EQ(playlist_.GetCount(), 2);
}

TEST_F(SetupWizardsTest, EscapeAndCloseBoxCancel)
{
    // Runs the wizard once for each way out; both must report the same as Cancel.
    for (bool escape : {true, false}) {
        const bool finished = Run(false, [escape](CWizardSheet& sheet) {
            if (escape) QTest::keyClick(&sheet, Qt::Key_Escape);
            else sheet.close();
        });
        EXPECT_FALSE(finished);
    }
}

TEST_F(SetupWizardsTest, HelpButtonShowsTheWizardsHelp)
{
    Run(false, [](CWizardSheet& sheet) {
        auto* help = sheet.findChild<QPushButton*>(QStringLiteral("helpButton"));
        ASSERT_NE(help, nullptr);
        help->click();
        // The second click shows that help leaves the wizard open and its button working. The
        // script does not end the wizard; Run() then closes the sheet.
        help->click();
    });
    EXPECT_EQ(helps_, 2);
}

TEST_F(SetupWizardsTest, DoubleClickInTheListModifiesIt)
{
    Run(false, [this](CWizardSheet& sheet) {
        // Passes the title page; the directory list after it is still empty.
        sheet.NextButton()->click();
        auto* dirs = Page<CWiz_OptDirList>(sheet);
        ASSERT_NE(dirs, nullptr);
        // Item views receive the mouse on their viewport. The list has no rows yet, so this
        // double-click lands on empty space and must open the dialog all the same.
        QTest::mouseDClick(dirs->List()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(searchDirSetups_, 1);
        EXPECT_EQ(dirs->List()->count(), 1);
        EXPECT_EQ(Offered(sheet), kNextOnly);
    });
}

TEST_F(SetupWizardsTest, MusicFolderIsOfferedAndAddedOnlyWhenTaken)
{
    const std::string music = dir_.Dir() + "Music";
    // Two nested levels show that the sub-folders are followed all the way down, and the hidden
    // one beside them must be left out.
    std::filesystem::create_directories(music + "/Band/Live");
    std::filesystem::create_directories(music + "/.cache");
    options_.musicFolder = QString::fromStdString(music);
    Run(false, [&](CWizardSheet& sheet) {
        sheet.NextButton()->click();
        auto* dirs = Page<CWiz_OptDirList>(sheet);
        ASSERT_NE(dirs, nullptr);
        QPushButton* offer = dirs->SuggestionButton();
        EXPECT_TRUE(offer->isVisible());
        EXPECT_EQ(offer->text().toStdString(), "Add " + music + "/ and its sub-folders");
        // Showing the offer writes nothing, and with the list still empty Next is not offered
        // either.
        EXPECT_TRUE(settings_.GetDirList().empty());
        EXPECT_EQ(Offered(sheet), kNone);
        offer->click();
        // Each parent comes before its sub-folder, each path ends in a slash, and .cache is
        // missing.
        EXPECT_EQ(settings_.GetDirList(),
                  (std::vector<std::string>{music + "/", music + "/Band/", music + "/Band/Live/"}));
        EXPECT_EQ(dirs->List()->count(), 3);
        // Once taken, the offer disappears, so it can't be added a second time.
        EXPECT_FALSE(offer->isVisible());
        EXPECT_EQ(Offered(sheet), kNextOnly);
    });
}

// The general page's two text fields show a placeholder while empty, the stored text while
// they are being edited, and store when they are left (also by Enter pressing Finish).
TEST_F(SetupWizardsTest, GeneralFieldsStoreWhenLeft)
{
    // A directory and one entry are supplied beforehand, so that Next works on the directories
    // page without Modify and no scan is started.
    settings_.AddDirectory(dir_.Dir() + "music");
    playlist_.Add(CSongFile("a.mid", "A", "", 1));
    const bool finished = Run(false, [this](CWizardSheet& sheet) {
        sheet.activateWindow();
        // Three clicks pass the title, directories and file types pages.
        for (int i = 0; i < 3; ++i) sheet.NextButton()->click();
        auto* general = Page<CWiz_OptGeneral>(sheet);
        ASSERT_NE(general, nullptr);
        EXPECT_EQ(general->ChannelsEdit()->text(), QStringLiteral("<All channels you're in>"));
        EXPECT_EQ(general->TargetWindowEdit()->text(),
                  QStringLiteral("<Current or Status Window>"));
        EXPECT_EQ(general->IncomingEdit()->text(), QStringLiteral("<Default mIRC Get Directory>"));
        EXPECT_FALSE(general->TargetWindowEdit()->isEnabled());
        // The target window field is off until local display is ticked, and it has to be on before
        // it can take the focus further down.
        general->LocalDisplayBox()->click();
        EXPECT_TRUE(general->TargetWindowEdit()->isEnabled());
        EXPECT_TRUE(general->TargetWindowLabel()->isEnabled());

        // Focus events reach the fields only in the active window, and both the placeholder and
        // the storing depend on those events.
        QApplication::setActiveWindow(&sheet);
        general->ChannelsEdit()->setFocus();
        EXPECT_EQ(general->ChannelsEdit()->text(), QString());
        // Spaces and commas both separate names and empty pieces are dropped, so " #a, ,#b "
        // becomes "#a #b".
        QTest::keyClicks(general->ChannelsEdit(), QStringLiteral(" #a, ,#b "));
        // Moving on makes the channels field lose the focus, which stores it; the same move clears
        // this field's placeholder.
        general->TargetWindowEdit()->setFocus();
        EXPECT_EQ(settings_.Channels, "#a #b");
        EXPECT_EQ(general->ChannelsEdit()->text(), QStringLiteral("#a #b"));
        EXPECT_EQ(general->TargetWindowEdit()->text(), QString());
        QTest::keyClicks(general->TargetWindowEdit(), QStringLiteral("Status"));
        // Enter presses Finish without the field losing the focus first.
        QTest::keyClick(general->TargetWindowEdit(), Qt::Key_Return);
    });
    EXPECT_TRUE(finished);
    // Finish must store the field that was still being edited, though it had not been left by a
    // focus change.
    EXPECT_EQ(settings_.TargetWindow, "Status");
    EXPECT_EQ(settings_.LocalDisplay, 1);
}

TEST_F(SetupWizardsTest, TextsThatLookLikeMarkupAreShownAsTyped)
{
    Run(false, [](CWizardSheet& sheet) {
        // The search goes through the whole sheet, not just the page in front. With Qt's automatic
        // text format, a label holding something like "<filename>" could be taken for markup.
        for (QLabel* label : sheet.findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        // This box sits on the general page, yet it is found while the title page is showing, so
        // the pages exist as soon as the sheet is open.
        auto* box = sheet.findChild<QCheckBox*>(QStringLiteral("acceptRequestsBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(),
                  QStringLiteral("Queue files when users type \"!request <filename>\""));
        auto* modify = sheet.findChild<QPushButton*>(QStringLiteral("modifyListButton"));
        ASSERT_NE(modify, nullptr);
        EXPECT_EQ(modify->text(), QStringLiteral("Modify\nList"));
    });
}

}  // namespace
