// The new-playlist wizard from the Playlist Editor's File, New, through the real windows: an
// existing profile, the editor opened from the main window. Finish replaces the editor's list
// with the new one and saves it under the name chosen in Save As; after Done the main window
// shows it. A cancel leaves "No changes have been made to your options or your Playlist." and
// the editor's list and settings as they were.
#include "ui/main/CJinglorDlg.h"

#include "app/CJinglorDlgCore.h"
#include "fakes/CFakeClock.h"
#include "fakes/CFakeMci.h"
#include "fakes/CFakeProcessControl.h"
#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"
#include "platform/posix/CPosixFileSystem.h"
#include "support/CModalScript.h"
#include "support/MainWindowFakes.h"
#include "support/TextFiles.h"
#include "ui/editor/CDlgPlayListEditor.h"
#include "ui/editor/CDlgScanNewFiles.h"
#include "ui/main/CTreePanel.h"
#include "ui/options/CDlgSearchDirSetup.h"
#include "ui/options/CFolderTree.h"
#include "ui/wizard/CWizSetup_NewMPL.h"
#include "ui/wizard/CWiz_OptDirList.h"
#include "ui/wizard/CWiz_OptFileTypes.h"
#include "ui/wizard/CWiz_OptGeneral.h"
#include "ui/wizard/CWizardSheet.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Tells wizard steps apart by page: all pages live in one CWizardSheet class, so the window type
// alone can't say where the wizard stands. The cast gives null for another page class, or when no
// page is active, and the step then does not match.
template <typename T> std::function<bool(CWizardSheet*)> OnPage()
{
    return [](CWizardSheet* sheet) { return qobject_cast<T*>(sheet->ActivePage()) != nullptr; };
}

// Accepts whichever editor window turns up. The steps before and after the wizard both use it, so
// only their place in the script tells them apart.
std::function<bool(CDlgPlayListEditor*)> Any()
{
    return [](CDlgPlayListEditor*) { return true; };
}

class NewPlayListTest : public ::testing::Test {
protected:
    // Builds the profile on disk first and the window last, because the window is started on a
    // program folder that already holds a playlist and an ini file.
    void SetUp() override
    {
        // QTemporaryDir gives its path without a trailing slash. Adding one here lets all the
        // folders below end in a slash, so file names can be appended directly and the paths
        // compare equal to the stored directory list.
        root_ = temp_.path().toStdString() + "/";
        program_ = root_ + "program/";
        oldMusic_ = root_ + "old/";
        newMusic_ = root_ + "new/";
        for (const std::string& d : {program_, oldMusic_, newMusic_})
            std::filesystem::create_directory(d);
        // All five files hold the same four letters whatever their extension, so the tests can
        // rest on names and counts but not on real music data.
        for (const char* n : {"a.mid", "b.mid"}) WriteText(oldMusic_ + n, "MThd");
        for (const char* n : {"x.mid", "y.s3m", "z.it"}) WriteText(newMusic_ + n, "MThd");
        // The null is the prompter's place in SPlatform; this list is built and saved without one.
        CPlayList old(SPlatform{&fs_, nullptr});
        old.SetTitle("Old List");
        old.Add(CSongFile("a.mid", "Song A", "", 30));
        old.Add(CSongFile("b.mid", "Song B", "", 40));
        ASSERT_TRUE(old.Save(program_ + "old.jgm"));
        // Kept as raw bytes, so that the comparison at the end of both tests notices a rewrite of
        // the old file even if the new content would load as the same list.
        oldBytes_ = ReadText(program_ + "old.jgm");
        // The neighbouring literals join into one string before the + is applied, so the file
        // reads as five lines. Both tests rely on these values later: #old must show up on the
        // general page, and the old folder must be the single entry on the directories page.
        WriteText(program_ + "Jinglor.ini", "PlayListFile=" + program_ +
                                                "old.jgm\r\nPlay=1,1,0,0,0\r\n"
                                                "ShowSplash=0\r\nChannels=#old\r\nDirListItem=" +
                                                oldMusic_ + "\r\n");
        // Set before the window is made, so that code reading it from then on finds a folder
        // inside this test's own temporary directory. The variable belongs to the whole process,
        // not to the fixture.
        qputenv("JINGLOR_DDE_DIR", QByteArray::fromStdString(root_ + "dde"));

        dlg_ = fakes_.MakeWindow(mirc_, fs_, program_);
        dlg_->Start();
        dlg_->show();
    }

