// Tests of the Options command of the main window: the button and the menu item open the
// sheet on the live settings, and what the window does after it closes (random lists,
// configuration save, the option sync to the IRC client).
#include "ui/main/CJinglorDlg.h"

#include "DialogDriver.h"
#include "app/CJinglorDlgCore.h"
#include "fakes/CFakeClock.h"
#include "fakes/CFakeDdeClient.h"
#include "fakes/CFakeMci.h"
#include "fakes/CFakeProcessControl.h"
#include "library/CPlayList.h"
#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"
#include "platform/posix/CPosixFileSystem.h"
#include "support/MainWindowFakes.h"
#include "support/TextFiles.h"
#include "ui/main/CMainMenu.h"
#include "ui/main/CPlayerPanel.h"
#include "ui/options/CDlgOptFTypes.h"
#include "ui/options/CDlgOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace {

class MainWindowOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("JINGLOR_DDE_DIR", QByteArray(temp_.path().toUtf8() + "/dde"));
        dir_ = temp_.path().toStdString() + "/";
        std::filesystem::create_directory(dir_ + "music");
        CPlayList list(SPlatform{&fs_, nullptr});
        list.SetTitle("Mixed");
        for (const char* name : {"a.mid", "b.mid", "c.mp3", "d.mp3"}) {
            list.Add(CSongFile(name, name, "", 60));
            WriteText(dir_ + "music/" + name, "data");
        }
        ASSERT_TRUE(list.Save(dir_ + "songs.jgm"));
        WriteText(dir_ + "Jinglor.ini",
                  "PlayListFile=" + dir_ +
                      "songs.jgm\r\nPlay=1,1,1,1,0\r\n"
                      "MP3Player=/usr/bin/mpg123\r\nShowSplash=0\r\nDirListItem=" +
                      dir_ + "music/\r\n");
        mirc_.SetClient(&dde_);
        mirc_.SetServiceName("mIRC");
    }

    CJinglorDlg& Open()
    {
        dlg_ = fakes_.MakeWindow(mirc_, fs_, dir_);
        dlg_->Start();
        dlg_->show();
        return *dlg_;
    }

    // Pokes that handed the option batch to mIRC.
    int OptionSyncs() const
    {
        int n = 0;
        for (const auto& p : dde_.pokes)
            if (p.service == "mIRC" && p.data.rfind("/jg_DDEevent ", 0) == 0) ++n;
        return n;
    }

    QTemporaryDir temp_;
    std::string dir_;
    CPosixFileSystem fs_{GetFileType};
    CFakeDdeClient dde_;
    SMainWindowFakes fakes_;
    CMircChannel mirc_{SPlatform{&fs_, nullptr}};
    std::unique_ptr<CJinglorDlg> dlg_;
};

TEST_F(MainWindowOptionsTest, SwitchingMp3PlayOffEmptiesItsRandomPoolAndSyncsTheOptions)
{
    CJinglorDlg& dlg = Open();
    CRandomLists& random = dlg.Core().Scheduler().GetRandomLists();
    const CPlayList& playlist = dlg.Core().PlayList();
    // Without Alt. Random every playable kind shares the first pool.
    using Names = std::vector<std::string>;
    auto pool = [&random, &playlist] {
        Names names = random.GetList(0, playlist);
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_EQ(pool(), (Names{"a.mid", "b.mid", "c.mp3", "d.mp3"}));
    const int syncsBefore = OptionSyncs();
    ASSERT_TRUE(dlg.Menu()->options->isEnabled());
    ASSERT_TRUE(dlg.PlayerPanel()->OptionsButton()->isEnabled());

    WhenModal([](QWidget* w) {
        auto* sheet = qobject_cast<CDlgOptions*>(w);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->Tabs()->currentIndex(), 0);
        QCheckBox* mp3 = sheet->FileTypesPage()->PlayBox(2);
        ASSERT_TRUE(mp3->isChecked());
        mp3->click();
        sheet->Tabs()->setCurrentIndex(1);
        sheet->OkButton()->click();  // relabelled Close
    });
    dlg.PlayerPanel()->OptionsButton()->click();

    EXPECT_EQ(dlg.Core().Settings().Play[2], 0);
    // (MOD and RealAudio have no player here, so the page switched them off too.)
    EXPECT_EQ(pool(), (Names{"a.mid", "b.mid"}));
    EXPECT_EQ(OptionSyncs(), syncsBefore + 1);
    EXPECT_NE(ReadText(dir_ + "Jinglor.ini").find("Play=1,0,0,0"), std::string::npos);
    EXPECT_EQ(dlg.Core().OptionsPage(), 1);

    // The menu item opens it too, at the page it was closed on.
    WhenModal([](QWidget* w) {
        auto* sheet = qobject_cast<CDlgOptions*>(w);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->Tabs()->currentIndex(), 1);
        sheet->close();
    });
    dlg.Menu()->options->trigger();
    EXPECT_EQ(OptionSyncs(), syncsBefore + 2);
}

}  // namespace
