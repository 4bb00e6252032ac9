// Tests of the main window as the user drives it: start-up from a prepared program
// directory, the Queue buttons, the view switches, the filter controls, Remove's question,
// the caption while minimized, Escape and the exit saves.
#include "ui/main/CJinglorDlg.h"

#include "app/CJinglorDlgCore.h"
#include "fakes/CFakeClock.h"
#include "fakes/CFakeMci.h"
#include "fakes/CFakeProcessControl.h"
#include "library/CQueueListSelection.h"
#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"
#include "platform/posix/CPosixFileSystem.h"
#include "support/MainWindowFakes.h"
#include "support/TextFiles.h"
#include "ui/common/CQtPrompter.h"
#include "ui/help/CHelpWindow.h"
#include "ui/main/CMainMenu.h"
#include "ui/main/CPlayerPanel.h"
#include "ui/main/CQueueListModel.h"
#include "ui/main/CQueueListView.h"
#include "ui/main/CQueuePanel.h"
#include "ui/main/CTreePanel.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "support/ModalDriver.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Runs the main window on a temporary program directory and checks it through its panels, menu and
// core. SetUp writes the playlist, songs, ini and cue file before Open() builds, starts and shows
// the window, so a test that needs other start data must rewrite the files before it calls Open().
// Modal dialogs are answered by a callback handed to WhenModal before the action that opens them.
// Lines() and Count() wait until the view has caught up with the Queue, and the fake timers are
// fired by hand.
void ClickBox(QWidget* w, QMessageBox::StandardButton which)
{
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    box->button(which)->click();
}

// Lines added to the Queue reach its view within CQueueListModel::kAddedLinesMs.
void WaitForAddedLines(CQueueListView* list)
{
    CQueueListModel* model = list->Model();
    EXPECT_TRUE(QTest::qWaitFor([model] { return model->PendingLines() == 0; }, 5000));
}

// Returns the shown text of each row from top to bottom. It waits first, because rows queued a
// moment ago may not be in the model yet.
QStringList Lines(CQueueListView* list)
{
    WaitForAddedLines(list);
    QStringList lines;
    const QAbstractItemModel* model = list->Model();
    for (int i = 0; i < model->rowCount(); ++i) lines << model->index(i, 0).data().toString();
    return lines;
}

int Count(CQueueListView* list)
{
    WaitForAddedLines(list);
    return list->Model()->rowCount();
}

// Returns the selected rows in ascending order, read from the model's own selection object and not
// from Qt's selection model. It does not wait for added lines, so call Lines() or Count() first
// where some may be pending.
std::vector<int> Selected(CQueueListView* list)
{
    std::vector<int> rows;
    for (int i = 0; i < list->Model()->rowCount(); ++i)
        if (list->Model()->Selection().IsSelected(i)) rows.push_back(i);
    return rows;
}

// The caret is kept apart from the selection: two lines can be selected while the caret stands on
// either of them.
int CurrentRow(CQueueListView* list) { return list->Model()->Selection().GetCaret(); }

class CJinglorDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("JINGLOR_DDE_DIR", QByteArray(temp_.path().toUtf8() + "/dde"));
        dir_ = temp_.path().toStdString() + "/";
        std::filesystem::create_directory(dir_ + "music");
        CPlayList list(SPlatform{&fs_, nullptr});
        list.SetTitle("My Songs");
        // The lengths add up to 60 + 90 + 30 + 20 + 10 = 210 seconds, which is the "3 min 30 sec"
        // expected in the Queue's title. They come from the playlist entries, as the song files
        // hold nothing but four letters.
        for (auto [name, length] :
             {std::pair{"a.mid", 60}, {"b.mid", 90}, {"c.mid", 30}, {"d.mid", 20}, {"e.mid", 10}}) {
            list.Add(CSongFile(name, std::string("Title ") + name, "", length));
            WriteText(dir_ + "music/" + name, "MThd");
        }
        ASSERT_TRUE(list.Save(dir_ + "songs.jgm"));
        WriteText(dir_ + "Jinglor.ini",
                  "PlayListFile=" + dir_ +
                      "songs.jgm\r\nPlay=1,1,1,1,0\r\n"
                      "Delays=0,3,3,3,0\r\nShowSplash=0\r\nViewType=0\r\nDirListItem=" +
                      dir_ + "music/\r\n");
        // The cue file gives the start Queue, one bare file name to a line with CRLF ends, in the
        // same order as the playlist. Tests rely on row 0 being a.mid and row 4 being e.mid.
        WriteText(dir_ + "jg_temp.cue", "a.mid\r\nb.mid\r\nc.mid\r\nd.mid\r\ne.mid\r\n");
    }

    // The fixture owns the window, so the reference is good until dlg_ is reset or Open() is
    // called again. A second call builds the new window while the old one still exists, unless
    // dlg_ was reset before.
    CJinglorDlg& Open()
    {
        dlg_ = fakes_.MakeWindow(mirc_, fs_, dir_);
        dlg_->Start();
        dlg_->show();
        return *dlg_;
    }

    QModelIndex FindTreeItem(const QString& label)
    {
        // The search starts at the first top-level row, goes down into the folders and stops at
        // the first hit. The whole label must match, so "c.mid" does not find "Title c.mid
        // [00:30]". An invalid index means the item is not in the tree.
        const QAbstractItemModel* model = dlg_->TreePanel()->Tree()->model();
        const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, label, 1,
                                                   Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.front();
    }

    // As the user picks them: a click on the first, Ctrl+click on each of the others.
    void SelectQueueLines(const std::vector<int>& rows)
    {
        CQueueListModel* model = dlg_->QueuePanel()->Model();
        // The first click replaces whatever was selected before, so callers need not clear the
        // selection. An empty list of rows changes nothing. The caret is expected on the last row
        // clicked, which the moves below build on.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto how =
                i == 0 ? CQueueListSelection::EClick::Only : CQueueListSelection::EClick::Toggle;
            model->ChangeSelection([&](CQueueListSelection& s) { s.Click(rows[i], how); });
        }
    }

    QTemporaryDir temp_;
    std::string dir_;
    CPosixFileSystem fs_{GetFileType};
    SMainWindowFakes fakes_;
    CMircChannel mirc_{SPlatform{&fs_, nullptr}};
    // Declared last so that it is destroyed first, while the file system, fakes and channel it was
    // built with, and the temporary directory, still exist.
    std::unique_ptr<CJinglorDlg> dlg_;
};

TEST_F(CJinglorDlgTest, StartupFillsTreeAndQueue)
{
    CJinglorDlg& dlg = Open();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Jinglor 98"));
    EXPECT_EQ(dlg.WindowIconId(), 176);
    EXPECT_EQ(dlg.TreePanel()->title(), QStringLiteral("Master Playlist (5/5 files)"));
    EXPECT_EQ(dlg.TreePanel()->TitleEdit()->text(), QStringLiteral("My Songs"));
    EXPECT_EQ(dlg.TreePanel()->ViewCombo()->currentIndex(), 0);
    EXPECT_TRUE(FindTreeItem(QStringLiteral("c.mid")).isValid());
    EXPECT_EQ(Count(dlg.QueuePanel()->List()), 5);
    EXPECT_EQ(dlg.QueuePanel()->title(), QStringLiteral("Queue: 5 files (3 min 30 sec)"));
    EXPECT_TRUE(dlg.PlayerPanel()->PlayButton()->isDefault());
    EXPECT_TRUE(dlg.PlayerPanel()->PlayButton()->isEnabled());
    EXPECT_EQ(dlg.PlayerPanel()->PlayButton()->property("iconId").toInt(), 164);
    // Top needs a selected line and stays disabled at start, whereas Clear only needs lines in the
    // Queue.
    EXPECT_FALSE(dlg.QueuePanel()->TopButton()->isEnabled());
    EXPECT_TRUE(dlg.QueuePanel()->ClearButton()->isEnabled());
    EXPECT_FALSE(dlg.TreePanel()->CueButton()->isEnabled());
    EXPECT_TRUE(dlg.PlayerPanel()->RemoveButton()->isEnabled());
}

