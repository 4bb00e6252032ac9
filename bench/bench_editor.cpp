// Benchmarks of the Playlist Editor's disk work on real folders: Scan For New Files over 20
// folders of 10,000, 100,000 and 1,000,000 files in all into an empty list, and of 100,000
// into a list that already holds them all, the rescan of an Incoming Directory of 10,000
// files (with its information file, unchanged or just edited), and Clean Up List of 100,000
// entries of which 10% are gone. Each has a baseline: listing the same folders through the same
// file-system view (readdir and the case-blind sort), so the ratio says what the editor adds; a
// bare readdir and sort of the same folders shows what that view itself costs.
#include "app/CDlgPlayListEditorCore.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFolders = 20;
constexpr int kFiles = 100000;  // the size of the cases that take no size of their own
constexpr int kIncomingFiles = 10000;
const char* const kExtensions[] = {".mid", ".mp3", ".mod", ".xm"};

std::string FileName(int folder, int i)
{
    char name[64];
    std::snprintf(name, sizeof name, "Song %02d-%05d%s", folder, i, kExtensions[i % 4]);
    return name;
}

void Touch(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) ::close(fd);
}

// The folders of one size (`files` in all, spread over kFolders), and the Incoming
// Directory, made once for the whole run.
class CBenchDisk {
public:
    explicit CBenchDisk(int files)
    {
        char pattern[] = "/tmp/jinglor-bench-editor-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        root_ = std::string(pattern) + "/";
        for (int f = 0; f < kFolders; ++f) {
            const std::string folder = root_ + "music" + std::to_string(f) + "/";
            ::mkdir(folder.c_str(), 0755);
            for (int i = 0; i < files / kFolders; ++i) Touch(folder + FileName(f, i));
            folders_.push_back(folder);
        }
        incoming_ = root_ + "incoming/";
        ::mkdir(incoming_.c_str(), 0755);
        for (int i = 0; i < kIncomingFiles; ++i) Touch(incoming_ + FileName(99, i));
    }
    ~CBenchDisk() { [[maybe_unused]] int rc = std::system(("rm -rf '" + root_ + "'").c_str()); }

    const std::vector<std::string>& Folders() const { return folders_; }
    const std::string& Incoming() const { return incoming_; }

private:
    std::string root_;
    std::vector<std::string> folders_;
    std::string incoming_;
};

const CBenchDisk& Disk(int files = kFiles)
{
    static std::map<int, std::unique_ptr<CBenchDisk>> disks;
    std::unique_ptr<CBenchDisk>& disk = disks[files];
    if (!disk) disk = std::make_unique<CBenchDisk>(files);
    return *disk;
}

// The scan dialog answered OK with every kind ticked; nothing else is asked.
class CBenchDialogs final : public IEditorDialogs {
public:
    bool RunScanNewFiles(int flags[4]) override
    {
        for (int k = 0; k < 4; ++k) flags[k] = 1;
        return true;
    }
    bool RunNewFilesFound(CPlayList&, const CJinglorSettings&) override { return true; }
    bool RunRenameFile(const std::string&, const CPlayList&, std::string&) override
    {
        return false;
    }
    bool SelectDirectory(CJinglorSettings&, std::string&) override { return false; }
    std::string AskFileName(const SFileDialog&) override { return {}; }
    std::vector<std::string> AskFileNames(const SFileDialog&) override { return {}; }
    void RunOptions(CJinglorSettings&, CIgnoreList&, int&) override {}
    void RunIgnoreList(CIgnoreList&) override {}
    EWizardResult RunNewPlayListWizard(CJinglorSettings&, CPlayList&) override
    {
        return EWizardResult::Cancelled;
    }
    void ShowHelp(const std::string&) override {}
    void BeginProgress(const std::string&, int) override {}
    bool StepProgress(int) override { return true; }
    void EndProgress() override {}
};

CJinglorSettings Settings(CPosixFileSystem& fs, const std::string& incoming, int files = kFiles)
{
    CJinglorSettings settings(SPlatform{&fs, nullptr});
    for (const std::string& folder : Disk(files).Folders()) settings.AddDirectory(folder);
    settings.DirIncoming = incoming;
    return settings;
}