    // Reads the first column through the view's model, top to bottom. Without the view or its
    // model it returns an empty list, so the caller's comparison fails with a readable difference
    // instead of a crash.
    QStringList EditorRows(CDlgPlayListEditor* editor)
    {
        auto* list = editor->findChild<QAbstractItemView*>(QStringLiteral("masterList"));
        QStringList rows;
        if (list == nullptr || list->model() == nullptr) return rows;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            rows << list->model()->index(i, 0).data().toString();
        return rows;
    }

    // Declared first and so destroyed last: the window, the channel and the fakes are gone before
    // the folder they worked in is removed.
    QTemporaryDir temp_;
    std::string root_, program_, oldMusic_, newMusic_, oldBytes_;
    // Must stay above mirc_, which takes its address while the fixture is being constructed.
    CPosixFileSystem fs_{GetFileType};
    SMainWindowFakes fakes_;
    CMircChannel mirc_{SPlatform{&fs_, nullptr}};
    // Held by pointer because it can be made only in SetUp, once the files are written. As the
    // last member it is destroyed before mirc_, fakes_ and fs_, which it was handed.
    std::unique_ptr<CJinglorDlg> dlg_;
};

// The whole script is queued before the first click, since the dialogs run inside that click and
// the test body gets no turn until they have closed. The steps then follow the user's path:
// editor, title, directories, scan, file types, general, Save As, editor again.
TEST_F(NewPlayListTest, FinishReplacesTheListAndSavesItUnderTheChosenName)
{
    const std::string saved = program_ + "fresh.jgm";
    CModalScript script;
    script.Then<CDlgPlayListEditor>("editor", Any(), [](CDlgPlayListEditor* editor) {
        editor->Action("newAction")->trigger();
    });
    script.Then<CWizardSheet>("title", OnPage<CWizSetup_NewMPL>(), [](CWizardSheet* sheet) {
        auto* page = qobject_cast<CWizSetup_NewMPL*>(sheet->ActivePage());
        EXPECT_EQ(page->TitleEdit()->text(), QStringLiteral("Untitled"));
        page->TitleEdit()->setText(QStringLiteral("Fresh Start"));
        // The title is not checked here. It is checked at the end, in the saved file and in the
        // main window.
        sheet->NextButton()->click();
    });
    // The directories page has two steps: this one opens the folder dialog, and the one named
    // "scan" presses Next once that dialog has closed. Their order in the script is what separates
    // them.
    script.Then<CWizardSheet>("directories", OnPage<CWiz_OptDirList>(),
                              [this](CWizardSheet* sheet) {
                                  auto* page = qobject_cast<CWiz_OptDirList*>(sheet->ActivePage());
                                  // The wizard starts from the editor's settings.
                                  ASSERT_EQ(page->List()->count(), 1);
                                  EXPECT_EQ(page->List()->item(0)->text().toStdString(), oldMusic_);
                                  page->ModifyButton()->click();
                              });
    script.Then<CDlgSearchDirSetup>(
        "swap the folders", [](CDlgSearchDirSetup*) { return true; },
        [this](CDlgSearchDirSetup* dialog) {
            // Row 0 is the old folder, the only entry. It has to go, or the scan would count its
            // two files as well and the message would not say 3.
            dialog->List()->setCurrentRow(0);
            dialog->findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
            // The add button works on the folder selected in the tree, so the selection must
            // succeed before the click.
            ASSERT_TRUE(dialog->Tree()->SelectPath(QString::fromStdString(newMusic_)));
            dialog->findChild<QPushButton*>(QStringLiteral("addButton"))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("doneButton"))->click();
        });
    script.Then<CWizardSheet>("scan", OnPage<CWiz_OptDirList>(),
                              [](CWizardSheet* sheet) { sheet->NextButton()->click(); });
    script.Then<CDlgScanNewFiles>(
        "kinds", [](CDlgScanNewFiles*) { return true; },
        [](CDlgScanNewFiles* scan) {
            EXPECT_TRUE(scan->KindCheck(0)->isChecked());
            EXPECT_TRUE(scan->KindCheck(1)->isChecked());
            scan->OkButton()->click();
        });
    // Three are x.mid, y.s3m and z.it from the new folder. In the cancel test the old folder stays
    // in the list, and the count there is 2 + 3 = 5.
    script.Box("Added 3 files to your list.", QMessageBox::Ok);
    // No goes straight on to the file types page, which is the next step queued; there is no step
    // here for choosing a list to import from.
    script.Box("Jinglor currently has little or no information on the files in your new Playlist.  "
               "Would you like to import information from another list? (Select No if this is your "
               "first time using Jinglor.)",
               QMessageBox::No);
    script.Then<CWizardSheet>("file types", OnPage<CWiz_OptFileTypes>(),
                              [](CWizardSheet* sheet) { sheet->NextButton()->click(); });
    script.Then<CWizardSheet>("general", OnPage<CWiz_OptGeneral>(), [](CWizardSheet* sheet) {
        auto* page = qobject_cast<CWiz_OptGeneral*>(sheet->ActivePage());
        // The ini file's channel has come through the main window and the editor into the wizard.
        EXPECT_EQ(page->ChannelsEdit()->text(), QStringLiteral("#old"));
        sheet->FinishButton()->click();
    });
    script.Then<QFileDialog>(
        "save as", [](QFileDialog*) { return true; },
        [saved](QFileDialog* files) {
            // This is the object name of the name field in Qt's own widget file dialog. A native
            // system dialog has no such child, and the assertion below would report it.
            auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::fromStdString(saved));
            // Return in the name field accepts the dialog, as a user would do after typing the
            // full path.
            QTest::keyClick(edit, Qt::Key_Return);
        });
    script.Then<CDlgPlayListEditor>("the new list", Any(), [this](CDlgPlayListEditor* editor) {
        // Neither a.mid nor b.mid may remain: the new list replaces the old one and is not merged
        // into it.
        EXPECT_EQ(EditorRows(editor), (QStringList{QStringLiteral("x.mid"), QStringLiteral("y.s3m"),
                                                   QStringLiteral("z.it")}));
        editor->Button("doneButton")->click();
    });
    // Sets off the whole script and returns when the editor has closed, which is why the results
    // can be checked on the next lines.
    dlg_->TreePanel()->EditorButton()->click();
    // Steps still waiting mean that a dialog did not appear or looked different; Next() names the
    // one the script was stuck on.
    EXPECT_TRUE(script.Finished()) << "not reached: " << script.Next();

    CPlayList onDisk(SPlatform{&fs_, nullptr});
    std::string path = saved;
    ASSERT_TRUE(onDisk.Load(path, false));
    // Loading the file afresh shows that the title and the entries reached the disk, not just the
    // editor's copy.
    EXPECT_EQ(onDisk.GetTitle(), "Fresh Start");
    EXPECT_EQ(onDisk.GetCount(), 3);
    EXPECT_EQ(ReadText(program_ + "old.jgm"), oldBytes_) << "the old list is left alone";
    // Done hands the new list and the wizard's settings to the main window.
    EXPECT_EQ(dlg_->TreePanel()->TitleEdit()->text(), QStringLiteral("Fresh Start"));
    EXPECT_EQ(dlg_->Core().PlayList().GetCount(), 3);
    EXPECT_EQ(dlg_->Core().Settings().PlayListFile, saved);
    // Exactly one entry: the old folder removed in the dialog must be gone here too.
    EXPECT_EQ(dlg_->Core().Settings().GetDirList(), std::vector<std::string>{newMusic_});
}

