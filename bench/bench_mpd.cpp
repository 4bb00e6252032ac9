// The real program side by side with MPD, the Music Player Daemon, holding the same songs:
// n MP3 files in nested folders, "Artist/Album/Artist - Title (Mix).mp3", seven songs an
// album, every name a hard link to one of a few tiny silent MP3 files, so the disk holds little
// more than the folders.
//   MPD      a private configuration (its own music folder, database, port, a "null" audio
//            output, no zeroconf, no state file, no automatic update); its database is built
//            once with "update", then it is started afresh for each round.
//   jinglor  a Master Playlist of the same songs as the program's own scan lists them (lower
//            case, the name as title, no description), and a Directory List of every folder of
//            the collection, as "Add Subdirs ->" makes it.
// For each: start-up from exec to the first answer (MPD: to "status" on its TCP port; jinglor:
// to a DDE request), and memory per song, the resident set once it answered and settled less
// that of the same program with an empty collection, divided by n. Medians of five rounds,
// the two programs taking turns, and the ratios jinglor / MPD. MPD must report the n songs
// through "stats" in every round, or the run fails.
// Run from the build folder (it starts ./jinglor and ./jinglor-dde); needs /usr/bin/mpd
// (Debian package mpd).
//
//   bench_mpd [N ...]     default: 100000
#include "BenchJinglorRun.h"
#include "BenchSongNames.h"
#include "library/CPlayList.h"
#include "library/CSongFile.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using bench::Median;
using bench::MsSince;

constexpr const char* kMpd = "/usr/bin/mpd";
constexpr int kSongsPerAlbum = 7;
// ext4 allows 65,000 links to one file.
constexpr int kLinksPerFile = 50000;

// Ten frames of silent MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, mono: a header and zero side
// information (no main data, gain 0) decode to silence, 0.26 s of it.
bool WriteSilentMp3(const std::string& path)
{
    constexpr std::size_t kFrameBytes = 144 * 128000 / 44100;
    std::vector<unsigned char> frame(kFrameBytes, 0);
    frame[0] = 0xFF;
    frame[1] = 0xFB;
    frame[2] = 0x90;
    frame[3] = 0xC0;
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 10; ++i)
        out.write(reinterpret_cast<const char*>(frame.data()), std::streamsize(frame.size()));
    return bool(out);
}

std::string AlbumName(int album)
{
    std::string name = bench::Words(album);
    name[0] = char(name[0] - 'a' + 'A');
    return name;
}

// The songs on disk, the folder list "Add Subdirs ->" makes of them, and the names the
// program's scan gives them.
struct SCollection {
    std::string music;
    std::vector<std::string> folders;
    std::vector<std::string> names;

    SCollection(const std::string& root, int n)
    {
        music = root + "music/";
        ::mkdir(music.c_str(), 0755);
        folders.push_back(music);
        std::vector<std::string> templates;
        for (int t = 0; t * kLinksPerFile < std::max(n, 1); ++t) {
            templates.push_back(root + "silent" + std::to_string(t) + ".mp3");
            if (!WriteSilentMp3(templates.back())) Fail("cannot write " + templates.back());
        }
        std::string album;
        for (int i = 0; i < n; ++i) {
            if (i % kSongsPerAlbum == 0) {
                const std::string artist = music + bench::kArtists[(i / 7) % 16] + "/";
                if (::mkdir(artist.c_str(), 0755) == 0) folders.push_back(artist);
                album = artist + AlbumName(i / kSongsPerAlbum) + "/";
                if (::mkdir(album.c_str(), 0755) != 0) Fail("cannot make " + album);
                folders.push_back(album);
            }
            const std::string name = bench::Mp3Name(i);
            const std::string& from = templates[std::size_t(i / kLinksPerFile)];
            if (::link(from.c_str(), (album + name).c_str()) != 0)
                Fail("cannot link " + album + name + ": " + std::strerror(errno));
            names.push_back(ToLowerAscii(name));
        }
    }

