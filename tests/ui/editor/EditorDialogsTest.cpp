// Tests of the editor's small dialogs as a user drives them: Rename File's live validation,
// Edit Information's Enter walk, time field and Rename, "New files found!" with Edit and
// Remove, the Import Query's answers, and the prompter the dialogs need.
#include "fakes/CFakePrompter.h"
#include "library/CPlayList.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CJinglorSettings.h"
#include "ui/common/CQtPrompter.h"
#include "ui/editor/CDlgEditInfo.h"
#include "ui/editor/CDlgImportQuery.h"
#include "ui/editor/CDlgNewFilesFound.h"
#include "ui/editor/CDlgRenameFile.h"
#include "ui/editor/CEditorDialogs.h"
#include "ui/options/DialogDriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/ModalDriver.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Shows the window and waits until it is the active one. A widget reports hasFocus() only inside
// the active window, so the focus checks and the steps that rely on leaving a field depend on this
// wait.
void Activate(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

TEST(RenameFileDialogTest, ValidationFollowsEveryChangeOfTheName)
{
    CPlayList list;
    // The file's own name is in the list beside other.mid, so the cases can tell "same as the
    // existing filename" from "already in your playlist".
    list.Add(CSongFile("song.mid", "", "", -1));
    list.Add(CSongFile("other.mid", "", "", -1));
    CFakePrompter prompter;
    CDlgRenameFile dlg("song.mid", list, &prompter);
    Activate(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Rename File..."));
    EXPECT_EQ(dlg.NewNameEdit()->text(), QStringLiteral("song.mid"));
    EXPECT_TRUE(dlg.NewNameEdit()->hasFocus());
    struct SCase {
        const char* typed;
        bool ok;
        const char* text;
    };
    // The valid name has to stay last: the loop leaves it in the field, and the Enter after the
    // loop accepts it. SONG.MID and Other.mid show that both comparisons ignore case.
    const SCase cases[] = {
        {"song.mid", false, "The new filename and the existing filename are the same."},
        {"SONG.MID", false, "The new filename and the existing filename are the same."},
        {"", false, "You must specify a new name for the file."},
        {"song.wav", false,
         "The new filename you've entered is invalid.  Acceptable types are .MID, .MOD, .S3M, .XM, "
         ".IT and .MP3"},
        {"Other.mid", false,
         "A file by the same name as the one you've entered already exists in your playlist."},
        {"new.ra", true, "No problems."},
    };
    for (const SCase& c : cases) {
        dlg.NewNameEdit()->selectAll();
        // Deleting the selection is a step of its own because the empty case types nothing, so
        // only the Backspace can empty the field there.
        QTest::keyClick(dlg.NewNameEdit(), Qt::Key_Backspace);
        QTest::keyClicks(dlg.NewNameEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(dlg.ValidationLabel()->text().toStdString(), c.text) << c.typed;
        // OK stays pressable; Enter on a name that fails says why and keeps the dialog.
        EXPECT_TRUE(dlg.OkButton()->isEnabled()) << c.typed;
        if (c.ok) continue;
        // Forget the prompts of earlier cases, so that the count of one below belongs to this
        // Enter alone.
        prompter.prompts.clear();
        QTest::keyClick(dlg.NewNameEdit(), Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible()) << c.typed;
        // Zero is both QDialog::Rejected and the result of a dialog not yet finished. The
        // visibility check is what shows that it is still open.
        EXPECT_EQ(dlg.result(), 0) << c.typed;
        ASSERT_EQ(prompter.prompts.size(), 1u) << c.typed;
        EXPECT_EQ(prompter.prompts[0].text, std::string("ERROR: ") + c.text);
    }
    // The field still holds new.ra from the last case, so this Enter closes the dialog with OK.
    QTest::keyClick(dlg.NewNameEdit(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.NewName(), "new.ra");
}

TEST(RenameFileDialogTest, OkOnAnInvalidNameSaysWhyAndStaysOpen)
{
    CPlayList list;
    CFakePrompter prompter;
    CDlgRenameFile dlg("song.mid", list, &prompter);
    Activate(dlg);
    dlg.accept();  // Enter reaches OK even while the button is disabled
    EXPECT_EQ(prompter.LastText(),
              "ERROR: The new filename and the existing filename are the same.");
    EXPECT_TRUE(dlg.isVisible());
    // The field holds song.mid, yet NewName() stays empty because no name has been accepted.
    EXPECT_TRUE(dlg.NewName().empty());
}

// One entry, a.mid, with a real file behind it in a temporary folder that is also in the Directory
// List. The file system and the prompter are declared before the settings and the playlist, which
// are given their addresses; members are built in this order and destroyed in reverse.
class EditInfoDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = temp_.path().toStdString() + "/";
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before a test starts.
        std::ofstream(dir_ + "a.mid") << "MThd";
        settings_.AddDirectory(dir_);
        list_.Add(CSongFile("a.mid", "Tune", "Me", 150));
    }
    QTemporaryDir temp_;
    std::string dir_;
    CPosixFileSystem fs_{GetFileType};
    CFakePrompter prompter_;
    CJinglorSettings settings_{SPlatform{&fs_, &prompter_}};
    CPlayList list_{SPlatform{&fs_, &prompter_}};
};

TEST_F(EditInfoDialogTest, EnterWalksTitleDescriptionTimeThenCloses)
{
    CDlgEditInfo dlg(list_.GetSong("a.mid"), list_, settings_, &prompter_);
    Activate(dlg);
    // The stored 150 seconds are 2 * 60 + 30, shown with two digits on each side.
    EXPECT_EQ(dlg.TimeEdit()->text(), QStringLiteral("02:30"));
    ASSERT_TRUE(dlg.TitleEdit()->hasFocus());
    // End drops any selection and puts the cursor after "Tune", so that the "!" is added to the
    // title instead of replacing it.
    QTest::keyClick(dlg.TitleEdit(), Qt::Key_End);
    QTest::keyClicks(dlg.TitleEdit(), "!");
    QTest::keyClick(dlg.TitleEdit(), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.DescEdit()->hasFocus());
    QTest::keyClick(dlg.DescEdit(), Qt::Key_Return);
    ASSERT_TRUE(dlg.TimeEdit()->hasFocus());
    dlg.TimeEdit()->selectAll();
    QTest::keyClicks(dlg.TimeEdit(), "2:5");
    QTest::keyClick(dlg.TimeEdit(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.Entry().Title(), "Tune!");
    // In "2:5" the part after the colon is plain seconds: 2 * 60 + 5 = 125, not two minutes fifty.
    EXPECT_EQ(dlg.Entry().length, 125);
}

TEST_F(EditInfoDialogTest, LeavingTheTimeFieldNormalisesItAndMarksTheEntryChanged)
{
    struct SCase {
        const char* typed;
        const char* shown;
    };
    for (const SCase c : {SCase{"2:30", "02:30"}, SCase{"", "???"}, SCase{"90", "01:30"}}) {
        // A new dialog for each case, so that IsChanged() cannot be left over from the one before.
        CDlgEditInfo dlg(list_.GetSong("a.mid"), list_, settings_, &prompter_);
        Activate(dlg);
        dlg.TimeEdit()->setFocus();
        dlg.TimeEdit()->setText(QString::fromLatin1(c.typed));
        // Moving the focus away is what rewrites the time; setText alone leaves it as typed.
        dlg.TitleEdit()->setFocus();
        EXPECT_EQ(dlg.TimeEdit()->text().toStdString(), c.shown) << c.typed;
        EXPECT_TRUE(dlg.IsChanged());
    }
}

TEST_F(EditInfoDialogTest, RenameStaysDoneAfterCancel)
{
    CDlgEditInfo dlg(list_.GetSong("a.mid"), list_, settings_, &prompter_);
    Activate(dlg);
    // Set up before the click, because the click opens Rename File as a modal dialog and returns
    // only once that has closed.
    WhenModalOf<CDlgRenameFile>([](CDlgRenameFile* rename) {
        rename->NewNameEdit()->setText(QStringLiteral("b.mid"));
        rename->OkButton()->click();
    });
    dlg.RenameButton()->click();
    EXPECT_EQ(dlg.FilenameEdit()->text(), QStringLiteral("b.mid"));
    // Cancel comes after the rename has reached both the disk and the playlist. It does not undo
    // either, and IsChanged() still reports the change.
    dlg.reject();
    EXPECT_TRUE(std::filesystem::exists(dir_ + "b.mid"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "a.mid"));
    EXPECT_EQ(list_.GetSong("b.mid").Title(), "Tune");
    EXPECT_TRUE(dlg.IsChanged());
}

TEST_F(EditInfoDialogTest, NewFilesFoundEditsAndRemovesRows)
{
    // Only a.mid exists on disk. The dialog works on this list itself, so edits and removals are
    // read back from it without pressing OK.
    CPlayList found(SPlatform{&fs_, &prompter_});
    for (const char* n : {"a.mid", "b.mid", "c.mid", "d.mid"}) found.Add(CSongFile(n, "", "", -1));
    CDlgNewFilesFound dlg(found, settings_, &prompter_);
    Activate(dlg);
    EXPECT_EQ(Lines(dlg.List()), (QStringList{"a.mid", "b.mid", "c.mid", "d.mid"}));
    EXPECT_TRUE(dlg.EditButton()->isEnabled());

    // Edit of the caret row through Edit Information.
    dlg.List()->setCurrentRow(0);
    WhenModalOf<CDlgEditInfo>([](CDlgEditInfo* info) {
        info->TitleEdit()->setText(QStringLiteral("Found Tune"));
        info->TimeEdit()->setFocus();  // Enter from the time field closes with OK
        QTest::keyClick(info->TimeEdit(), Qt::Key_Return);
    });
    dlg.EditButton()->click();
    EXPECT_EQ(found.GetSong("a.mid").Title(), "Found Tune");

    // Remove of two rows selects the row where the first one was.
    dlg.List()->clearSelection();
    dlg.List()->item(1)->setSelected(true);
    dlg.List()->item(3)->setSelected(true);
    // Edit needs a single row, while Remove takes several.
    EXPECT_FALSE(dlg.EditButton()->isEnabled());
    EXPECT_TRUE(dlg.RemoveButton()->isEnabled());
    dlg.RemoveButton()->click();
    EXPECT_EQ(Lines(dlg.List()), (QStringList{"a.mid", "c.mid"}));
    EXPECT_EQ(found.GetCount(), 2);
    // Rows 1 and 3, b.mid and d.mid, are gone. The first of them was row 1, which now holds c.mid.
    EXPECT_EQ(dlg.List()->currentRow(), 1);

    // Removing every row and OK leaves nothing to add.
    dlg.List()->selectAll();
    dlg.RemoveButton()->click();
    EXPECT_EQ(found.GetCount(), 0);
    EXPECT_FALSE(dlg.RemoveButton()->isEnabled());
}

TEST(ImportQueryTest, EachButtonGivesItsAnswerAndNoIsTheDefault)
{
    struct SCase {
        const char* button;
        EImportAnswer answer;
    };
    const SCase cases[] = {{"yesButton", EImportAnswer::Yes},
                           {"noButton", EImportAnswer::No},
                           {"allButton", EImportAnswer::All},
                           {"noneButton", EImportAnswer::None},
                           {"cancelButton", EImportAnswer::Cancel}};
    for (const SCase& c : cases) {
        CQtPrompter prompter;
        // The handler has to be waiting before AskImport, which returns only when the query is
        // answered. Capturing the case by reference works because that happens within the same
        // pass of the loop.
        WhenModalOf<CDlgImportQuery>([&c](CDlgImportQuery* query) {
            EXPECT_EQ(query->windowTitle(), QStringLiteral("Import Query"));
            EXPECT_TRUE(Child<QPushButton>(query, "noButton")->isDefault());
            EXPECT_EQ(Child<QLabel>(query, "have")->text(), QStringLiteral("Mine -> 4 bytes <-"));
            Child<QPushButton>(query, c.button)->click();
        });
        EXPECT_EQ(prompter.AskImport("a.mid", "Mine -> 4 bytes <-", "Theirs -> 4 bytes <-"),
                  c.answer)
            << c.button;
    }
}

// The editor's dialogs (the new-playlist wizard among them) show their messages through the
// prompter the program's start hands down; without one the program stops and names it
// rather than open message boxes of its own.
TEST(EditorDialogsDeathTest, WithoutAPrompterTheProgramStopsNamingIt)
{
    // This style starts the test program afresh for the death check instead of only forking the
    // running process, which matters once Qt may have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Constructing the object is enough to stop the program; the text is matched against what the
    // dying process writes to stderr.
    EXPECT_DEATH(CEditorDialogs(nullptr, nullptr),
                 "The Playlist Editor's prompter was not handed down");
}

}  // namespace
