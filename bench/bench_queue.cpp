// The Queue and the random pick at 10,000, 100,000 and 1,000,000 entries, each against the
// bare container work that is its limit, in the same run: taking the head as a song starts,
// "<- Rem" of selected lines, reading a selection of many separate lines, TOP, UP of one
// line, the panel refresh (the total time), Shuffle, a random draw, a draw just after the
// list changed and a full cycle of draws, and reading a 6.x playlist whose lines are out
// of order.
//
// The Queue parts run through the list model and a shown list view, as the window has them.
#include "fakes/CFakePrompter.h"
#include "library/CPlayList.h"
#include "library/CQueueList.h"
#include "library/CQueueListSelection.h"
#include "library/CSongFile.h"
#include "library/MediaKinds.h"
#include "player/CJinglorSettings.h"
#include "player/CRandomLists.h"
#include "ui/main/CQueueListModel.h"
#include "ui/main/CQueuePanel.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string NameOf(int i) { return "song" + std::to_string(i) + (i % 4 == 0 ? ".mp3" : ".mid"); }

// A playlist of n entries, all located, each with a length; made once per size.
const CPlayList& PlayListOf(int n)
{
    static std::map<int, std::unique_ptr<CPlayList>> lists;
    std::unique_ptr<CPlayList>& list = lists[n];
    if (!list) {
        list = std::make_unique<CPlayList>();
        std::vector<CSongFile> songs;
        for (int i = 0; i < n; ++i) {
            CSongFile song(NameOf(i), "", "", 60 + i % 300);
            song.SetCachedPath("/music/" + song.GetFilename());
            songs.push_back(std::move(song));
        }
        std::sort(songs.begin(), songs.end(), [](const CSongFile& a, const CSongFile& b) {
            return CompareFileNames(a.Filename(), b.Filename()) < 0;
        });
        for (const CSongFile& song : songs) list->Add(song);
    }
    return *list;
}

// The window's Queue: the list, its model, a shown view over it.
struct SQueueWindow {
    CQueueList queue;
    CQueuePanel panel;

    explicit SQueueWindow(int q)
    {
        panel.Model()->SetQueue(&queue);
        Fill(q);
        panel.resize(300, 600);
        panel.show();
        QCoreApplication::processEvents();
    }
    void Fill(int q)
    {
        queue.Clear();
        std::vector<std::string> names;
        names.reserve(std::size_t(q));
        for (int i = 0; i < q; ++i) names.push_back(NameOf(i));
        queue.AddNames(names);
        panel.Model()->FlushAddedLines();
    }
    // The lines told to the view afresh, with nothing selected.
    void Refill() { panel.Model()->OnQueueReset(); }
};

// ---- a queued song starts: the head leaves, and a request joins at the end -------------

void BM_QueueTakeHead(benchmark::State& state)
{
    const int q = int(state.range(0));
    SQueueWindow w(q);
    const CPlayList& playlist = PlayListOf(q);
    w.queue.TotalLength(playlist);
    int next = 0;
    for (auto _ : state) {
        // What the scheduler and the window do when the next song starts.
        benchmark::DoNotOptimize(w.queue.GetAt(0));
        w.queue.RemoveAt(0);
        benchmark::DoNotOptimize(w.queue.TotalLength(playlist));
        // Keep the size: a request arrives.
        w.queue.Add(NameOf(next++ % q));
    }
}

void BM_BareDequeTakeHead(benchmark::State& state)
{
    const int q = int(state.range(0));
    std::deque<std::string> names;
    for (int i = 0; i < q; ++i) names.push_back(NameOf(i));
    int next = 0;
    for (auto _ : state) {
        names.pop_front();
        names.push_back(NameOf(next++ % q));
        benchmark::DoNotOptimize(names.front());
    }
}

// ---- "<- Rem" of k selected lines spread over the Queue --------------------------------

std::vector<int> Spread(int q, int k)
{
    std::vector<int> lines;
    for (int i = 0; i < k; ++i)
        lines.push_back(static_cast<int>(static_cast<long long>(i) * q / k));
    return lines;
}