    [[noreturn]] static void Fail(const std::string& what)
    {
        std::fprintf(stderr, "bench_mpd: %s\n", what.c_str());
        std::exit(1);
    }
};

// A free TCP port on the loopback interface, picked at random.
int FreePort()
{
    std::mt19937 random(std::random_device{}());
    for (;;) {
        const int port = std::uniform_int_distribution<int>(20000, 60000)(random);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (free) return port;
    }
}

// One client connection to MPD's text protocol: a command, then lines up to "OK" or "ACK".
class CMpdConnection {
public:
    // Connects, retrying until MPD listens, and reads its greeting; false on timeout.
    bool Open(int port, std::chrono::steady_clock::time_point deadline)
    {
        while (std::chrono::steady_clock::now() < deadline) {
            fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(std::uint16_t(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                std::string greeting;
                return ReadLine(greeting) && greeting.rfind("OK MPD ", 0) == 0;
            }
            Close();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // The answer's lines before "OK"; false on "ACK" or a broken connection.
    bool Command(const std::string& command, std::vector<std::string>& lines)
    {
        lines.clear();
        const std::string text = command + "\n";
        if (::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) != ssize_t(text.size()))
            return false;
        std::string line;
        while (ReadLine(line)) {
            if (line == "OK") return true;
            if (line.rfind("ACK", 0) == 0) return false;
            lines.push_back(line);
        }
        return false;
    }

    // The value of "key: value" in an answer, or "".
    static std::string Field(const std::vector<std::string>& lines, const std::string& key)
    {
        for (const std::string& line : lines) {
            if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
        }
        return {};
    }

    void Close()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    ~CMpdConnection() { Close(); }

private:
    bool ReadLine(std::string& line)
    {
        for (;;) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return true;
            }
            char chunk[4096];
            const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
            if (got <= 0) return false;
            buffer_.append(chunk, std::size_t(got));
        }
    }

    int fd_ = -1;
    std::string buffer_;
};

// MPD's private folder and configuration over a collection.
struct SMpdSetup {
    std::string conf, db;

    SMpdSetup(const std::string& root, const std::string& music)
    {
        const std::string dir = root + "mpd/";
        ::mkdir(dir.c_str(), 0755);
        ::mkdir((dir + "playlists").c_str(), 0755);
        conf = dir + "mpd.conf";
        db = dir + "database";
        std::ofstream(conf) << "music_directory \"" << music << "\"\n"
                            << "playlist_directory \"" << dir << "playlists\"\n"
                            << "db_file \"" << db << "\"\n"
                            << "log_file \"" << dir << "log\"\n"
                            << "bind_to_address \"127.0.0.1\"\n"
                            << "port \"@PORT@\"\n"
                            << "zeroconf_enabled \"no\"\n"
                            << "auto_update \"no\"\n"
                            << "audio_output {\n  type \"null\"\n  name \"none\"\n}\n";
    }

    // The configuration with a port of its own for one start.
    std::string ConfWithPort(int port) const
    {
        std::ifstream in(conf);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.replace(text.find("@PORT@"), 6, std::to_string(port));
        const std::string path = conf + "." + std::to_string(port);
        std::ofstream(path) << text;
        return path;
    }
};

// A running MPD, stopped with SIGTERM when it goes out of scope.
struct SMpdProcess {
    int port = FreePort();
    std::string conf;
    QProcess process;

    explicit SMpdProcess(const SMpdSetup& setup) : conf(setup.ConfWithPort(port)) {}

    void Start() { process.start(kMpd, {"--no-daemon", QString::fromStdString(conf)}); }

    ~SMpdProcess()
    {
        process.terminate();
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(5000);
        }
        std::remove(conf.c_str());
    }
};

std::string SongsInStats(CMpdConnection& mpd)
{
    std::vector<std::string> lines;
    if (!mpd.Command("stats", lines)) return {};
    return CMpdConnection::Field(lines, "songs");
}

