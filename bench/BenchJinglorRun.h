// BenchJinglorRun: starting the real ./jinglor from a program folder of its own and reading,
// from outside, its start-up to the first DDE answer and its resident set once it settled;
// with the small helpers the whole-program benchmarks share (medians, /proc fields).
#pragma once

#include "platform/posix/CDdeClient.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace bench {

// A field of /proc/PID/status in kB ("VmRSS", "VmHWM"), or -1.
inline long StatusKb(const std::string& pid, const char* field)
{
    std::ifstream in("/proc/" + pid + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    }
    return -1;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double MsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The folder holding ./jinglor and ./jinglor-dde, from a program in the build folder or in
// its bench/ folder.
inline std::string JinglorBinDir()
{
    std::string bin = QCoreApplication::applicationDirPath().toStdString() + "/";
    if (!std::filesystem::exists(bin + "jinglor")) bin += "../";
    return bin;
}

// A program folder for ./jinglor: its Jinglor.ini naming the playlist and the Directory
// List, and the program itself linked in, so the folder is its program directory.
inline void WriteProgramFolder(const std::string& bin, const std::string& prog,
                               const std::string& playlist, const std::vector<std::string>& dirs)
{
    std::ofstream ini(prog + "Jinglor.ini");
    ini << "PlayListFile=" << playlist << "\r\nPlay=1,0,0,0,0\r\n"
        << "RandomPick=0\r\nShowSplash=0\r\nViewType=1\r\n";
    for (const std::string& dir : dirs) ini << "DirListItem=" << dir << "\r\n";
    std::filesystem::create_symlink(bin + "jinglor", prog + "jinglor");
}

struct SMemory {
    long rssKb = -1;
    long peakKb = -1;
    double startMs = 0;
    bool answered = false;
};

// Starts ./jinglor in the program folder `prog`, with its DDE sockets in `dde`, and reads its
// start-up time and memory once it answers and has settled.
inline SMemory MeasureJinglor(const std::string& bin, const std::string& prog,
                              const std::string& dde)
{
    qputenv("JINGLOR_DDE_DIR", QByteArray::fromStdString(dde));
    // Exit saves rewrite the files; each start begins from the same ones.
    QProcess mirc;
    mirc.start(QString::fromStdString(bin + "jinglor-dde"),
               {"serve", "mIRC", "--log", "/dev/null"});
    mirc.waitForStarted();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QProcess jinglor;
    const auto t0 = std::chrono::steady_clock::now();
    jinglor.start(QString::fromStdString(prog + "jinglor"), {"mIRC"});
    CDdeClient client;
    client.SetTimeout(std::chrono::milliseconds(2000));
    std::string reply;
    SMemory m;
    const auto end = t0 + std::chrono::seconds(300);
    while (std::chrono::steady_clock::now() < end) {
        if (client.Request("Jinglor", "version", "x", reply) == EDdeStatus::Ok) {
            m.answered = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m.startMs = MsSince(t0);
    // Let it paint and settle.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    client.Request("Jinglor", "version", "x", reply);
    const std::string pid = std::to_string(jinglor.processId());
    m.rssKb = StatusKb(pid, "VmRSS");
    m.peakKb = StatusKb(pid, "VmHWM");
    jinglor.kill();
    jinglor.waitForFinished(10000);
    mirc.terminate();
    mirc.waitForFinished(5000);
    return m;
}

}  // namespace bench
