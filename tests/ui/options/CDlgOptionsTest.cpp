// Tests of the "Jinglor Options" sheet on the live settings: the player fields and the
// Play-box rule, the delays, the channels, the Incoming Directory, Modify, the letter
// groups, the remembered page and cancel-to-close.
#include "ui/options/CDlgOptions.h"

#include "DialogDriver.h"
#include "fakes/CFakePrompter.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CIgnoreList.h"
#include "player/CJinglorSettings.h"
#include "ui/editor/CDlgIgnoreList.h"
#include "ui/editor/CDlgInputFilename.h"
#include "ui/options/CDelayField.h"
#include "ui/options/CDlgOptDirList.h"
#include "ui/options/CDlgOptFTypes.h"
#include "ui/options/CDlgOptGeneral.h"
#include "ui/options/CDlgOptLetterGroups.h"
#include "ui/options/CDlgSearchDirSetup.h"
#include "ui/options/CFolderTree.h"
#include "ui/options/CPlaceholderField.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

namespace {

// Drives the options sheet on a live settings object and reads that object back to see what a
// control stores and when. Text fields store as they lose the focus; the tick boxes are stored as
// their page is left or the sheet closes, though clearing a player turns its box off at once. The
// fixture prepares real folders, two players and a directory list, and Open builds the sheet over
// them. Focus events are sent straight to the field, so an edit is committed without the window
// holding the focus.
void Focus(QWidget* w, QEvent::Type type)
{
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

// Types `text` into a field the way a user does: focus in, replace, focus out.
void Type(QLineEdit* field, const QString& text)
{
    // Focus comes in first because that is when a field puts its real text in place of the
    // placeholder; text set earlier could be replaced.
    Focus(field, QEvent::FocusIn);
    field->setText(text);
    Focus(field, QEvent::FocusOut);
}

class OptionsSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = temp_.path().toStdString();
        // The folders must exist, since the directory field checks what is typed against the disk.
        // "tools" is left out of the directory list so Modify has something to add.
        for (const char* d : {"music", "incoming", "tools"})
            std::filesystem::create_directory(root_ + "/" + d);
        settings_.SetPlatform(SPlatform{&posix_, &prompter_});
        settings_.Players[1] = "/usr/bin/xmp";
        settings_.Players[2] = "/usr/bin/mpg123";
        // Set for the type without a player too, so a test can see the sheet clear it.
        for (int& p : settings_.Play) p = 1;
        settings_.AddDirectory(root_ + "/music/");
        settings_.AddDirectory(root_ + "/incoming/");
    }
    // The sheet keeps hold of page_ itself and writes the page shown back to it on closing, so the
    // member has to outlive the sheet.
    CDlgOptions& Open(int page)
    {
        page_ = page;
        sheet_ = std::make_unique<CDlgOptions>(settings_, ignore_, page_, nullptr, &prompter_);
        sheet_->show();
        return *sheet_;
    }

    QTemporaryDir temp_;
    std::string root_;
    CPosixFileSystem posix_{GetFileType};
    CFakePrompter prompter_;
    CJinglorSettings settings_;
    CIgnoreList ignore_{SPlatform{&posix_, &prompter_}};
    int page_ = 0;
    // Declared last so it is destroyed first, while the settings, the ignore list and the prompter
    // it uses still exist.
    std::unique_ptr<CDlgOptions> sheet_;
};