TEST_F(CJinglorDlgTest, QueueButtonsMoveEntriesAndSelection)
{
    CJinglorDlg& dlg = Open();
    CQueueListView* list = dlg.QueuePanel()->List();

    // Rows 2 and 4 hold c.mid and e.mid. Top brings them to rows 0 and 1 in the order they had,
    // the selection goes along, and the caret ends on the first of them.
    SelectQueueLines({2, 4});
    EXPECT_TRUE(dlg.QueuePanel()->TopButton()->isEnabled());
    // Play Now wants exactly one selected line: it is off for two here and on for the single line
    // further down.
    EXPECT_FALSE(dlg.QueuePanel()->PlayNowButton()->isEnabled());
    dlg.QueuePanel()->TopButton()->click();
    EXPECT_EQ(Lines(list), (QStringList{"c.mid", "e.mid", "a.mid", "b.mid", "d.mid"}));
    EXPECT_EQ(Selected(list), (std::vector<int>{0, 1}));
    EXPECT_EQ(CurrentRow(list), 0);

    // The same two lines are still selected, so no new selection is made. After Bottom the caret
    // stands on the last line of the block, row 4, and not on its first.
    dlg.QueuePanel()->BottomButton()->click();
    EXPECT_EQ(Lines(list), (QStringList{"a.mid", "b.mid", "d.mid", "c.mid", "e.mid"}));
    EXPECT_EQ(Selected(list), (std::vector<int>{3, 4}));
    EXPECT_EQ(CurrentRow(list), 4);

    // Rows 1 and 2 now hold b.mid and d.mid. Up carries both past a.mid, and the caret moves with
    // its line from row 2 to row 1.
    SelectQueueLines({1, 2});
    dlg.QueuePanel()->UpButton()->click();
    EXPECT_EQ(Lines(list), (QStringList{"b.mid", "d.mid", "a.mid", "c.mid", "e.mid"}));
    EXPECT_EQ(Selected(list), (std::vector<int>{0, 1}));
    EXPECT_EQ(CurrentRow(list), 1);

    // Down restores the order from before Up, but not the caret: it is expected on row 1, the
    // first line of the block, where it was on row 2 before.
    dlg.QueuePanel()->DownButton()->click();
    EXPECT_EQ(Lines(list), (QStringList{"a.mid", "b.mid", "d.mid", "c.mid", "e.mid"}));
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2}));
    EXPECT_EQ(CurrentRow(list), 1);

    // Removing b.mid and c.mid leaves 60 + 20 + 10 = 90 seconds. The selection falls on the lowest
    // removed row, 1, where d.mid now stands.
    SelectQueueLines({1, 3});
    dlg.TreePanel()->RemButton()->click();
    EXPECT_EQ(Lines(list), (QStringList{"a.mid", "d.mid", "e.mid"}));
    EXPECT_EQ(Selected(list), std::vector<int>{1});
    EXPECT_EQ(dlg.QueuePanel()->title(), QStringLiteral("Queue: 3 files (1 min 30 sec)"));

    // Play Now takes the line out of the Queue as it starts the song. Row 2 no longer exists after
    // that, so the selection falls back to the last line, row 1.
    SelectQueueLines({2});
    EXPECT_TRUE(dlg.QueuePanel()->PlayNowButton()->isEnabled());
    dlg.QueuePanel()->PlayNowButton()->click();
    EXPECT_EQ(dlg.Core().Scheduler().GetCurrentSong().Filename(), "e.mid");
    EXPECT_EQ(Lines(list), (QStringList{"a.mid", "d.mid"}));
    EXPECT_EQ(Selected(list), std::vector<int>{1});

    // The order after a shuffle cannot be foretold, so only the number of lines is checked.
    dlg.QueuePanel()->ShuffleButton()->click();
    EXPECT_EQ(Count(list), 2);
    // The answer is arranged first, because the trigger below does not return until the question
    // has been closed.
    WhenModal([](QWidget* w) { ClickBox(w, QMessageBox::Yes); });
    dlg.Menu()->clearQueue->trigger();
    EXPECT_EQ(Count(list), 0);
    EXPECT_EQ(dlg.QueuePanel()->title(), QStringLiteral("Queue: 0 files (0 sec)"));
    EXPECT_FALSE(dlg.QueuePanel()->ClearButton()->isEnabled());
    EXPECT_EQ(dlg.PlayerPanel()->PlayButton()->property("iconId").toInt(), 166);
}

