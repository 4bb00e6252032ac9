// Tests of the Queue list box's view as the user drives it with the mouse and the keys: the
// selection and the caret each gesture leaves, scrolling to the caret, the double click,
// the tooltip of a cut name, and a million lines shown without laying them out.
#include "ui/main/CQueueListView.h"

#include "library/CQueueList.h"
#include "library/CQueueListSelection.h"
#include "ui/main/CQueueListModel.h"

#include <QAccessible>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Public, so the gestures of a table can use it.
class QueueListViewTest : public ::testing::Test {
public:
    QueueListViewTest()
    {
        model_.SetQueue(&queue_);
        Fill(40);
        view_.SetModel(&model_);
        view_.resize(240, 10 * view_.LineHeight() + 2 * view_.frameWidth());
        view_.show();
        view_.setFocus();
    }
    // Makes the model let go of the queue while all three members still exist. They are then
    // destroyed in reverse order of declaration: the view, the model, the queue.
    ~QueueListViewTest() override { model_.SetQueue(nullptr); }

    // Starts the same queue object afresh, so the model and the view stay attached to it. New
    // lines are flushed to the model before a test reads them; removals in these tests are checked
    // without a flush.
    void Fill(int lines)
    {
        queue_.Clear();
        std::vector<std::string> names;
        // The number in a name is the line it starts on, so a test can tell which song a line
        // holds after the queue has moved.
        for (int i = 0; i < lines; ++i) names.push_back("n" + std::to_string(i) + ".mid");
        queue_.AddNames(names);
        model_.FlushAddedLines();
    }

    void Click(int line, Qt::KeyboardModifiers how = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        // LineRect gives a place in the viewport as it is scrolled now, so the line has to be
        // brought into sight before its centre is worked out.
        view_.ScrollToLine(line);
        QTest::mouseClick(view_.viewport(), button, how, view_.LineRect(line).center());
    }

    // Keys typed after a pause start a new search.
    static void NewSearch() { QTest::qWait(QApplication::keyboardInputInterval() + 50); }

    std::vector<int> Selected() const { return model_.Selection().GetLines(); }
    int Caret() const { return model_.Selection().GetCaret(); }

    CQueueList queue_;
    CQueueListModel model_;
    CQueueListView view_;
};

std::vector<int> Range(int first, int last)
{
    std::vector<int> lines;
    for (int i = first; i <= last; ++i) lines.push_back(i);
    return lines;
}

