// DDE socket transport against a bare Unix-socket echo of the same bytes: a poke on a new
// conversation each time (how every command reaches mIRC) and a request on one open
// conversation. The DDE server runs its own event loop on a separate thread, as on the
// program's UI thread. Each iteration times one DDE transaction and one echo in turn, so both
// see the same machine load. Prints medians, p99 and the ratios to the bare echo after the run.
#include "BenchDdeServer.h"
#include "platform/posix/CDdeClient.h"
#include "platform/posix/CDdeWire.h"
#include "platform/qt/CDdeConversation.h"
#include "platform/qt/CDdeServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

// The literal is split after \x03 because a hex escape takes every hex digit that follows it:
// written as one piece, \x034 would be the single character '4' (0x34) instead of byte 3 followed
// by '4'.
const std::string kCommand = "/echo -a \x03"
                             "4\x02Jinglor\x02 now playing: tune.mid";
const std::string kReply = "Playing: Tune - a song of about forty bytes";

// Built on first use and kept until exit, so Report can read it once the benchmarks are over. A
// std::map leaves references to its values valid when other keys are added, which
// MeasureSideBySide relies on.
std::map<std::string, std::vector<double>>& Samples()
{
    static std::map<std::string, std::vector<double>> samples;
    return samples;
}

// A plain server thread echoing every byte back, one connection at a time.
class CEchoServer {
public:
    explicit CEchoServer(const std::string& path) : path_(path)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un addr = Address(path);
        // bind fails on a path that already exists, so a leftover socket file has to go first.
        unlink(path.c_str());
        bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
        listen(fd_, 64);
        // The socket is already listening here, so a client may connect as soon as the constructor
        // returns; the backlog holds it until the thread reaches accept.
        thread_ = std::thread([this] {
            for (;;) {
                const int c = accept(fd_, nullptr, nullptr);
                // This is how the thread ends: the destructor's shutdown makes the blocked accept
                // fail.
                if (c < 0) return;
                char buf[65536];
                for (;;) {
                    const ssize_t n = read(c, buf, sizeof(buf));
                    // Zero means the client has closed its end; the thread then goes back to
                    // accept the next one.
                    if (n <= 0) break;
                    if (write(c, buf, static_cast<std::size_t>(n)) != n) break;
                }
                close(c);
            }
        });
    }
    ~CEchoServer()
    {
        // On Linux, shutdown wakes a thread blocked in accept, which close alone does not do. It
        // has no effect on a connection already accepted, so clients must close theirs before this
        // runs or join waits forever.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
        unlink(path_.c_str());
    }
    static sockaddr_un Address(const std::string& path)
    {
        // The zeroed struct supplies the NUL that ends the path, since memcpy copies the
        // characters alone.
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.data(), path.size());
        return addr;
    }

private:
    std::string path_;
    int fd_ = -1;
    std::thread thread_;
};