// Every file of the 20 folders, as a scan would have stored them.
CPlayList EverythingListed(CPosixFileSystem& fs)
{
    CPlayList all(SPlatform{&fs, nullptr});
    CPlayList none(SPlatform{&fs, nullptr});
    const int kinds[4] = {1, 1, 1, 1};
    for (const std::string& folder : Disk().Folders()) {
        CPlayList found(SPlatform{&fs, nullptr});
        none.ScanDirectory(folder, kinds, found);
        all.AddAll(found);
    }
    return all;
}

void ListFolders(benchmark::State& state, const std::vector<std::string>& folders)
{
    CPosixFileSystem fs{GetFileType};
    for (auto _ : state) {
        std::size_t names = 0;
        for (const std::string& folder : folders) names += fs.ListDirectory(folder).size();
        benchmark::DoNotOptimize(names);
    }
}

// What the file-system view's listing stands for: the names as readdir gives them, ranked
// by type and sorted by their folded bytes, with no view in between.
void BareListFolders(benchmark::State& state, const std::vector<std::string>& folders)
{
    struct SKey {
        int rank;
        std::string folded;
        std::string name;
    };
    for (auto _ : state) {
        std::size_t names = 0;
        for (const std::string& folder : folders) {
            std::vector<SKey> keys;
            DIR* dir = ::opendir(folder.c_str());
            if (dir == nullptr) std::abort();
            while (const dirent* ent = ::readdir(dir)) {
                std::string name = ent->d_name;
                if (name == "." || name == "..") continue;
                keys.push_back({GetFileType(name), ToLowerAscii(name), std::move(name)});
            }
            ::closedir(dir);
            std::sort(keys.begin(), keys.end(), [](const SKey& a, const SKey& b) {
                if (a.rank != b.rank) return a.rank < b.rank;
                const int c = a.folded.compare(b.folded);
                return c != 0 ? c < 0 : a.name < b.name;
            });
            std::vector<std::string> listing;
            listing.reserve(keys.size());
            for (SKey& key : keys) listing.push_back(std::move(key.name));
            names += listing.size();
            benchmark::DoNotOptimize(listing.data());
        }
        benchmark::DoNotOptimize(names);
    }
}

void BM_BareListTwentyFolders(benchmark::State& state)
{
    BareListFolders(state, Disk(static_cast<int>(state.range(0))).Folders());
}
BENCHMARK(BM_BareListTwentyFolders)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_ListTwentyFolders(benchmark::State& state)
{
    ListFolders(state, Disk(static_cast<int>(state.range(0))).Folders());
}
BENCHMARK(BM_ListTwentyFolders)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_ScanIntoEmptyList(benchmark::State& state)
{
    CPosixFileSystem fs{GetFileType};
    CBenchDialogs dialogs;
    const CJinglorSettings settings = Settings(fs, "", static_cast<int>(state.range(0)));
    const CPlayList empty(SPlatform{&fs, nullptr});
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CDlgPlayListEditorCore editor(SPlatform{&fs, nullptr});
        editor.SetSettings(settings);
        editor.SetPlayList(empty);
        editor.SetDialogs(&dialogs);
        editor.SetQuietScan(true);
        state.ResumeTiming();
        editor.ScanForNewFiles();
        added = editor.PlayList().GetCount();
    }
    state.counters["added"] = added;
}
BENCHMARK(BM_ScanIntoEmptyList)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_ScanIntoFullList(benchmark::State& state)
{
    CPosixFileSystem fs{GetFileType};
    CBenchDialogs dialogs;
    const CJinglorSettings settings = Settings(fs, "");
    const CPlayList all = EverythingListed(fs);
    CDlgPlayListEditorCore editor(SPlatform{&fs, nullptr});
    editor.SetSettings(settings);
    editor.SetPlayList(all);
    editor.SetDialogs(&dialogs);
    for (auto _ : state) editor.ScanForNewFiles();
    state.counters["listed"] = editor.PlayList().GetCount();
}
BENCHMARK(BM_ScanIntoFullList)->Unit(benchmark::kMillisecond);