void BM_QueueRemoveSelected(benchmark::State& state)
{
    const int q = int(state.range(0));
    const int k = int(state.range(1));
    SQueueWindow w(q);
    const CPlayList& playlist = PlayListOf(q);
    const std::vector<int> lines = Spread(q, k);
    for (auto _ : state) {
        state.PauseTiming();
        w.Fill(q);
        w.panel.SelectLines(lines, lines.back());
        w.queue.TotalLength(playlist);
        state.ResumeTiming();
        // The core's steps: read the selection, remove, delete the lines, select, refresh.
        const std::vector<int> selected = w.panel.SelectedLines();
        w.queue.RemoveSelected(selected);
        const int line = std::min(selected.front(), w.queue.GetCount() - 1);
        w.panel.SelectLines({line}, line);
        benchmark::DoNotOptimize(w.queue.TotalLength(playlist));
        benchmark::DoNotOptimize(w.panel.SelectedLines().size());
        QCoreApplication::processEvents();
    }
}

void BM_BareRemoveSelected(benchmark::State& state)
{
    const int q = int(state.range(0));
    const int k = int(state.range(1));
    const std::vector<int> lines = Spread(q, k);
    std::vector<std::string> names;
    for (auto _ : state) {
        state.PauseTiming();
        names.clear();
        for (int i = 0; i < q; ++i) names.push_back(NameOf(i));
        state.ResumeTiming();
        std::vector<bool> gone(names.size(), false);
        for (int line : lines) gone[std::size_t(line)] = true;
        std::size_t write = 0;
        for (std::size_t read = 0; read < names.size(); ++read)
            if (!gone[read]) names[write++] = std::move(names[read]);
        names.resize(write);
        benchmark::DoNotOptimize(names.data());
    }
}

// ---- a selection of many separate lines: reading it, and TOP ----------------------------

void BM_QueueReadSelection(benchmark::State& state)
{
    const int q = int(state.range(0));
    SQueueWindow w(q);
    std::vector<int> everyOther;
    for (int i = 0; i < q; i += 2) everyOther.push_back(i);
    w.panel.SelectLines(everyOther, 0);
    for (auto _ : state) benchmark::DoNotOptimize(w.panel.SelectedLines().size());
    state.counters["selected"] = double(everyOther.size());
}

// The first read after the user changed the selection (here: a Ctrl+click that adds the
// last line), when the ranges themselves are read.
void BM_QueueReadSelectionAfterAClick(benchmark::State& state)
{
    const int q = int(state.range(0));
    SQueueWindow w(q);
    std::vector<int> everyOther;
    for (int i = 0; i < q; i += 2) everyOther.push_back(i);
    w.panel.SelectLines(everyOther, 0);
    for (auto _ : state) {
        state.PauseTiming();
        w.panel.Model()->ChangeSelection(
            [q](CQueueListSelection& s) { s.Click(q - 1, CQueueListSelection::EClick::Toggle); });
        state.ResumeTiming();
        benchmark::DoNotOptimize(w.panel.SelectedLines().size());
    }
}

void BM_BareReadSelection(benchmark::State& state)
{
    const int q = int(state.range(0));
    for (auto _ : state) {
        std::vector<int> lines;
        for (int i = 0; i < q; i += 2) lines.push_back(i);
        benchmark::DoNotOptimize(lines.data());
    }
}

void BM_QueueMoveToTop(benchmark::State& state)
{
    const int q = int(state.range(0));
    SQueueWindow w(q);
    std::vector<int> everyOther;
    for (int i = 0; i < q; i += 2) everyOther.push_back(i);
    for (auto _ : state) {
        state.PauseTiming();
        // A refill first: selecting into an empty selection is what a user's clicks cost.
        w.Refill();
        w.panel.SelectLines(everyOther, 0);
        // Laid out and painted, as the list is by the time the user clicks.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        const std::vector<int> selected = w.panel.SelectedLines();
        w.queue.MoveToTop(selected);
        std::vector<int> top(selected.size());
        for (std::size_t i = 0; i < top.size(); ++i) top[i] = int(i);
        w.panel.SelectLines(top, 0);
        QCoreApplication::processEvents();
    }
}