// Except... on the File Types page opens the ignore list with the sheet's prompter: its
// messages come through the one the program's start handed down, not a box of its own.
TEST_F(OptionsSheetTest, ExceptOpensTheIgnoreListWithTheSheetsPrompter)
{
    CDlgOptions& sheet = Open(CDlgOptFTypes::kPageIndex);
    // A real message box, if one opens, is closed, so the check below fails instead of the
    // test waiting for a click.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
    });
    boxes.start(10);
    // Two modal dialogs nest here. The handler for the inner one is set inside the outer's, just
    // before the click that opens it, and nothing opens until the Except click below.
    WhenModalOf<CDlgIgnoreList>([](CDlgIgnoreList* ignore) {
        // "New Filename" as it stands has no known type: the list refuses it.
        WhenModalOf<CDlgInputFilename>(
            [](CDlgInputFilename* input) { Child<QPushButton>(input, "okButton")->click(); });
        Child<QPushButton>(ignore, "addButton")->click();
        ignore->reject();
    });
    Child<QPushButton>(&sheet, "exceptButton")->click();
    EXPECT_EQ(prompter_.LastText(),
              "The filename you entered is already in your Ignore List or wasn't valid.");
}

TEST_F(OptionsSheetTest, ClearingThePlayerDisablesItsPlayBoxAtOnce)
{
    CDlgOptFTypes* page = Open(0).FileTypesPage();
    QCheckBox* modPlay = page->PlayBox(1);
    ASSERT_TRUE(modPlay->isChecked());
    EXPECT_FALSE(page->PlayBox(3)->isEnabled());  // no RealAudio player
    EXPECT_EQ(page->PlayerField(3)->text(), QStringLiteral("<None selected>"));
    // The fixture had set this to 1; opening the sheet turned it off because the type has no
    // player.
    EXPECT_EQ(settings_.Play[3], 0);

    Type(page->PlayerField(1), QString());
    EXPECT_EQ(settings_.Players[1], "");
    EXPECT_EQ(settings_.Play[1], 0);  // at once, not when the page is left
    EXPECT_FALSE(modPlay->isChecked());
    EXPECT_FALSE(modPlay->isEnabled());
    EXPECT_EQ(page->PlayerField(1)->text(), QStringLiteral("<None selected>"));

    // Filled in again: enabled, but left unticked.
    Type(page->PlayerField(1), QStringLiteral("/usr/bin/xmp"));
    EXPECT_TRUE(modPlay->isEnabled());
    EXPECT_FALSE(modPlay->isChecked());
    EXPECT_TRUE(page->PlayBox(0)->isEnabled());  // MIDI needs no player
}

TEST_F(OptionsSheetTest, PlayerFieldRulesAndTheWordsUnderIt)
{
    CDlgOptFTypes* page = Open(0).FileTypesPage();
    const std::string real = root_ + "/tools/Player.EXE";
    // The file is made empty and without the right to run, so it exists yet draws the words under
    // the field.
    std::FILE* f = std::fopen(real.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const struct {
        std::string typed;
        std::string stored;
        bool flagged;
    } cases[] = {
        {"c:\\tools\\nothere.exe", "/usr/bin/mpg123", false},  // refused: the old value stays
        {"c:\\tools\\player", "c:\\tools\\player", true},      // no ".exe": taken as typed
        {real, real, true},                                    // exists, but may not be run
        {"", "", false},
    };
    // The cases share one field and run in order: the first is refused and must find the fixture's
    // player still stored.
    for (const auto& c : cases) {
        Type(page->PlayerField(2), QString::fromStdString(c.typed));
        EXPECT_EQ(settings_.Players[2], c.stored) << c.typed;
        EXPECT_EQ(!page->ProblemLabel(2)->text().isEmpty(), c.flagged) << c.typed;
        // isVisibleTo asks about the label within its page, so the answer does not depend on the
        // window being on screen.
        EXPECT_EQ(page->ProblemLabel(2)->isVisibleTo(page), c.flagged) << c.typed;
    }
    std::filesystem::permissions(real, std::filesystem::perms::owner_all);
    // The same path is typed again because the right to run was granted behind the field's back;
    // the new entry makes it look again.
    Type(page->PlayerField(2), QString::fromStdString(real));
    EXPECT_TRUE(page->ProblemLabel(2)->text().isEmpty());
}

TEST_F(OptionsSheetTest, DelayFieldsClampAndStoreAtOnce)
{
    CDlgOptions& sheet = Open(0);
    auto* modDelay = Child<CDelayField>(sheet.FileTypesPage(), "modPlayerDelay");
    // The order matters: 45 is cut to the top of 30 and -3 raised to 0, then "abc" and an empty
    // field keep the 12 stored before them.
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"45", 30}, {"-3", 0}, {"12", 12}, {"abc", 12}, {"", 12}};
    for (const auto& c : cases) {
        Type(modDelay->Edit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(settings_.Delays[1], c.stored) << c.typed;
        EXPECT_EQ(modDelay->Edit()->text(), QString::number(c.stored)) << c.typed;
    }
    settings_.Delays[1] = 30;
    // The setting was changed directly, so the field has to read it again before its buttons step
    // from it.
    modDelay->Load();
    modDelay->UpButton()->click();
    EXPECT_EQ(settings_.Delays[1], 30);
    modDelay->DownButton()->click();
    EXPECT_EQ(settings_.Delays[1], 29);

    sheet.Tabs()->setCurrentIndex(1);
    auto* songDelay = Child<CDelayField>(sheet.GeneralPage(), "songDelay");
    Type(songDelay->Edit(), QStringLiteral("45"));
    EXPECT_EQ(settings_.Delays[0], 30);
    settings_.Delays[0] = 0;
    songDelay->Load();
    songDelay->DownButton()->click();
    EXPECT_EQ(settings_.Delays[0], 0);
}

