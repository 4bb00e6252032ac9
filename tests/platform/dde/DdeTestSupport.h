// Shared pieces of the DDE transport tests: a private socket folder per test, a handler that
// records what it is handed, the jinglor-dde tool run as a separate process while the event
// loop keeps serving, and a raw socket for peers that break the rules.
#pragma once

#include "platform/IDde.h"
#include "platform/posix/CDdeSocketDir.h"
#include "platform/qt/CDdeServer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

struct SDdeCall {
    std::string kind;  // "request" or "poke"
    std::string topic;
    std::string item;
    std::string data;
};

class CRecordingDdeHandler final : public IDdeHandler {
public:
    std::optional<std::string> OnRequest(const std::string& topic, const std::string& item) override
    {
        calls.push_back({"request", topic, item, {}});
        if (onRequest) return onRequest(topic, item);
        return reply;
    }
    bool OnPoke(const std::string& topic, const std::string& item, const std::string& data) override
    {
        calls.push_back({"poke", topic, item, data});
        if (onPoke) onPoke(topic, item, data);
        return ack;
    }

    std::vector<SDdeCall> calls;
    std::optional<std::string> reply;
    bool ack = true;
    std::function<std::optional<std::string>(const std::string&, const std::string&)> onRequest;
    std::function<void(const std::string&, const std::string&, const std::string&)> onPoke;
};

struct SToolResult {
    int exitCode = -1;
    std::string out;
};

// Runs jinglor-dde to its end while this thread's event loop keeps running, so a server in
// the test process answers it.
inline SToolResult RunDdeTool(const QStringList& args, int timeoutMs = 10000)
{
    QProcess tool;
    tool.setProgram(QStringLiteral(JINGLOR_BIN_DIR "/jinglor-dde"));
    tool.setArguments(args);
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start();
    SToolResult result;
    if (!tool.waitForStarted(5000)) return result;
    if (!QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, timeoutMs)) {
        tool.kill();
        tool.waitForFinished(1000);
        return result;
    }
    const QByteArray out = tool.readAllStandardOutput();
    result.out.assign(out.constData(), static_cast<std::size_t>(out.size()));
    result.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return result;
}

// Raw bytes as a QProcess argument (the tool takes them as they are; no NUL possible).
inline QString Arg(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A non-blocking Unix socket for peers that do what a good client never would.
class CRawDdeSocket {
public:
    explicit CRawDdeSocket(const std::string& path)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.data(), std::min(path.size(), sizeof(addr.sun_path) - 1));
        connected_ = connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
    }
    ~CRawDdeSocket() { Close(); }
    bool Connected() const { return connected_; }
    // Writes what the socket takes now; the rest is dropped (a flood test needs no more).
    std::size_t Send(const std::string& bytes)
    {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    // Reads whatever has arrived; true once the server has closed its end.
    bool Drain(std::string& into)
    {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, buf, sizeof(buf), 0);
            if (n > 0) {
                into.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0) return true;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
            return errno == ECONNRESET || errno == EPIPE;
        }
    }
    // The server has closed its end (whether or not unread answers are waiting).
    bool PeerClosed() const
    {
        pollfd p{fd_, POLLRDHUP, 0};
        return poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }
    // Says "no more from me" while still reading, as `printf ... | socat` does.
    void ShutdownWrite() { ::shutdown(fd_, SHUT_WR); }
    void Close()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// A private socket folder for one test, so tests run side by side.
class DdeServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        dir_ = tmp_.path().toStdString() + "/dde";
        setenv("JINGLOR_DDE_DIR", dir_.c_str(), 1);
    }
    void TearDown() override { unsetenv("JINGLOR_DDE_DIR"); }

    // Starts serving `service` with the recording handler.
    void Serve(const std::string& service = "Jinglor")
    {
        ASSERT_TRUE(server_.RegisterService(service, &handler_)) << server_.LastError();
    }

    QTemporaryDir tmp_;
    std::string dir_;
    CRecordingDdeHandler handler_;
    CDdeServer server_;
};
