// Tests of CQueueList: adding and taking entries, the selection moves, the shuffle, the
// total length and the ".cue" file.
#include "library/CQueueList.h"

#include "fakes/CFakeListSink.h"
#include "fakes/CFakePrompter.h"
#include "fakes/CFakeQueueView.h"
#include "library/CPlayList.h"
#include "library/IQueueListener.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using Positions = std::vector<int>;

// A Queue of "a.mid", "b.mid"... named by letters, so the tables stay readable.
CQueueList QueueOf(const std::string& letters)
{
    // The result of Add is not checked here: each letter gives a name of a known kind, so "abc"
    // becomes three entries in that order.
    CQueueList queue;
    for (char c : letters) queue.Add(std::string(1, c) + ".mid");
    return queue;
}

// Keeps only the first character of each name, so "a.mid", "b.mid" reads as "ab". Names that share
// their first letter cannot be told apart in the result.
std::string LettersOf(const CQueueList& queue)
{
    std::string letters;
    for (const std::string& name : queue.GetNames()) letters += name.substr(0, 1);
    return letters;
}

TEST(QueueListTest, AddTakesNamesOfAKnownKindAsTheyAre)
{
    CQueueList queue;
    EXPECT_FALSE(queue.Add("readme.txt"));
    EXPECT_FALSE(queue.Add(""));
    // A line break inside a name is refused although the name ends in a known kind: the ".cue"
    // file holds one name a line, so such an entry would read back as two.
    EXPECT_FALSE(queue.Add("two\r\nlines.mid"));
    EXPECT_TRUE(queue.Add("Tune.MID"));
    // The same name again is a new entry, not a duplicate to drop, and its upper-case ending still
    // counts as a known kind.
    EXPECT_TRUE(queue.Add("Tune.MID"));
    EXPECT_TRUE(queue.Add("x.mp3"));
    EXPECT_EQ(queue.GetNames(), (Names{"Tune.MID", "Tune.MID", "x.mp3"}));
    EXPECT_EQ(queue.GetCount(), 3);
}

TEST(QueueListTest, GetAtAndRemoveAtOutsideTheQueue)
{
    CQueueList queue = QueueOf("abc");
    EXPECT_EQ(queue.GetAt(0), "a.mid");
    EXPECT_EQ(queue.GetAt(2), "c.mid");
    EXPECT_EQ(queue.GetAt(3), "");
    EXPECT_EQ(queue.GetAt(-1), "");
    EXPECT_FALSE(queue.RemoveAt(3));
    EXPECT_FALSE(queue.RemoveAt(-1));
    // The positions behind a removed entry close up, so "b.mid" is now at 0.
    EXPECT_TRUE(queue.RemoveAt(0));
    EXPECT_EQ(LettersOf(queue), "bc");

    CFakeListSink sink;
    // The sink starts with a line of its own to show that FillListBox replaces what the box held
    // rather than adding to it.
    sink.items = {"old"};
    queue.FillListBox(sink);
    EXPECT_EQ(sink.items, (Names{"b.mid", "c.mid"}));
    EXPECT_EQ(sink.resets, 1);

    queue.Clear();
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(queue.GetAt(0), "");
}

// Every call the Queue makes to its listener, as one line of text each.
class CListenerLog final : public IQueueListener {
public:
    void OnQueueInserted(int first, int count) override
    {
        // A start and a count, where OnQueueChanged below gets a first and a last: two names added
        // behind six read "inserted 6 2".
        calls.push_back("inserted " + std::to_string(first) + " " + std::to_string(count));
    }
    void OnQueueRemoved(const std::vector<int>& positions) override
    {
        // The positions are written in the order they arrive, unsorted, so a log line also proves
        // that the Queue reports them ascending and without repeats.
        std::string line = "removed";
        for (int p : positions) line += " " + std::to_string(p);
        calls.push_back(line);
    }
    void OnQueueChanged(int first, int last) override
    {
        // Both ends are inside the range: "changed 0-3" covers four entries.
        calls.push_back("changed " + std::to_string(first) + "-" + std::to_string(last));
    }
    void OnQueueReset() override { calls.push_back("reset"); }

    std::vector<std::string> calls;
};