TEST_F(CJinglorDlgTest, RemovingManySelectedLinesRefreshesThePanelOnce)
{
    // Every line that left the selection used to refresh the whole panel, which made a
    // large removal quadratic.
    struct Case {
        const char* what;
        int queued;
        std::function<bool(int)> selected;
    };
    // The first case is the most scattered, 1000 separate runs of one line each. The second
    // removes 10 + 1 + 10 = 21 lines in three runs, the last of them reaching the end of the
    // Queue. The third leaves nothing to select.
    const Case cases[] = {
        {"every other line", 2000, [](int i) { return i % 2 == 0; }},
        {"a few runs", 2000, [](int i) { return (i >= 10 && i < 20) || i == 30 || i >= 1990; }},
        {"every line", 1500, [](int) { return true; }},
        {"one line", 3, [](int i) { return i == 1; }},
    };
    const char* const names[] = {"a.mid", "b.mid", "c.mid", "d.mid", "e.mid"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string cue;
        // The five names repeat, so the same file stands in the Queue many times. Removal has to
        // go by row and not by name, or lines that were not selected would vanish too.
        for (int i = 0; i < c.queued; ++i) cue += std::string(names[i % 5]) + "\r\n";
        WriteText(dir_ + "jg_temp.cue", cue);
        CJinglorDlg& dlg = Open();
        CQueueListView* list = dlg.QueuePanel()->List();
        ASSERT_EQ(Count(list), c.queued);
        std::vector<int> rows;
        QStringList kept;
        for (int i = 0; i < c.queued; ++i) {
            if (c.selected(i)) rows.push_back(i);
            else kept << QString::fromLatin1(names[i % 5]);
        }
        SelectQueueLines(rows);
        int refreshes = 0;
        // Connected only after the lines are selected, so the count covers the removal alone and
        // not the refreshes of start-up or selecting.
        QObject::connect(&dlg, &CJinglorDlg::QueuePanelRefreshed, [&refreshes] { ++refreshes; });
        dlg.TreePanel()->RemButton()->click();
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(Lines(list), kept);
        EXPECT_EQ(dlg.Core().Queue().GetCount(), static_cast<int>(kept.size()));
        // The line at the lowest removed index is selected, or the last line past the end.
        if (kept.isEmpty()) {
            EXPECT_TRUE(Selected(list).empty());
        } else {
            // In the "one line" case row 1 of 3 is removed and two lines stay, so min(1, 2 - 1) =
            // 1 selects c.mid, which moved up into the gap.
            const int line = std::min(rows.front(), static_cast<int>(kept.size()) - 1);
            EXPECT_EQ(Selected(list), std::vector<int>{line});
        }
        EXPECT_EQ(
            dlg.QueuePanel()->title().startsWith(QStringLiteral("Queue: %1 file").arg(kept.size())),
            true)
            << dlg.QueuePanel()->title().toStdString();
        // Destroys this window before the next round rewrites the cue file and builds another. It
        // also has to happen inside the loop body, while the counter the connected lambda refers
        // to still exists.
        dlg_.reset();
    }
}

TEST_F(CJinglorDlgTest, TabGoesThroughTheTreePanelAsItReads)
{
    CJinglorDlg& dlg = Open();
    // The comparison below works on real positions, so the window gets a fixed size and the
    // pending layout events are handled before anything is measured.
    dlg.resize(900, 600);
    QApplication::processEvents();
    CTreePanel* panel = dlg.TreePanel();
    // The panel's controls in focus-chain order, from the title field on.
    std::vector<QWidget*> chain;
    QWidget* w = panel->TitleEdit();
    do {
        // The focus chain runs through the whole window and comes back to its start, so controls
        // outside the panel, hidden ones and those Tab skips are left out. The limit of 100 stops
        // the collecting should the title field not come round again.
        if (panel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible())
            chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != panel->TitleEdit() && chain.size() < 100);
    ASSERT_GE(chain.size(), 12u);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        // The controls may sit in different parents, so both rectangles are mapped to the panel
        // before they are compared.
        const QRect a(chain[i - 1]->mapTo(panel, QPoint(0, 0)), chain[i - 1]->size());
        const QRect b(chain[i]->mapTo(panel, QPoint(0, 0)), chain[i]->size());
        // The next control stands on a lower row, or on the same row further right.
        const bool lowerRow = b.top() >= a.center().y() && b.center().y() > a.bottom();
        // Controls of unequal height share a row when their vertical spans overlap. With a from y
        // 10 to 29 and b from 14 to 33, b only has to start further right. With b from 40 to 59
        // the lower-row test accepts it wherever it stands across.
        const bool sameRowRight =
            b.top() < a.bottom() && a.top() < b.bottom() && b.left() > a.left();
        EXPECT_TRUE(lowerRow || sameRowRight) << chain[i - 1]->objectName().toStdString() << " -> "
                                              << chain[i]->objectName().toStdString();
    }
}

