// End to end through the whole window: the program starts on an empty program folder, the
// user opens the Playlist Editor from the main window, adds a file of a music folder (which
// puts the folder into the Directory List), scans it, saves the list, presses Done, and the
// songs are in the main window's tree and in the saved .jgm file.
#include "ui/main/CJinglorDlg.h"

#include "app/CJinglorDlgCore.h"
#include "fakes/CFakeClock.h"
#include "fakes/CFakeMci.h"
#include "fakes/CFakeProcessControl.h"
#include "fakes/CFakePrompter.h"
#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"
#include "platform/posix/CPosixFileSystem.h"
#include "support/CModalScript.h"
#include "support/MainWindowFakes.h"
#include "support/TextFiles.h"
#include "ui/editor/CDlgNewFilesFound.h"
#include "ui/editor/CDlgPlayListEditor.h"
#include "ui/editor/CDlgScanNewFiles.h"
#include "ui/main/CTreePanel.h"
#include "ui/wizard/CWizardSheet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>

namespace {

// Types a full path into a file dialog's name field and presses Enter, as a user may.
void TypeFileName(QFileDialog* files, const std::string& path)
{
    auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromStdString(path));
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST(WholeProgramEditorTest, ScanInTheEditorFillsTheTreeAndTheSavedPlaylist)
{
    QTemporaryDir temp;
    const std::string program = temp.path().toStdString() + "/program/";
    const std::string music = temp.path().toStdString() + "/music/";
    std::filesystem::create_directory(program);
    std::filesystem::create_directory(music);
    for (const char* n : {"Alpha.MID", "beta.mid", "gamma.xm", "notes.txt"})
        WriteText(music + n, "MThd");
    qputenv("JINGLOR_DDE_DIR", QByteArray(temp.path().toUtf8() + "/dde"));

    CPosixFileSystem fs{GetFileType};
    CFakePrompter prompter;
    SMainWindowFakes fakes;
    CMircChannel mirc{SPlatform{&fs, &prompter}};
    const std::unique_ptr<CJinglorDlg> window = fakes.MakeWindow(mirc, fs, program, &prompter);
    CJinglorDlg& dlg = *window;
    CModalScript script;
    // A first-run wizard is no part of this test.
    script.Dismiss(QStringLiteral("wizardSheet"));
    // The splash of a first start closes by itself after its two seconds.
    dlg.Start();
    dlg.show();

    QPushButton* editorButton = dlg.TreePanel()->EditorButton();
    ASSERT_TRUE(editorButton->isEnabled());

    const std::string saved = program + "songs.jgm";
    script.Then<CDlgPlayListEditor>("editor: add files", [](CDlgPlayListEditor* editor) {
        EXPECT_FALSE(editor->Button("scanButton")->isEnabled());  // no Directory List yet
        editor->Action("addFilesAction")->trigger();
    });
    script.Then<QFileDialog>("add files: the file dialog", [music](QFileDialog* files) {
        TypeFileName(files, music + "Alpha.MID");
    });
    script.Then<CDlgPlayListEditor>("editor: scan", [](CDlgPlayListEditor* editor) {
        EXPECT_TRUE(editor->Button("scanButton")->isEnabled());
        editor->Button("scanButton")->click();
    });
    script.Then<CDlgScanNewFiles>("scan: the kinds", [](CDlgScanNewFiles* scan) {
        if (!scan->KindCheck(0)->isChecked()) scan->KindCheck(0)->click();
        if (!scan->KindCheck(1)->isChecked()) scan->KindCheck(1)->click();
        scan->OkButton()->click();
    });
    script.Then<CDlgNewFilesFound>("new files found",
                                   [](CDlgNewFilesFound* found) { found->accept(); });
    script.Then<CDlgPlayListEditor>("editor: save as", [](CDlgPlayListEditor* editor) {
        editor->Action("saveAsAction")->trigger();
    });
    script.Then<QFileDialog>("save as: the file dialog",
                             [saved](QFileDialog* files) { TypeFileName(files, saved); });
    script.Then<CDlgPlayListEditor>(
        "editor: done", [](CDlgPlayListEditor* editor) { editor->Button("doneButton")->click(); });
    editorButton->click();
    EXPECT_TRUE(script.Finished()) << "step '" << script.Next() << "' was not reached";

    // In the tree: every music file, stored in lower case; the text file is not.
    QStringList labels;
    QAbstractItemModel* model = dlg.TreePanel()->Tree()->model();
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            if (model->rowCount(index) == 0) labels << index.data().toString();
            walk(index);
        }
    };
    walk(QModelIndex());
    for (const char* n : {"alpha.mid", "beta.mid", "gamma.xm"})
        EXPECT_TRUE(labels.join(QLatin1Char('|')).contains(QString::fromLatin1(n))) << n;
    EXPECT_FALSE(labels.join(QLatin1Char('|')).contains(QStringLiteral("notes")));
    EXPECT_EQ(dlg.Core().Settings().PlayListFile, saved);
    EXPECT_EQ(dlg.Core().Settings().GetDirList(), (std::vector<std::string>{music}));

    // In the saved file, read back as the program reads it.
    CPlayList onDisk(SPlatform{&fs, &prompter});
    std::string path = saved;
    ASSERT_TRUE(onDisk.Load(path, false));
    std::vector<std::string> names;
    for (const CSongFile& s : onDisk.GetEntries()) names.push_back(s.GetFilename());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha.mid", "beta.mid", "gamma.xm"}));

    // Exit keeps it: the configuration names the playlist and the Directory List.
    dlg.Core().Exit();
    const std::string iniText = ReadText(program + "Jinglor.ini");
    EXPECT_NE(iniText.find("PlayListFile=" + saved), std::string::npos);
    EXPECT_NE(iniText.find(music), std::string::npos);
}

}  // namespace
