// Tests of the Playlist Editor window as a user drives it, on a temporary music folder:
// the Enter walk through the real fields, Remove and Delete with their buttons, a scan over
// two folders through the real scan and "New files found!" dialogs, Save File through the
// Select Directory dialog, the Auditioner's Delete, and progress during a long scan.
#include "ui/editor/CDlgPlayListEditor.h"

#include "app/CDlgPlayListEditorCore.h"
#include "fakes/CFakePrompter.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "platform/qt/CQtTrash.h"
#include "player/CIgnoreList.h"
#include "support/TextFiles.h"
#include "ui/editor/CDlgNewFilesFound.h"
#include "ui/editor/CDlgScanNewFiles.h"
#include "ui/options/CDlgSelectDir.h"
#include "ui/options/DialogDriver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include "support/ModalDriver.h"
#include <gtest/gtest.h>

#include <filesystem>

namespace {

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

class PlayListEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = temp_.path().toStdString() + "/";
        for (const char* folder : {"music", "more", "incoming", "share"})
            std::filesystem::create_directory(dir_ + folder);
        ignore_.SetPath(dir_ + "jgreqign.lst");
        // Delete puts files into the desktop's Trash: this test's own, under its data folder.
        oldDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir_ + "share"));
    }
    void TearDown() override
    {
        dlg_.reset();
        if (oldDataHome_.isEmpty()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", oldDataHome_);
    }

    // The editor on a playlist of `listed` (each a file in music/), music/ in the Directory
    // List and incoming/ as the Incoming Directory.
    CDlgPlayListEditor& Open(const std::vector<std::string>& listed)
    {
        CPlayList master(platform_);
        for (const std::string& name : listed) {
            master.Add(CSongFile(name, "Title " + name, "", 60));
            WriteText(dir_ + "music/" + name, "MThd");
        }
        CJinglorSettings settings(platform_);
        settings.AddDirectory(dir_ + "music/");
        settings.DirIncoming = dir_ + "incoming/";
        settings.Play[0] = 1;
        // A second Open: the old window still talks to its core while it goes.
        dlg_.reset();
        core_ = std::make_unique<CDlgPlayListEditorCore>(platform_);
        core_->SetPlayList(master);
        core_->SetSettings(settings);
        core_->SetIgnoreList(&ignore_);
        dlg_ = std::make_unique<CDlgPlayListEditor>(*core_, &prompter_, trash_);
        dlg_->show();
        QApplication::setActiveWindow(dlg_.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg_.get()));
        return *dlg_;
    }

    QStringList Rows() const
    {
        return static_cast<QStringListModel*>(dlg_->List()->model())->stringList();
    }

    // A click on a row, as the mouse gives it: focus to the list, then the selection.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QListView* list = dlg_->List();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    QTemporaryDir temp_;
    std::string dir_;
    QByteArray oldDataHome_;
    CPosixFileSystem fs_{GetFileType};
    CFakePrompter prompter_;
    SPlatform platform_{&fs_, &prompter_};
    CIgnoreList ignore_{platform_};
    // The desktop's Trash, as the program hands it down: under this test's data folder.
    CQtTrash trash_;
    std::unique_ptr<CDlgPlayListEditorCore> core_;
    std::unique_ptr<CDlgPlayListEditor> dlg_;
};