TEST_F(CJinglorDlgTest, ViewSwitchesKeepSelection)
{
    CJinglorDlg& dlg = Open();
    QTreeView* tree = dlg.TreePanel()->Tree();
    tree->setCurrentIndex(FindTreeItem(QStringLiteral("c.mid")));
    EXPECT_TRUE(dlg.TreePanel()->CueButton()->isEnabled());
    EXPECT_TRUE(dlg.TreePanel()->PlayNowButton()->isEnabled());

    dlg.TreePanel()->ViewCombo()->setCurrentIndex(3);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to make the window act on the new view.
    Q_EMIT dlg.TreePanel()->ViewCombo()->activated(3);
    ASSERT_TRUE(tree->currentIndex().isValid());
    // The current index is fetched from the tree anew after each switch, because an index taken
    // before it need not be valid once the items have changed.
    EXPECT_EQ(tree->currentIndex().data().toString(), QStringLiteral("c.mid"));

    dlg.TreePanel()->TitlesRadio()->click();
    ASSERT_TRUE(tree->currentIndex().isValid());
    // In title mode the label is the song's title followed by its length, 30 seconds for c.mid.
    EXPECT_EQ(tree->currentIndex().data().toString(), QStringLiteral("Title c.mid [00:30]"));
    dlg.TreePanel()->FilenamesRadio()->click();
    EXPECT_EQ(tree->currentIndex().data().toString(), QStringLiteral("c.mid"));

    // A folder selected: Cue queues its files in tree order, Play Now is off.
    dlg.TreePanel()->ViewCombo()->setCurrentIndex(0);
    Q_EMIT dlg.TreePanel()->ViewCombo()->activated(0);
    // The first top-level row of this view is a folder, which can be queued but not played as a
    // song.
    tree->setCurrentIndex(tree->model()->index(0, 0));
    EXPECT_FALSE(dlg.TreePanel()->PlayNowButton()->isEnabled());
    dlg.TreePanel()->CueButton()->click();
    // The folder's five files are added behind the five already queued, although they are the same
    // songs, so row 9 is the last of the added ones.
    EXPECT_EQ(Count(dlg.QueuePanel()->List()), 10);
    EXPECT_EQ(Lines(dlg.QueuePanel()->List()).value(9), QStringLiteral("e.mid"));
}

TEST_F(CJinglorDlgTest, FilterCheckBoxAndMenuAlwaysAgree)
{
    CJinglorDlg& dlg = Open();
    QCheckBox* check = dlg.TreePanel()->ShowFilteredCheck();
    QAction* menu = dlg.Menu()->showFilteredOnly;

    WhenModal([](QWidget* w) {
        auto* text1 = w->findChild<QLineEdit*>(QStringLiteral("filterText1Edit"));
        ASSERT_NE(text1, nullptr);
        EXPECT_EQ(text1->text(), QStringLiteral("<Anything>"));
        // The focus goes to an edit only once its window is active, which a loaded machine
        // may not have got to yet.
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        text1->setFocus();
        EXPECT_TRUE(text1->hasFocus());
        // Typed in capitals on purpose: the filter has to find c.mid regardless of case, which
        // gives the 1 of 5 files below.
        text1->setText(QStringLiteral("C.MID"));
        w->findChild<QPushButton*>(QStringLiteral("filterOkButton"))->click();
    });
    dlg.TreePanel()->ModifyFilterButton()->click();
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(menu->isChecked());
    EXPECT_EQ(dlg.TreePanel()->title(), QStringLiteral("Master Playlist (1/5 files)"));
    EXPECT_FALSE(FindTreeItem(QStringLiteral("a.mid")).isValid());

    // Each control is used once to switch the filter, and both are checked after each change, so a
    // state passed on in one direction only would show.
    menu->trigger();
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(menu->isChecked());
    EXPECT_TRUE(FindTreeItem(QStringLiteral("a.mid")).isValid());

    // Switching the filter on again opens no dialog and still finds one file, so the criteria
    // survive being switched off.
    check->click();
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(menu->isChecked());
    EXPECT_EQ(dlg.TreePanel()->title(), QStringLiteral("Master Playlist (1/5 files)"));

    // Queue All Filtered uses the filter; the panel line follows 200 ms later.
    dlg.Menu()->queueAllFiltered->trigger();
    // Only c.mid passes the filter, so one line joins the five.
    EXPECT_EQ(Count(dlg.QueuePanel()->List()), 6);
    // The title is brought up to date by timer 1359, which the test fires instead of waiting. The
    // total is then 210 + 30 = 240 seconds, shown as 4 min.
    EXPECT_TRUE(fakes_.timers.Fire(1359));
    EXPECT_EQ(dlg.QueuePanel()->title(), QStringLiteral("Queue: 6 files (4 min)"));
}

