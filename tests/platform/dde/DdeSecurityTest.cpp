// Who may talk to whom: the socket's mode, peers of another user, and the program's own
// service, which its own thread could never answer.
#include "DdeTestSupport.h"

#include "platform/posix/CDdeClient.h"
#include "platform/posix/CDdeStream.h"
#include "platform/posix/CDdeWire.h"
#include "platform/qt/CDdeConversation.h"

#include <chrono>
#include <future>

#include <sys/stat.h>
#include <sys/wait.h>

using namespace std::string_literals;

namespace {

constexpr uid_t kNobody = 65534;

// Runs `child` in a forked process as the user nobody; its return value is the exit code.
// The parent keeps its event loop running meanwhile, so a server here answers the child.
template <typename F> int AsNobody(F child)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(90);
        _exit(child());
    }
    int status = -1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10000));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Connects to `path`, sends a connect and a request and reads until the server hangs up:
// 0 when it hung up without a byte of answer, 1 when it answered, 2 when it could not connect.
int TryConversation(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) return 2;
    const std::string frames = CDdeWire::ConnectFrame("t") + CDdeWire::RequestFrame("x");
    if (send(fd, frames.data(), frames.size(), MSG_NOSIGNAL) < 0) return 0;
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    char buf[64];
    const ssize_t n = recv(fd, buf, sizeof(buf), 0);
    return n > 0 ? 1 : 0;
}

class CUmask {
public:
    explicit CUmask(mode_t mask) : saved_(umask(mask)) {}
    ~CUmask() { umask(saved_); }

private:
    mode_t saved_;
};

}  // namespace

TEST_F(DdeServerTest, TheSocketIsTheUsersAloneWhateverTheUmask)
{
    for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(0277)}) {
        rmdir(dir_.c_str());
        {
            CUmask loose(mask);
            Serve();
        }
        struct stat st {};
        ASSERT_EQ(lstat(server_.SocketPath().c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u) << std::oct << mask;
        ASSERT_EQ(lstat(dir_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << std::oct << mask;
        handler_.reply = "mine";
        const SToolResult r = RunDdeTool({"request", "Jinglor", "t", "x"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "mine");
        server_.UnregisterService();
    }
}

TEST_F(DdeServerTest, APeerOfAnotherUserIsHungUpOnUnanswered)
{
    if (geteuid() != 0) GTEST_SKIP() << "running as another user takes root";
    Serve();
    handler_.reply = "secret";
    // Loosen what an old version or a umask of 000 would have left open, so the other user
    // reaches the socket at all: the check of the peer must still keep them out.
    ASSERT_EQ(chmod(tmp_.path().toLocal8Bit().constData(), 0711), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0711), 0);
    ASSERT_EQ(chmod(server_.SocketPath().c_str(), 0666), 0);
    const std::string path = server_.SocketPath();
    EXPECT_EQ(AsNobody([&] { return TryConversation(path); }), 0);
    EXPECT_EQ(server_.ForeignPeersRefused(), 1);
    EXPECT_TRUE(handler_.calls.empty());
    // The user's own clients are served as before.
    ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
    const SToolResult r = RunDdeTool({"request", "Jinglor", "t", "x"});
    EXPECT_EQ(r.out, "secret");
    EXPECT_EQ(handler_.calls.size(), 1u);
}

TEST_F(DdeServerTest, AClientDoesNotTalkToAServerOfAnotherUser)
{
    if (geteuid() != 0) GTEST_SKIP() << "running as another user takes root";
    ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0);
    ASSERT_EQ(chmod(tmp_.path().toLocal8Bit().constData(), 0711), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    const std::string path = dir_ + "/foreign";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(90);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.data(), path.size());
        if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 ||
            listen(fd, 4) != 0)
            _exit(91);
        if (write(ready[1], "r", 1) != 1) _exit(92);
        // Answers anything with an acceptance, as a stand-in would.
        for (;;) {
            const int c = accept(fd, nullptr, nullptr);
            if (c < 0) _exit(0);
            const std::string ack = CDdeWire::Frame('A', "");
            if (send(c, ack.data(), ack.size(), MSG_NOSIGNAL) < 0) {}
        }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);

    CDdeStream stream;
    std::string error;
    EXPECT_EQ(stream.Connect(path, &error), EDdeStatus::Failed);
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST_F(DdeServerTest, ASendToTheProgramsOwnServiceIsRefusedAtOnce)
{
    Serve("Jinglor");
    handler_.reply = "never";
    for (const char* name : {"Jinglor", "JINGLOR", "jinglor"}) {
        CDdeClient client;
        EXPECT_EQ(client.Poke(name, "command", "command", "/echo hi"), EDdeStatus::NoServer)
            << name;
        std::string reply;
        EXPECT_EQ(client.Request(name, "version", "x", reply), EDdeStatus::NoServer) << name;
        CDdeConversation conversation;
        EXPECT_EQ(conversation.Connect(name, "t"), EDdeStatus::NoServer) << name;
    }
    EXPECT_TRUE(handler_.calls.empty());
    // Another thread is answered by this one's event loop as usual.
    handler_.reply = "from elsewhere";
    std::string reply;
    const auto future = std::async(std::launch::async, [&] {
        CDdeClient client;
        return client.Request("Jinglor", "version", "x", reply);
    });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        10000));
    EXPECT_EQ(reply, "from elsewhere");
    // Once the service is given up, its name is merely absent.
    server_.UnregisterService();
    CDdeClient client;
    EXPECT_EQ(client.Poke("Jinglor", "command", "command", "x"), EDdeStatus::NoServer);
    // A second server of this thread under another name is refused the same way, and its
    // name freed with it.
    CDdeServer second;
    ASSERT_TRUE(second.RegisterService("mIRC", &handler_)) << second.LastError();
    EXPECT_EQ(client.Poke("MIRC", "command", "command", "x"), EDdeStatus::NoServer);
}