// Builds MPD's database of the collection and checks that it holds n songs.
void BuildMpdDatabase(const SMpdSetup& setup, int n)
{
    SMpdProcess mpd(setup);
    mpd.Start();
    CMpdConnection client;
    const auto start = std::chrono::steady_clock::now();
    if (!client.Open(mpd.port, start + std::chrono::seconds(60)))
        SCollection::Fail("MPD does not answer (see " + setup.conf + " and its log)");
    std::vector<std::string> lines;
    if (!client.Command("update", lines)) SCollection::Fail("MPD refuses update");
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!client.Command("status", lines)) SCollection::Fail("MPD stopped during update");
    } while (!CMpdConnection::Field(lines, "updating_db").empty());
    const std::string songs = SongsInStats(client);
    if (songs != std::to_string(n))
        SCollection::Fail("MPD found " + songs + " songs, not " + std::to_string(n));
    std::printf("MPD database of %d songs built in %.1f s\n", n, MsSince(start) / 1000);
}

// Starts MPD on its database and reads its start-up time and memory once it answers "status"
// and has settled; fails unless it holds n songs.
bench::SMemory MeasureMpd(const SMpdSetup& setup, int n)
{
    SMpdProcess mpd(setup);
    bench::SMemory m;
    const auto t0 = std::chrono::steady_clock::now();
    mpd.Start();
    CMpdConnection client;
    std::vector<std::string> lines;
    m.answered =
        client.Open(mpd.port, t0 + std::chrono::seconds(300)) && client.Command("status", lines);
    m.startMs = MsSince(t0);
    if (!m.answered) SCollection::Fail("MPD does not answer status");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::string songs = SongsInStats(client);
    if (songs != std::to_string(n))
        SCollection::Fail("MPD holds " + songs + " songs, not " + std::to_string(n));
    const std::string pid = std::to_string(mpd.process.processId());
    m.rssKb = bench::StatusKb(pid, "VmRSS");
    m.peakKb = bench::StatusKb(pid, "VmHWM");
    return m;
}

// The program's folder: a Master Playlist of the collection's songs and the Directory List.
struct SJinglorSetup {
    std::string prog, dde;

    SJinglorSetup(const std::string& bin, const std::string& root, const SCollection& songs)
    {
        prog = root + "prog/";
        dde = root + "dde/";
        ::mkdir(prog.c_str(), 0755);
        ::mkdir(dde.c_str(), 0700);
        CPosixFileSystem fs{GetFileType};
        CPlayList playlist(SPlatform{&fs, nullptr});
        std::vector<std::string> names = songs.names;
        // Added in list order, so each one appends.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return CompareFileNames(a, b) < 0;
        });
        for (const std::string& name : names) playlist.Add(CSongFile(name, name, "", -1));
        playlist.Save(prog + "songs.jgm");
        bench::WriteProgramFolder(bin, prog, prog + "songs.jgm", songs.folders);
    }
};

// A bare pass over every folder of the Directory List, readdir of each, in milliseconds: the
// part of the program's start-up that nested folders add and MPD, reading its database
// alone, does not do.
double ListEveryFolder(const std::vector<std::string>& folders)
{
    const auto t0 = std::chrono::steady_clock::now();
    std::size_t names = 0;
    for (const std::string& folder : folders) {
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (::readdir(dir) != nullptr) ++names;
            ::closedir(dir);
        }
    }
    return names > 0 ? MsSince(t0) : -1;
}

// One collection's figures for both programs: medians of kRounds starts, taking turns.
struct SFigures {
    double mpdStartMs, mpdRssKb, mpdPeakKb, jinglorStartMs, jinglorRssKb, jinglorPeakKb;
};

constexpr int kRounds = 5;

