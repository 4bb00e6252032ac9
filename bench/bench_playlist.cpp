// Benchmarks of the Master Playlist at 10,000 and 100,000 entries: .jgm save and load (with
// a bare read-and-copy baseline), lookups, a scan of a large folder (with a bare listing
// baseline), relocation over ten folders, and the text export. Runs in a temporary folder
// on the real file-system view.
#include "library/CArchive.h"
#include "library/CPlayList.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CJinglorSettings.h"

#include "library/MediaKinds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times playlist operations with Google Benchmark on generated songs whose name, title and length
// all follow from an index. SongName turns that index into a file name both for the lists and for
// the files on disk, so an entry and its file match. ListOf, SavedFile, ScanFolder and
// RelocateSettings build their data on first use and keep it for the run, and the benchmarks call
// them before their timed loops, so any one can run alone. The cached lists are shared and const;
// a benchmark that relocates works on a copy.
constexpr int kScanFiles = 100000;
// The folders times the files in each, 10 * 10000, must cover the largest list size passed to Arg,
// or some entries of that list would have no file to be located at.
constexpr int kRelocateFolders = 10;
constexpr int kFilesPerFolder = 10000;

// Four consecutive indexes share a number and differ in extension: 4 to 7 give song0000001.mid,
// .mod, .mp3 and .xm. Distinct indexes therefore give distinct names.
std::string SongName(int i)
{
    char buffer[32];
    static const char* const kExtensions[] = {".mid", ".mod", ".mp3", ".xm"};
    std::snprintf(buffer, sizeof buffer, "song%07d%s", i / 4, kExtensions[i % 4]);
    return buffer;
}

void Touch(const std::string& path)
{
    // Without O_TRUNC an existing file keeps its contents. A failed open is passed over silently,
    // leaving that song without a file.
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
}

// One temporary folder for the whole run, removed at exit.
class CBenchFolder {
public:
    CBenchFolder()
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/jinglor-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        root_ = made ? std::string(made) + "/" : std::string("/tmp/");
    }
    ~CBenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::string& Root() const { return root_; }

    CPosixFileSystem fs{GetFileType};

private:
    std::string root_;
};

CBenchFolder& Folder()
{
    static CBenchFolder folder;
    return folder;
}

// The address is that of a member of the static folder, so it stays good for lists that ListOf
// keeps beyond the call that made them.
SPlatform Platform() { return SPlatform{&Folder().fs, nullptr}; }

CPlayList MakeList(int n)
{
    // Added in list order, as a loaded file or a sorted listing would add them.
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(),
              [](int a, int b) { return CompareFileNames(SongName(a), SongName(b)) < 0; });
    CPlayList list(Platform());
    list.SetTitle("Benchmark");
    for (int i : order) {
        list.Add(CSongFile(SongName(i), "A title for song " + std::to_string(i), "Some artist",
                           60 + i % 300));
    }
    return list;
}

// Each size is built once. The map holds pointers, and an entry is never replaced, so the returned
// reference lasts for the run.
const CPlayList& ListOf(int n)
{
    static std::map<int, std::unique_ptr<CPlayList>> lists;
    auto& slot = lists[n];
    if (!slot) slot = std::make_unique<CPlayList>(MakeList(n));
    return *slot;
}

std::string SavedFile(int n)
{
    const std::string path = Folder().Root() + "list" + std::to_string(n) + ".jgm";
    if (!Folder().fs.FileExists(path)) ListOf(n).Save(path);
    return path;
}

