// jinglor-dde-serve: the stand-in server behind "jinglor-dde serve" (mIRC for tests).
//
//   jinglor-dde-serve SERVICE [--log FILE]
//
// It answers on the program's own DDE server class, so it takes every check that server
// makes; it is a program of its own so that the one-shot request and poke of jinglor-dde
// load no Qt.
#include "platform/posix/CDdeWire.h"
#include "platform/qt/CDdeServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kExitNo = 1;
constexpr int kExitUsage = 64;

int g_signalPipe[2] = {-1, -1};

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
            std::fprintf(stderr, "jinglor-dde: cannot open %s: %s\n", logPath,
                         std::strerror(errno));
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
    std::fprintf(stderr, "jinglor-dde: serving %s at %s\n", service.c_str(),
                 server.SocketPath().c_str());
    std::fflush(stderr);
    const int rc = app.exec();
    server.UnregisterService();
    return rc;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2) return Serve(argc, argv, argv[1], nullptr);
    if (argc == 4 && std::strcmp(argv[2], "--log") == 0) return Serve(argc, argv, argv[1], argv[3]);
    std::fputs("usage: jinglor-dde-serve SERVICE [--log FILE]\n", stderr);
    return kExitUsage;
}
