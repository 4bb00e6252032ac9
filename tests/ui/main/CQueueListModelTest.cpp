// Tests of the Queue list model: its lines are the Queue's names, and every change of the
// Queue, told by the Queue itself, tells the view just the rows it touched.
#include "ui/main/CQueueListModel.h"

#include "library/CQueueList.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks a list model against a live queue through the signals a view would receive and the text
// it would read back. The fixture attaches the model and fills the queue with ten lines, "a" to
// "j", before each test. A test then sets up signal spies, so the filling is not counted, changes
// the queue, and compares the signalled rows with the letters the model shows. Lines added singly
// wait in the model until a delay ends, a flush is asked for or another change comes, so the order
// of adding, waiting and changing matters throughout.
class QueueListModelTest : public ::testing::Test {
protected:
    QueueListModelTest()
    {
        model_.SetQueue(&queue_);
        Fill("abcdefghij");
    }

    // The Queue of "a.mid", "b.mid"..., its lines told to the view at once.
    void Fill(const std::string& letters)
    {
        queue_.Clear();
        std::vector<std::string> names;
        for (char c : letters) names.push_back(std::string(1, c) + ".mid");
        queue_.AddNames(names);
        // A single added line would otherwise wait for the delay; flushing lets a test start with
        // nothing pending, whatever the length of letters.
        model_.FlushAddedLines();
    }

    // Reads through the model and not the queue, so lines still pending are left out. Only the
    // first character of each name is kept: "a.mid", "b.mid" gives "ab".
    std::string Letters() const
    {
        std::string out;
        for (int i = 0; i < model_.rowCount(); ++i)
            out += model_.index(i, 0).data().toString().toStdString().substr(0, 1);
        return out;
    }

    // Declared before the model that points to it, so it is destroyed after the model.
    CQueueList queue_;
    CQueueListModel model_;
};

// The rows of every rowsRemoved signal, as (first, last) pairs.
std::vector<std::pair<int, int>> Ranges(const QSignalSpy& spy)
{
    std::vector<std::pair<int, int>> out;
    // Argument 0 of the signal is the parent index; 1 and 2 are the first and last row, both
    // inclusive.
    for (const QList<QVariant>& args : spy) out.emplace_back(args[1].toInt(), args[2].toInt());
    return out;
}

TEST_F(QueueListModelTest, AClearIsOneResetAndABulkAddOneInsertionAtOnce)
{
    QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model_, &QAbstractItemModel::rowsInserted);
    queue_.Clear();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model_.rowCount(), 0);
    // Many lines at once are shown at once, with no wait for more.
    queue_.AddNames({"z.mid", "y.mid", "bad.txt", "x.mid", "w.mid"});
    // Five names make one insertion of rows 0 to 3, because "bad.txt" is not taken into the queue.
    // The assertion is fatal since the lines below index the first signal.
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(model_.PendingLines(), 0);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 3);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(Letters(), "zyxw");
    EXPECT_EQ(model_.rowCount(model_.index(0, 0)), 0);  // a list has no children
}

TEST_F(QueueListModelTest, AnotherQueueIsShownAndTheFirstOneIsNoLongerHeard)
{
    CQueueList other;
    other.Add("q.mid");
    model_.SetQueue(&other);
    EXPECT_EQ(Letters(), "q");
    EXPECT_EQ(queue_.GetListener(), nullptr);
    EXPECT_EQ(other.GetListener(), &model_);
    QSignalSpy removed(&model_, &QAbstractItemModel::rowsRemoved);
    queue_.RemoveAt(0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(Letters(), "q");
    // Detaches the model while the local queue still exists; that queue is destroyed before the
    // fixture's model.
    model_.SetQueue(nullptr);
    EXPECT_EQ(model_.rowCount(), 0);
    EXPECT_EQ(other.GetListener(), nullptr);
}

TEST_F(QueueListModelTest, AddingTakingTheHeadAndMovingSignalJustTheirRows)
{
    QSignalSpy inserted(&model_, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model_, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);

    // A remote request: one line at the end, told to the view a moment later.
    queue_.Add("k.mid");
    // The queue already holds eleven lines here, but the model goes on reporting ten until it has
    // signalled the insertion, so row count and signals agree.
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(model_.rowCount(), 10);
    // Runs the event loop until the delayed insertion arrives, for at most five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inserted.count() == 1; }, 5000));
    EXPECT_EQ(inserted[0][1].toInt(), 10);
    EXPECT_EQ(inserted[0][2].toInt(), 10);

    // A song starts: its line, the head, goes.
    queue_.RemoveAt(0);
    EXPECT_EQ(Ranges(removed), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(Letters(), "bcdefghijk");

    // UP on line 4: lines 3 and 4 show other entries, nothing else is touched.
    std::vector<int> selection{4};
    queue_.MoveUp(selection);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 3);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 4);
    EXPECT_EQ(Letters(), "bcdfeghijk");
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(QueueListModelTest, ABurstOfAddedLinesReachesTheViewAsOneInsertion)
{
    QSignalSpy inserted(&model_, &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 500; ++i) queue_.Add("n" + std::to_string(i) + ".mid");
    // The loop above never returns to the event loop, so all 500 lines are still waiting.
    EXPECT_EQ(model_.PendingLines(), 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inserted.count() > 0; }, 5000));
    // The wait ends at the first signal; this check then shows that it carried the whole burst,
    // rows 10 to 509.
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 10);
    EXPECT_EQ(inserted[0][2].toInt(), 509);
    EXPECT_EQ(model_.rowCount(), 510);
    EXPECT_EQ(model_.index(509, 0).data().toString(), QStringLiteral("n499.mid"));
}

