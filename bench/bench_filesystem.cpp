// Benchmarks of the file-system view and the configuration reader: a path resolved by its
// exact spelling, by another spelling in a folder of 10,000 files (kept folder index, and a
// fresh read of the folder as the baseline), a sorted listing, and "Jinglor.ini" read with
// many Directory List lines.
#include "library/CPlayListFilter.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CConfigFile.h"
#include "player/CJinglorSettings.h"
#include "player/IConfigOwner.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 10000;

class CBenchFolder {
public:
    CBenchFolder()
    {
        char pattern[] = "/tmp/jinglor-bench-fs-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        root_ = std::string(pattern) + "/";
        for (int i = 0; i < kFiles; ++i) {
            const int fd = ::open((root_ + "Song" + std::to_string(i) + ".MID").c_str(),
                                  O_WRONLY | O_CREAT, 0644);
            if (fd >= 0) ::close(fd);
        }
        Age();
    }
    ~CBenchFolder() { [[maybe_unused]] int rc = std::system(("rm -rf '" + root_ + "'").c_str()); }
    // Sets the folder's time into the past, as a folder of the Directory List usually is.
    void Age() const
    {
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, root_.c_str(), old, 0);
    }
    void Touch() const { ::utimensat(AT_FDCWD, root_.c_str(), nullptr, 0); }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

const CBenchFolder& Folder()
{
    static const CBenchFolder folder;
    return folder;
}

void BM_ResolveExactSpelling(benchmark::State& state)
{
    CPosixFileSystem fs{GetFileType};
    const std::string path = Folder().Root() + "Song5000.MID";
    for (auto _ : state) benchmark::DoNotOptimize(fs.Resolve(path));
}
BENCHMARK(BM_ResolveExactSpelling);

void BM_ResolveOtherSpellingIndexed(benchmark::State& state)
{
    CPosixFileSystem fs{GetFileType};
    Folder().Age();
    const std::string path = Folder().Root() + "song5000.mid";
    for (auto _ : state) benchmark::DoNotOptimize(fs.Resolve(path));
}
BENCHMARK(BM_ResolveOtherSpellingIndexed);

// The baseline: the folder was just changed, so every lookup reads it again.
void BM_ResolveOtherSpellingFreshFolder(benchmark::State& state)
{
    CPosixFileSystem fs{GetFileType};
    Folder().Touch();
    const std::string path = Folder().Root() + "song5000.mid";
    for (auto _ : state) benchmark::DoNotOptimize(fs.Resolve(path));
    Folder().Age();
}
BENCHMARK(BM_ResolveOtherSpellingFreshFolder)->Unit(benchmark::kMicrosecond);

void BM_ListDirectory10k(benchmark::State& state)
{
    CPosixFileSystem fs{GetFileType};
    for (auto _ : state) benchmark::DoNotOptimize(fs.ListDirectory(Folder().Root()));
}
BENCHMARK(BM_ListDirectory10k)->Unit(benchmark::kMillisecond);

class CBenchOwner final : public IConfigOwner {
public:
    bool LoadPlayList(std::string&) override { return true; }
    void RunLoadPlayListCommand() override {}
    int GetViewTitles() const override { return 0; }
    void SetViewTitles(int) override {}
    int GetViewType() const override { return 1; }
    void SetViewType(int) override {}
    void SetCycleQueueButton(int) override {}
    CPlayListFilter& GetFilter() override { return filter_; }

private:
    CPlayListFilter filter_;
};

void BM_ReadIniWithDirectoryLines(benchmark::State& state)
{
    std::string text = CConfigFile::Format(CJinglorSettings(), *std::make_unique<CBenchOwner>());
    for (int i = 0; i < state.range(0); ++i) {
        text += "DirListItem=/music/" + std::to_string((i * 7919) % state.range(0)) + "\r\n";
    }
    CBenchOwner owner;
    for (auto _ : state) {
        CJinglorSettings settings;
        CConfigFile::Read(text, settings, owner);
        benchmark::DoNotOptimize(settings.GetDirList().size());
    }
}
BENCHMARK(BM_ReadIniWithDirectoryLines)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