TEST_F(PlayListEditorTest, OpensOnTheMasterPlaylistWithNothingSelected)
{
    WriteText(dir_ + "incoming/new.mid", "x");
    CDlgPlayListEditor& dlg = Open({"a.mid", "b.mid"});
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Playlist Editor"));
    EXPECT_EQ(Rows(), (QStringList{"a.mid", "b.mid"}));
    EXPECT_TRUE(dlg.MasterRadio()->isChecked());
    EXPECT_EQ(dlg.FilenameEdit()->text(), QStringLiteral("<No Selection>"));
    EXPECT_EQ(dlg.ListLabel()->text(), QStringLiteral("Master Playlist (2 files)"));
    EXPECT_EQ(dlg.Combo()->count(), 1);
    EXPECT_EQ(dlg.StatusLabel()->text(),
              QStringLiteral("There is 1 file waiting to be auditioned.\nUse the combo box above "
                             "to select a file."));
    EXPECT_FALSE(dlg.Button("removeButton")->isEnabled());
    EXPECT_FALSE(dlg.Button("deleteButton")->isEnabled());
    EXPECT_TRUE(dlg.Button("applyButton")->isDefault());
    // Nothing is selected, though a file is waiting: the fields belong to no entry.
    for (QWidget* w : std::initializer_list<QWidget*>{dlg.TitleEdit(), dlg.DescEdit(),
                                                      dlg.TimeEdit(), dlg.Button("renameButton")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // A row selected turns them on.
    ClickRow(0);
    EXPECT_TRUE(dlg.TitleEdit()->isEnabled());
    EXPECT_TRUE(dlg.Button("renameButton")->isEnabled());
}

// The list with nothing chosen, reached by the keyboard (Shift+Tab from the button after
// it, a command that hands it the focus, or the window coming back) shows no focus frame on
// a row: the viewport looks as it does without the focus. The first arrow key then chooses
// the first row, not the second.
TEST_F(PlayListEditorTest, TheListTakesTheFocusWithoutAFrameAndTheFirstArrowChoosesRowOne)
{
    struct SCase {
        const char* how;
        void (*focus)(CDlgPlayListEditor& dlg);
    };
    const SCase cases[] = {
        {"Shift+Tab",
         [](CDlgPlayListEditor& dlg) {
             QTest::keyClick(dlg.Button("scanButton"), Qt::Key_Tab, Qt::ShiftModifier);
         }},
        {"handed the focus",
         [](CDlgPlayListEditor& dlg) {
             // As a key press does: the style draws focus frames only in a window the
             // keyboard drives.
             dlg.setAttribute(Qt::WA_KeyboardFocusChange);
             dlg.FocusControl(EEditorControl::List);
         }},
        {"the window comes back",
         [](CDlgPlayListEditor& dlg) {
             QWidget other;
             other.show();
             QApplication::setActiveWindow(&other);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             dlg.List()->setFocus(Qt::OtherFocusReason);
             dlg.setAttribute(Qt::WA_KeyboardFocusChange);
             QApplication::setActiveWindow(&dlg);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.how);
        CDlgPlayListEditor& dlg = Open({"a.mid", "b.mid", "c.mid"});
        QListView* list = dlg.List();
        dlg.Button("scanButton")->setFocus(Qt::OtherFocusReason);
        const QImage unfocused = list->viewport()->grab().toImage();
        c.focus(dlg);
        ASSERT_TRUE(list->hasFocus());
        EXPECT_FALSE(list->currentIndex().isValid());
        EXPECT_TRUE(dlg.ListSelection().empty());
        EXPECT_EQ(list->viewport()->grab().toImage(), unfocused);
        // The core still reads the first row as the caret, as before any row was chosen.
        EXPECT_EQ(dlg.ListCaret(), 0);

        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(dlg.ListSelection(), std::vector<int>{0});
        EXPECT_EQ(list->currentIndex().row(), 0);
        EXPECT_EQ(dlg.FilenameEdit()->text(), QStringLiteral("a.mid (4 bytes)"));
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(dlg.ListSelection(), std::vector<int>{1});
    }
}

// Once a row has the caret, the focus frame is Qt's as ever: the row is drawn differently
// with the focus than without (the check above would catch nothing if it never was).
TEST_F(PlayListEditorTest, AChosenRowStillShowsTheFocusFrame)
{
    CDlgPlayListEditor& dlg = Open({"a.mid", "b.mid", "c.mid"});
    QListView* list = dlg.List();
    QPushButton* scan = dlg.Button("scanButton");
    scan->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(scan, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(list->hasFocus());
    // A click chooses the row; a Ctrl+click on it leaves the caret there but takes the row
    // out of the selection.
    ClickRow(0);
    ClickRow(0, Qt::ControlModifier);
    ASSERT_TRUE(dlg.ListSelection().empty());
    ASSERT_EQ(list->currentIndex().row(), 0);
    const QImage focused = list->viewport()->grab().toImage();
    scan->setFocus(Qt::OtherFocusReason);
    EXPECT_NE(list->viewport()->grab().toImage(), focused);
}

TEST_F(PlayListEditorTest, EnterWalksTheFieldsAndShowsTheTimeNormalised)
{
    CDlgPlayListEditor& dlg = Open({"a.mid", "b.mid"});
    ClickRow(1);
    EXPECT_EQ(dlg.FilenameEdit()->text(), QStringLiteral("b.mid (4 bytes)"));
    QTest::keyClick(dlg.List(), Qt::Key_Return);
    ASSERT_TRUE(dlg.TitleEdit()->hasFocus());
    dlg.TitleEdit()->selectAll();
    QTest::keyClicks(dlg.TitleEdit(), "Typed");
    QTest::keyClick(dlg.TitleEdit(), Qt::Key_Return);
    EXPECT_TRUE(dlg.DescEdit()->hasFocus());
    EXPECT_EQ(core_->PlayList().GetSong("b.mid").Title(), "Typed");
    QTest::keyClick(dlg.DescEdit(), Qt::Key_Return);
    ASSERT_TRUE(dlg.TimeEdit()->hasFocus());
    dlg.TimeEdit()->selectAll();
    QTest::keyClicks(dlg.TimeEdit(), "3:5");
    QTest::keyClick(dlg.TimeEdit(), Qt::Key_Return);
    EXPECT_EQ(core_->PlayList().GetSong("b.mid").length, 185);
    EXPECT_EQ(dlg.TimeEdit()->text(), QStringLiteral("03:05"));
    EXPECT_TRUE(dlg.List()->hasFocus());

    // Letters only as the time: no length.
    QTest::keyClick(dlg.List(), Qt::Key_Return);
    QTest::keyClick(dlg.TitleEdit(), Qt::Key_Return);
    QTest::keyClick(dlg.DescEdit(), Qt::Key_Return);
    dlg.TimeEdit()->selectAll();
    QTest::keyClicks(dlg.TimeEdit(), "abc");
    QTest::keyClick(dlg.TimeEdit(), Qt::Key_Return);
    EXPECT_EQ(core_->PlayList().GetSong("b.mid").length, -1);
    EXPECT_EQ(dlg.TimeEdit()->text(), QStringLiteral("???"));
}

TEST_F(PlayListEditorTest, RemoveOfSeveralRowsLeavesTheFilesAndDeleteNeedsOneRow)
{
    CDlgPlayListEditor& dlg = Open({"a.mid", "b.mid", "c.mid", "d.mid"});
    ClickRow(0);
    ClickRow(1, Qt::ControlModifier);
    ClickRow(3, Qt::ControlModifier);
    EXPECT_TRUE(dlg.Button("removeButton")->isEnabled());
    EXPECT_FALSE(dlg.Button("deleteButton")->isEnabled());
    QTest::mouseClick(dlg.Button("removeButton"), Qt::LeftButton);
    EXPECT_EQ(Rows(), (QStringList{"c.mid"}));
    EXPECT_EQ(core_->PlayList().GetCount(), 1);
    EXPECT_TRUE(core_->IsListChanged());
    for (const char* n : {"a.mid", "b.mid", "c.mid", "d.mid"})
        EXPECT_TRUE(Exists(dir_ + "music/" + n)) << n;

    ClickRow(0);
    ASSERT_TRUE(dlg.Button("deleteButton")->isEnabled());
    prompter_.answers = {EPromptAnswer::Yes};
    QTest::mouseClick(dlg.Button("deleteButton"), Qt::LeftButton);
    EXPECT_EQ(prompter_.LastText(), "Are you sure you want to delete c.mid from your hard drive?");
    EXPECT_FALSE(Exists(dir_ + "music/c.mid"));
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(dlg.ListLabel()->text(), QStringLiteral("Master Playlist (0 files)"));
}

// Both Delete buttons move the file into the desktop's Trash, under the name it has on
// disk, with the record that lets the file manager put it back where it was.
TEST_F(PlayListEditorTest, DeleteMovesTheFileIntoTheTrashWithItsRecord)
{
    WriteText(dir_ + "music/Gift Song.mid", "listed");
    WriteText(dir_ + "incoming/Sent Tune.mid", "sent");
    CDlgPlayListEditor& dlg = Open({});
    std::string name = "Gift Song.mid";
    core_->PlayList().AddNewFile(name);
    core_->OnInitDialog();
    ClickRow(0);
    prompter_.answers = {EPromptAnswer::Yes};
    QTest::mouseClick(dlg.Button("deleteButton"), Qt::LeftButton);
    EXPECT_EQ(prompter_.LastText(),
              "Are you sure you want to delete gift song.mid from your hard drive?");

    dlg.Combo()->setCurrentIndex(0);
    prompter_.answers = {EPromptAnswer::Yes};
    QTest::mouseClick(dlg.Button("auditionDeleteButton"), Qt::LeftButton);
    EXPECT_EQ(prompter_.LastText(),
              "Are you sure you want to delete sent tune.mid from your hard drive?");

    const std::string trash = dir_ + "share/Trash/";
    const std::pair<std::string, std::string> moved[] = {{"music/Gift Song.mid", "listed"},
                                                         {"incoming/Sent Tune.mid", "sent"}};
    for (const auto& [rel, bytes] : moved) {
        SCOPED_TRACE(rel);
        const std::string file = rel.substr(rel.find('/') + 1);
        EXPECT_FALSE(Exists(dir_ + rel));
        std::ifstream in(trash + "files/" + file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
        std::ifstream info(trash + "info/" + file + ".trashinfo");
        const std::string record(std::istreambuf_iterator<char>(info), {});
        EXPECT_NE(record.find("[Trash Info]"), std::string::npos) << record;
        EXPECT_NE(record.find("Path="), std::string::npos) << record;
        EXPECT_NE(record.find("DeletionDate="), std::string::npos) << record;
    }
    EXPECT_EQ(core_->PlayList().GetCount(), 0);
}

TEST_F(PlayListEditorTest, ScanOverTwoFoldersThroughItsDialogsAddsTheSharedFileOnce)
{
    CDlgPlayListEditor& dlg = Open({"a.mid"});
    core_->Settings().AddDirectory(dir_ + "more/");
    WriteText(dir_ + "music/Song.MID", "1");
    WriteText(dir_ + "more/song.mid", "1");
    WriteText(dir_ + "more/tune.xm", "1");
    QStringList shown;
    WhenModal(
        [&shown](QWidget* w) {
            auto* scan = qobject_cast<CDlgScanNewFiles*>(w);
            ASSERT_NE(scan, nullptr);
            EXPECT_TRUE(scan->KindCheck(0)->isChecked());
            EXPECT_FALSE(scan->KindCheck(1)->isChecked());
            scan->KindCheck(0)->click();  // nothing ticked: OK is off
            EXPECT_FALSE(scan->OkButton()->isEnabled());
            scan->KindCheck(0)->click();
            scan->KindCheck(1)->click();
            WhenModalOf<CDlgNewFilesFound>([&shown](CDlgNewFilesFound* found) {
                shown = Lines(found->List());
                Child<QPushButton>(found, "okButton")->click();
            });
            scan->OkButton()->click();
        },
        &dlg);
    QTest::mouseClick(dlg.Button("scanButton"), Qt::LeftButton);
    EXPECT_EQ(shown, (QStringList{"song.mid", "tune.xm"}));
    EXPECT_EQ(Rows(), (QStringList{"a.mid", "song.mid", "tune.xm"}));
    EXPECT_TRUE(core_->IsListChanged());
}

TEST_F(PlayListEditorTest, SaveFileAnsweredNoStoresTheFileUnderABangName)
{
    WriteText(dir_ + "incoming/a.mid", "new bytes");
    WriteText(dir_ + "more/!a.mid", "someone else");
    CDlgPlayListEditor& dlg = Open({"a.mid"});
    core_->Settings().AddDirectory(dir_ + "more/");
    dlg.Combo()->setFocus();
    dlg.Combo()->setCurrentIndex(0);
    prompter_.answers = {EPromptAnswer::No};
    WhenModal(
        [this](QWidget* w) {
            auto* select = qobject_cast<CDlgSelectDir*>(w);
            ASSERT_NE(select, nullptr);
            QListWidget* list = select->List();
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().endsWith(QStringLiteral("more/"))) list->setCurrentRow(i);
            Child<QPushButton>(select, "okButton")->click();
        },
        &dlg);
    QTest::mouseClick(dlg.Button("saveFileButton"), Qt::LeftButton);
    EXPECT_EQ(prompter_.LastText(),
              "Your new file has been renamed to '!!a.mid' to avoid making a duplicate entry.");
    EXPECT_TRUE(Exists(dir_ + "more/!!a.mid"));
    EXPECT_FALSE(Exists(dir_ + "incoming/a.mid"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("!!a.mid")));
    EXPECT_TRUE(ignore_.Contains("a.mid"));
    EXPECT_EQ(dlg.Combo()->count(), 0);
    EXPECT_EQ(dlg.StatusLabel()->text(),
              QStringLiteral("There are no files waiting to be auditioned."));
}

TEST_F(PlayListEditorTest, AuditionDeleteRemovesTheFileAndSelectsTheNewLastRow)
{
    for (const char* n : {"x.mid", "y.mid"}) WriteText(dir_ + "incoming/" + n, "1");
    CDlgPlayListEditor& dlg = Open({});
    dlg.Combo()->setFocus();
    dlg.Combo()->setCurrentIndex(1);
    EXPECT_TRUE(dlg.AuditionRadio()->isChecked());
    prompter_.answers = {EPromptAnswer::Yes};
    QTest::mouseClick(dlg.Button("auditionDeleteButton"), Qt::LeftButton);
    EXPECT_FALSE(Exists(dir_ + "incoming/y.mid"));
    EXPECT_TRUE(ignore_.Contains("y.mid"));
    EXPECT_EQ(dlg.Combo()->currentIndex(), 0);
    EXPECT_EQ(dlg.FilenameEdit()->text(), QStringLiteral("x.mid (1 bytes)"));
}

TEST_F(PlayListEditorTest, ATitleTypedForAWaitingFileSurvivesReopening)
{
    WriteText(dir_ + "incoming/new.mid", "1");
    {
        CDlgPlayListEditor& dlg = Open({});
        dlg.Combo()->setFocus();
        dlg.Combo()->setCurrentIndex(0);
        dlg.TitleEdit()->setFocus();
        QTest::keyClicks(dlg.TitleEdit(), " Heard");
        dlg.DescEdit()->setFocus();  // leaving the title stores it
        dlg_->reject();
    }
    CDlgPlayListEditor& again = Open({});
    EXPECT_EQ(core_->AuditionList().GetSong("new.mid").Title(), "new.mid Heard");
    again.Combo()->setFocus();
    EXPECT_EQ(again.TitleEdit()->text(), QStringLiteral("new.mid Heard"));
}

TEST_F(PlayListEditorTest, EscapeClosesWithoutDoneAndDoneAccepts)
{
    CDlgPlayListEditor& dlg = Open({"a.mid"});
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
    CDlgPlayListEditor& again = Open({"a.mid"});
    QTest::mouseClick(again.Button("doneButton"), Qt::LeftButton);
    EXPECT_EQ(again.result(), int(QDialog::Accepted));
}

TEST_F(PlayListEditorTest, NewOpensTheNewPlaylistWizardAndCancelChangesNothing)
{
    CDlgPlayListEditor& dlg = Open({"a.mid"});
    QString opened;
    WhenModal(
        [&opened](QWidget* w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            auto* wizard = qobject_cast<QDialog*>(w);
            ASSERT_NE(wizard, nullptr);
            wizard->reject();
        },
        &dlg);
    dlg.Action("newAction")->trigger();
    EXPECT_EQ(opened, QStringLiteral("CWizardSheet"));
    EXPECT_EQ(prompter_.LastText(), "No changes have been made to your options or your Playlist.");
    EXPECT_EQ(Rows(), (QStringList{"a.mid"}));
}

TEST_F(PlayListEditorTest, OptionsOpensTheSheetOnTheCopyAndRescansAfterwards)
{
    CDlgPlayListEditor& dlg = Open({"a.mid"});
    EXPECT_EQ(dlg.Combo()->count(), 0);
    QString opened;
    WhenModal(
        [this, &opened](QWidget* w) {
            opened = QString::fromLatin1(w->metaObject()->className());
            // A file arrives while the sheet is open; the rescan after it shows it.
            WriteText(dir_ + "incoming/late.mid", "1");
            qobject_cast<QDialog*>(w)->reject();
        },
        &dlg);
    QTest::mouseClick(dlg.Button("optionsButton"), Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("CDlgOptions"));
    EXPECT_EQ(dlg.Combo()->count(), 1);
    EXPECT_TRUE(dlg.AuditionRadio()->isChecked());
}

}  // namespace