SFigures MeasureBoth(const std::string& bin, int n)
{
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString() + "/";
    const auto made = std::chrono::steady_clock::now();
    const SCollection songs(root, n);
    std::printf("%d songs in %zu folders made in %.1f s\n", n, songs.folders.size(),
                MsSince(made) / 1000);
    const SMpdSetup mpd(root, songs.music);
    BuildMpdDatabase(mpd, n);
    const SJinglorSetup jinglor(bin, root, songs);
    std::printf("MPD's database file %.1f MB, the program's songs.jgm %.1f MB\n",
                double(std::filesystem::file_size(mpd.db)) / 1e6,
                double(std::filesystem::file_size(jinglor.prog + "songs.jgm")) / 1e6);
    std::vector<double> mpdStart, mpdRss, mpdPeak, jStart, jRss, jPeak, listing;
    for (int r = 0; r < kRounds; ++r) {
        const bench::SMemory a = MeasureMpd(mpd, n);
        mpdStart.push_back(a.startMs);
        mpdRss.push_back(double(a.rssKb));
        mpdPeak.push_back(double(a.peakKb));
        const bench::SMemory b = bench::MeasureJinglor(bin, jinglor.prog, jinglor.dde);
        if (!b.answered) SCollection::Fail("jinglor does not answer");
        jStart.push_back(b.startMs);
        jRss.push_back(double(b.rssKb));
        jPeak.push_back(double(b.peakKb));
        listing.push_back(ListEveryFolder(songs.folders));
    }
    std::printf("%d songs: a bare readdir of the %zu folders %.0f ms (median of %d)\n", n,
                songs.folders.size(), Median(listing), kRounds);
    return {Median(mpdStart), Median(mpdRss), Median(mpdPeak),
            Median(jStart),   Median(jRss),   Median(jPeak)};
}

std::string MpdVersion()
{
    QProcess mpd;
    mpd.start(kMpd, {"--version"});
    mpd.waitForFinished(10000);
    const QByteArray first = mpd.readAllStandardOutput().split('\n').value(0);
    return first.toStdString();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication app(argc, argv);
    // A run takes minutes: show each step as it ends, also into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (::access(kMpd, X_OK) != 0) {
        std::fprintf(stderr,
                     "bench_mpd: needs %s: apt-get install -y "
                     "--no-install-recommends mpd\n",
                     kMpd);
        return 1;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {100000};
    const std::string bin = bench::JinglorBinDir();
    std::printf("%s\n", MpdVersion().c_str());

    const SFigures empty = MeasureBoth(bin, 0);
    std::printf("empty collection: start-up MPD %.0f ms, jinglor %.0f ms; RSS MPD %.0f kB, "
                "jinglor %.0f kB (medians of %d)\n",
                empty.mpdStartMs, empty.jinglorStartMs, empty.mpdRssKb, empty.jinglorRssKb,
                kRounds);
    for (int n : sizes) {
        const SFigures f = MeasureBoth(bin, n);
        const double mpdPerSong = (f.mpdRssKb - empty.mpdRssKb) * 1024.0 / n;
        const double jPerSong = (f.jinglorRssKb - empty.jinglorRssKb) * 1024.0 / n;
        const double mpdPeakPerSong = (f.mpdPeakKb - empty.mpdRssKb) * 1024.0 / n;
        const double jPeakPerSong = (f.jinglorPeakKb - empty.jinglorRssKb) * 1024.0 / n;
        std::printf("%d songs: start-up MPD %.0f ms, jinglor %.0f ms: jinglor/MPD x%.2f\n", n,
                    f.mpdStartMs, f.jinglorStartMs, f.jinglorStartMs / f.mpdStartMs);
        std::printf("%d songs: memory per song MPD %.0f B, jinglor %.0f B: jinglor/MPD x%.2f\n", n,
                    mpdPerSong, jPerSong, jPerSong / mpdPerSong);
        std::printf("%d songs: at the peak, per song MPD %.0f B, jinglor %.0f B: jinglor/MPD "
                    "x%.2f\n",
                    n, mpdPeakPerSong, jPeakPerSong, jPeakPerSong / mpdPeakPerSong);
    }
    return 0;
}
