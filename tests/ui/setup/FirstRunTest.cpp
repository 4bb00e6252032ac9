// A new user's first start, end to end through the real windows: a program folder with no
// "Jinglor.ini" and a music folder of MIDI and module files. The splash, then the setup
// wizard page by page (the desktop's music folder taken, a second folder chosen in
// Search-Directory Setup, the scan, the file types, the general options, Finish), the Save As
// of the new playlist; afterwards the main window's tree holds the songs, "Jinglor.ini" is
// complete and the playlist file holds every song. The next start asks nothing.
#include "ui/main/CJinglorDlg.h"

#include "app/CJinglorDlgCore.h"
#include "fakes/CFakeClock.h"
#include "fakes/CFakeMci.h"
#include "fakes/CFakeProcessControl.h"
#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"
#include "platform/posix/CPosixFileSystem.h"
#include "platform/sequencer/MidiBuilder.h"
#include "support/CModalScript.h"
#include "support/MainWindowFakes.h"
#include "support/TextFiles.h"
#include "ui/common/CDlgLocatePlayer.h"
#include "ui/editor/CDlgScanNewFiles.h"
#include "ui/main/CTreePanel.h"
#include "ui/options/CDlgSearchDirSetup.h"
#include "ui/options/CDlgSelectDirTree.h"
#include "ui/options/CFolderTree.h"
#include "ui/wizard/CWizSetup_FirstTime.h"
#include "ui/wizard/CWizSetup_NewMPL.h"
#include "ui/wizard/CWiz_OptDirList.h"
#include "ui/wizard/CWiz_OptFileTypes.h"
#include "ui/wizard/CWiz_OptGeneral.h"
#include "ui/wizard/CWizardSheet.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A short tune: one note a quarter long, `quarters` times.
std::vector<std::uint8_t> Tune(int quarters)
{
    midi_builder::CTrack track;
    track.Tempo(0, 500000);
    for (int i = 0; i < quarters; ++i) {
        track.Note(0, 0x90, std::uint8_t(60 + i), 90);
        track.Note(96, 0x80, std::uint8_t(60 + i), 0);
    }
    track.End(0);
    return midi_builder::File(0, 96, {track});
}

// The page a wizard sheet shows, when it is one of class T.
template <typename T> std::function<bool(CWizardSheet*)> OnPage(std::function<bool(T*)> also = {})
{
    return [also](CWizardSheet* sheet) {
        auto* page = qobject_cast<T*>(sheet->ActivePage());
        return page != nullptr && (!also || also(page));
    };
}

// Types a full path into a file dialog's name field and presses Enter, as a user may.
void TypeFileName(QFileDialog* files, const std::string& path)
{
    auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromStdString(path));
    QTest::keyClick(edit, Qt::Key_Return);
}

// The leaves of the main window's tree, by their labels.
QStringList TreeLeaves(CJinglorDlg& dlg)
{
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
    labels.sort();
    return labels;
}

class FirstRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = temp_.path().toStdString() + "/";
        program_ = root_ + "program/";
        music_ = root_ + "Music/";
        more_ = root_ + "more/";
        for (const std::string& d :
             {program_, music_, more_, root_ + "config/", root_ + "Incoming/"})
            std::filesystem::create_directory(d);
        // Music kept as most people keep it: a folder per artist, one per album below.
        for (const char* d : {"Artist/Album", "Other Artist", ".thumbnails"})
            std::filesystem::create_directories(music_ + d);
        WriteBytes(music_ + "Intro.MID", Tune(4));
        WriteBytes(music_ + "Artist/Album/theme.mid", Tune(8));
        WriteBytes(music_ + ".thumbnails/hidden.mid", Tune(1));
        std::string mod(1084, '\0');
        mod.replace(1080, 4, "M.K.");
        WriteText(music_ + "Other Artist/tune.mod", mod);
        WriteText(music_ + "notes.txt", "not music\n");
        WriteText(more_ + "loop.xm", "Extended Module: loop");
        WriteBytes(more_ + "extra.mid", Tune(2));
        // The desktop's own folders name the music folder, as xdg-user-dirs writes them.
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(root_ + "config"));
        WriteText(root_ + "config/user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"" + root_ + "Music\"\n");
        qputenv("JINGLOR_DDE_DIR", QByteArray::fromStdString(root_ + "dde"));
    }
    void TearDown() override
    {
        if (oldConfig_.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", oldConfig_);
    }

    // The main window as the program makes it, with message boxes and file dialogs of its
    // own; only the sound, the clock and the player programs are stand-ins.
    std::unique_ptr<CJinglorDlg> MakeWindow() { return fakes_.MakeWindow(mirc_, fs_, program_); }

    QTemporaryDir temp_;
    std::string root_, program_, music_, more_;
    QByteArray oldConfig_;
    CPosixFileSystem fs_{GetFileType};
    SMainWindowFakes fakes_;
    CMircChannel mirc_{SPlatform{&fs_, nullptr}};
};