void BM_BareMoveToTop(benchmark::State& state)
{
    const int q = int(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < q; ++i) names.push_back(NameOf(i));
    for (auto _ : state) {
        // A stable partition by position: the selected half first.
        std::vector<std::string> order;
        order.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); i += 2) order.push_back(std::move(names[i]));
        for (std::size_t i = 1; i < names.size(); i += 2) order.push_back(std::move(names[i]));
        names = std::move(order);
        benchmark::DoNotOptimize(names.data());
    }
}

// ---- UP of one line -------------------------------------------------------------------

void BM_QueueMoveUpOne(benchmark::State& state)
{
    const int q = int(state.range(0));
    SQueueWindow w(q);
    const CPlayList& playlist = PlayListOf(q);
    // Lengths looked up once, as the first refresh after the Queue was filled does.
    w.queue.TotalLength(playlist);
    int at = q / 2;
    for (auto _ : state) {
        std::vector<int> selected{at};
        w.queue.MoveUp(selected);
        w.panel.SelectLines(selected, selected.back());
        benchmark::DoNotOptimize(w.queue.TotalLength(playlist));
        at = at > 1 ? at - 1 : q / 2;
    }
}

// UP with every other line selected: half the lines move, and the selection follows them.
void BM_QueueMoveUpEveryOther(benchmark::State& state)
{
    const int q = int(state.range(0));
    SQueueWindow w(q);
    std::vector<int> everyOther;
    for (int i = 1; i < q; i += 2) everyOther.push_back(i);
    for (auto _ : state) {
        state.PauseTiming();
        w.Refill();
        w.panel.SelectLines(everyOther, everyOther.back());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        std::vector<int> selected = w.panel.SelectedLines();
        w.queue.MoveUp(selected);
        w.panel.SelectLines(selected, selected.back());
        QCoreApplication::processEvents();
    }
}

void BM_BareSwapOne(benchmark::State& state)
{
    const int q = int(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < q; ++i) names.push_back(NameOf(i));
    int at = q / 2;
    for (auto _ : state) {
        std::swap(names[std::size_t(at)], names[std::size_t(at - 1)]);
        benchmark::DoNotOptimize(names.data());
        at = at > 1 ? at - 1 : q / 2;
    }
}

// ---- the panel refresh on a click: the total time ----------------------------------------

void BM_QueueRefreshTotal(benchmark::State& state)
{
    const int q = int(state.range(0));
    CQueueList queue;
    for (int i = 0; i < q; ++i) queue.Add(NameOf(i));
    const CPlayList& playlist = PlayListOf(q);
    queue.TotalLength(playlist);
    for (auto _ : state) benchmark::DoNotOptimize(queue.TotalLength(playlist));
}

// Once the playlist changed, the total is worked out afresh: the cost of an edit.
void BM_QueueTotalAfterPlaylistChange(benchmark::State& state)
{
    const int q = int(state.range(0));
    CQueueList queue;
    for (int i = 0; i < q; ++i) queue.Add(NameOf(i));
    CPlayList playlist(PlayListOf(q));
    // Totalled once, as the panel of a running program has it.
    queue.TotalLength(playlist);
    int length = 61;
    for (auto _ : state) {
        state.PauseTiming();
        // A length that differs from the one before: a real change of the list.
        playlist.UpdateOrAdd(CSongFile(NameOf(0), "", "", length), false);
        length = length == 61 ? 62 : 61;
        state.ResumeTiming();
        benchmark::DoNotOptimize(queue.TotalLength(playlist));
    }
}

// The limit of working the total out afresh: one pass over a length per Queue entry.
void BM_BareSumOfLengths(benchmark::State& state)
{
    const int q = int(state.range(0));
    std::vector<int> lengths;
    for (int i = 0; i < q; ++i) lengths.push_back(60 + i % 300);
    for (auto _ : state) {
        long long total = 0;
        for (int length : lengths) total += length;
        benchmark::DoNotOptimize(total);
    }
}

void BM_BareCount(benchmark::State& state)
{
    CQueueList queue;
    for (int i = 0; i < int(state.range(0)); ++i) queue.Add(NameOf(i));
    for (auto _ : state) benchmark::DoNotOptimize(queue.GetCount());
}

