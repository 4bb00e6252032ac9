// Start-up of the main window's core to its first tick, with a 100,000-entry Master
// Playlist whose files are all present in one Directory List folder.
#include "app/CJinglorDlgCore.h"

#include "fakes/CFakeClock.h"
#include "fakes/CFakeMci.h"
#include "fakes/CFakeProcessControl.h"
#include "fakes/CFakePrompter.h"
#include "fakes/CFakeTreeSink.h"
#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"
#include "platform/posix/CPosixFileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Sets the playlist entries, the files on disk and the count checked after each start, so the
// three agree. The names carry six digits, which fits indexes up to 999,999.
constexpr int kEntries = 100000;

// Stands in for the window without drawing anything, so the measured time holds the core's work
// and no painting. The setters drop what they get, and the getters answer like an idle window: not
// minimized, nothing selected, no text. Only the tree and the group text are kept.
class CBenchView final : public IJinglorDlgView {
public:
    bool IsMinimized() const override { return false; }
    void SetCaption(const std::string&) override {}
    void SetWindowIcon(int) override {}
    void SetDdeStatus(const std::string&) override {}
    void SetSongFields(const std::string&, const std::string&, const std::string&) override {}
    void SetTimeLabel(const std::string&) override {}
    void SetLengthLabel(const std::string&) override {}
    void SetProgressRange(int, int) override {}
    void SetProgressPos(int) override {}
    void SetPlayerButtons(const SPlayerButtons&) override {}
    std::vector<int> QueueSelection() const override { return {}; }
    void SelectQueueLines(const std::vector<int>&, int) override {}
    int QueueCaret() const override { return -1; }
    void SetQueuePanel(const SQueuePanel&) override {}
    ITreeSink& Tree() override { return tree; }
    void SetTreeGroupText(const std::string& text) override { group = text; }
    void PushControls(const SMainControls&) override {}
    std::string TitleText() const override { return {}; }
    bool TitleHasFocus() const override { return false; }
    void FocusTitle() override {}
    std::string AskFileName(const SFileDialog&) override { return {}; }
    bool RunFilterDialog(CPlayListFilter&) override { return false; }
    void ShowSplash() override {}
    void ShowAbout() override {}
    void EndDialog() override {}
    void HideWindow() override {}
    void BringToForeground() override {}

    // Tree() hands out a reference to this member, so the view has to outlive the core that uses
    // it.
    CFakeTreeSink tree;
    std::string group;
};

// The program directory, made once: ini, playlist and the music folder.
const std::string& ProgramDir()
{
    // The lambda runs at the first call only; later calls return the same path without building
    // the folder again.
    static const std::string dir = [] {
        // mkdtemp writes the chosen name over the X's in place, so the pattern must be a writable
        // string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "jinglor-bench-XXXXXX").string();
        const std::string d = std::string(::mkdtemp(pattern.data())) + "/";
        std::filesystem::create_directory(d + "music");
        CPosixFileSystem fs{GetFileType};
        CPlayList list(SPlatform{&fs, nullptr});
        char name[32];
        for (int i = 0; i < kEntries; ++i) {
            std::snprintf(name, sizeof name, "song%06d.mid", i);
            // The last argument runs from 60 to 259 and starts over: entry 199 gets 259, entry 200
            // gets 60 again.
            list.Add(CSongFile(name, "", "", 60 + i % 200));
            // The temporary stream creates an empty file and closes it at the end of the
            // statement, so open descriptors do not pile up over the loop.
            std::ofstream(d + "music/" + name);
        }
        list.Save(d + "songs.jgm");
        std::ofstream(d + "Jinglor.ini")
            << "PlayListFile=" << d << "songs.jgm\r\nPlay=1,1,1,1,0\r\n"
            << "ShowSplash=0\r\nDirListItem=" << d << "music/\r\n";
        return d;
    }();
    // The 100,000 files go again when the program ends.
    static const struct SCleanup {
        // Statics are destroyed in reverse order of construction, so dir, built first, is still
        // valid here.
        ~SCleanup()
        {
            // With an error code remove_all reports a failure there instead of throwing out of a
            // destructor.
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup;
    return dir;
}

void BM_StartupToFirstTick(benchmark::State& state)
{
    // Fetched before the loop, so making the files stays out of the timing.
    const std::string dir = ProgramDir();
    CPosixFileSystem fs{GetFileType};
    for (auto _ : state) {
        state.PauseTiming();
        CFakePrompter prompter;
        CFakeClock clock;
        CFakeTimers timers;
        CFakeMci mci;
        CFakeProcessControl processes;
        CFakePlayerQuery query;
        CMircChannel mirc(SPlatform{&fs, &prompter});
        mirc.SetProgramDirectory(dir);
        CBenchView view;
        SJinglorDlgServices services{fs, prompter, clock, timers, mci, processes, query, mirc, dir};
        // Reset by hand below, before the fakes and the view it was given go out of scope.
        auto core = std::make_unique<CJinglorDlgCore>(services, view);
        state.ResumeTiming();

        core->Startup();
        // The tick is fired by hand, so no wait for a real timer enters the result.
        timers.Fire(1351);
        benchmark::DoNotOptimize(view.group);

        state.PauseTiming();
        // A start that loaded too little would look fast, so it is reported as an error.
        if (core->PlayList().GetCount() != kEntries) state.SkipWithError("playlist not loaded");
        // Destroyed while the clock is paused, so only start-up counts.
        core.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_StartupToFirstTick)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