TEST_F(FirstRunTest, NewUserIsLedToAPlayablePlaylist)
{
    const std::string saved = program_ + "first.jgm";
    CModalScript script;
    script.Dismiss(QStringLiteral("splashWindow"));
    script.Then<CWizardSheet>("welcome", OnPage<CWizSetup_FirstTime>(), [](CWizardSheet* sheet) {
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Jinglor Setup"));
        EXPECT_TRUE(
            qobject_cast<CWizSetup_FirstTime*>(sheet->ActivePage())->YesRadio()->isChecked());
        EXPECT_FALSE(sheet->BackButton()->isEnabled());
        sheet->NextButton()->click();
    });
    script.Then<CWizardSheet>("title", OnPage<CWizSetup_NewMPL>(), [](CWizardSheet* sheet) {
        auto* page = qobject_cast<CWizSetup_NewMPL*>(sheet->ActivePage());
        page->TitleEdit()->setText(QStringLiteral("My First Jukebox"));
        sheet->NextButton()->click();
    });
    script.Then<CWizardSheet>("music folder offered", OnPage<CWiz_OptDirList>(),
                              [this](CWizardSheet* sheet) {
                                  auto* page = qobject_cast<CWiz_OptDirList*>(sheet->ActivePage());
                                  EXPECT_FALSE(sheet->NextButton()->isEnabled());
                                  EXPECT_EQ(page->SuggestionButton()->text().toStdString(),
                                            "Add " + music_ + " and its sub-folders");
                                  page->SuggestionButton()->click();
                                  EXPECT_TRUE(sheet->NextButton()->isEnabled());
                                  page->ModifyButton()->click();
                              });
    script.Then<CDlgSearchDirSetup>(
        "a second folder", [](CDlgSearchDirSetup*) { return true; },
        [this](CDlgSearchDirSetup* dialog) {
            ASSERT_TRUE(dialog->Tree()->SelectPath(QString::fromStdString(more_)));
            dialog->findChild<QPushButton*>(QStringLiteral("addButton"))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("doneButton"))->click();
        });
    script.Then<CWizardSheet>(
        "scan", OnPage<CWiz_OptDirList>([](CWiz_OptDirList* p) { return p->List()->count() == 5; }),
        [](CWizardSheet* sheet) { sheet->NextButton()->click(); });
    script.Then<CDlgScanNewFiles>(
        "kinds to scan", [](CDlgScanNewFiles*) { return true; },
        [](CDlgScanNewFiles* scan) {
            if (!scan->KindCheck(0)->isChecked()) scan->KindCheck(0)->click();
            if (!scan->KindCheck(1)->isChecked()) scan->KindCheck(1)->click();
            scan->OkButton()->click();
        });
    script.Box("Added 5 files to your list.", QMessageBox::Ok);
    script.Box("Jinglor currently has little or no information on the files in your new Playlist.  "
               "Would you like to import information from another list? (Select No if this is your "
               "first time using Jinglor.)",
               QMessageBox::No);
    script.Then<CWizardSheet>("file types", OnPage<CWiz_OptFileTypes>(), [](CWizardSheet* sheet) {
        auto* page = qobject_cast<CWiz_OptFileTypes*>(sheet->ActivePage());
        page->PlayBox(0)->click();
        page->AutoRequestBox(0)->click();
        page->PlayBox(1)->click();  // no MOD player yet: the player dialog opens
    });
    script.Then<CDlgLocatePlayer>(
        "no MOD player", [](CDlgLocatePlayer*) { return true; },
        [](CDlgLocatePlayer* locate) {
            EXPECT_EQ(locate->windowTitle(), QStringLiteral("Locate your MOD Player"));
            locate->reject();
        });
    script.Then<CWizardSheet>("file types done",
                              OnPage<CWiz_OptFileTypes>([](CWiz_OptFileTypes* p) {
                                  return p->PlayBox(0)->isChecked() && !p->PlayBox(1)->isChecked();
                              }),
                              [](CWizardSheet* sheet) { sheet->NextButton()->click(); });
    script.Then<CWizardSheet>("general", OnPage<CWiz_OptGeneral>(), [](CWizardSheet* sheet) {
        auto* page = qobject_cast<CWiz_OptGeneral*>(sheet->ActivePage());
        EXPECT_TRUE(sheet->FinishButton()->isVisible());
        page->AcceptRequestsBox()->click();
        page->IncomingButton()->click();
    });
    // The folder other users' files go to, named "Incoming" as a Linux user names it: stored
    // and shown as it is spelled on disk.
    script.Then<CDlgSelectDirTree>(
        "incoming folder", [](CDlgSelectDirTree*) { return true; },
        [this](CDlgSelectDirTree* select) {
            ASSERT_TRUE(select->Tree()->SelectPath(QString::fromStdString(root_ + "Incoming")));
            EXPECT_EQ(select->GetPath(), root_ + "Incoming");
            select->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
    script.Then<CWizardSheet>("general done", OnPage<CWiz_OptGeneral>([](CWiz_OptGeneral* p) {
                                  return p->IncomingEdit()->text().endsWith(QStringLiteral("/"));
                              }),
                              [this](CWizardSheet* sheet) {
                                  auto* page = qobject_cast<CWiz_OptGeneral*>(sheet->ActivePage());
                                  EXPECT_EQ(page->IncomingEdit()->text().toStdString(),
                                            root_ + "Incoming/");
                                  sheet->FinishButton()->click();
                              });
    script.Then<QFileDialog>(
        "save the new playlist", [](QFileDialog*) { return true; },
        [this](QFileDialog* files) {
            // Titled for what it saves, and opened in the program's folder.
            EXPECT_EQ(files->windowTitle(), QStringLiteral("Save Playlist As"));
            EXPECT_EQ(files->directory().absolutePath().toStdString() + "/", program_);
            TypeFileName(files, program_ + "first");
        });

    std::unique_ptr<CJinglorDlg> dlg = MakeWindow();
    dlg->Start();
    dlg->show();
    EXPECT_TRUE(script.Finished()) << "not reached: " << script.Next();
    EXPECT_EQ(script.Dismissed(), 1) << "the splash of a first start";

    // The main window shows the new playlist, every song found on the tree.
    EXPECT_EQ(dlg->TreePanel()->TitleEdit()->text(), QStringLiteral("My First Jukebox"));
    const QStringList expected = {QStringLiteral("extra.mid"), QStringLiteral("intro.mid"),
                                  QStringLiteral("loop.xm"), QStringLiteral("theme.mid"),
                                  QStringLiteral("tune.mod")};
    EXPECT_EQ(TreeLeaves(*dlg), expected);
    const CJinglorSettings& settings = dlg->Core().Settings();
    EXPECT_EQ(settings.PlayListFile, saved);
    EXPECT_EQ(settings.DirIncoming, root_ + "Incoming/");
    EXPECT_EQ(settings.GetDirList(),
              (std::vector<std::string>{more_, music_, music_ + "Artist/", music_ + "Artist/Album/",
                                        music_ + "Other Artist/"}));
    // Each song can be found where it lies, so each can be played.
    for (const CSongFile& song : dlg->Core().PlayList().GetEntries())
        EXPECT_FALSE(settings.FindFile(song.GetFilename()).empty()) << song.GetFilename();

    // The playlist file holds every song under the title given.
    CPlayList onDisk(SPlatform{&fs_, nullptr});
    std::string path = saved;
    ASSERT_TRUE(onDisk.Load(path, false));
    EXPECT_EQ(onDisk.GetTitle(), "My First Jukebox");
    QStringList names;
    for (const CSongFile& s : onDisk.GetEntries()) names << QString::fromStdString(s.GetFilename());
    names.sort();
    EXPECT_EQ(names, expected);

    // "Jinglor.ini" is complete: every line of its layout, in order, with what was chosen.
    const std::string ini = ReadText(program_ + "Jinglor.ini");
    const std::vector<std::string> lines = {
        "; Jinglor for Windows configuration file.\r\n",
        "PlayListFile=" + saved + "\r\n",
        "[Filetype-specific options]\r\n",
        "Play=1,0,0,0,0\r\n",
        "Broadcast=0,0,0,0,0\r\n",
        "AutoRequest=1,0,0,0,0\r\n",
        "Delays=6,3,3,3,0\r\n",
        "[General options]\r\n",
        "AcceptRequests=1\r\n",
        "LocalDisplay=0\r\n",
        "RandomPick=1\r\n",
        "FilterStr2=\r\n",
        "[Player and mIRC options]\r\n",
        "DirIncoming=" + root_ + "Incoming/\r\n",
        "LetterGrouping=## AA BB",
        "[Directory list]\r\n",
        "DirListItem=" + more_ + "\r\n",
        "DirListItem=" + music_ + "\r\n",
    };
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = ini.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line;
        if (found != std::string::npos) at = found + line.size();
    }
    EXPECT_TRUE(std::filesystem::exists(program_ + "jg_temp.cue"));
    dlg->Core().Exit();
    dlg.reset();

    // The next start finds it all again and asks nothing.
    CModalScript second;
    second.Dismiss(QStringLiteral("splashWindow"));
    second.Then<CWizardSheet>(
        "no wizard", [](CWizardSheet*) { return true; },
        [](CWizardSheet* sheet) {
            ADD_FAILURE() << "the wizard came again";
            sheet->reject();
        });
    std::unique_ptr<CJinglorDlg> again = MakeWindow();
    again->Start();
    EXPECT_FALSE(second.Finished()) << "the wizard came again";
    EXPECT_EQ(TreeLeaves(*again), expected);
    EXPECT_EQ(again->Core().Settings().AcceptRequests, 1);
}