TEST_F(CJinglorDlgTest, RemoveWithNoKeepsFileAndWithYesDeletesIt)
{
    CJinglorDlg& dlg = Open();
    // Random play: a Queue would still name the removed file.
    dlg.Core().ClearQueue(false);
    // Makes b.mid the current song, which is the one the Remove button asks about.
    dlg.Core().PlayByName("b.mid");
    QString question;
    WhenModal([&question](QWidget* w) {
        question = qobject_cast<QMessageBox*>(w)->text();
        ClickBox(w, QMessageBox::No);
    });
    dlg.PlayerPanel()->RemoveButton()->click();
    EXPECT_TRUE(
        question.startsWith(QStringLiteral("You are about to remove b.mid from your Playlist.\n")));
    EXPECT_FALSE(FindTreeItem(QStringLiteral("b.mid")).isValid());
    // No still takes the song out of the playlist, hence 4 of 4 files, but leaves the file on the
    // disk. Yes does both.
    EXPECT_TRUE(std::filesystem::exists(dir_ + "music/b.mid"));
    EXPECT_EQ(dlg.TreePanel()->title(), QStringLiteral("Master Playlist (4/4 files)"));

    // With no delay the next song already plays; Yes removes the song named in the question.
    const std::string next = dlg.Core().Scheduler().GetCurrentSong().GetFilename();
    ASSERT_FALSE(next.empty());
    QString second;
    WhenModal([&second](QWidget* w) {
        second = qobject_cast<QMessageBox*>(w)->text();
        ClickBox(w, QMessageBox::Yes);
    });
    dlg.PlayerPanel()->RemoveButton()->click();
    EXPECT_TRUE(second.startsWith(QString::fromStdString("You are about to remove " + next + " ")));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "music/" + next));
    EXPECT_FALSE(FindTreeItem(QString::fromStdString(next)).isValid());
    EXPECT_EQ(dlg.TreePanel()->title(), QStringLiteral("Master Playlist (3/3 files)"));
}

TEST_F(CJinglorDlgTest, CaptionWhileMinimized)
{
    CJinglorDlg& dlg = Open();
    dlg.Core().PlayByName("a.mid");
    dlg.showMinimized();
    // The caption follows timer 1351, and the fake timers stand still until fired, so these calls
    // stand in for the time passing.
    for (int i = 0; i < 4; ++i) fakes_.timers.Fire(1351);
    EXPECT_TRUE(dlg.windowTitle().startsWith(QStringLiteral("RU98: (00:00) ")))
        << dlg.windowTitle().toStdString();
    EXPECT_NE(dlg.WindowIconId(), 176);
    dlg.showNormal();
    // The long caption comes back with the timer as well, so it has to be fired again after the
    // window is restored.
    for (int i = 0; i < 4; ++i) fakes_.timers.Fire(1351);
    EXPECT_TRUE(dlg.windowTitle().startsWith(QStringLiteral("Jinglor 98: (")));
}

