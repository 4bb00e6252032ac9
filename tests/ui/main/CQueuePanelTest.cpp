// Tests of the Queue panel's selection: what it reports is what the list box shows selected,
// whatever changed the selection or the lines since the last read.
#include "ui/main/CQueuePanel.h"

#include "library/CQueueList.h"
#include "ui/main/CQueueListModel.h"
#include "ui/main/CQueueListView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class QueuePanelTest : public ::testing::Test {
protected:
    QueuePanelTest()
    {
        panel_.Model()->SetQueue(&queue_);
        std::vector<std::string> names;
        for (char c : std::string("abcdefghij")) names.push_back(std::string(1, c) + ".mid");
        queue_.AddNames(names);
        panel_.resize(300, 600);
        panel_.show();
    }
    ~QueuePanelTest() override { panel_.Model()->SetQueue(nullptr); }

    // The lines the list box paints highlighted, one by one.
    std::vector<int> Shown() const
    {
        CQueueListView* list = panel_.List();
        const QImage image = list->viewport()->grab().toImage();
        const QColor highlight = list->palette().color(QPalette::Inactive, QPalette::Highlight);
        const QColor active = list->palette().color(QPalette::Active, QPalette::Highlight);
        std::vector<int> rows;
        for (int i = 0; i < panel_.Model()->rowCount(); ++i) {
            const QRect line = list->LineRect(i);
            // Past the end of the short names, where only the background shows.
            const QColor at = image.pixelColor(line.right() - 4, line.center().y());
            if (at == highlight || at == active) rows.push_back(i);
        }
        return rows;
    }

    CQueueList queue_;
    CQueuePanel panel_;
};

TEST_F(QueuePanelTest, TheSelectionReadIsWhatTheListShowsAfterEveryKindOfChange)
{
    struct Step {
        const char* what;
        std::function<void(CQueueList&, CQueuePanel&)> change;
        std::vector<int> selected;
    };
    const auto click = [](int row, Qt::KeyboardModifiers how) {
        return [row, how](CQueueList&, CQueuePanel& p) {
            QTest::mouseClick(p.List()->viewport(), Qt::LeftButton, how,
                              p.List()->LineRect(row).center());
        };
    };
    // One sequence: each step starts from the selection the one before left.
    const Step steps[] = {
        {"selected by the program",
         [](CQueueList&, CQueuePanel& p) {
             p.SelectLines({1, 2, 5, 8}, 8);
         },
         {1, 2, 5, 8}},
        {"a line added by a click", click(9, Qt::ControlModifier), {1, 2, 5, 8, 9}},
        {"a line taken out by a click", click(2, Qt::ControlModifier), {1, 5, 8, 9}},
        {"the head taken", [](CQueueList& q, CQueuePanel&) { q.RemoveAt(0); }, {0, 4, 7, 8}},
        {"selected lines removed",
         [](CQueueList& q, CQueuePanel&) {
             q.RemoveSelected({4, 8});
         },
         {0, 6}},
        {"a line added to the Queue",
         [](CQueueList& q, CQueuePanel& p) {
             q.Add("k.mid");
             p.Model()->FlushAddedLines();
         },
         {0, 6}},
        {"lines out of order",
         [](CQueueList&, CQueuePanel& p) {
             p.SelectLines({3, 1}, 1);
         },
         {1, 3}},
        {"a click on one line", click(2, Qt::NoModifier), {2}},
        {"the Queue cleared", [](CQueueList& q, CQueuePanel&) { q.Clear(); }, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(queue_, panel_);
        EXPECT_EQ(Shown(), s.selected);
        // Read twice: the second read is the kept one.
        EXPECT_EQ(panel_.SelectedLines(), s.selected);
        EXPECT_EQ(panel_.SelectedLines(), s.selected);
    }
}

}  // namespace
