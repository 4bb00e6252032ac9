// Tests of the Queue list box's selection: the bits follow every insertion and removal as a
// plain vector of flags would, the caret and the anchor move with their lines, and the
// clicks follow the extended-selection rules.
#include "library/CQueueListSelection.h"
#include "library/CQueueListBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using EClick = CQueueListSelection::EClick;

std::vector<int> Ones(const CQueueListBits& bits)
{
    std::vector<int> out;
    bits.AppendOnes(out);
    return out;
}

std::vector<int> Ones(const std::vector<bool>& flags)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i]) out.push_back(static_cast<int>(i));
    return out;
}

// Random edits of both, compared after each: word edges, the movable start and the giving
// back of idle words are where a bit would go astray.
TEST(QueueListBitsTest, EveryEditMatchesAVectorOfFlags)
{
    struct Case {
        const char* what;
        int lines;
        int edits;
        unsigned seed;
    };
    const Case cases[] = {
        {"a few lines", 5, 3000, 1},
        {"across words", 200, 3000, 2},
        {"a long list", 5000, 1500, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(c.seed);
        CQueueListBits bits;
        bits.Reset(c.lines);
        std::vector<bool> flags(static_cast<std::size_t>(c.lines), false);
        const auto pick = [&](int below) {
            return below <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(below));
        };
        for (int e = 0; e < c.edits; ++e) {
            const int n = static_cast<int>(flags.size());
            const int kind = pick(7);
            std::string what;
            if (kind == 0 && n > 0) {
                int a = pick(n), b = pick(n);
                if (a > b) std::swap(a, b);
                const bool on = pick(3) != 0;
                bits.SetRange(a, b, on);
                for (int i = a; i <= b; ++i) flags[static_cast<std::size_t>(i)] = on;
                what = "range";
            } else if (kind == 1) {
                const int at = pick(n + 1);
                const int k = 1 + pick(pick(2) ? 3 : 150);
                bits.Insert(at, k);
                flags.insert(flags.begin() + at, static_cast<std::size_t>(k), false);
                what = "insert";
            } else if (kind == 2 && n > 0) {
                // A song start with Cycle Queue: the head goes, a line comes at the end.
                bits.Remove({0});
                const bool head = flags.front();
                flags.erase(flags.begin());
                bits.Insert(n - 1, 1);
                bits.SetRange(n - 1, n - 1, head);
                flags.push_back(head);
                what = "cycle";
            } else if (kind == 3 && n > 0) {
                int a = pick(n), b = pick(n);
                if (a > b) std::swap(a, b);
                std::vector<int> run;
                for (int i = a; i <= b; ++i) run.push_back(i);
                bits.Remove(run);
                flags.erase(flags.begin() + a, flags.begin() + b + 1);
                what = "run";
            } else if (kind == 4 && n > 0) {
                std::vector<int> lines;
                for (int i = 0; i < n; ++i)
                    if (pick(5) == 0) lines.push_back(i);
                bits.Remove(lines);
                for (auto it = lines.rbegin(); it != lines.rend(); ++it)
                    flags.erase(flags.begin() + *it);
                what = "scattered";
            } else if (kind == 5 && n > 0) {
                const int at = pick(n);
                bits.Remove({at});
                flags.erase(flags.begin() + at);
                what = "one";
            } else {
                bits.Insert(n, 1 + pick(70));
                flags.resize(static_cast<std::size_t>(bits.GetCount()), false);
                what = "append";
            }
            ASSERT_EQ(bits.GetCount(), static_cast<int>(flags.size())) << e << " " << what;
            ASSERT_EQ(Ones(bits), Ones(flags)) << e << " " << what;
            ASSERT_EQ(bits.GetOnes(), static_cast<int>(Ones(flags).size())) << e << " " << what;
        }
    }
}

TEST(QueueListBitsTest, AMillionHeadsTakenKeepTheRestInPlace)
{
    // The start moves on, and the words before it are given back as it does.
    CQueueListBits bits;
    bits.Reset(1000);
    bits.SetRange(10, 10, true);
    bits.SetRange(999, 999, true);
    for (int i = 0; i < 1000000; ++i) {
        const bool head = bits.Get(0);
        bits.Remove({0});
        bits.Insert(bits.GetCount(), 1);
        bits.SetRange(bits.GetCount() - 1, bits.GetCount() - 1, head);
    }
    // A million is 1000 full turns: every line is back where it began.
    EXPECT_EQ(Ones(bits), (std::vector<int>{10, 999}));
    CQueueListBits fresh;
    fresh.Reset(1000);
    fresh.SetRange(10, 10, true);
    fresh.SetRange(999, 999, true);
    EXPECT_TRUE(bits == fresh);
}

// A Queue list box of ten lines, "a" to "j".
class QueueListSelectionTest : public ::testing::Test {
protected:
    QueueListSelectionTest() { s_.Reset(10); }
    CQueueListSelection s_;
};

