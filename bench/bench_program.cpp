// The real program with n Master Playlist entries whose files are all present, its tree
// shown: start-up to the first DDE answer against the sum, in the same run, of the bare
// steps it cannot avoid (reading the .jgm bytes with fread, listing the folder, a bare
// QTreeWidget of the same items); and memory per entry, the resident set of ./jinglor with n
// entries less that of the same program with an empty playlist, divided by n, read from
// /proc once it answers and has settled; and the core's playlist alone, loaded and located
// in this process. Medians of five starts, for two collections of real-looking entries:
//   tunes  "tune_0000001_word_word.mid" with the title, description and length an Import
//          Info brings;
//   scan   "Artist - Title (Mix).mp3" in the disk's own case, listed as the program's scan
//          lists them (lower case, the name as title, no description).
// Run from the build folder (it starts ./jinglor and ./jinglor-dde).
//
//   bench_program [--breakdown] [N ...]     default: 100000 1000000
// --breakdown also prints the medians of each bare step on its own.
#include "BenchJinglorRun.h"
#include "BenchSongNames.h"
#include "library/CPlayList.h"
#include "library/CSongFile.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CJinglorSettings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using bench::Median;
using bench::MsSince;

enum class ECollection { Tunes, Scan };

const char* NameOf(ECollection collection)
{
    return collection == ECollection::Tunes ? "tunes" : "scan";
}

// A program folder with a playlist of n present files.
struct SProgramFolder {
    QTemporaryDir tmp;
    std::string prog, music, dde;

    SProgramFolder(const std::string& bin, int n, ECollection collection)
    {
        const std::string root = tmp.path().toStdString() + "/";
        prog = root + "prog/";
        music = root + "music/";
        dde = root + "dde/";
        CPosixFileSystem fs{GetFileType};
        fs.CreateDirectory(prog);
        fs.CreateDirectory(music);
        fs.CreateDirectory(dde);
        chmod(dde.c_str(), 0700);
        CPlayList playlist(SPlatform{&fs, nullptr});
        std::vector<CSongFile> songs;
        songs.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const std::string onDisk =
                collection == ECollection::Tunes ? bench::TuneName(i) : bench::Mp3Name(i);
            const int fd = ::open((music + onDisk).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) ::close(fd);
            if (collection == ECollection::Tunes) {
                songs.emplace_back(onDisk, bench::TuneTitle(i), bench::TuneDescription(i),
                                   bench::TuneLength(i));
            } else {
                const std::string name = ToLowerAscii(onDisk);
                songs.emplace_back(name, name, "", -1);
            }
        }
        // Added in list order, so each one appends.
        std::sort(songs.begin(), songs.end(), [](const CSongFile& a, const CSongFile& b) {
            return CompareFileNames(a.Filename(), b.Filename()) < 0;
        });
        for (const CSongFile& song : songs) playlist.Add(song);
        playlist.Save(prog + "songs.jgm");
        bench::WriteProgramFolder(bin, prog, prog + "songs.jgm", {music});
    }
};

// The bare steps of a start-up, in milliseconds: the .jgm bytes read, the folder listed, a
// bare QTreeWidget of n plain items shown. `parts`, when given, gets the three one by one.
double BareSteps(const SProgramFolder& folder, int n, std::vector<double>* parts = nullptr)
{
    const auto t0 = std::chrono::steady_clock::now();
    std::string bytes;
    if (std::FILE* in = std::fopen((folder.prog + "songs.jgm").c_str(), "rb")) {
        char buffer[1 << 16];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
        std::fclose(in);
    }
    const double readMs = MsSince(t0);
    CPosixFileSystem fs{GetFileType};
    const std::vector<std::string> names = fs.ListDirectory(folder.music);
    const double listMs = MsSince(t0) - readMs;
    {
        QTreeWidget tree;
        tree.setHeaderHidden(true);
        tree.setUniformRowHeights(true);
        QList<QTreeWidgetItem*> items;
        items.reserve(n);
        for (int i = 0; i < n; ++i) {
            const std::string& name =
                names[std::size_t(i) % std::max<std::size_t>(names.size(), 1)];
            items.append(new QTreeWidgetItem(
                QStringList(QString::fromUtf8(name.data(), qsizetype(name.size())))));
        }
        tree.addTopLevelItems(items);
        tree.resize(300, 600);
        tree.show();
        QCoreApplication::processEvents();
    }
    const double ms = MsSince(t0);
    if (parts) *parts = {readMs, listMs, ms - readMs - listMs};
    return bytes.empty() && n > 0 ? -1 : ms;
}

// Bytes the allocator has handed out in this process: unlike the resident set, it falls
// when memory is freed, so a difference is what the objects between hold.
long long HeapInUse() { return static_cast<long long>(mallinfo2().uordblks); }

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    bool breakdown = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--breakdown") breakdown = true;
        else sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) sizes = {100000, 1000000};
    const std::string bin = bench::JinglorBinDir();
    constexpr int kRounds = 5;

    std::vector<double> emptyRss;
    {
        const SProgramFolder folder(bin, 0, ECollection::Scan);
        for (int r = 0; r < kRounds; ++r)
            emptyRss.push_back(double(bench::MeasureJinglor(bin, folder.prog, folder.dde).rssKb));
    }
    const double empty = Median(emptyRss);
    std::printf("empty playlist: RSS %.0f kB (median of %d starts)\n", empty, kRounds);
    for (int n : sizes) {
        for (ECollection collection : {ECollection::Tunes, ECollection::Scan}) {
            const char* name = NameOf(collection);
            const SProgramFolder folder(bin, n, collection);
            std::vector<double> start, bare, rss, peak;
            std::vector<std::vector<double>> steps(3);
            for (int r = 0; r < kRounds; ++r) {
                const bench::SMemory m = bench::MeasureJinglor(bin, folder.prog, folder.dde);
                start.push_back(m.startMs);
                rss.push_back(double(m.rssKb));
                peak.push_back(double(m.peakKb));
                std::vector<double> parts;
                bare.push_back(BareSteps(folder, n, &parts));
                for (std::size_t s = 0; s < steps.size(); ++s) steps[s].push_back(parts[s]);
            }
            if (breakdown)
                std::printf("%s %d: bare steps one by one: read %.1f ms, listing %.1f ms, tree "
                            "%.1f ms\n",
                            name, n, Median(steps[0]), Median(steps[1]), Median(steps[2]));
            std::printf("%s %d: start-up to the first answer %.0f ms, bare steps %.0f ms: x%.2f\n",
                        name, n, Median(start), Median(bare), Median(start) / Median(bare));
            std::printf("%s %d: RSS %.0f kB, peak %.0f kB; per entry %.0f B resident, %.0f B at "
                        "the peak\n",
                        name, n, Median(rss), Median(peak), (Median(rss) - empty) * 1024.0 / n,
                        (Median(peak) - empty) * 1024.0 / n);
            // The core's share: the same playlist loaded and located, in this process.
            CPosixFileSystem fs{GetFileType};
            CJinglorSettings settings(SPlatform{&fs, nullptr});
            settings.AddDirectory(folder.music);
            const long long before = HeapInUse();
            {
                CPlayList playlist(SPlatform{&fs, nullptr});
                std::string path = folder.prog + "songs.jgm";
                playlist.Load(path, false);
                playlist.RelocateAll(settings);
                std::printf("%s %d: the core's playlist alone %.0f B per entry (heap in use)\n",
                            name, n, double(HeapInUse() - before) / n);
            }
        }
    }
    return 0;
}