// ---- Shuffle ---------------------------------------------------------------------------

void BM_QueueShuffle(benchmark::State& state)
{
    const int q = int(state.range(0));
    CQueueList queue;
    for (int i = 0; i < q; ++i) queue.Add(NameOf(i));
    SeedRandom(1);
    for (auto _ : state) queue.Shuffle();
}

void BM_BareShuffle(benchmark::State& state)
{
    const int q = int(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < q; ++i) names.push_back(NameOf(i));
    std::mt19937 random(1);
    for (auto _ : state) {
        std::shuffle(names.begin(), names.end(), random);
        benchmark::DoNotOptimize(names.data());
    }
}

// ---- random pick without repeats --------------------------------------------------------

CJinglorSettings& AllPlaySettings()
{
    static CJinglorSettings settings;
    for (int& play : settings.Play) play = 1;
    return settings;
}

void BM_RandomDraw(benchmark::State& state)
{
    const CPlayList& playlist = PlayListOf(int(state.range(0)));
    CJinglorSettings& settings = AllPlaySettings();
    CFakePrompter prompter;
    CRandomLists lists;
    lists.Rebuild(CRandomLists::kAllKinds, playlist, settings);
    for (auto _ : state) {
        if (lists.GetCount(0) == 0) {
            state.PauseTiming();
            lists.Rebuild(CRandomLists::kAllKinds, playlist, settings);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(lists.NextRandomSong(playlist, settings, prompter));
    }
}

// A draw's limit: pick an index, copy the entry out of the playlist by a look-up, fill the gap.
void BM_BareDraw(benchmark::State& state)
{
    const CPlayList& playlist = PlayListOf(int(state.range(0)));
    std::vector<std::string> pool;
    for (auto _ : state) {
        if (pool.empty()) {
            state.PauseTiming();
            for (const CSongFile& song : playlist.GetEntries()) pool.push_back(song.GetFilename());
            state.ResumeTiming();
        }
        const std::size_t at = std::size_t(RandomIndex(int(pool.size())));
        benchmark::DoNotOptimize(playlist.GetSong(pool[at]));
        pool[at] = std::move(pool.back());
        pool.pop_back();
    }
}

// A draw just after an entry came before all others or left again, so that every member
// has moved by one and is found again by its key (and, where another name shares the key,
// by its name).
void BM_RandomDrawAfterAChange(benchmark::State& state)
{
    CPlayList playlist(PlayListOf(int(state.range(0))));
    CJinglorSettings& settings = AllPlaySettings();
    CFakePrompter prompter;
    CRandomLists lists;
    lists.Rebuild(CRandomLists::kAllKinds, playlist, settings);
    CSongFile first("a.mid", "", "", 60);
    first.SetCachedPath("/music/a.mid");
    bool added = false;
    for (auto _ : state) {
        state.PauseTiming();
        added = added ? !playlist.RemoveByName("a.mid") : playlist.Add(first);
        if (lists.GetCount(0) < 2) lists.Rebuild(CRandomLists::kAllKinds, playlist, settings);
        state.ResumeTiming();
        benchmark::DoNotOptimize(lists.NextRandomSong(playlist, settings, prompter));
    }
}

// Its limit: every name read and hashed once, the least a search by name must do.
void BM_BareHashEveryName(benchmark::State& state)
{
    const CPlayList& playlist = PlayListOf(int(state.range(0)));
    for (auto _ : state) {
        std::size_t sum = 0;
        for (const CSongFile& song : playlist.GetEntries())
            sum += std::hash<std::string_view>{}(song.Filename());
        benchmark::DoNotOptimize(sum);
    }
}

// Every song once: the rebuild and as many draws as there are songs.
void BM_RandomFullCycle(benchmark::State& state)
{
    const CPlayList& playlist = PlayListOf(int(state.range(0)));
    CJinglorSettings& settings = AllPlaySettings();
    CFakePrompter prompter;
    for (auto _ : state) {
        CRandomLists lists;
        lists.Rebuild(CRandomLists::kAllKinds, playlist, settings);
        for (int i = 0; i < playlist.GetCount(); ++i)
            benchmark::DoNotOptimize(lists.NextRandomSong(playlist, settings, prompter));
    }
}

void BM_BareFullCycle(benchmark::State& state)
{
    const CPlayList& playlist = PlayListOf(int(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> pool;
        for (const CSongFile& song : playlist.GetEntries()) pool.push_back(song.GetFilename());
        while (!pool.empty()) {
            const std::size_t at = std::size_t(RandomIndex(int(pool.size())));
            benchmark::DoNotOptimize(playlist.GetSong(pool[at]));
            pool[at] = std::move(pool.back());
            pool.pop_back();
        }
    }
}

// ---- a 6.x playlist with its lines out of order ------------------------------------------

const std::string& LegacyText(int n)
{
    static std::map<int, std::string> texts;
    std::string& text = texts[n];
    if (text.empty()) {
        std::vector<int> order(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) order[std::size_t(i)] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(5));
        for (int i : order)
            text += NameOf(i) + " \\ Title " + std::to_string(i) + " \\ Artist \\ 120\r\n";
    }
    return text;
}

void BM_ReadLegacyUnsorted(benchmark::State& state)
{
    const std::string& text = LegacyText(int(state.range(0)));
    for (auto _ : state) {
        CPlayList list;
        list.ReadLegacy(text);
        benchmark::DoNotOptimize(list.GetCount());
    }
}

// The limit: parse every line, then one sort of the records in the list's order.
void BM_BareParseAndSort(benchmark::State& state)
{
    const std::string& text = LegacyText(int(state.range(0)));
    for (auto _ : state) {
        std::vector<CSongFile> songs;
        CSongFile record;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            start = end + 1;
            record.ReadLegacyLine(line);
            songs.push_back(record);
        }
        std::sort(songs.begin(), songs.end(), [](const CSongFile& a, const CSongFile& b) {
            return CompareFileNames(a.Filename(), b.Filename()) < 0;
        });
        benchmark::DoNotOptimize(songs.data());
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int n : {10000, 100000, 1000000}) b->Arg(n);
}