TEST_F(OptionsSheetTest, ChannelsAndWindowFields)
{
    CDlgOptions& sheet = Open(1);
    auto* channels = Child<CPlaceholderField>(sheet.GeneralPage(), "channelsEdit");
    auto* window = Child<CPlaceholderField>(sheet.GeneralPage(), "targetWindowEdit");
    EXPECT_EQ(channels->text(), QStringLiteral("<Any/all channels you are on>"));
    EXPECT_EQ(window->text(), QStringLiteral("<Current Window or Status Window>"));
    // Commas and blanks both part the names and empty pieces fall away: "#b,,#c " gives two names.
    // They are stored with one space between.
    Type(channels, QStringLiteral("#a, #b,,#c "));
    EXPECT_EQ(settings_.Channels, "#a #b #c");
    EXPECT_EQ(channels->text(), QStringLiteral("#a #b #c"));
    // Getting the focus shows the real text, never the placeholder.
    Type(channels, QString());
    EXPECT_EQ(settings_.Channels, "");
    Focus(channels, QEvent::FocusIn);
    EXPECT_EQ(channels->text(), QString());
    Focus(channels, QEvent::FocusOut);
    EXPECT_EQ(channels->text(), QStringLiteral("<Any/all channels you are on>"));
    Type(window, QStringLiteral("  #Some Window "));
    EXPECT_EQ(settings_.TargetWindow, "  #Some Window ");
}

TEST_F(OptionsSheetTest, IncomingDirectoryFieldAndTheDirectoryList)
{
    CDlgOptDirList* page = Open(2).DirListPage();
    EXPECT_EQ(page->List()->count(), 2);
    EXPECT_EQ(page->IncomingField()->text(), QStringLiteral("<None set>"));

    // Typed without the final slash, which the stored path gains. The fixture put this folder in
    // the directory list, so setting it here also takes it out there and says so.
    Type(page->IncomingField(), QString::fromStdString(root_ + "/INCOMING"));
    // Typed in another case, stored as the disk spells it (the temporary folder's own
    // mixed case included).
    const std::string stored = root_ + "/incoming/";
    EXPECT_EQ(settings_.DirIncoming, stored);
    EXPECT_EQ(prompter_.LastText(),
              "The directory you entered was already in your directory list.\nIt has been "
              "removed from the list so that it won't interfere with your Incoming Directory.");
    EXPECT_EQ(Lines(page->List()), QStringList{QString::fromStdString(root_ + "/music/")});

    Type(page->IncomingField(), QString::fromStdString(root_ + "/nowhere"));
    EXPECT_EQ(settings_.DirIncoming, stored);
    EXPECT_EQ(page->IncomingField()->text().toStdString(), stored);

    Type(page->IncomingField(), QString());
    EXPECT_EQ(settings_.DirIncoming, "");
    EXPECT_EQ(page->IncomingField()->text(), QStringLiteral("<None set>"));
    sheet_->accept();
    EXPECT_EQ(settings_.DirIncoming, "");
    EXPECT_FALSE(sheet_->Changes().dirList);  // the field marks nothing changed
}

