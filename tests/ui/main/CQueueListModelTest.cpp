// Tests of the Queue list model: its lines are the Queue's names, and every change tells
// the view just the rows it touched.
#include "ui/main/CQueueListModel.h"

#include "library/CQueueList.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class QueueListModelTest : public ::testing::Test {
protected:
    QueueListModelTest()
    {
        model_.SetQueue(&queue_);
        Fill("abcdefghij");
    }

    // The Queue of "a.mid", "b.mid"... and a refill of the lines, as the core does it.
    void Fill(const std::string& letters)
    {
        queue_.Clear();
        for (char c : letters) queue_.Add(std::string(1, c) + ".mid");
        queue_.FillListBox(model_);
    }

    std::string Letters() const
    {
        std::string out;
        for (int i = 0; i < model_.rowCount(); ++i) out += model_.index(i, 0).data().toString().toStdString().substr(0, 1);
        return out;
    }

    CQueueList queue_;
    CQueueListModel model_;
};

// The rows of every rowsRemoved signal, as (first, last) pairs.
std::vector<std::pair<int, int>> Ranges(const QSignalSpy& spy)
{
    std::vector<std::pair<int, int>> out;
    for (const QList<QVariant>& args : spy) out.emplace_back(args[1].toInt(), args[2].toInt());
    return out;
}

TEST_F(QueueListModelTest, ARefillIsOneResetWithoutARowSignalPerLine)
{
    QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model_, &QAbstractItemModel::rowsInserted);
    Fill("zyxw");
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(Letters(), "zyxw");
    EXPECT_EQ(model_.rowCount(model_.index(0, 0)), 0);  // a list has no children
}

TEST_F(QueueListModelTest, AddingTakingTheHeadAndMovingSignalJustTheirRows)
{
    QSignalSpy inserted(&model_, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model_, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);

    // A remote request: one line at the end.
    queue_.Add("k.mid");
    model_.AddString("k.mid");
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 10);
    EXPECT_EQ(inserted[0][2].toInt(), 10);

    // A song starts: its line, the head, goes.
    queue_.RemoveAt(0);
    model_.RemoveLine(0);
    EXPECT_EQ(Ranges(removed), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(Letters(), "bcdefghijk");

    // UP on line 4: lines 3 and 4 show other entries, nothing else is touched.
    std::vector<int> selection{4};
    queue_.MoveUp(selection);
    model_.LineChanged(3);
    model_.LineChanged(4);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 3);
    EXPECT_EQ(changed[1][0].value<QModelIndex>().row(), 4);
    EXPECT_EQ(Letters(), "bcdfeghijk");
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(QueueListModelTest, RemovingLinesSignalsEachRunOrOneReset)
{
    struct Case {
        const char* what;
        std::string queue;
        std::vector<int> lines;
        std::string left;
        std::vector<std::pair<int, int>> removed;  // rowsRemoved, in signal order
        int resets;
    };
    std::string many;
    std::vector<int> everyOther;
    std::string keptOfMany;
    for (int i = 0; i < 200; ++i) {
        many += static_cast<char>('a' + i % 26);
        if (i % 2 == 0) everyOther.push_back(i);
        else keptOfMany += static_cast<char>('a' + i % 26);
    }
    const Case cases[] = {
        {"one line", "abcdef", {2}, "abdef", {{2, 2}}, 0},
        {"runs, the last first", "abcdefgh", {1, 2, 5, 6, 7}, "ade", {{5, 7}, {1, 2}}, 0},
        {"everything", "abc", {0, 1, 2}, "", {{0, 2}}, 0},
        {"lines outside are ignored", "abc", {1, 7}, "ac", {{1, 1}}, 0},
        {"a hundred separate lines", many, everyOther, keptOfMany, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.queue);
        QSignalSpy removed(&model_, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);
        queue_.RemoveSelected(c.lines);
        model_.RemoveLines(c.lines);
        EXPECT_EQ(Ranges(removed), c.removed);
        EXPECT_EQ(resets.count(), c.resets);
        EXPECT_EQ(model_.rowCount(), queue_.GetCount());
        EXPECT_EQ(Letters(), c.left);
    }
}

}  // namespace