// Returns a descriptor the caller must close, or -1 with nothing left open.
int EchoConnect(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = CEchoServer::Address(path);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool EchoRoundTrip(int fd, const std::string& bytes)
{
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return false;
    char buf[4096];
    std::size_t got = 0;
    // A stream may hand the echo back in pieces, so bytes are counted until as many have come back
    // as went out; their content is not compared.
    while (got < bytes.size()) {
        const ssize_t n = read(fd, buf, sizeof(buf));
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The bytes a one-shot poke puts on the wire: the connect frame and the poke frame.
std::string PokeBytes()
{
    std::string poke;
    // The added NUL travels as part of the poked data, as it does in bare_dde_poke.cpp.
    CDdeWire::PokeFrame("command", kCommand + '\0', poke);
    return CDdeWire::ConnectFrame("command") + poke;
}

// Times `dde` and `echo` alternately, one sample of each per iteration.
template <typename F, typename G>
void MeasureSideBySide(benchmark::State& state, const std::string& what, F dde, G echo)
{
    // Report rebuilds these keys from the same text and suffixes, so a change here must be made
    // there too.
    std::vector<double>& ddeSamples = Samples()[what + ": DDE"];
    std::vector<double>& echoSamples = Samples()[what + ": bare echo"];
    for (auto _ : state) {
        const auto t0 = TClock::now();
        const bool ddeOk = dde();
        // One reading both ends the DDE sample and starts the echo sample. Checks and push_back
        // come after t2, which keeps vector growth out of both figures.
        const auto t1 = TClock::now();
        const bool echoOk = echo();
        const auto t2 = TClock::now();
        if (!ddeOk || !echoOk) {
            state.SkipWithError(ddeOk ? "echo failed" : "transaction failed");
            // SkipWithError does not leave the loop by itself. The failed pair is not recorded,
            // but earlier samples stay and are still reported.
            break;
        }
        ddeSamples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        echoSamples.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
}

std::string g_dir;

void BM_PokeNewConversation(benchmark::State& state)
{
    CBenchDdeServer server("mIRC", kReply);
    if (!server.Ok()) {
        state.SkipWithError("cannot register");
        return;
    }
    const std::string path = g_dir + "/echo1";
    CEchoServer echo(path);
    const std::string bytes = PokeBytes();
    CDdeClient client;
    MeasureSideBySide(
        state, "poke, new conversation",
        [&] { return client.Poke("mIRC", "command", "command", kCommand) == EDdeStatus::Ok; },
        [&] {
            // Connecting and closing are inside the timed part, to match a poke that opens its own
            // conversation.
            const int fd = EchoConnect(path);
            if (fd < 0) return false;
            const bool ok = EchoRoundTrip(fd, bytes);
            close(fd);
            return ok;
        });
}

void BM_RequestOpenConversation(benchmark::State& state)
{
    CBenchDdeServer server("Jinglor", kReply);
    if (!server.Ok()) {
        state.SkipWithError("cannot register");
        return;
    }
    CDdeConversation conversation;
    if (conversation.Connect("Jinglor", "activity") != EDdeStatus::Ok) {
        state.SkipWithError("cannot connect");
        return;
    }
    const std::string path = g_dir + "/echo2";
    CEchoServer echo(path);
    // A failed connect is not checked here: writing to -1 fails, so the first round trip reports
    // "echo failed".
    const int fd = EchoConnect(path);
    // Request and reply frames together: what one request moves across the socket.
    const std::string bytes =
        CDdeWire::RequestFrame("x") + CDdeWire::Frame(CDdeWire::kAck, kReply + '\0');
    std::string reply;
    MeasureSideBySide(
        state, "request, open conversation",
        [&] { return conversation.Request("x", reply) == EDdeStatus::Ok && reply == kReply; },
        [&] { return EchoRoundTrip(fd, bytes); });
    // Must come before echo is destroyed, because its thread sits in read on this connection and
    // the destructor joins it.
    close(fd);
}

// A fixed count also spares the trial runs the library would use to choose one, whose samples
// would otherwise land in the same vectors.
BENCHMARK(BM_PokeNewConversation)->Iterations(20000);
BENCHMARK(BM_RequestOpenConversation)->Iterations(50000);

struct SStats {
    double median = 0;
    double p99 = 0;
};

// Takes a copy because it sorts. With 20000 samples the median is v[10000] and p99 is v[19800]; no
// samples give zeros.
SStats Stats(std::vector<double> v)
{
    SStats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, (v.size() * 99) / 100)];
    return s;
}

void Report()
{
    std::printf("\n%-40s %10s %10s\n", "case (microseconds)", "median", "p99");
    for (const auto& [name, v] : Samples()) {
        const SStats s = Stats(v);
        std::printf("%-40s %10.1f %10.1f\n", name.c_str(), s.median, s.p99);
    }
    for (const char* what : {"poke, new conversation", "request, open conversation"}) {
        const SStats dde = Stats(Samples()[std::string(what) + ": DDE"]);
        const SStats echo = Stats(Samples()[std::string(what) + ": bare echo"]);
        // A case that was filtered out or failed at once has zero statistics, so its ratio line is
        // left out rather than divided by zero.
        if (echo.median > 0 && echo.p99 > 0)
            std::printf("%-40s median x%.2f, p99 x%.2f of the bare echo\n", what,
                        dde.median / echo.median, dde.p99 / echo.p99);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    g_dir = tmp.path().toStdString();
    // Done before any benchmark starts a thread, since setenv may race with getenv elsewhere in
    // the process.
    setenv("JINGLOR_DDE_DIR", (g_dir + "/dde").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Report();
    return 0;
}