TEST_F(CJinglorDlgTest, EscapeIsSwallowedAndCloseSavesEverything)
{
    CJinglorDlg& dlg = Open();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());

    // Takes a.mid and b.mid out of the Queue, so the cue file written at the end must differ from
    // the one SetUp wrote.
    SelectQueueLines({0, 1});
    dlg.TreePanel()->RemButton()->click();
    dlg.TreePanel()->TitleEdit()->setFocus();
    dlg.TreePanel()->TitleEdit()->setText(QStringLiteral("Evening"));
    // The title is committed as its field loses the focus.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dlg.TreePanel()->TitleEdit(), &focusOut);
    // With the file from SetUp gone, the Load below can succeed only on a playlist written while
    // the window closed.
    std::filesystem::remove(dir_ + "songs.jgm");
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());

    CPlayList saved(SPlatform{&fs_, nullptr});
    std::string path = dir_ + "songs.jgm";
    ASSERT_TRUE(saved.Load(path, false));
    EXPECT_EQ(saved.GetTitle(), "Evening");
    // The Queue is saved in its order, one bare name to a line with CRLF ends, the same form SetUp
    // used for the start.
    EXPECT_EQ(ReadText(dir_ + "jg_temp.cue"), "c.mid\r\nd.mid\r\ne.mid\r\n");
    EXPECT_NE(ReadText(dir_ + "Jinglor.ini").find("PlayListFile=" + dir_ + "songs.jgm\r\n"),
              std::string::npos);
}

// The window's widgets are deleted after its own part is gone, and the application tells of
// the focus changes that brings (the focused field takes the focus with it) to whoever
// listens. The window must no longer be among them: the test hands the focus to the
// player's file field in the middle of the tear-down, where the window would make its Play
// button the default again.
TEST_F(CJinglorDlgTest, FocusChangesDuringTheTearDownReachNothingOfTheWindow)
{
    CJinglorDlg& dlg = Open();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.TreePanel()->TitleEdit()->setFocus();
    QPushButton* play = dlg.PlayerPanel()->PlayButton();
    QLineEdit* file = dlg.PlayerPanel()->FileEdit();
    // The default is moved away from Play first, so that if the window still reacted, Play would
    // visibly become the default again.
    dlg.TreePanel()->EditButton()->setDefault(true);
    ASSERT_FALSE(play->isDefault());

    bool heard = false;
    bool playDefault = false;
    // The tree panel goes before the player panel, so the field and the button are still
    // there when it has gone.
    QObject::connect(dlg.TreePanel(), &QObject::destroyed, [&] {
        heard = true;
        // The signal is emitted by hand to name the file field as the new focus, and the button is
        // read at once, as it is deleted later in the same tear-down.
        Q_EMIT qApp->focusChanged(nullptr, file);
        playDefault = play->isDefault();
    });
    dlg_.reset();
    // Without this check the test would pass even if the callback had never run, since playDefault
    // starts out false.
    ASSERT_TRUE(heard);
    EXPECT_FALSE(playDefault);
}

TEST_F(CJinglorDlgTest, MixerStartsVolumeControl)
{
    CJinglorDlg& dlg = Open();
    dlg.PlayerPanel()->MixerButton()->click();
    // The process control is a fake that records the command, so the test compares the recorded
    // list and expects exactly one entry.
    EXPECT_EQ(fakes_.processes.detached, std::vector<std::string>{"pavucontrol"});
}

TEST_F(CJinglorDlgTest, HelpCommandsOpenTheirTopicsAndCloseWithTheWindow)
{
    CJinglorDlg& dlg = Open();
    auto* menu = dlg.findChild<CMainMenu*>();
    ASSERT_NE(menu, nullptr);
    // The Help button stands first and last with other topics between, so its last turn shows that
    // it leads back to "main" from another page. Each entry expects a topic different from the one
    // before it.
    struct SCase {
        const char* entry;
        std::function<void()> trigger;
        const char* topic;
    } const cases[] = {
        {"Help button", [&] { dlg.PlayerPanel()->HelpButton()->click(); }, "main"},
        {"Jinglor Help", [&] { menu->help->trigger(); }, "contents"},
        {"Search for Help On...", [&] { menu->helpSearch->trigger(); }, "search"},
        {"Help button again", [&] { dlg.PlayerPanel()->HelpButton()->click(); }, "main"},
    };
    EXPECT_TRUE(dlg.PlayerPanel()->HelpButton()->isEnabled());
    EXPECT_TRUE(menu->help->isEnabled());
    EXPECT_TRUE(menu->helpSearch->isEnabled());
    CHelpWindow* first = nullptr;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.entry);
        c.trigger();
        CHelpWindow* help = CHelpWindow::Instance();
        ASSERT_NE(help, nullptr);
        // The first window is kept for comparison, so every later command has to reuse it and not
        // open a second one.
        if (!first) first = help;
        EXPECT_EQ(help, first);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->CurrentTopic(), QString::fromLatin1(c.topic));
    }
    QPointer<CHelpWindow> watch(first);
    dlg_.reset();
    // A widget given up through deleteLater goes only when its deferred delete event is handled.
    // No event loop runs here, so those events are delivered by hand before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

}  // namespace

