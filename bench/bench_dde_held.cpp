// A fresh DDE client while many connections are held open: 64 and 200 that named a topic
// and then say nothing (idle), or that connected and never sent a byte (silent), opened just
// before the client comes, against the same client with nothing held, in the same run. The
// server is the real one with the program's own limits, on a thread with its own event loop.
// Prints the median and the worst of the client's request and the ratio to the bare one.
#include "BenchDdeServer.h"
#include "platform/posix/CDdeClient.h"
#include "platform/posix/CDdeSocketDir.h"
#include "platform/posix/CDdeWire.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

int Connect(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), std::min(path.size(), sizeof(addr.sun_path) - 1));
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Names a topic; its acknowledgement is left unread, as an idle peer would.
void NameTopic(int fd)
{
    const std::string frame = CDdeWire::ConnectFrame("idle");
    (void)!write(fd, frame.data(), frame.size());
}

double TimeRequestMs()
{
    CDdeClient client;
    client.SetTimeout(std::chrono::milliseconds(5000));
    std::string reply;
    const auto t0 = TClock::now();
    const EDdeStatus status = client.Request("Jinglor", "t", "x", reply);
    const double ms = std::chrono::duration<double, std::milli>(TClock::now() - t0).count();
    return status == EDdeStatus::Ok ? ms : 1e9;
}

struct SResult {
    double median = 0;
    double worst = 0;
};

SResult Summary(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString() + "/dde";
    setenv("JINGLOR_DDE_DIR", dir.c_str(), 1);
    CBenchDdeServer server("Jinglor", "answer");
    if (!server.Ok()) return 1;
    std::string error;
    const std::string path =
        CDdeSocketDir::SocketPath(CDdeServer::SocketDirectory(&error), "Jinglor");
    constexpr int kRounds = 15;
    constexpr int kClientsPerRound = 3;

    std::vector<double> bare;
    for (int i = 0; i < kRounds * kClientsPerRound; ++i) bare.push_back(TimeRequestMs());
    const SResult b = Summary(bare);
    std::printf("%-32s median %8.2f ms, worst %8.2f ms\n", "nothing held", b.median, b.worst);

    for (const bool idle : {true, false}) {
        for (const int held : {64, 200}) {
            std::vector<double> samples;
            for (int r = 0; r < kRounds; ++r) {
                std::vector<int> fds;
                for (int i = 0; i < held; ++i) {
                    const int fd = Connect(path);
                    if (fd >= 0 && idle) NameTopic(fd);
                    if (fd >= 0) fds.push_back(fd);
                }
                // Let the server take them in before the client comes.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                for (int c = 0; c < kClientsPerRound; ++c) samples.push_back(TimeRequestMs());
                for (int fd : fds) close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            const SResult s = Summary(samples);
            char label[64];
            std::snprintf(label, sizeof label, "%d %s held", held, idle ? "idle" : "silent");
            std::printf("%-32s median %8.2f ms, worst %8.2f ms (x%.1f / x%.1f of nothing held)\n",
                        label, s.median, s.worst, s.median / b.median, s.worst / b.worst);
        }
    }
    return 0;
}