TEST_F(OptionsSheetTest, ModifyTakesTheCopyBackOnlyOnDone)
{
    CDlgOptDirList* page = Open(2).DirListPage();
    // The same steps run twice on one sheet. The close box goes first and must leave both folders
    // alone, so the Done pass starts from the same list.
    for (bool done : {false, true}) {
        WhenModal(
            [this, done](QWidget* w) {
                auto* setup = qobject_cast<CDlgSearchDirSetup*>(w);
                ASSERT_NE(setup, nullptr);
                ASSERT_TRUE(setup->Tree()->SelectPath(QString::fromStdString(root_ + "/tools")));
                Child<QPushButton>(setup, "addButton")->click();
                setup->List()->setCurrentRow(0);
                Child<QPushButton>(setup, "removeButton")->click();
                if (done) Child<QPushButton>(setup, "doneButton")->click();
                else setup->close();  // the close box
            },
            sheet_.get());
        Child<QPushButton>(page, "modifyButton")->click();
        if (!done) {
            EXPECT_EQ(settings_.GetDirList().size(), 2u);
            EXPECT_FALSE(page->Changed());
            EXPECT_EQ(page->List()->count(), 2);
        }
    }
    EXPECT_TRUE(page->Changed());
    EXPECT_EQ(settings_.GetDirList().size(), 2u);  // one added, one removed
    QStringList shown = Lines(page->List());
    // The count is two either way, so it cannot show that the copy was taken; the tools folder
    // among the rows does.
    EXPECT_TRUE(shown.contains(QString::fromStdString(root_ + "/tools/")));
}

TEST_F(OptionsSheetTest, LetterGroupsGroupUngroupAndUngroupAll)
{
    CDlgOptions& sheet = Open(3);
    CDlgOptLetterGroups* page = sheet.LetterGroupsPage();
    QListWidget* list = page->List();
    auto* group = Child<QPushButton>(page, "groupButton");
    auto* ungroup = Child<QPushButton>(page, "ungroupButton");
    // One row for "##" and one for each of 26 letters, so a letter's row is its place in the
    // alphabet: B is 2, E is 5, T is 20.
    ASSERT_EQ(list->count(), 27);
    list->item(2)->setSelected(true);  // B
    EXPECT_FALSE(group->isEnabled());
    list->item(5)->setSelected(true);  // E
    EXPECT_TRUE(group->isEnabled());
    EXPECT_FALSE(ungroup->isEnabled());
    group->click();
    // The group takes in everything from the first to the last selected row, C and D too. Four
    // rows become one, so F moves from row 6 to 3.
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("B-E"));
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("F"));
    // A group is stored as its first and last letter: BB CC DD EE becomes BE.
    EXPECT_EQ(settings_.LetterGrouping,
              "## AA BE FF GG HH II JJ KK LL MM NN OO PP QQ RR SS TT UU VV WW XX YY ZZ");
    EXPECT_TRUE(page->Changed());

    list->item(2)->setSelected(true);
    EXPECT_TRUE(ungroup->isEnabled());
    ungroup->click();
    EXPECT_EQ(settings_.LetterGrouping, CJinglorSettings().LetterGrouping);

    list->item(1)->setSelected(true);
    list->item(20)->setSelected(true);
    group->click();
    Child<QPushButton>(page, "ungroupAllButton")->click();
    EXPECT_EQ(settings_.LetterGrouping,
              "## AA BB CC DD EE FF GG HH II JJ KK LL MM NN OO PP QQ RR SS TT UU VV WW XX YY ZZ");
    EXPECT_EQ(list->count(), 27);
}

