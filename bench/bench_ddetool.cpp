// jinglor-dde as scripts call it: one process per poke, started and waited for, against a
// bare one-shot client program that writes the same frames, alternately in the same run,
// both to the same stand-in server. Prints medians and p99 of each and the ratio. Run from
// the build folder (it starts ./jinglor-dde and ./bench/bare_dde_poke).
#include "BenchDdeServer.h"

#include "platform/posix/CDdeSocketDir.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Runs the program to its end; its run time in microseconds, or -1 when it failed.
double Run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    setenv("JINGLOR_DDE_DIR", (tmp.path().toStdString() + "/dde").c_str(), 1);
    CBenchDdeServer server("mIRC", "x");
    if (!server.Ok()) {
        std::fprintf(stderr, "cannot register the stand-in server\n");
        return 1;
    }
    std::string error;
    const std::string socket = CDdeSocketDir::SocketPath(CDdeSocketDir::Locate(&error), "mIRC");
    const std::string line = "/echo -a Jinglor: now playing song000042.mid";
    constexpr int kCalls = 300;
    constexpr int kRounds = 5;
    std::vector<double> roundTool;
    std::vector<double> roundBare;
    std::vector<double> tool;
    std::vector<double> bare;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<double> t;
        std::vector<double> b;
        for (int i = 0; i < kCalls; ++i) {
            const double a = Run({"./jinglor-dde", "poke", "mIRC", "command", line});
            const double c = Run({"./bench/bare_dde_poke", socket, "command", line});
            if (a < 0 || c < 0) {
                std::fprintf(stderr, "a poke failed (tool %.0f, bare %.0f)\n", a, c);
                return 1;
            }
            t.push_back(a);
            b.push_back(c);
        }
        roundTool.push_back(Percentile(t, 0.5));
        roundBare.push_back(Percentile(b, 0.5));
        tool.insert(tool.end(), t.begin(), t.end());
        bare.insert(bare.end(), b.begin(), b.end());
    }
    const double tm = Percentile(roundTool, 0.5);
    const double bm = Percentile(roundBare, 0.5);
    std::printf("jinglor-dde poke:      median of %d round medians %.0f us, p99 %.0f us\n", kRounds,
                tm, Percentile(tool, 0.99));
    std::printf("bare one-shot client:  median of %d round medians %.0f us, p99 %.0f us\n", kRounds,
                bm, Percentile(bare, 0.99));
    std::printf("ratio: median x%.2f, p99 x%.2f\n", tm / bm,
                Percentile(tool, 0.99) / Percentile(bare, 0.99));
    return 0;
}