TEST_F(QueueListModelTest, AnyOtherChangeTellsTheAddedLinesFirst)
{
    // Each change is made to the Queue of "a".."j" plus "k" and "l" just added; the
    // view must learn of k and l before the change, so its line numbers mean the same.
    struct Case {
        const char* what;
        std::function<void(CQueueList&, CQueueListModel&)> change;
        std::string shown;
        // Expected rowsInserted signals for the two added lines together. It is 0 for the clear,
        // where the pending lines are dropped without being told.
        int inserted;
    };
    const Case cases[] = {
        {"the head taken", [](CQueueList& q, CQueueListModel&) { q.RemoveAt(0); }, "bcdefghijkl",
         1},
        {"an added line removed", [](CQueueList& q, CQueueListModel&) { q.RemoveAt(11); },
         "abcdefghijk", 1},
        {"added lines among those removed",
         [](CQueueList& q, CQueueListModel&) {
             q.RemoveSelected({1, 10, 11});
         },
         "acdefghij", 1},
        {"an added line moved up",
         [](CQueueList& q, CQueueListModel&) {
             std::vector<int> lines{11};
             q.MoveUp(lines);
         },
         "abcdefghijlk", 1},
        {"the Queue cleared", [](CQueueList& q, CQueueListModel&) { q.Clear(); }, "", 0},
        {"an explicit flush", [](CQueueList&, CQueueListModel& m) { m.FlushAddedLines(); },
         "abcdefghijkl", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill("abcdefghij");
        QSignalSpy inserted(&model_, &QAbstractItemModel::rowsInserted);
        // Added one by one, because names added in bulk are shown at once and would leave nothing
        // pending.
        for (const char* name : {"k.mid", "l.mid"}) queue_.Add(name);
        c.change(queue_, model_);
        EXPECT_EQ(inserted.count(), c.inserted);
        EXPECT_EQ(model_.PendingLines(), 0);
        EXPECT_EQ(Letters(), c.shown);
        // Nothing is told twice.
        QTest::qWait(2 * CQueueListModel::kAddedLinesMs);
        EXPECT_EQ(inserted.count(), c.inserted);
        EXPECT_EQ(model_.rowCount(), queue_.GetCount());
    }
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
    // Removing every even line makes a hundred runs of one line, which the model answers with one
    // reset and no rowsRemoved. As 26 is even, the kept letters are just b, d, f and so on, so
    // keeping the wrong half would show.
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
        EXPECT_EQ(Ranges(removed), c.removed);
        EXPECT_EQ(resets.count(), c.resets);
        EXPECT_EQ(model_.rowCount(), queue_.GetCount());
        EXPECT_EQ(Letters(), c.left);
    }
}

TEST_F(QueueListModelTest, AReorderRepaintsTheLinesItChangedAsOneRange)
{
    // Rows are neither inserted nor removed, so the view keeps its layout and its place.
    struct Case {
        const char* what;
        std::function<void(CQueueList&)> change;
        std::string shown;
        // First and last row of the single dataChanged, both inclusive. It spans from the first
        // changed line to the last, even over lines between them that stay the same.
        std::pair<int, int> repainted;
    };
    const Case cases[] = {
        {"TOP",
         [](CQueueList& q) {
             q.MoveToTop({2, 4});
         },
         "ceabdfghij",
         {0, 4}},
        {"BOT",
         [](CQueueList& q) {
             q.MoveToBottom({2, 4});
         },
         "abdfghijce",
         {2, 9}},
        {"down of a run",
         [](CQueueList& q) {
             std::vector<int> lines{0, 1};
             q.MoveDown(lines);
         },
         "cabdefghij",
         {0, 2}},
        {"up of two far apart",
         [](CQueueList& q) {
             std::vector<int> lines{1, 8};
             q.MoveUp(lines);
         },
         "bacdefgihj",
         {0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill("abcdefghij");
        QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model_, &QAbstractItemModel::rowsRemoved);
        c.change(queue_);
        // Fatal, because the next lines read the first signal's top and bottom index.
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), c.repainted.first);
        EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), c.repainted.second);
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(removed.count(), 0);
        EXPECT_EQ(Letters(), c.shown);
    }
}

}  // namespace
