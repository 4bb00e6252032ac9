// The start of a song from the head of the Queue in the live main window, with 10, 100,000
// and 1,000,000 Queue lines: the scheduler takes the head, the Queue's list box and panel
// follow, and the window lays out and paints, as between two songs of the running program.
// Cycle Queue is on, so the head goes back to the end and the Queue keeps its length.
// Its bare baseline in the same run: the Queue's own take-head (a deque's pop and push).
//
// The window runs on the widget tests' stand-ins (the sound and the player programs), in a
// temporary program folder with a playlist of 100 songs that the Queue's lines repeat.
#include "support/MainWindowFakes.h"

#include "app/CJinglorDlgCore.h"
#include "library/CPlayList.h"
#include "library/CQueueList.h"
#include "library/CSongFile.h"
#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CPlayScheduler.h"
#include "ui/main/CQueueListModel.h"
#include "ui/main/CQueuePanel.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kSongs = 100;

std::string NameOf(int i) { return "song" + std::to_string(i % kSongs) + ".mid"; }

// A program folder whose Queue snapshot holds `lines` lines.
struct SLiveWindow {
    QTemporaryDir temp;
    std::string dir;
    CPosixFileSystem fs{GetFileType};
    SMainWindowFakes fakes;
    CMircChannel mirc{SPlatform{&fs, nullptr}};
    std::unique_ptr<CJinglorDlg> dlg;

    explicit SLiveWindow(int lines)
    {
        dir = temp.path().toStdString() + "/";
        std::filesystem::create_directory(dir + "music");
        CPlayList list(SPlatform{&fs, nullptr});
        for (int i = 0; i < kSongs; ++i) {
            // The length the stand-in sequencer reports, as a song played before has it.
            list.Add(CSongFile(NameOf(i), "Title " + std::to_string(i), "", 180));
            std::ofstream(dir + "music/" + NameOf(i), std::ios::binary) << "MThd";
        }
        list.Save(dir + "songs.jgm");
        std::ofstream(dir + "Jinglor.ini", std::ios::binary)
            << "PlayListFile=" << dir << "songs.jgm\r\nPlay=1,1,1,1,0\r\nDelays=0,3,3,3,0\r\n"
            << "ShowSplash=0\r\nCycleQueue=1\r\nDirListItem=" << dir << "music/\r\n";
        std::string cue;
        for (int i = 0; i < lines; ++i) cue += NameOf(i) + "\r\n";
        std::ofstream(dir + "jg_temp.cue", std::ios::binary) << cue;

        dlg = fakes.MakeWindow(mirc, fs, dir);
        dlg->Start();
        dlg->resize(800, 600);
        dlg->show();
        QCoreApplication::processEvents();
    }

    // What happens between two songs: the next one starts, the timers it sets run out, and
    // the window paints.
    void NextSong()
    {
        dlg->Core().Scheduler().PlayByName("");
        dlg->QueuePanel()->Model()->FlushAddedLines();
        fakes.timers.Fire(CPlayScheduler::kQueueRefreshTimer);
        fakes.timers.KillTimer(CPlayScheduler::kQueueRefreshTimer);
        QCoreApplication::processEvents();
    }
};

void BM_SongStartFromTheQueueHead(benchmark::State& state)
{
    const int lines = int(state.range(0));
    SLiveWindow w(lines);
    if (w.dlg->Core().Queue().GetCount() != lines) {
        state.SkipWithError("the Queue snapshot was not loaded");
        return;
    }
    for (auto _ : state) w.NextSong();
    state.counters["lines"] = double(w.dlg->Core().Queue().GetCount());
}

// The same with a line near the end selected, which the head's removal moves.
void BM_SongStartWithALineSelected(benchmark::State& state)
{
    const int lines = int(state.range(0));
    SLiveWindow w(lines);
    w.dlg->SelectQueueLines({lines - 1}, lines - 1);
    for (auto _ : state) w.NextSong();
}

void BM_BareDequeTakeHead(benchmark::State& state)
{
    const int lines = int(state.range(0));
    std::deque<std::string> names;
    for (int i = 0; i < lines; ++i) names.push_back(NameOf(i));
    for (auto _ : state) {
        names.push_back(names.front());
        names.pop_front();
        benchmark::DoNotOptimize(names.front());
    }
}

}  // namespace

BENCHMARK(BM_SongStartFromTheQueueHead)
    ->Arg(10)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SongStartWithALineSelected)
    ->Arg(10)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareDequeTakeHead)->Arg(10)->Arg(1000000)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