void BM_BareListIncoming(benchmark::State& state) { BareListFolders(state, {Disk().Incoming()}); }
BENCHMARK(BM_BareListIncoming)->Unit(benchmark::kMillisecond);

void BM_ListIncoming(benchmark::State& state) { ListFolders(state, {Disk().Incoming()}); }
BENCHMARK(BM_ListIncoming)->Unit(benchmark::kMillisecond);

void BM_RescanIncoming(benchmark::State& state)
{
    CPosixFileSystem fs{GetFileType};
    CDlgPlayListEditorCore editor(SPlatform{&fs, nullptr});
    CJinglorSettings settings(SPlatform{&fs, nullptr});
    settings.DirIncoming = Disk().Incoming();
    editor.SetSettings(settings);
    editor.RescanIncoming();  // writes the information file the later rescans read
    int waiting = 0;
    for (auto _ : state) waiting = editor.RescanIncoming();
    state.counters["waiting"] = waiting;
}
BENCHMARK(BM_RescanIncoming)->Unit(benchmark::kMillisecond);

// The same after a title was typed for one waiting file (a line appended to the information
// file, synced, as the Auditioner's fields do): each rescan then writes the file anew.
void BM_RescanIncomingAfterAnEdit(benchmark::State& state)
{
    CPosixFileSystem fs{GetFileType};
    CDlgPlayListEditorCore editor(SPlatform{&fs, nullptr});
    CJinglorSettings settings(SPlatform{&fs, nullptr});
    settings.DirIncoming = Disk().Incoming();
    editor.SetSettings(settings);
    editor.RescanIncoming();
    const std::string info = Disk().Incoming() + CDlgPlayListEditorCore::kAuditionInfoFile;
    const std::string name = ToLowerAscii(FileName(99, 0));
    int waiting = 0;
    int edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string line = name + " \\ Edit " + std::to_string(++edits) + " \\  \\ -1\r\n";
        fs.AppendFileDurably(info, line);
        state.ResumeTiming();
        waiting = editor.RescanIncoming();
    }
    state.counters["waiting"] = waiting;
}
BENCHMARK(BM_RescanIncomingAfterAnEdit)->Unit(benchmark::kMillisecond);

// What storing a typed title costs the Auditioner: one line appended to the information file,
// synced (file and folder) so that it survives a crash; beside it the plain append it used to
// be, and a store that changes nothing still is.
void BM_StoreTypedLine(benchmark::State& state)
{
    CPosixFileSystem fs{GetFileType};
    const std::string info = Disk().Incoming() + "bench_store.jgi";
    const bool durable = state.range(0) != 0;
    int edits = 0;
    for (auto _ : state) {
        const std::string line = "x.mid \\ Edit " + std::to_string(++edits) + " \\  \\ -1\r\n";
        if (durable) fs.AppendFileDurably(info, line);
        else fs.WriteFileInPlace(info, line, true);
    }
    ::unlink(info.c_str());
    state.SetLabel(durable ? "synced" : "plain");
}
BENCHMARK(BM_StoreTypedLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CleanUpTenPercentMissing(benchmark::State& state)
{
    CPosixFileSystem fs{GetFileType};
    CBenchDialogs dialogs;
    const CJinglorSettings settings = Settings(fs, "");
    // 90,000 of the files on disk and 10,000 names no folder holds.
    CPlayList list(SPlatform{&fs, nullptr});
    const CPlayList all = EverythingListed(fs);
    for (int i = 0; i < all.GetCount(); ++i)
        if (i % 10 != 0) list.Add(all.GetItem(i));
    for (int i = 0; i < 10000; ++i) list.Add(CSongFile(FileName(50, i), "", "", -1));
    int left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CDlgPlayListEditorCore editor(SPlatform{&fs, nullptr});
        editor.SetSettings(settings);
        editor.SetPlayList(list);
        editor.SetDialogs(&dialogs);
        state.ResumeTiming();
        editor.CleanUpList();
        left = editor.PlayList().GetCount();
    }
    state.counters["entries"] = list.GetCount();
    state.counters["left"] = left;
}
BENCHMARK(BM_CleanUpTenPercentMissing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