void BM_SaveJgm(benchmark::State& state)
{
    const CPlayList& list = ListOf(static_cast<int>(state.range(0)));
    const std::string path = Folder().Root() + "save.jgm";
    for (auto _ : state) benchmark::DoNotOptimize(list.Save(path));
}
BENCHMARK(BM_SaveJgm)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadJgm(benchmark::State& state)
{
    std::string path = SavedFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A fresh list each round keeps entries from piling up; its construction and destruction
        // are part of the measured time.
        CPlayList list(Platform());
        benchmark::DoNotOptimize(list.Load(path, false));
    }
}
BENCHMARK(BM_LoadJgm)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor for a load: read the bytes, then copy each record's three texts into strings
// of a vector, knowing the layout in advance.
void BM_LoadBaselineReadAndCopy(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string path = SavedFile(n);
    std::vector<std::size_t> sizes;
    for (const CSongFile& song : ListOf(n).GetEntries()) {
        sizes.push_back(song.Filename().size());
        sizes.push_back(song.Title().size());
        sizes.push_back(song.Description().size());
    }
    for (auto _ : state) {
        std::string bytes;
        Folder().fs.ReadFile(path, bytes);
        std::vector<std::string> texts;
        texts.reserve(sizes.size());
        // Offset of the first record: 8 bytes, the title "Benchmark" as a length byte and 9
        // characters, then an entry count of 2 bytes, or 6 from 65535 entries up. That is 20 for
        // 10000 entries and 24 for 100000. It must follow any change to what Save writes or to the
        // title in MakeList.
        std::size_t at = 8 + 1 + 9 + (n < 65535 ? 2 : 6);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            texts.emplace_back(bytes, at + 1, sizes[i]);
            // Steps over the length byte and the text, and after each third text over the 4 bytes
            // that end a record. An 11-character description moves on by 1 + 11 + 4 = 16. The
            // sizes must be in the file's record order.
            at += 1 + sizes[i] + (i % 3 == 2 ? 4 : 0);
        }
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_LoadBaselineReadAndCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GetSong100k(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const CPlayList& list = ListOf(n);
    std::vector<std::string> names;
    // The stride scatters the look-ups, and the modulus runs a tenth past the list, so about one
    // name in eleven is missing: for n = 10000, indexes 10000 to 10999. The largest product, 99999
    // * 7919, still fits in an int.
    for (int i = 0; i < 100000; ++i) names.push_back(SongName((i * 7919) % (n + n / 10)));
    for (auto _ : state) {
        int found = 0;
        for (const std::string& name : names)
            found += list.GetSong(name).Filename().empty() ? 0 : 1;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_GetSong100k)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

std::string ScanFolder()
{
    const std::string folder = Folder().Root() + "scan/";
    if (!Folder().fs.DirectoryExists(folder)) {
        Folder().fs.CreateDirectory(folder);
        // The "New" prefix keeps these names apart from every list entry, so the scan meets only
        // files the list lacks.
        for (int i = 0; i < kScanFiles; ++i) Touch(folder + "New" + SongName(i));
    }
    return folder;
}

void BM_ListFolder100k(benchmark::State& state)
{
    const std::string folder = ScanFolder();
    for (auto _ : state) benchmark::DoNotOptimize(Folder().fs.ListDirectory(folder).size());
}
BENCHMARK(BM_ListFolder100k)->Unit(benchmark::kMillisecond);

void BM_ScanDirectory100kNew(benchmark::State& state)
{
    const std::string folder = ScanFolder();
    const CPlayList& list = ListOf(static_cast<int>(state.range(0)));
    const int kinds[4] = {1, 1, 1, 1};
    for (auto _ : state) {
        CPlayList found(Platform());
        benchmark::DoNotOptimize(list.ScanDirectory(folder, kinds, found));
    }
}
BENCHMARK(BM_ScanDirectory100kNew)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Ten folders of 10,000 files each, together holding every entry of the 100,000 list.
const CJinglorSettings& RelocateSettings()
{
    static CJinglorSettings settings = [] {
        CJinglorSettings s(Platform());
        for (int f = 0; f < kRelocateFolders; ++f) {
            const std::string folder = Folder().Root() + "dir" + std::to_string(f) + "/";
            Folder().fs.CreateDirectory(folder);
            // Folder f holds the songs from f * 10000 on, so dir3 has 30000 to 39999. The 10,000
            // list thus lies wholly in dir0, while the 100,000 list is spread over all ten.
            for (int i = 0; i < kFilesPerFolder; ++i)
                Touch(folder + SongName(f * kFilesPerFolder + i));
            s.AddDirectory(folder);
        }
        return s;
    }();
    return settings;
}

void BM_RelocateAll10x10k(benchmark::State& state)
{
    const CJinglorSettings& settings = RelocateSettings();
    CPlayList list(ListOf(static_cast<int>(state.range(0))));
    // The same copy is relocated every round, so each round after the first starts from the state
    // the previous one left.
    for (auto _ : state) list.RelocateAll(settings);
}
BENCHMARK(BM_RelocateAll10x10k)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExportText(benchmark::State& state)
{
    const CJinglorSettings& settings = RelocateSettings();
    CPlayList list(ListOf(static_cast<int>(state.range(0))));
    // Done once before the loop, so that locating the files is not timed as part of the export.
    list.RelocateAll(settings);
    const std::string path = Folder().Root() + "export.txt";
    for (auto _ : state) benchmark::DoNotOptimize(list.ExportText(path, settings));
}
BENCHMARK(BM_ExportText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