// Runs a table of gesture sequences on one view. Every case begins with a plain click, which sets
// the selection and the caret anew whatever the case before left.
TEST_F(QueueListViewTest, MouseAndKeysSelectAsAListBoxDoes)
{
    using Gesture = std::function<void(QueueListViewTest&)>;
    // Builds the gesture now and runs it later, so the line and the modifiers are captured by
    // value; the parameters are gone by then.
    const auto click = [](int line, Qt::KeyboardModifiers how = Qt::NoModifier) {
        return Gesture([=](QueueListViewTest& t) { t.Click(line, how); });
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers how = Qt::NoModifier) {
        return Gesture([=](QueueListViewTest& t) { QTest::keyClick(&t.view_, k, how); });
    };
    struct Case {
        const char* what;
        std::vector<Gesture> gestures;
        std::vector<int> selected;
        int caret;
    };
    const Case cases[] = {
        {"a click", {click(3)}, {3}, 3},
        {"Shift+click", {click(3), click(6, Qt::ShiftModifier)}, Range(3, 6), 6},
        {"Ctrl+click adds, and Shift keeps it",
         {click(1), click(5, Qt::ControlModifier), click(7, Qt::ShiftModifier)},
         {1, 5, 6, 7},
         7},
        {"Ctrl+click takes out",
         {click(2), click(4, Qt::ShiftModifier), click(3, Qt::ControlModifier)},
         {2, 4},
         3},
        {"a click below the last line",
         {click(2), Gesture([](QueueListViewTest& t) {
              t.Fill(3);
              t.Click(1);
              QTest::mouseClick(t.view_.viewport(), Qt::LeftButton, Qt::NoModifier,
                                QPoint(10, t.view_.LineHeight() * 5));
          })},
         {},
         1},
        {"a right click keeps the selection it falls in",
         {click(2), click(5, Qt::ShiftModifier),
          Gesture([](QueueListViewTest& t) { t.Click(4, Qt::NoModifier, Qt::RightButton); })},
         Range(2, 5),
         4},
        {"a right click elsewhere selects its line",
         {click(2),
          Gesture([](QueueListViewTest& t) { t.Click(8, Qt::NoModifier, Qt::RightButton); })},
         {8},
         8},
        {"Down and Up", {click(4), key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Up)}, {5}, 5},
        {"Shift+Down",
         {click(4), key(Qt::Key_Down, Qt::ShiftModifier), key(Qt::Key_Down, Qt::ShiftModifier)},
         Range(4, 6),
         6},
        {"Ctrl+Down moves the caret alone, Ctrl+Space adds its line",
         {click(4), key(Qt::Key_Down, Qt::ControlModifier), key(Qt::Key_Down, Qt::ControlModifier),
          key(Qt::Key_Space, Qt::ControlModifier)},
         {4, 6},
         6},
        {"Up on the first line keeps the selection",
         {click(0), click(3, Qt::ShiftModifier), key(Qt::Key_Home, Qt::ControlModifier),
          key(Qt::Key_Up)},
         Range(0, 3),
         0},
        {"End and Shift+Home",
         {click(5), key(Qt::Key_End), key(Qt::Key_Home, Qt::ShiftModifier)},
         Range(0, 39),
         0},
        {"Page Down", {click(0), key(Qt::Key_PageDown)}, {9}, 9},
        {"Ctrl+A", {click(3), key(Qt::Key_A, Qt::ControlModifier)}, Range(0, 39), 3},
        {"typing the start of a name",
         {click(0), Gesture([](QueueListViewTest& t) {
              t.NewSearch();
              QTest::keyClicks(&t.view_, "n3");
          })},
         {3},
         3},
        {"typing from a match goes on to the next",
         {click(3), Gesture([](QueueListViewTest& t) {
              t.NewSearch();
              QTest::keyClicks(&t.view_, "n3");
          })},
         {30},
         30},
        {"the same letter again goes on",
         {click(0), Gesture([](QueueListViewTest& t) {
              // Each "n" steps one line, 0 to 1 to 2 to 3. Read as the prefix "nnn", the keys
              // would match no name.
              t.NewSearch();
              QTest::keyClicks(&t.view_, "nnn");
          })},
         {3},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(40);
        for (const Gesture& g : c.gestures) g(*this);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(Caret(), c.caret);
    }
}

TEST_F(QueueListViewTest, ADragSelectsAndScrollsPastTheEdge)
{
    QWidget* viewport = view_.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, view_.LineRect(2).center());
    // A move event names no button as its cause but carries the left one as held; that held state
    // is what makes it a drag.
    QMouseEvent inside(QEvent::MouseMove, QPointF(view_.LineRect(5).center()),
                       viewport->mapToGlobal(QPointF(view_.LineRect(5).center())), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &inside);
    EXPECT_EQ(Selected(), Range(2, 5));
    // Held below the list, it scrolls on and takes in each line that comes into sight.
    const QPointF below(10, viewport->height() + 20);
    QMouseEvent outside(QEvent::MouseMove, below, viewport->mapToGlobal(below), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &outside);
    // The list has had no time to scroll, so the drag ends at the last line in sight, 9 on a
    // ten-line page.
    EXPECT_EQ(Selected(), Range(2, view_.PageLines() - 1));
    // No more moves are sent. The wait runs the event loop, in which the list must scroll by
    // itself.
    EXPECT_TRUE(QTest::qWaitFor([this] { return view_.FirstShownLine() >= 2; }, 5000));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, below.toPoint());
    const int lastShown = view_.FirstShownLine() + view_.PageLines() - 1;
    EXPECT_EQ(Selected(), Range(2, lastShown));
    EXPECT_EQ(Caret(), lastShown);
    // Released, it scrolls no more.
    QTest::qWait(150);
    EXPECT_EQ(view_.FirstShownLine() + view_.PageLines() - 1, lastShown);
}

