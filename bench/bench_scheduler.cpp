// The scheduler's tick in each of its four states. It runs five times a second on the UI
// thread, so it must stay a matter of a few short strings: well under 20 microseconds keeps
// five ticks below 0.01% of one core. A Playing tick must never reach the disk; the counting
// file system turns any access into an error of that benchmark.
#include "fakes/CFakeClock.h"
#include "library/CPlayList.h"
#include "library/CQueueList.h"
#include "platform/IPrompter.h"
#include "player/CJinglorSettings.h"
#include "player/CPlayScheduler.h"
#include "player/IPlayerView.h"
#include "tests/player/CFakePlayEngine.h"
#include "tests/player/CSchedFakeFileSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Keeps the last value of everything, as widgets would, without growing.
class CBenchView final : public IPlayerView {
public:
    bool IsMinimized() const override { return false; }
    void SetCaption(const std::string& text) override { caption = text; }
    void SetSongFields(const std::string& f, const std::string& t, const std::string& d) override
    {
        file = f;
        title = t;
        desc = d;
    }
    void SetTimeLabel(const std::string& text) override { timeLabel = text; }
    void SetLengthLabel(const std::string& text) override { lengthLabel = text; }
    void SetProgressRange(int, int upper) override { progressUpper = upper; }
    void SetProgressPos(int pos) override { progressPos = pos; }
    void SetIcon(int iconId) override { icon = iconId; }
    void RefreshIconAndStatus() override {}
    void RefreshPlayerButtons() override {}
    void RefreshQueuePanel() override {}
    bool ShowsTitles() const override { return false; }
    void RelabelTreeItem(const std::string&, const std::string&) override {}
    void AnnounceSong(const CSongFile&, std::int64_t) override {}
    void WarnNoLength(const CSongFile&) override {}

    std::string caption, file, title, desc, timeLabel, lengthLabel;
    int progressUpper = 0;
    int progressPos = 0;
    int icon = 0;
};

class CSilentPrompter final : public IPrompter {
public:
    EPromptAnswer Ask(const SPrompt& prompt) override { return prompt.defaultAnswer; }
    EImportAnswer AskImport(const std::string&, const std::string&, const std::string&) override
    {
        return EImportAnswer::No;
    }
};

struct SBench {
    SBench()
        : settings(SPlatform{&fs, &prompter}), playlist(SPlatform{&fs, &prompter}),
          scheduler(SSchedulerContext{engine, view, clock, timers, prompter, fs, playlist, queue,
                                      settings})
    {
        settings.AddDirectory("/music/");
        for (int k = 0; k < 4; ++k) settings.Play[k] = 1;
        settings.Delays[0] = 30;
        settings.Delays[1] = 30;
        for (const char* name : {"a fairly long file name.mid", "another tune.mod"}) {
            fs.files[std::string("/music/") + name] = 123456;
            CSongFile song(name, "A title of some length", "The artist, and more", 100000);
            song.SetCachedPath(std::string("/music/") + name);
            playlist.Add(song);
        }
        scheduler.RebuildRandomLists();
    }

    CSchedFakeFileSystem fs;
    CSilentPrompter prompter;
    CFakeClock clock;
    CFakeTimers timers;
    CBenchView view;
    CFakePlayEngine engine;
    CJinglorSettings settings;
    CPlayList playlist;
    CQueueList queue;
    CPlayScheduler scheduler;
};

void Tick(SBench& b, bool advanceClock)
{
    if (advanceClock) b.clock.Advance(CPlayScheduler::kTickMs);
    b.scheduler.OnTick();
}

void BM_TickInactive(benchmark::State& state)
{
    SBench b;
    for (auto _ : state) Tick(b, true);
    if (b.scheduler.GetState() != EPlayerState::Inactive) state.SkipWithError("left Inactive");
}
BENCHMARK(BM_TickInactive);

void BM_TickStandby(benchmark::State& state)
{
    SBench b;
    b.scheduler.StopAndAdvance(true);
    for (auto _ : state) {
        if (b.scheduler.GetCountdown() <= 2) {
            // Start the countdown over rather than let it start a song.
            state.PauseTiming();
            b.scheduler.StopAndAdvance(true);
            state.ResumeTiming();
        }
        Tick(b, true);
    }
    if (b.scheduler.GetState() != EPlayerState::Standby) state.SkipWithError("left Standby");
}
BENCHMARK(BM_TickStandby);

void BM_TickWaiting(benchmark::State& state)
{
    SBench b;
    b.scheduler.PlayByName("another tune.mod");
    // The clock stands still, so the load delay never passes.
    for (auto _ : state) Tick(b, false);
    if (b.scheduler.GetState() != EPlayerState::Waiting) state.SkipWithError("left Waiting");
}
BENCHMARK(BM_TickWaiting);

void BM_TickPlaying(benchmark::State& state)
{
    SBench b;
    b.scheduler.PlayByName("a fairly long file name.mid");
    b.fs.accesses = 0;
    for (auto _ : state) Tick(b, true);
    if (b.scheduler.GetState() != EPlayerState::Playing) state.SkipWithError("left Playing");
    if (b.fs.accesses != 0) state.SkipWithError("a Playing tick reached the disk");
    state.counters["disk_accesses"] = b.fs.accesses;
}
BENCHMARK(BM_TickPlaying);

}  // namespace

BENCHMARK_MAIN();