void RemoveCases(benchmark::internal::Benchmark* b)
{
    b->Args({10000, 100});
    b->Args({100000, 30});
    b->Args({100000, 50000});
    b->Args({1000000, 100});
    b->Args({1000000, 500000});
}

#define JG_BENCH(fn, apply)                                                                        \
    BENCHMARK(fn)                                                                                  \
        ->Apply(apply)                                                                             \
        ->Unit(benchmark::kMicrosecond)                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)

JG_BENCH(BM_QueueTakeHead, Sizes);
JG_BENCH(BM_BareDequeTakeHead, Sizes);
JG_BENCH(BM_QueueRemoveSelected, RemoveCases);
JG_BENCH(BM_BareRemoveSelected, RemoveCases);
JG_BENCH(BM_QueueReadSelection, Sizes);
JG_BENCH(BM_QueueReadSelectionAfterAClick, Sizes);
JG_BENCH(BM_BareReadSelection, Sizes);
JG_BENCH(BM_QueueMoveToTop, Sizes);
JG_BENCH(BM_BareMoveToTop, Sizes);
JG_BENCH(BM_QueueMoveUpOne, Sizes);
JG_BENCH(BM_BareSwapOne, Sizes);
JG_BENCH(BM_QueueMoveUpEveryOther, Sizes);
JG_BENCH(BM_QueueRefreshTotal, Sizes);
JG_BENCH(BM_QueueTotalAfterPlaylistChange, Sizes);
JG_BENCH(BM_BareCount, Sizes);
JG_BENCH(BM_BareSumOfLengths, Sizes);
JG_BENCH(BM_QueueShuffle, Sizes);
JG_BENCH(BM_BareShuffle, Sizes);
JG_BENCH(BM_RandomDraw, Sizes);
JG_BENCH(BM_BareDraw, Sizes);
JG_BENCH(BM_RandomDrawAfterAChange, Sizes);
JG_BENCH(BM_BareHashEveryName, Sizes);
BENCHMARK(BM_RandomFullCycle)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareFullCycle)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
JG_BENCH(BM_ReadLegacyUnsorted, Sizes);
JG_BENCH(BM_BareParseAndSort, Sizes);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
