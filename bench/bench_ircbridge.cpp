// The IRC bridge through the real program: reqInfo round trips to a running Jinglor with a
// 100,000-entry Master Playlist while it plays and ticks, against the bare DDE round trip of
// a server that only answers, in the same run; then 1,000 "queue" pokes and a "queueDone".
// Prints medians, p99 and the ratio. Run from the build folder (it starts ./jinglor).
#include "BenchDdeServer.h"
#include "library/CPlayList.h"
#include "library/MediaKinds.h"
#include "platform/posix/CDdeClient.h"
#include "platform/posix/CPosixFileSystem.h"
#include "platform/qt/CDdeConversation.h"
#include "platform/qt/CDdeServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// A MIDI file of one note held `seconds` long at 120 bpm.
void WriteMidi(const std::string& path, int seconds)
{
    const int ticks = seconds * 192;
    std::string track = {0x00, char(0x90), 0x3C, 0x40};
    track += char(0x80 | ((ticks >> 14) & 0x7F));
    track += char(0x80 | ((ticks >> 7) & 0x7F));
    track += char(ticks & 0x7F);
    track += std::string{char(0x80), 0x3C, 0x40, 0x00, char(0xFF), 0x2F, 0x00};
    std::string file = std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + "MTrk";
    file += std::string{0, 0, 0, char(track.size())};
    std::ofstream(path, std::ios::binary) << file << track;
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Round trips of reqInfo on one open conversation, in microseconds.
std::vector<double> RoundTrips(const std::string& service, int count, const char* topic = "reqInfo")
{
    CDdeConversation conversation;
    std::vector<double> us;
    if (conversation.Connect(service, topic) != EDdeStatus::Ok) return us;
    std::string reply;
    for (int i = 0; i < count; ++i) {
        const auto t0 = TClock::now();
        conversation.Request("song050000.mid", reply);
        us.push_back(std::chrono::duration<double, std::micro>(TClock::now() - t0).count());
    }
    return us;
}

bool WaitFor(const std::function<bool()>& done, int seconds)
{
    const auto end = TClock::now() + std::chrono::seconds(seconds);
    while (TClock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString() + "/";
    const std::string prog = root + "prog/", music = root + "music/", dde = root + "dde/";
    CPosixFileSystem fs{GetFileType};
    fs.CreateDirectory(prog);
    fs.CreateDirectory(music);
    fs.CreateDirectory(dde);
    chmod(dde.c_str(), 0700);
    qputenv("JINGLOR_DDE_DIR", QByteArray::fromStdString(dde));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");

    std::printf("generating 100,000 files...\n");
    CPlayList playlist(SPlatform{&fs, nullptr});
    char name[32];
    for (int i = 0; i < 100000; ++i) {
        std::snprintf(name, sizeof name, "song%06d.mid", i);
        std::string n = name;
        playlist.AddNewFile(n);
        std::ofstream(music + name);
    }
    WriteMidi(music + "aaa.mid", 600);
    std::string aaa = "aaa.mid";
    playlist.AddNewFile(aaa);
    playlist.Save(prog + "songs.jgm");
    std::ofstream(prog + "Jinglor.ini")
        << "PlayListFile=" << prog << "songs.jgm\r\nPlay=1,0,0,0,0\r\n"
        << "RandomPick=0\r\nShowSplash=0\r\nDirListItem=" << music << "\r\n";

    // The programs sit in the build folder, the benchmark in its bench/ folder below it.
    std::string bin = QCoreApplication::applicationDirPath().toStdString() + "/";
    if (!fs.FileExists(bin + "jinglor")) bin += "../";
    QProcess mirc, jinglor;
    mirc.start(QString::fromStdString(bin + "jinglor-dde"),
               {"serve", "mIRC", "--log", "/dev/null"});
    std::filesystem::create_symlink(bin + "jinglor", prog + "jinglor");
    const auto startAt = TClock::now();
    jinglor.start(QString::fromStdString(prog + "jinglor"), {"mIRC"});
    CDdeClient client;
    client.SetTimeout(std::chrono::milliseconds(2000));
    std::string reply;
    if (!WaitFor([&] { return client.Request("Jinglor", "version", "x", reply) == EDdeStatus::Ok; },
                 120)) {
        std::fprintf(stderr, "jinglor did not start\n");
        return 1;
    }
    std::printf("start-up to the first answer: %.0f ms\n",
                std::chrono::duration<double, std::milli>(TClock::now() - startAt).count());
    const auto idle = RoundTrips("Jinglor", 3000, "version");
    std::printf("version through jinglor while inactive: median %.1f us\n", Percentile(idle, 0.5));
    client.Poke("Jinglor", "jinglor", "x", "aaa.mid");
    client.Request("Jinglor", "PlayerState", "x", reply);
    std::printf("player: %s\n", reply.c_str());
    // The synthesizer loads its sound font as the first song starts; measure once it has.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    client.Request("Jinglor", "reqInfo", "song050000.mid", reply);

    // Two baselines: a bare DDE server on a thread of this process (as the transport's own
    // benchmark measures it) and the stand-in server in a process of its own, which pays the
    // same cross-process wake-ups as the program does.
    CBenchDdeServer bare("BareBench", reply);
    QProcess bareProcess;
    bareProcess.start(QString::fromStdString(bin + "jinglor-dde"),
                      {"serve", "BareProcess", "--log", "/dev/null"});
    WaitFor([&] { return client.Request("BareProcess", "x", "x", reply) != EDdeStatus::NoServer; },
            10);
    std::vector<double> real, base, baseProcess;
    for (int round = 0; round < 10; ++round) {  // interleaved, so load changes hit all three
        auto r = RoundTrips("Jinglor", 500);
        auto b = RoundTrips("BareBench", 500);
        auto p = RoundTrips("BareProcess", 500);
        real.insert(real.end(), r.begin(), r.end());
        base.insert(base.end(), b.begin(), b.end());
        baseProcess.insert(baseProcess.end(), p.begin(), p.end());
    }
    if (real.empty() || base.empty() || baseProcess.empty()) return 1;
    const double rm = Percentile(real, 0.5), bm = Percentile(base, 0.5),
                 pm = Percentile(baseProcess, 0.5);
    const double r99 = Percentile(real, 0.99), b99 = Percentile(base, 0.99),
                 p99 = Percentile(baseProcess, 0.99);
    std::printf("reqInfo through jinglor (playing, ticking): median %.1f us, p99 %.1f us\n", rm,
                r99);
    std::printf("bare DDE request, server thread:            median %.1f us, p99 %.1f us\n", bm,
                b99);
    std::printf("bare DDE request, server process:           median %.1f us, p99 %.1f us\n", pm,
                p99);
    std::printf(
        "ratio to the thread: median %.2fx, p99 %.2fx; to the process: median %.2fx, p99 %.2fx\n",
        rm / bm, r99 / b99, rm / pm, r99 / p99);
    const auto v = RoundTrips("Jinglor", 2000, "version");
    std::printf("version through jinglor: median %.1f us\n", Percentile(v, 0.5));

    // A poke that does nothing, as the floor of what a queue poke costs.
    const auto n0 = TClock::now();
    for (int i = 0; i < 200; ++i) client.Poke("Jinglor", "nosuchtopic", "x", "bob song000001.mid");
    std::printf("a poke on an unknown topic: %.3f ms\n",
                std::chrono::duration<double, std::milli>(TClock::now() - n0).count() / 200);

    // A queue poke for a name the playlist lacks: the lookup without the queueing.
    const auto m0 = TClock::now();
    for (int i = 0; i < 200; ++i) client.Poke("Jinglor", "queue", "x", "bob nothere.mid");
    std::printf("a queue poke for a missing file: %.3f ms\n",
                std::chrono::duration<double, std::milli>(TClock::now() - m0).count() / 200);

    const auto q0 = TClock::now();
    std::vector<double> each;
    int failed = 0;
    for (int i = 0; i < 1000; ++i) {
        std::snprintf(name, sizeof name, "bob song%06d.mid", i * 97);
        const auto t0 = TClock::now();
        if (client.Poke("Jinglor", "queue", "x", name) != EDdeStatus::Ok) {
            ++failed;
            std::fprintf(stderr, "poke %d failed: %s\n", i, client.LastError().c_str());
        }
        each.push_back(std::chrono::duration<double, std::milli>(TClock::now() - t0).count());
    }
    std::printf("queue pokes not acknowledged: %d\n", failed);
    const std::vector<double> first(each.begin(), each.begin() + 100),
        last(each.end() - 100, each.end());
    std::printf("queue poke: median of the first 100 %.3f ms, of the last 100 %.3f ms; all: median "
                "%.3f ms, "
                "p99 %.3f ms\n",
                Percentile(first, 0.5), Percentile(last, 0.5), Percentile(each, 0.5),
                Percentile(each, 0.99));
    // A paint held back for a burst lands on one poke in a few hundred; more slow pokes than
    // that mean something works per poke again.
    std::printf(
        "queue pokes over 1 ms: %d of %zu; the slowest %.3f ms\n",
        static_cast<int>(std::count_if(each.begin(), each.end(), [](double t) { return t > 1.0; })),
        each.size(), *std::max_element(each.begin(), each.end()));
    client.Poke("Jinglor", "queueDone", "x", "mIRC");
    const double ms = std::chrono::duration<double, std::milli>(TClock::now() - q0).count();
    std::string batch;
    fs.ReadFile(prog + "jgt_out.tmp", batch);
    int sets = 0;
    for (std::size_t p = batch.find("//set % $+ jg_queuetemp"); p != std::string::npos;
         p = batch.find("//set % $+ jg_queuetemp", p + 1))
        ++sets;
    std::string state;
    client.Request("Jinglor", "PlayerState", "x", state);
    client.Request("Jinglor", "QueueSize", "x", reply);
    std::printf("player after the pokes: %s\n", state.c_str());
    std::printf(
        "1,000 queue pokes + queueDone: %.0f ms (%.2f ms a poke); batch holds %d queue lines, "
        "ends with \"%s\"; %s\n",
        ms, ms / 1001, sets, batch.substr(batch.rfind('\n') + 1).c_str(), reply.c_str());

    jinglor.terminate();
    jinglor.waitForFinished(5000);
    bareProcess.terminate();
    bareProcess.waitForFinished(5000);
    mirc.terminate();
    mirc.waitForFinished(5000);
    return sets == 1000 ? 0 : 1;
}