// Each row runs on a fresh Queue "abcdef" and compares the whole log, so a second call for one
// change fails as surely as a missing one. A change that leaves the Queue as it was must leave the
// log empty.
TEST(QueueListTest, EveryChangeEndsInOneCallOfTheListener)
{
    struct Case {
        const char* what;
        std::function<void(CQueueList&)> change;
        // Left empty where the order is not compared: the shuffle's depends on the random draws,
        // and after a clear there is none.
        std::string after;
        Names calls;  // none when nothing changed
    };
    // MoveUp and MoveDown write the new positions back into their argument. The lambda therefore
    // owns a copy of the positions and is mutable, as its captured copy would otherwise be const.
    const auto up = [](Positions p) { return [p](CQueueList& q) mutable { q.MoveUp(p); }; };
    const auto down = [](Positions p) { return [p](CQueueList& q) mutable { q.MoveDown(p); }; };
    const Case cases[] = {
        {"add", [](CQueueList& q) { q.Add("g.mid"); }, "abcdefg", {"inserted 6 1"}},
        {"add of no known kind", [](CQueueList& q) { q.Add("g.txt"); }, "abcdef", {}},
        {"names added as one",
         [](CQueueList& q) {
             // The refused name in the middle leaves no gap: "g.mid" and "h.mid" land at 6 and 7
             // and are told as one insertion of two.
             q.AddNames({"g.mid", "x.txt", "h.mid"});
         },
         "abcdefgh",
         {"inserted 6 2"}},
        {"no name added", [](CQueueList& q) { q.AddNames({"x.txt"}); }, "abcdef", {}},
        {"the head taken", [](CQueueList& q) { q.RemoveAt(0); }, "bcdef", {"removed 0"}},
        {"outside the Queue", [](CQueueList& q) { q.RemoveAt(6); }, "abcdef", {}},
        {"a selection removed",
         [](CQueueList& q) {
             // The selection comes unsorted, with 1 given twice and 9 outside the Queue. What is
             // left is 1 and 4, so "b" and "e" go and the listener hears "removed 1 4".
             q.RemoveSelected({4, 1, 9, 1});
         },
         "acdf",
         {"removed 1 4"}},
        {"an empty selection removed", [](CQueueList& q) { q.RemoveSelected({9}); }, "abcdef", {}},
        {"TOP",
         [](CQueueList& q) {
             // "b" and "d" go to the front and push "a" and "c" behind them. "e" and "f" keep
             // their places, so the range ends at 3, the last selected position.
             q.MoveToTop({1, 3});
         },
         "bdacef",
         {"changed 0-3"}},
        {"BOT",
         [](CQueueList& q) {
             // The mirror of TOP: "a" stands before the first selected entry and stays, so the
             // range runs from 1 to the end.
             q.MoveToBottom({1, 3});
         },
         "acefbd",
         {"changed 1-5"}},
        {"TOP of nothing", [](CQueueList& q) { q.MoveToTop({}); }, "abcdef", {}},
        {"UP", up({2, 4}), "acbedf", {"changed 1-4"}},
        {"UP of a run at the head", up({0, 1}), "abcdef", {}},
        {"DOWN", down({0, 3}), "bacedf", {"changed 0-4"}},
        {"DOWN of a run at the end", down({4, 5}), "abcdef", {}},
        {"shuffle", [](CQueueList& q) { q.Shuffle(); }, "", {"changed 0-5"}},
        {"clear", [](CQueueList& q) { q.Clear(); }, "", {"reset"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQueueList queue = QueueOf("abcdef");
        CListenerLog log;
        // The listener is set only after the Queue is filled, so the six additions are not in the
        // log.
        queue.SetListener(&log);
        c.change(queue);
        EXPECT_EQ(log.calls, c.calls);
        if (c.after.empty()) continue;
        EXPECT_EQ(LettersOf(queue), c.after);
    }
}

TEST(QueueListTest, AViewThatFollowsTheListenerShowsTheQueueAfterAnyChanges)
{
    CQueueList queue = QueueOf("abcdefghijklmnop");
    CFakeQueueView view(queue);
    std::mt19937 random(7);
    // Takes about a third of the positions, ascending, distinct and inside the Queue. MoveUp and
    // MoveDown refuse any other kind of selection, and a refused move would test nothing here.
    const auto pick = [&random, &queue] {
        Positions p;
        for (int i = 0; i < queue.GetCount(); ++i)
            if (random() % 3 == 0) p.push_back(i);
        return p;
    };
    for (int step = 0; step < 2000; ++step) {
        // Drawn anew at each step, because the previous edit may have changed the count and made
        // older positions invalid.
        Positions p = pick();
        switch (random() % 9) {
        case 0: queue.Add(std::string(1, char('a' + random() % 26)) + ".mid"); break;
        case 1: queue.AddNames({"x.mid", "y.mod"}); break;
        // Positions go up to 19 whatever the count, so on a short Queue some removals are refused
        // and the view must then stay as it is.
        case 2: queue.RemoveAt(static_cast<int>(random() % 20)); break;
        case 3: queue.RemoveSelected(p); break;
        case 4: queue.MoveToTop(p); break;
        case 5: queue.MoveToBottom(p); break;
        case 6: queue.MoveUp(p); break;
        case 7: queue.MoveDown(p); break;
        default: queue.Shuffle(); break;
        }
        // Keeps the Queue short, and brings the reset call into the mix, which none of the nine
        // edits above makes.
        if (queue.GetCount() > 60) queue.Clear();
        // Compared after each step, so a failure names the first edit whose call did not describe
        // what happened to the Queue.
        ASSERT_EQ(view.lines, queue.GetNames()) << "step " << step;
    }
}

// The listener belongs to one Queue object and is not copied with the entries. Otherwise a change
// of the copy would be told to a view that shows the original.
TEST(QueueListTest, ACopyOfTheQueueTellsNobody)
{
    CQueueList queue = QueueOf("ab");
    CListenerLog log;
    queue.SetListener(&log);
    CQueueList copy(queue);
    EXPECT_EQ(copy.GetListener(), nullptr);
    copy.Add("c.mid");
    EXPECT_TRUE(log.calls.empty());
}

struct MoveCase {
    std::string queue;
    Positions selection;
    std::string result;
    Positions positions;  // the selection afterwards (MoveUp / MoveDown)
};

// A selected entry changes places with the one above it unless a selected run already fills the
// head. With {0, 1, 3} on "abcde", "a" and "b" stay and "d" passes "c", which gives "abdce" and
// the positions {0, 1, 2}, so the same songs remain selected.
TEST(QueueListTest, MoveUpRaisesEachSelectedEntryExceptARunAtTheHead)
{
    const MoveCase cases[] = {
        {"abcde", {0, 1}, "abcde", {0, 1}},
        {"abcde", {2, 3}, "acdbe", {1, 2}},
        {"abcde", {0, 1, 3}, "abdce", {0, 1, 2}},
        {"abcde", {1}, "bacde", {0}},
        {"abcde", {0}, "abcde", {0}},
        {"abcde", {1, 3}, "badce", {0, 2}},
        {"abcde", {0, 2, 4}, "acbed", {0, 1, 3}},
        {"abcde", {4}, "abced", {3}},
        {"abcde", {0, 1, 2, 3, 4}, "abcde", {0, 1, 2, 3, 4}},
        {"abcde", {}, "abcde", {}},
    };
    for (const MoveCase& c : cases) {
        CQueueList queue = QueueOf(c.queue);
        // A copy, because MoveUp overwrites it and the messages below still need the selection as
        // it was given.
        Positions positions = c.selection;
        // True means that the selection was valid, not that anything moved: an empty one and a run
        // at the head succeed too.
        EXPECT_TRUE(queue.MoveUp(positions));
        EXPECT_EQ(LettersOf(queue), c.result) << testing::PrintToString(c.selection);
        EXPECT_EQ(positions, c.positions) << testing::PrintToString(c.selection);
    }
}

// The mirror of MoveUp, with the run at the end staying put. With {1, 3, 4} on "abcde", "d" and
// "e" cannot go lower and "b" passes "c", which gives "acbde" and the positions {2, 3, 4}.
TEST(QueueListTest, MoveDownLowersEachSelectedEntryExceptARunAtTheEnd)
{
    const MoveCase cases[] = {
        {"abcde", {4}, "abcde", {4}},
        {"abcde", {3, 4}, "abcde", {3, 4}},
        {"abcde", {1, 2}, "adbce", {2, 3}},
        {"abcde", {0}, "bacde", {1}},
        {"abcde", {1, 3, 4}, "acbde", {2, 3, 4}},
        {"abcde", {0, 2}, "badce", {1, 3}},
        {"abcde", {0, 2, 4}, "badce", {1, 3, 4}},
        {"abcde", {}, "abcde", {}},
    };
    for (const MoveCase& c : cases) {
        CQueueList queue = QueueOf(c.queue);
        Positions positions = c.selection;
        EXPECT_TRUE(queue.MoveDown(positions));
        EXPECT_EQ(LettersOf(queue), c.result) << testing::PrintToString(c.selection);
        EXPECT_EQ(positions, c.positions) << testing::PrintToString(c.selection);
    }
}

TEST(QueueListTest, MovesRefuseASelectionThatIsNotAscendingInsideTheQueue)
{
    // One position past the end, one before the start, one pair descending and one position
    // repeated.
    const Positions bad[] = {{5}, {-1}, {2, 1}, {1, 1}};
    for (const Positions& selection : bad) {
        CQueueList queue = QueueOf("abcde");
        // Each move gets its own copy, so the checks below can show that a refused move leaves the
        // caller's positions untouched as well as the Queue.
        Positions up = selection;
        Positions down = selection;
        EXPECT_FALSE(queue.MoveUp(up));
        EXPECT_FALSE(queue.MoveDown(down));
        EXPECT_EQ(LettersOf(queue), "abcde");
        EXPECT_EQ(up, selection);
        EXPECT_EQ(down, selection);
    }
}

// The group keeps its inner order wherever it goes: {2, 4} of "abcde" gives "ceabd" at the top and
// "abdce" at the bottom. Unlike MoveUp and MoveDown, these three accept positions that are
// repeated or outside the Queue.
TEST(QueueListTest, TopBottomAndRemoveTakeTheSelectionAsOneGroup)
{
    struct Case {
        std::string queue;
        Positions selection;
        std::string top;
        std::string bottom;
        std::string removed;
    };
    const Case cases[] = {
        {"abcde", {2, 4}, "ceabd", "abdce", "abd"},
        {"abcd", {1, 2}, "bcad", "adbc", "ad"},
        {"abcde", {0}, "abcde", "bcdea", "bcde"},
        {"abcde", {0, 1, 2, 3, 4}, "abcde", "abcde", ""},
        {"abcde", {}, "abcde", "abcde", "abcde"},
        // Positions outside the Queue or given twice count once or not at all.
        {"abcde", {3, 3, 9, -2}, "dabce", "abced", "abce"},
        // Same names stay distinct entries.
        {"aabaa", {1, 2}, "abaaa", "aaaab", "aaa"},
    };
    for (const Case& c : cases) {
        const std::string label = c.queue + " " + testing::PrintToString(c.selection);
        CQueueList top = QueueOf(c.queue);
        top.MoveToTop(c.selection);
        EXPECT_EQ(LettersOf(top), c.top) << label;
        CQueueList bottom = QueueOf(c.queue);
        bottom.MoveToBottom(c.selection);
        EXPECT_EQ(LettersOf(bottom), c.bottom) << label;
        CQueueList removed = QueueOf(c.queue);
        // The result is the number of entries left, not the number removed: taking {2, 4} from
        // "abcde" returns 3, and an empty selection returns 5.
        EXPECT_EQ(removed.RemoveSelected(c.selection), static_cast<int>(c.removed.size())) << label;
        EXPECT_EQ(LettersOf(removed), c.removed) << label;
    }
}

TEST(QueueListTest, ShufflePicksEachNextEntryFromThoseLeft)
{
    for (unsigned seed : {1u, 7u, 12345u}) {
        // The picks the shuffle should make: RandomIndex(n), RandomIndex(n - 1) ... 1.
        SeedRandom(seed);
        // A plain model of the shuffle: pick one of the letters left, append it, take it out. If
        // the first two picks were both 2, the result would begin with "cd", since "d" moves into
        // the place of "c".
        std::string left = "abcdefgh";
        std::string expected;
        while (!left.empty()) {
            const int r = RandomIndex(static_cast<int>(left.size()));
            expected += left[static_cast<std::size_t>(r)];
            left.erase(static_cast<std::size_t>(r), 1);
        }
        // The same seed again, so that Shuffle draws the same numbers as the model did. Any other
        // draw between this line and Shuffle would shift them.
        SeedRandom(seed);
        CQueueList queue = QueueOf("abcdefgh");
        queue.Shuffle();
        EXPECT_EQ(LettersOf(queue), expected) << seed;
    }
}

TEST(QueueListTest, ShuffleIsAPermutationAndReachesEveryOrder)
{
    // A fixed seed makes the 300 rounds the same on every run, so reaching all six orders of three
    // letters is not left to chance.
    SeedRandom(98);
    std::set<std::string> orders;
    for (int round = 0; round < 300; ++round) {
        CQueueList queue = QueueOf("abc");
        queue.Shuffle();
        std::string letters = LettersOf(queue);
        std::string sorted = letters;
        // Sorted letters equal to "abc" mean that no entry was lost or doubled.
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, "abc") << letters;
        orders.insert(letters);
    }
    EXPECT_EQ(orders.size(), 6u);

    // A single entry and an empty Queue, the sizes at which there is nothing to choose.
    CQueueList one = QueueOf("a");
    one.Shuffle();
    EXPECT_EQ(LettersOf(one), "a");
    CQueueList none;
    none.Shuffle();
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(QueueListTest, ShuffleOfALongQueueMakesTheSamePicksAsTakingFromTheMiddle)
{
    // The long lists and repeated names that the order-statistic search has to get right:
    // sizes around powers of two, and a name standing in the Queue many times.
    for (int size : {2, 3, 255, 256, 257, 1000, 4096, 5003}) {
        for (unsigned seed : {3u, 98u}) {
            std::vector<std::string> left;
            for (int i = 0; i < size; ++i)
                left.push_back("n" + std::to_string(i % 97) + "_" + std::to_string(i) + ".mid");
            CQueueList queue;
            // The Queue must be filled before the loop below, which empties the list of names as
            // it picks from it.
            for (const std::string& name : left) queue.Add(name);
            SeedRandom(seed);
            std::vector<std::string> expected;
            while (!left.empty()) {
                const int r = RandomIndex(static_cast<int>(left.size()));
                expected.push_back(left[static_cast<std::size_t>(r)]);
                left.erase(left.begin() + r);
            }
            // The number the generator gives after exactly one pick per entry. Shuffle starts from
            // the same seed, so the generator must give this number again afterwards; one draw
            // more or fewer would show even if the order were right.
            const int next = RandomIndex(1000);
            SeedRandom(seed);
            queue.Shuffle();
            ASSERT_EQ(queue.GetNames(), expected) << size << " " << seed;
            // The shuffle drew exactly once per entry.
            EXPECT_EQ(RandomIndex(1000), next) << size;
        }
    }
}

CPlayList PlayListOf(const std::vector<std::pair<std::string, int>>& songs)
{
    CPlayList playlist;
    for (const auto& [name, length] : songs) playlist.Add(CSongFile(name, "", "", length));
    return playlist;
}

// A length is unknown when the playlist gives -1 or does not have the name at all. Names match
// without regard to case and a repeated entry counts each time: "a.mid", "B.MOD", "a.mid" make 100
// + 650 + 100 = 850. An empty Queue has the known total 0.
TEST(QueueListTest, TotalLengthIsUnknownAsSoonAsOneLengthIs)
{
    const CPlayList playlist = PlayListOf({{"a.mid", 100}, {"b.mod", 650}, {"c.mp3", -1}});
    struct Case {
        Names names;
        int total;
    };
    const Case cases[] = {
        {{}, 0},
        {{"a.mid"}, 100},
        {{"a.mid", "B.MOD", "a.mid"}, 850},
        {{"a.mid", "c.mp3"}, -1},
        {{"c.mp3"}, -1},
        {{"a.mid", "gone.mid"}, -1},
    };
    for (const Case& c : cases) {
        CQueueList queue;
        for (const std::string& name : c.names) queue.Add(name);
        EXPECT_EQ(queue.TotalLength(playlist), c.total) << testing::PrintToString(c.names);
    }
}

class QueueCueFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the name it chose over
        // the X's.
        char pattern[] = "/tmp/jinglor-cue-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // The closing slash lets the tests append a file name directly.
        root_ = std::string(pattern) + "/";
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps "\r\n" and "\n" exactly as the test gives them. The stream is a
        // temporary, so the file is written out and closed by the end of the statement, before a
        // test loads it.
        std::ofstream(root_ + name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(root_ + name, std::ios::binary);
        std::ostringstream text;
        // An empty file inserts nothing and sets the fail bit of the text stream, but its str() is
        // still "", which the check of a saved empty Queue relies on.
        text << in.rdbuf();
        return text.str();
    }

    std::string root_;
    CPosixFileSystem fs_{GetFileType};
    CFakePrompter prompter_;
    // Points to the two members above, so whatever a Queue built on it asks the user can be read
    // back from prompter_.
    SPlatform platform_{&fs_, &prompter_};
};

TEST_F(QueueCueFileTest, SaveWritesOneNameALineAndLoadGivesTheQueueBack)
{
    CQueueList queue(platform_);
    queue.Add("b.mid");
    queue.Add("Tune.MOD");
    queue.Add("b.mid");
    queue.Add("gone.mp3");
    ASSERT_TRUE(queue.SaveCue(root_ + "list.cue"));
    // The names are written as they stand, repeats included, and the last one also ends in "\r\n".
    // "gone.mp3" is saved although the playlist below lacks it; only loading drops it.
    EXPECT_EQ(Read("list.cue"), "b.mid\r\nTune.MOD\r\nb.mid\r\ngone.mp3\r\n");

    // The playlist has "tune.mod" while the file says "Tune.MOD". They match, and the loaded Queue
    // keeps the spelling of the file.
    const CPlayList playlist = PlayListOf({{"b.mid", 10}, {"tune.mod", 20}});
    CQueueList loaded(platform_);
    // The file was saved as "list.cue", so this load also depends on the name being found whatever
    // its case.
    ASSERT_TRUE(loaded.LoadCue(root_ + "LIST.CUE", playlist));
    EXPECT_EQ(loaded.GetNames(), (Names{"b.mid", "Tune.MOD", "b.mid"}));

    // Loading again appends.
    ASSERT_TRUE(loaded.LoadCue(root_ + "list.cue", playlist));
    EXPECT_EQ(loaded.GetCount(), 6);
    EXPECT_TRUE(prompter_.prompts.empty());

    CQueueList empty(platform_);
    // Saving an empty Queue succeeds and must empty the file, or the names saved earlier would
    // come back at the next load.
    ASSERT_TRUE(empty.SaveCue(root_ + "list.cue"));
    EXPECT_EQ(Read("list.cue"), "");
}

TEST_F(QueueCueFileTest, ALoadIsOneInsertionAndAFailedLoadTellsNothing)
{
    Write("q.cue", "a.mid\r\nnope.mid\r\nb.mod\r\na.mid\r\n");
    const CPlayList playlist = PlayListOf({{"a.mid", 10}, {"b.mod", 20}});
    CQueueList queue(platform_);
    queue.Add("first.mid");
    CListenerLog log;
    queue.SetListener(&log);
    ASSERT_TRUE(queue.LoadCue(root_ + "q.cue", playlist));
    // "first.mid" holds position 0, so the three known names start at 1. The unknown one between
    // them does not split the insertion in two.
    EXPECT_EQ(log.calls, Names{"inserted 1 3"});
    log.calls.clear();
    EXPECT_FALSE(queue.LoadCue(root_ + "missing.cue", playlist));
    Write("none.cue", "nope.mid\r\n");
    // A file that opens but names nothing from the playlist is still a successful load; as no
    // entry was added, the listener hears nothing.
    EXPECT_TRUE(queue.LoadCue(root_ + "none.cue", playlist));
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(QueueCueFileTest, LoadSkipsLinesThatNameNoPlaylistEntry)
{
    // Taken are "a.mid" with a bare "\n", "A.MID" in the other case, and the last "b.mod" with no
    // line end. Skipped are the names with a space before or after them, the empty line, the
    // unknown "nope.mid" and "readme.txt".
    Write("q.cue", "a.mid\nA.MID\r\na.mid \r\n\r\nreadme.txt\r\nnope.mid\r\n b.mod\r\nb.mod");
    // "readme.txt" is in the playlist on purpose, so that only its kind can keep it out of the
    // Queue.
    const CPlayList playlist = PlayListOf({{"a.mid", 10}, {"b.mod", 20}, {"readme.txt", 5}});
    CQueueList queue(platform_);
    queue.Add("first.mid");
    ASSERT_TRUE(queue.LoadCue(root_ + "q.cue", playlist));
    EXPECT_EQ(queue.GetNames(), (Names{"first.mid", "a.mid", "A.MID", "b.mod"}));
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(QueueCueFileTest, FilesThatCannotBeOpenedAreReported)
{
    const CPlayList playlist = PlayListOf({{"a.mid", 10}});
    CQueueList queue(platform_);
    queue.Add("a.mid");

    const std::string missing = root_ + "missing.cue";
    EXPECT_FALSE(queue.LoadCue(missing, playlist));
    // The folder "no" does not exist under the test's root, so the file cannot be created.
    const std::string unwritable = root_ + "no/such/folder.cue";
    EXPECT_FALSE(queue.SaveCue(unwritable));

    EXPECT_EQ(prompter_.Texts(), (Names{"ERROR: Unable to open " + missing + " for reading!",
                                        "ERROR: Unable to open " + unwritable + " for writing!"}));
    for (const SPrompt& prompt : prompter_.prompts) {
        EXPECT_EQ(prompt.buttons, EPromptButtons::Ok);
        EXPECT_EQ(prompt.icon, EPromptIcon::Error);
    }
    EXPECT_EQ(queue.GetNames(), Names{"a.mid"});

    // With no disk and no one to tell, the operations fail quietly.
    CQueueList bare;
    bare.Add("a.mid");
    EXPECT_FALSE(bare.SaveCue(root_ + "x.cue"));
    EXPECT_FALSE(bare.LoadCue(root_ + "x.cue", playlist));
}

}  // namespace

namespace {

// The total as it is defined: every name looked up in the playlist now.
int TotalByDefinition(const CQueueList& queue, const CPlayList& playlist)
{
    long long total = 0;
    for (const std::string& name : queue.GetNames()) {
        // A name the playlist does not have comes back as a song with an empty file name, which
        // the next line treats like an unknown length.
        const CSongFile song = playlist.GetSong(name);
        if (song.Filename().empty() || song.length < 0) return -1;
        total += song.length;
    }
    return static_cast<int>(total);
}

TEST(QueueListTest, RunningTotalFollowsEveryChangeOfQueueAndPlaylist)
{
    // Random edits of both, the total asked for only now and then, so that additions pile
    // up behind reorders and the playlist changes between two questions.
    SeedRandom(4242);
    // Picks the edits, while Shuffle draws from the generator seeded above. With two separate
    // sequences, the number of draws in a shuffle does not change which edits follow.
    std::mt19937 random(7);
    // The bound must be above zero, as it is a divisor; the branches that pick from the Queue's
    // count test it first.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<std::string> pool;
    for (int i = 0; i < 40; ++i)
        pool.push_back("song" + std::to_string(i) + (i % 3 == 0 ? ".mid" : ".mod"));
    // Only 35 of the 40 names are put in, so five are missing at first, and every seventh song has
    // an unknown length. Both ways to a total of -1 therefore occur.
    CPlayList playlist;
    for (int i = 0; i < 35; ++i)
        playlist.Add(
            CSongFile(pool[static_cast<std::size_t>(i)], "", "", i % 7 == 0 ? -1 : 10 + i));
    // A copy that differs in one song, 999 instead of 11 for "song1.mod", and that later edits of
    // the first playlist do not reach. A total kept for one playlist must not be given for the
    // other.
    CPlayList other(playlist);
    other.UpdateOrAdd(CSongFile("song1.mod", "", "", 999), false);
    const CPlayList* shown = &playlist;

    CQueueList queue;
    std::vector<std::string> mirror;
    int asked = 0;
    for (int step = 0; step < 4000; ++step) {
        const int op = pick(14);
        const int count = queue.GetCount();
        std::vector<int> selection;
        for (int i = 0; i < count; ++i)
            if (pick(6) == 0) selection.push_back(i);
        if (op <= 3) {
            std::string name = pool[static_cast<std::size_t>(pick(40))];
            if (pick(4) == 0) name[0] = 'S';  // the playlist matches without regard to case
            ASSERT_TRUE(queue.Add(name));
            mirror.push_back(name);
        } else if (op == 4 && count > 0) {
            ASSERT_TRUE(queue.RemoveAt(0));
            mirror.erase(mirror.begin());
        } else if (op == 5 && count > 0) {
            const int at = pick(count);
            ASSERT_TRUE(queue.RemoveAt(at));
            mirror.erase(mirror.begin() + at);
        } else if (op == 6) {
            queue.RemoveSelected(selection);
            // From the back, so that an erasure does not shift the positions still to be erased.
            for (auto it = selection.rbegin(); it != selection.rend(); ++it)
                mirror.erase(mirror.begin() + *it);
        } else if (op == 7) {
            queue.MoveUp(selection);
        } else if (op == 8) {
            queue.MoveDown(selection);
        } else if (op == 9) {
            if (pick(2)) queue.MoveToTop(selection);
            else queue.MoveToBottom(selection);
        } else if (op == 10) {
            queue.Shuffle();
        } else if (op == 11) {
            const std::string& name = pool[static_cast<std::size_t>(pick(40))];
            switch (pick(3)) {
            case 0:
                playlist.UpdateOrAdd(CSongFile(name, "", "", pick(5) == 0 ? -1 : pick(600)), true);
                break;
            case 1: playlist.RemoveByName(name); break;
            default: playlist.Add(CSongFile(name, "", "", 30)); break;
            }
        } else if (op == 12) {
            // The playlist asked about may change here with no edit to the Queue or to either
            // playlist.
            shown = pick(2) ? &playlist : &other;
        } else if (op == 13 && pick(20) == 0) {
            // The second draw is made only when the first gave 13, so the Queue is cleared about
            // once in 280 steps and has time to grow between.
            queue.Clear();
            mirror.clear();
        }
        // After a move or a shuffle the mirror is taken from the Queue itself, so these steps test
        // the total and not the new order, which has its own tests above.
        if (op >= 7 && op <= 10) mirror = queue.GetNames();
        ASSERT_EQ(queue.GetNames(), mirror) << "step " << step;
        if (pick(3) == 0) {
            ++asked;
            ASSERT_EQ(queue.TotalLength(*shown), TotalByDefinition(queue, *shown))
                << "step " << step;
        }
    }
    // About a third of the 4000 steps should ask, some 1333. The bound makes sure that the
    // comparison of totals really ran often.
    EXPECT_GT(asked, 1000);
}

TEST(QueueListTest, TakingTheHeadOfALongQueueKeepsTheOrderAndTheTotal)
{
    CPlayList playlist;
    // The length of each song equals its number, so the loop below can work out what every removal
    // takes from the total.
    for (int i = 0; i < 1000; ++i)
        playlist.Add(CSongFile("s" + std::to_string(i) + ".mid", "", "", i));
    CQueueList queue;
    long long expected = 0;
    // 100 rounds of 1000 names make 100000 entries. Each round adds 0 + 1 + ... + 999 = 499500, in
    // all 49950000.
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 1000; ++i) {
            queue.Add("s" + std::to_string(i) + ".mid");
            expected += i;
        }
    }
    ASSERT_EQ(queue.TotalLength(playlist), expected);
    for (int taken = 0; taken < 100000; ++taken) {
        // The rounds repeat the same 1000 names, so the head after 2345 removals must be
        // "s345.mid".
        ASSERT_EQ(queue.GetAt(0), "s" + std::to_string(taken % 1000) + ".mid");
        ASSERT_TRUE(queue.RemoveAt(0));
        expected -= taken % 1000;
        // Asks at 0, 9973, 19946 and so on up to 99730, eleven times in all, so thousands of
        // removals lie between two questions and the total must take them all into account.
        if (taken % 9973 == 0) {
            ASSERT_EQ(queue.TotalLength(playlist), expected) << taken;
        }
    }
    EXPECT_EQ(queue.GetCount(), 0);
    // With the Queue empty the total must come back to exactly 0, with nothing left over from the
    // 100000 removals.
    EXPECT_EQ(queue.TotalLength(playlist), 0);
    EXPECT_FALSE(queue.RemoveAt(0));
}

}  // namespace