namespace {

// Every file dialog of the main window shows each filter once, with one pattern list.
TEST_F(CJinglorDlgTest, FileDialogsShowOnePatternListPerFilter)
{
    CJinglorDlg& dlg = Open();
    struct Case {
        QAction* action;
        QStringList filters;
    };
    // Each action is paired with its complete filter list, in order, so an extra spelling of a
    // pattern or a repeated filter fails the comparison.
    const Case cases[] = {
        {dlg.Menu()->loadQueue, {"Jinglor Cue Files (*.cue)", "All files (*)"}},
        {dlg.Menu()->saveQueue, {"Jinglor Cue Files (*.cue)", "All files (*)"}},
        {dlg.Menu()->loadPlayList, {"Jinglor Playlist Files (*.jgm)", "All files (*)"}},
        {dlg.Menu()->exportLegacy, {"Jinglor 6.x PlayLists (*.jgl *.jgb)", "All files (*)"}},
        {dlg.Menu()->exportText, {"Text Files (*.txt)", "All files (*)"}},
    };
    for (const Case& c : cases) {
        QStringList shown;
        bool caseBlind = false;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QFileDialog*>(w);
            // Should something other than a file dialog come up, the list stays empty and the
            // checks below fail. It is closed all the same, so that the trigger can return.
            if (box) {
                shown = box->nameFilters();
                // Without the CaseSensitive flag the dialog matches names regardless of case, so
                // "*.cue" also shows a file ending in ".CUE". One pattern for each ending is
                // therefore enough.
                caseBlind = !(box->filter() & QDir::CaseSensitive);
            }
            w->close();
        });
        c.action->trigger();
        EXPECT_EQ(shown, c.filters) << c.action->text().toStdString();
        EXPECT_TRUE(caseBlind) << c.action->text().toStdString();
    }
}

}  // namespace

namespace {

// Alt+F opens the File menu; the filter button still answers a click and its own mnemonic.
TEST_F(CJinglorDlgTest, AltFOpensTheFileMenuAndTheFilterButtonKeepsItsShortcut)
{
    CJinglorDlg& dlg = Open();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QPushButton* filter = dlg.TreePanel()->ModifyFilterButton();
    // The shortcut is worked out from the ampersand in the button's text, so this also catches a
    // label whose marked letter has changed. It must not be F, which belongs to the File menu.
    const QKeySequence own = QKeySequence::mnemonic(filter->text());
    ASSERT_FALSE(own.isEmpty());
    EXPECT_EQ(own, QKeySequence(Qt::ALT | Qt::Key_I));
    for (int way = 0; way < 2; ++way) {
        // Keys reach the window once it is active again after the dialog before.
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        bool opened = false;
        WhenModal([&](QWidget* w) {
            // The dialog is recognised by its first text field, so some other dialog opening would
            // not count. It is closed right away, which lets the next round begin.
            opened = w->findChild<QLineEdit*>(QStringLiteral("filterText1Edit")) != nullptr;
            w->close();
        });
        // The first round clicks the button and the second presses Alt+I. The key is sent to the
        // window and not to the button, as a shortcut has to work from there.
        if (way == 0) filter->click();
        else QTest::keyClick(&dlg, Qt::Key_I, Qt::AltModifier);
        // A mnemonic clicks the button a moment later (it shows the press first).
        for (int i = 0; i < 200 && !opened; ++i) QTest::qWait(10);
        EXPECT_TRUE(opened) << (way == 0 ? "click" : "mnemonic");
    }
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(&dlg, Qt::Key_F, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "Alt+F opened nothing";
    // The menu is identified by the action it holds: the popup must be the parent of the Load
    // Playlist action, so the check does not depend on the menu's title.
    EXPECT_EQ(qobject_cast<QMenu*>(popup), dlg.Menu()->loadPlayList->parent());
    // An open popup holds on to the keyboard and mouse, so it is closed before the window is torn
    // down.
    popup->close();
}

}  // namespace