// Cancel on the welcome page: the program goes on with the defaults, writes its
// configuration so the wizard does not come again, and saves no playlist.
TEST_F(FirstRunTest, CancelledWizardStillLeavesAConfiguration)
{
    CModalScript script;
    script.Dismiss(QStringLiteral("splashWindow"));
    script.Then<CWizardSheet>("welcome", OnPage<CWizSetup_FirstTime>(),
                              [](CWizardSheet* sheet) { sheet->CancelButton()->click(); });
    std::unique_ptr<CJinglorDlg> dlg = MakeWindow();
    dlg->Start();
    EXPECT_TRUE(script.Finished()) << "not reached: " << script.Next();
    const std::string ini = ReadText(program_ + "Jinglor.ini");
    EXPECT_NE(ini.find("PlayListFile=\r\n"), std::string::npos);
    EXPECT_NE(ini.find("RandomPick=1\r\n"), std::string::npos);
    EXPECT_EQ(ini.find("DirListItem="), std::string::npos);
    EXPECT_TRUE(TreeLeaves(*dlg).isEmpty());
    EXPECT_TRUE(std::filesystem::exists(program_ + "jg_temp.cue"));
    for (const auto& entry : std::filesystem::directory_iterator(program_))
        EXPECT_NE(entry.path().extension(), ".jgm") << "a playlist was saved: " << entry.path();
    // Exit asks where to save the (empty) playlist, as every exit without a file does.
    CModalScript atExit;
    atExit.Then<QFileDialog>(
        "exit's Save As", [](QFileDialog*) { return true; },
        [](QFileDialog* files) { files->reject(); });
    dlg->Core().Exit();
    EXPECT_TRUE(atExit.Finished());
}

}  // namespace