TEST_F(QueueListViewTest, TheCaretIsKeptInSightAndADoubleClickNamesItsLine)
{
    Click(0);
    QTest::keyClick(&view_, Qt::Key_End);
    EXPECT_EQ(view_.FirstShownLine(), 40 - view_.PageLines());
    EXPECT_FALSE(view_.LineRect(39).isEmpty());
    QTest::keyClick(&view_, Qt::Key_Home);
    EXPECT_EQ(view_.FirstShownLine(), 0);

    QSignalSpy doubled(&view_, &CQueueListView::LineDoubleClicked);
    const QPoint at = view_.LineRect(6).center();
    // The press and release of the first click come first, as from a real mouse.
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The whole press, release and double click sequence must give one signal. The count is
    // asserted before its first argument is read, as an empty spy has no entry 0.
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled[0][0].toInt(), 6);
    EXPECT_EQ(Selected(), std::vector<int>{6});
}

TEST_F(QueueListViewTest, TheSelectionStaysOnItsSongsAsTheQueueMoves)
{
    Click(3);
    Click(8, Qt::ControlModifier);
    // A song start takes the head; a request comes in at the end.
    queue_.RemoveAt(0);
    queue_.Add("late.mid");
    model_.FlushAddedLines();
    EXPECT_EQ(Selected(), (std::vector<int>{2, 7}));
    EXPECT_EQ(Caret(), 7);
    EXPECT_EQ(model_.index(7, 0).data().toString(), QStringLiteral("n8.mid"));
    // Taking out many scattered lines keeps the others' selection too.
    std::vector<int> gone;
    for (int i = 0; i < 38; i += 2) gone.push_back(i);
    queue_.RemoveSelected(gone);
    EXPECT_EQ(Selected(), (std::vector<int>{3}));
    EXPECT_EQ(model_.index(3, 0).data().toString(), QStringLiteral("n8.mid"));
}

// How many pixels of two pictures of one size differ; -1 for other sizes.
int Differing(const QImage& a, const QImage& b)
{
    // Two null pictures have equal sizes and no pixels, which would count as no difference, so a
    // failed grab is reported as -1.
    if (a.size() != b.size() || a.isNull()) return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return differing;
}