TEST_F(QueueListSelectionTest, ClicksFollowTheExtendedSelectionRules)
{
    struct Step {
        EClick how;
        int line;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> selected;
        int caret;
        int anchor;
    };
    const Case cases[] = {
        {"a click selects one line", {{EClick::Only, 3}}, {3}, 3, 3},
        {"a second click moves it", {{EClick::Only, 3}, {EClick::Only, 5}}, {5}, 5, 5},
        {"Shift reaches from the anchor",
         {{EClick::Only, 3}, {EClick::Extend, 6}},
         {3, 4, 5, 6},
         6,
         3},
        {"a second Shift replaces the first one's lines",
         {{EClick::Only, 3}, {EClick::Extend, 6}, {EClick::Extend, 1}},
         {1, 2, 3},
         1,
         3},
        {"Ctrl adds a line", {{EClick::Only, 3}, {EClick::Toggle, 8}}, {3, 8}, 8, 8},
        {"Ctrl takes a line out",
         {{EClick::Only, 3}, {EClick::Extend, 6}, {EClick::Toggle, 4}},
         {3, 5, 6},
         4,
         4},
        {"Shift after Ctrl keeps what came before the anchor",
         {{EClick::Only, 1}, {EClick::Toggle, 5}, {EClick::Extend, 7}},
         {1, 5, 6, 7},
         7,
         5},
        {"Shift with no anchor reaches from the caret",
         {{EClick::Caret, 2}, {EClick::Extend, 4}},
         {2, 3, 4},
         4,
         2},
        {"Shift with nothing before selects its line", {{EClick::Extend, 4}}, {4}, 4, 4},
        {"the caret alone", {{EClick::Only, 3}, {EClick::Caret, 7}}, {3}, 7, 3},
        {"outside the list nothing", {{EClick::Only, 3}, {EClick::Only, 10}}, {3}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_.Reset(10);
        for (const Step& step : c.steps) s_.Click(step.line, step.how);
        EXPECT_EQ(s_.GetLines(), c.selected);
        EXPECT_EQ(s_.GetSelectedCount(), static_cast<int>(c.selected.size()));
        EXPECT_EQ(s_.GetCaret(), c.caret);
        EXPECT_EQ(s_.GetAnchor(), c.anchor);
    }
}

TEST_F(QueueListSelectionTest, ADragSpreadsTheStateItsClickGave)
{
    // A plain drag selects from the pressed line; a Ctrl drag from a line it turned off
    // turns lines off over what was selected before.
    s_.Click(2, EClick::Only);
    s_.DragTo(5);
    s_.DragTo(4);
    EXPECT_EQ(s_.GetLines(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(s_.GetCaret(), 4);

    s_.Click(1, EClick::Only);
    s_.Click(8, EClick::Extend);
    s_.Click(4, EClick::Toggle);
    s_.DragTo(6);
    EXPECT_EQ(s_.GetLines(), (std::vector<int>{1, 2, 3, 7, 8}));
    s_.DragTo(3);
    EXPECT_EQ(s_.GetLines(), (std::vector<int>{1, 2, 5, 6, 7, 8}));
}

TEST_F(QueueListSelectionTest, TheProgramSelectionAndTheOtherCommands)
{
    s_.SelectOnly({7, 2, 3, 12, -1}, 3);
    EXPECT_EQ(s_.GetLines(), (std::vector<int>{2, 3, 7}));
    EXPECT_EQ(s_.GetCaret(), 3);
    // Shift after the program's selection reaches from its caret and keeps the rest.
    s_.Click(5, EClick::Extend);
    EXPECT_EQ(s_.GetLines(), (std::vector<int>{2, 3, 4, 5, 7}));

    s_.SelectAll();
    EXPECT_EQ(s_.GetSelectedCount(), 10);
    s_.ToggleCaret();
    EXPECT_FALSE(s_.IsSelected(5));
    s_.ClearSelection();
    EXPECT_TRUE(s_.GetLines().empty());
    EXPECT_EQ(s_.GetCaret(), 5);

    s_.SelectOnly({}, 42);
    EXPECT_EQ(s_.GetCaret(), -1);
    const auto revision = s_.GetRevision();
    s_.SetCaret(4);
    EXPECT_EQ(s_.GetRevision(), revision) << "a caret move changes no line";
    s_.Click(4, EClick::Toggle);
    EXPECT_NE(s_.GetRevision(), revision);
}

TEST_F(QueueListSelectionTest, TheSelectionMovesWithItsLines)
{
    struct Case {
        const char* what;
        std::vector<int> removed;
        std::vector<int> selected;  // of {2, 5, 6, 9}, the caret on 6 and the anchor on 5
        int caret;
        int anchor;
    };
    const Case cases[] = {
        {"a song start: the head goes", {0}, {1, 4, 5, 8}, 5, 4},
        {"selected lines go, the caret to the line above", {5, 6}, {2, 7}, 4, -1},
        {"lines above the caret all go", {0, 1, 2, 3, 4, 5, 6}, {2}, 0, -1},
        {"the last line", {9}, {2, 5, 6}, 6, 5},
        {"everything", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_.Reset(10);
        s_.SelectOnly({2, 9}, 9);
        s_.Click(5, EClick::Toggle);
        s_.Click(6, EClick::Extend);
        ASSERT_EQ(s_.GetLines(), (std::vector<int>{2, 5, 6, 9}));
        s_.RemoveLines(c.removed);
        EXPECT_EQ(s_.GetCount(), 10 - static_cast<int>(c.removed.size()));
        EXPECT_EQ(s_.GetLines(), c.selected);
        EXPECT_EQ(s_.GetCaret(), c.caret);
        EXPECT_EQ(s_.GetAnchor(), c.anchor);
    }

    // Lines inserted before move the selection back, and a Shift+click afterwards still
    // reaches from the anchor's line over the selection as it stood.
    s_.Reset(10);
    s_.Click(3, EClick::Only);
    s_.Click(5, EClick::Toggle);
    s_.InsertLines(0, 2);
    s_.InsertLines(20, 1);  // past the end: appended
    EXPECT_EQ(s_.GetCount(), 13);
    EXPECT_EQ(s_.GetLines(), (std::vector<int>{5, 7}));
    EXPECT_EQ(s_.GetAnchor(), 7);
    s_.Click(9, EClick::Extend);
    EXPECT_EQ(s_.GetLines(), (std::vector<int>{5, 7, 8, 9}));
}

}  // namespace
