// jinglor-dde: speaks the DDE socket transport from the command line.
//
//   jinglor-dde [--timeout MS] request SERVICE TOPIC ITEM   prints the reply bytes; exit 0,
//                                                           1 = no data, 2 = no such service
//   jinglor-dde [--timeout MS] poke SERVICE TOPIC DATA      exit 0 = acknowledged, 1 = not,
//                                                           2 = no such service
//   jinglor-dde serve SERVICE [--log FILE]                  stand-in server (mIRC for tests)
//   jinglor-dde --help                                      the usage, on standard output
//
// Options come before the command word, so poke data may itself begin with "--".
#include "platform/posix/CDdeClient.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <climits>
#include <unistd.h>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNo = 1;
constexpr int kExitNoService = 2;
constexpr int kExitUsage = 64;
// A poke to the program may wait for a message box the user has to close; half a second
// (what the program itself waits for mIRC) is too short for a script.
constexpr std::chrono::milliseconds kToolTimeout{5000};

constexpr const char* kUsage = "usage: jinglor-dde [--timeout MS] request SERVICE TOPIC ITEM\n"
                               "       jinglor-dde [--timeout MS] poke SERVICE TOPIC DATA\n"
                               "       jinglor-dde serve SERVICE [--log FILE]\n"
                               "       jinglor-dde --help\n";

void Usage() { std::fputs(kUsage, stderr); }

int ExitFor(EDdeStatus status, const std::string& service, const std::string& error)
{
    switch (status) {
    case EDdeStatus::Ok: return kExitOk;
    case EDdeStatus::NoServer:
        std::fprintf(stderr, "jinglor-dde: no such service: %s (%s)\n", service.c_str(),
                     error.c_str());
        return kExitNoService;
    case EDdeStatus::Failed: break;
    }
    return kExitNo;
}

// The stand-in server is the program's own Qt server class; it lives in the program beside
// this one, so that a request or a poke starts without loading Qt.
int RunServer(int count, char** args)
{
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::perror("jinglor-dde: cannot find its own folder");
        return kExitNo;
    }
    std::string path(self, static_cast<std::size_t>(n));
    path = path.substr(0, path.rfind('/') + 1) + "jinglor-dde-serve";
    std::vector<char*> argv;
    argv.push_back(path.data());
    for (int i = 0; i < count; ++i) argv.push_back(args[i]);
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    std::fprintf(stderr, "jinglor-dde: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
    return kExitNo;
}

}  // namespace

int main(int argc, char** argv)
{
    int i = 1;
    std::chrono::milliseconds timeout = kToolTimeout;
    // Asked for: the usage goes to standard output and is no error.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    while (i < argc && std::strncmp(argv[i], "--", 2) == 0) {
        if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long ms = std::strtol(argv[i + 1], &end, 10);
            if (!end || *end != '\0' || ms < 0) {
                Usage();
                return kExitUsage;
            }
            timeout = std::chrono::milliseconds(ms);
            i += 2;
        } else {
            Usage();
            return kExitUsage;
        }
    }
    if (i >= argc) {
        Usage();
        return kExitUsage;
    }
    const std::string command = argv[i];
    const int rest = argc - i - 1;
    char** args = argv + i + 1;

    if (command == "serve") {
        if (rest == 1 || (rest == 3 && std::strcmp(args[1], "--log") == 0))
            return RunServer(rest, args);
        Usage();
        return kExitUsage;
    }
    if ((command != "request" && command != "poke") || rest != 3) {
        Usage();
        return kExitUsage;
    }
    CDdeClient client;
    client.SetTimeout(timeout);
    if (command == "poke") {
        const EDdeStatus status = client.Poke(args[0], args[1], args[1], args[2]);
        return ExitFor(status, args[0], client.LastError());
    }
    std::string reply;
    const EDdeStatus status = client.Request(args[0], args[1], args[2], reply);
    if (status == EDdeStatus::Ok) {
        std::fwrite(reply.data(), 1, reply.size(), stdout);
        std::fflush(stdout);
    }
    return ExitFor(status, args[0], client.LastError());
}