// Each round cancels one page later: 0 title, 1 directories, 2 file types, 3 general. All rounds
// share one window and one set of files, so a round that changed something would also upset the
// next. With cancelAt 2, the title and directories pages are left by Next, the scan is accepted,
// and the general step is never queued.
TEST_F(NewPlayListTest, CancelOnAnyPageLeavesTheEditorsListAndSettings)
{
    for (int cancelAt = 0; cancelAt < 4; ++cancelAt) {
        // Adds the round to failure messages, as the same checks run four times.
        SCOPED_TRACE(cancelAt);
        CModalScript script;
        script.Then<CDlgPlayListEditor>("editor", Any(), [](CDlgPlayListEditor* editor) {
            editor->Action("newAction")->trigger();
        });
        // Each page is changed and left by Next until the one the wizard is cancelled on.
        auto leave = [cancelAt](CWizardSheet* sheet, int page) {
            (page == cancelAt ? sheet->CancelButton() : sheet->NextButton())->click();
        };
        script.Then<CWizardSheet>("title", OnPage<CWizSetup_NewMPL>(),
                                  [leave](CWizardSheet* sheet) {
                                      qobject_cast<CWizSetup_NewMPL*>(sheet->ActivePage())
                                          ->TitleEdit()
                                          ->setText(QStringLiteral("Never"));
                                      leave(sheet, 0);
                                  });
        if (cancelAt >= 1) {
            script.Then<CWizardSheet>(
                "directories", OnPage<CWiz_OptDirList>(), [leave](CWizardSheet* sheet) {
                    // The folder dialog runs inside this click, so its step, queued next, is over
                    // before leave() presses Next or Cancel. The page is therefore left with both
                    // folders in its list.
                    qobject_cast<CWiz_OptDirList*>(sheet->ActivePage())->ModifyButton()->click();
                    leave(sheet, 1);
                });
            script.Then<CDlgSearchDirSetup>(
                "search directories", [](CDlgSearchDirSetup*) { return true; },
                [this](CDlgSearchDirSetup* dialog) {
                    ASSERT_TRUE(dialog->Tree()->SelectPath(QString::fromStdString(newMusic_)));
                    dialog->findChild<QPushButton*>(QStringLiteral("addButton"))->click();
                    // Closes the dialog without its Done button. The scan still reports 5 files, 2
                    // old and 3 new, so a folder added before this stays in the wizard's list.
                    dialog->reject();
                });
        }
        // The scan belongs to the Next on the directories page, so its dialogs appear only in
        // rounds that get past that page.
        if (cancelAt >= 2) {
            script.Then<CDlgScanNewFiles>(
                "scan", [](CDlgScanNewFiles*) { return true; },
                [](CDlgScanNewFiles* scan) { scan->OkButton()->click(); });
            script.Box("Added 5 files to your list.", QMessageBox::Ok);
            script.Box("Jinglor currently has little or no information on the files in your new "
                       "Playlist.  Would you like to import information from another list? (Select "
                       "No if this is your first time using Jinglor.)",
                       QMessageBox::No);
            script.Then<CWizardSheet>(
                "file types", OnPage<CWiz_OptFileTypes>(), [leave](CWizardSheet* sheet) {
                    // Ticks a switch that is off in the main settings; the check on Broadcast[0]
                    // at the end must still find 0.
                    qobject_cast<CWiz_OptFileTypes*>(sheet->ActivePage())->BroadcastBox(0)->click();
                    leave(sheet, 2);
                });
        }
        if (cancelAt >= 3) {
            script.Then<CWizardSheet>(
                "general", OnPage<CWiz_OptGeneral>(), [leave](CWizardSheet* sheet) {
                    // Random pick is on, so this click turns it off in the wizard. The main
                    // settings must still hold 1 afterwards.
                    qobject_cast<CWiz_OptGeneral*>(sheet->ActivePage())->RandomPickBox()->click();
                    leave(sheet, 3);
                });
        }
        // Expected in each round, whichever page was cancelled, and before control returns to the
        // editor.
        script.Box("No changes have been made to your options or your Playlist.", QMessageBox::Ok);
        script.Then<CDlgPlayListEditor>("the old list", Any(), [this](CDlgPlayListEditor* editor) {
            // The wizard's scanned files must not have leaked into the editor's list, which
            // matters most in rounds 2 and 3.
            EXPECT_EQ(EditorRows(editor),
                      (QStringList{QStringLiteral("a.mid"), QStringLiteral("b.mid")}));
            // Done is pressed even after a cancel, so the checks below also cover what the editor
            // hands back to the main window.
            editor->Button("doneButton")->click();
        });
        dlg_->TreePanel()->EditorButton()->click();
        EXPECT_TRUE(script.Finished()) << "not reached: " << script.Next();
        const CJinglorSettings& settings = dlg_->Core().Settings();
        EXPECT_EQ(dlg_->TreePanel()->TitleEdit()->text(), QStringLiteral("Old List"));
        EXPECT_EQ(dlg_->Core().PlayList().GetCount(), 2);
        EXPECT_EQ(settings.PlayListFile, program_ + "old.jgm");
        EXPECT_EQ(settings.GetDirList(), std::vector<std::string>{oldMusic_});
        EXPECT_EQ(settings.Broadcast[0], 0);
        EXPECT_EQ(settings.RandomPick, 1);
        EXPECT_EQ(ReadText(program_ + "old.jgm"), oldBytes_);
    }
}

}  // namespace