TEST_F(QueueListViewTest, WhatIsOnScreenAfterEachChangeIsWhatAFreshPaintShows)
{
    // Lines that move are moved as pixels, not painted again: what the screen holds must
    // still be what painting the list afresh gives.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    // Reads the pixels off the screen itself. Pending paints are run first, and the viewport's
    // corner is mapped into its window because grabWindow takes window coordinates.
    const auto onScreen = [this] {
        QCoreApplication::processEvents();
        const QPoint at = view_.viewport()->mapTo(view_.window(), QPoint(0, 0));
        return view_.screen()
            ->grabWindow(view_.window()->winId(), at.x(), at.y(), view_.viewport()->width(),
                         view_.viewport()->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto fresh = [this] {
        return view_.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto cycle = [this] {
        const std::string head = queue_.GetAt(0);
        queue_.RemoveAt(0);
        queue_.Add(head);
        model_.FlushAddedLines();
    };
    struct Case {
        const char* what;
        std::function<void(QueueListViewTest&)> change;
    };
    const Case cases[] = {
        {"a song start with Cycle Queue", [&](QueueListViewTest&) { cycle(); }},
        {"a song start with the head selected",
         [&](QueueListViewTest& t) {
             t.Click(0);
             cycle();
         }},
        {"a song start scrolled down",
         [&](QueueListViewTest& t) {
             // The head is then above the lines in sight, so its removal changes the number of
             // every line shown.
             t.view_.verticalScrollBar()->setValue(5);
             t.Click(7);
             t.queue_.RemoveAt(0);
         }},
        {"a line taken out in sight", [](QueueListViewTest& t) { t.queue_.RemoveAt(4); }},
        {"lines taken out past the end of the list",
         [](QueueListViewTest& t) {
             // With the last ten of 40 lines in sight, taking out four leaves 36, so the top line
             // has to fall back from 30 to 26. Events are run first so the end is on the screen
             // before the change.
             t.view_.verticalScrollBar()->setValue(t.view_.verticalScrollBar()->maximum());
             QCoreApplication::processEvents();
             t.queue_.RemoveSelected({36, 37, 38, 39});
         }},
        {"lines inserted in sight",
         [](QueueListViewTest& t) {
             t.Click(3);
             t.queue_.AddNames({"x.mid", "y.mid"});
             t.model_.FlushAddedLines();
             t.queue_.RemoveSelected({1, 2});
         }},
        {"lines moved up",
         [](QueueListViewTest& t) {
             std::vector<int> lines{2, 5};
             t.queue_.MoveUp(lines);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(40);
        view_.verticalScrollBar()->setValue(0);
        ASSERT_EQ(Differing(onScreen(), fresh()), 0);
        c.change(*this);
        EXPECT_EQ(Differing(onScreen(), fresh()), 0);
    }
}

TEST_F(QueueListViewTest, OnlyANameCutShortHasATooltip)
{
    queue_.Clear();
    queue_.AddNames({"short.mid", std::string(200, 'x') + ".mid"});
    model_.FlushAddedLines();
    const auto tipAt = [this](int line) {
        const QPoint at = view_.LineRect(line).center();
        QHelpEvent help(QEvent::ToolTip, at, view_.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view_.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The short name is asked first, while no tip is up; a tip left from the long one could still
    // be visible.
    EXPECT_EQ(tipAt(0), QString());
    EXPECT_EQ(tipAt(1), QString(200, QLatin1Char('x')) + QStringLiteral(".mid"));
}

TEST_F(QueueListViewTest, AScreenReaderSeesAListOfTheLines)
{
    Click(2);
    Click(4, Qt::ControlModifier);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view_);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Queue"));
    EXPECT_EQ(list->childCount(), 40);
    QAccessibleInterface* line = list->child(4);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->role(), QAccessible::ListItem);
    EXPECT_EQ(line->text(QAccessible::Name), QStringLiteral("n4.mid"));
    EXPECT_TRUE(line->state().selected);
    EXPECT_FALSE(list->child(3)->state().selected);
    EXPECT_EQ(list->indexOfChild(line), 4);
    EXPECT_EQ(line->parent(), list);
    EXPECT_EQ(list->childAt(line->rect().center().x(), line->rect().center().y()), line);
    // Whether the window gets the focus depends on the desktop, so the test takes either state and
    // checks that the list agrees with it.
    EXPECT_EQ(list->focusChild(), view_.hasFocus() ? line : nullptr);
    // Past the lines there are none.
    EXPECT_EQ(list->child(40), nullptr);
}

TEST_F(QueueListViewTest, AMillionLinesAreShownAndScrolledToTheEnd)
{
    Fill(1000000);
    // The scroll bar counts lines: 1000000 - 10 = 999990.
    EXPECT_EQ(view_.verticalScrollBar()->maximum(), 1000000 - view_.PageLines());
    Click(0);
    QTest::keyClick(&view_, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(model_.Selection().GetSelectedCount(), 1000000);
    EXPECT_EQ(view_.LineAt(view_.LineRect(999999).center()), 999999);
    // The head goes and the rest stay selected.
    queue_.RemoveAt(0);
    EXPECT_EQ(model_.Selection().GetSelectedCount(), 999999);
}

}  // namespace