TEST_F(OptionsSheetTest, ReopensOnThePageItClosedOnAndCancelBecomesClose)
{
    CDlgOptions& first = Open(3);
    EXPECT_EQ(first.Tabs()->currentIndex(), 3);
    // The letter groups page keeps OK and Cancel as they are.
    EXPECT_EQ(first.OkButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(first.CancelButton()->isEnabled());
    // Going on to the General page is what turns OK into Close and switches Cancel off, since its
    // fields store as they are edited.
    first.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(first.OkButton()->text(), QStringLiteral("Close"));
    EXPECT_FALSE(first.CancelButton()->isEnabled());
    first.accept();
    EXPECT_EQ(page_, 1);

    const QStringList captions{"Filetype Options", "General Options", "Directory List",
                               "Letter Grouping"};
    // A second sheet over the same page_, as at the next opening, must start on the page that the
    // first one stored.
    auto sheet = std::make_unique<CDlgOptions>(settings_, ignore_, page_, nullptr, &prompter_);
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 1);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Jinglor Options"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sheet->Tabs()->tabText(i), captions[i]);
}

TEST_F(OptionsSheetTest, ClosingStoresTheSwitchesOfThePageShown)
{
    CDlgOptions& sheet = Open(1);
    auto* cycle = Child<QCheckBox>(sheet.GeneralPage(), "cycleQueueCheck");
    auto* alt = Child<QCheckBox>(sheet.GeneralPage(), "altRandomCheck");
    cycle->setChecked(true);
    EXPECT_EQ(settings_.CycleQueue, 0);  // stored when the page is left
    alt->click();
    // Closed by Escape, the channels edit still under way.
    auto* channels = Child<CPlaceholderField>(sheet.GeneralPage(), "channelsEdit");
    Focus(channels, QEvent::FocusIn);
    channels->setText(QStringLiteral("#x,#y"));
    // Reject does not undo anything here: it stores the switches and takes in the channels text
    // that has had no focus out.
    sheet.reject();
    EXPECT_EQ(settings_.CycleQueue, 1);
    EXPECT_EQ(settings_.AltRandom, 1);
    EXPECT_EQ(settings_.Channels, "#x #y");
    const SOptionsChanges changes = sheet.Changes();
    EXPECT_TRUE(changes.general);
    EXPECT_FALSE(changes.fileTypes);
    EXPECT_TRUE(changes.Any());

    // Switches of a page never shown are not touched.
    settings_.Broadcast[0] = 1;
    // The assignment yields page_ itself, so the sheet gets 3 and still has the member to write
    // back to. Page 3 is the letter groups, so the File Types boxes are not shown.
    CDlgOptions other(settings_, ignore_, page_ = 3, nullptr, &prompter_);
    other.accept();
    EXPECT_EQ(settings_.Broadcast[0], 1);
    EXPECT_FALSE(other.Changes().Any());
}

TEST_F(OptionsSheetTest, PlayBoxClickMarksTheFileTypesPageChanged)
{
    CDlgOptions& sheet = Open(0);
    auto* broadcastMp3 = Child<QCheckBox>(sheet.FileTypesPage(), "broadcastMp3Check");
    broadcastMp3->click();
    EXPECT_FALSE(sheet.FileTypesPage()->Changed());  // only the Allow Playback row counts
    sheet.FileTypesPage()->PlayBox(2)->click();
    EXPECT_TRUE(sheet.FileTypesPage()->Changed());
    // Still 1 after the click, as a Play box is stored when its page is left, unlike the clearing
    // of a player, which sets it to 0 at once.
    EXPECT_EQ(settings_.Play[2], 1);
    sheet.Tabs()->setCurrentIndex(2);
    EXPECT_EQ(settings_.Play[2], 0);
    EXPECT_EQ(settings_.Broadcast[2], 1);
}

}  // namespace
