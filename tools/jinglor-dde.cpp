// jinglor-dde: speaks the DDE socket transport from the command line.
//
//   jinglor-dde [--timeout MS] request SERVICE TOPIC ITEM   prints the reply bytes; exit 0,
//                                                           1 = no data, 2 = no such service
//   jinglor-dde [--timeout MS] poke SERVICE TOPIC DATA      exit 0 = acknowledged, 1 = not,
//                                                           2 = no such service
//   jinglor-dde serve SERVICE [--log FILE]                  stand-in server (mIRC for tests)
//
// Options come before the command word, so poke data may itself begin with "--".
#include "platform/posix/CDdeWire.h"
#include "platform/qt/CDdeClient.h"
#include "platform/qt/CDdeServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNo = 1;
constexpr int kExitNoService = 2;
constexpr int kExitUsage = 64;
// A poke to the program may wait for a message box the user has to close; half a second
// (what the program itself waits for mIRC) is too short for a script.
constexpr std::chrono::milliseconds kToolTimeout{5000};

int g_signalPipe[2] = {-1, -1};

void Usage()
{
    std::fputs("usage: jinglor-dde [--timeout MS] request SERVICE TOPIC ITEM\n"
               "       jinglor-dde [--timeout MS] poke SERVICE TOPIC DATA\n"
               "       jinglor-dde serve SERVICE [--log FILE]\n",
               stderr);
}

int ExitFor(EDdeStatus status, const std::string& service, const std::string& error)
{
    switch (status) {
    case EDdeStatus::Ok:
        return kExitOk;
    case EDdeStatus::NoServer:
        std::fprintf(stderr, "jinglor-dde: no such service: %s (%s)\n", service.c_str(), error.c_str());
        return kExitNoService;
    case EDdeStatus::Failed:
        break;
    }
    return kExitNo;
}

// Stand-in server: any topic, no data for requests, every poke acknowledged and logged.
class CLoggingHandler final : public IDdeHandler {
public:
    explicit CLoggingHandler(int fd) : fd_(fd) {}

    std::optional<std::string> OnRequest(const std::string&, const std::string&) override
    {
        return std::nullopt;
    }

    bool OnPoke(const std::string& topic, const std::string&, const std::string& data) override
    {
        // One write per line, unbuffered, so a reader sees each line whole and at once.
        std::string line = topic;
        line += '\t';
        line += data;
        line += '\n';
        std::size_t done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_;
};

void OnSignal(int)
{
    const char byte = 1;
    const ssize_t ignored = ::write(g_signalPipe[1], &byte, 1);
    (void)ignored;
}

int Serve(int argc, char** argv, const std::string& service, const char* logPath)
{
    int fd = STDOUT_FILENO;
    if (logPath) {
        fd = ::open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            std::fprintf(stderr, "jinglor-dde: cannot open %s: %s\n", logPath, std::strerror(errno));
            return kExitNo;
        }
    }
    QCoreApplication app(argc, argv);
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("jinglor-dde: pipe");
        return kExitNo;
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    CLoggingHandler handler(fd);
    CDdeServer server;
    // mIRC takes command lines of any length; only the program's own server cuts at 100.
    server.SetPokeDataLimit(CDdeWire::kMaxDataBytes);
    if (!server.RegisterService(service, &handler)) {
        std::fprintf(stderr, "jinglor-dde: cannot serve %s: %s\n", service.c_str(),
                     server.LastError().c_str());
        return kExitNo;
    }
    std::fprintf(stderr, "jinglor-dde: serving %s at %s\n", service.c_str(), server.SocketPath().c_str());
    std::fflush(stderr);
    const int rc = app.exec();
    server.UnregisterService();
    return rc;
}

}  // namespace

int main(int argc, char** argv)
{
    int i = 1;
    std::chrono::milliseconds timeout = kToolTimeout;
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
        if (rest == 1) return Serve(argc, argv, args[0], nullptr);
        if (rest == 3 && std::strcmp(args[1], "--log") == 0) return Serve(argc, argv, args[0], args[2]);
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
