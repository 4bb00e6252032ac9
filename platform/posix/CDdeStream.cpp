// Blocking, deadline-bounded socket I/O for DDE conversations (connect, write, read a frame).
#include "platform/posix/CDdeStream.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void SetError(std::string* error, const std::string& text)
{
    if (error) *error = text;
}

// Milliseconds left before `deadline`, for poll(); 0 once it has passed.
int MsLeft(CDdeStream::TDeadline deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return 0;
    // Round up, so a wait of less than a millisecond is not a busy loop of zero timeouts.
    return static_cast<int>(left.count()) + 1;
}

bool WaitFor(int fd, short events, CDdeStream::TDeadline deadline)
{
    for (;;) {
        // Past the deadline this still looks once, so what has already arrived counts.
        const int ms = MsLeft(deadline);
        pollfd p{fd, events, 0};
        const int r = poll(&p, 1, ms);
        if (r > 0) return true;
        if (r < 0 && errno != EINTR) return false;
        if (ms == 0 || (r == 0 && std::chrono::steady_clock::now() >= deadline)) return false;
    }
}

}  // namespace

bool CDdeStream::PeerIsUs(int fd)
{
    ucred cred{};
    socklen_t size = sizeof(cred);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof(cred))
        return false;
    return cred.uid == geteuid();
}

EDdeStatus CDdeStream::Connect(const std::string& path, std::string* error)
{
    Close();
    reader_ = CDdeFrameReader();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(addr.sun_path)) {
        SetError(error, "no such service");
        return EDdeStatus::NoServer;
    }
    std::memcpy(addr.sun_path, path.data(), path.size());
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) {
        SetError(error, std::string("socket: ") + std::strerror(errno));
        return EDdeStatus::Failed;
    }
    // A non-blocking connect on a Unix socket either completes at once or fails; EAGAIN
    // means a server is there but its queue of pending connections is full.
    int r;
    do {
        r = connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
    } while (r != 0 && errno == EINTR);
    if (r == 0) {
        // The folder is private, but a socket another user made there (root can) is not
        // trusted with what we send.
        if (!PeerIsUs(fd_)) {
            Close();
            SetError(error, "the server belongs to another user");
            return EDdeStatus::Failed;
        }
        return EDdeStatus::Ok;
    }
    const int err = errno;
    Close();
    if (err == ENOENT || err == ECONNREFUSED || err == ENOTDIR) {
        SetError(error, "no such service");
        return EDdeStatus::NoServer;
    }
    SetError(error, std::string("connect: ") + std::strerror(err));
    return EDdeStatus::Failed;
}

bool CDdeStream::WriteAll(const std::string& bytes, TDeadline deadline, std::string* error)
{
    std::size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (WaitFor(fd_, POLLOUT, deadline)) continue;
            SetError(error, "timed out");
        } else {
            SetError(error, std::string("send: ") + std::strerror(errno));
        }
        Close();
        return false;
    }
    return fd_ >= 0;
}

bool CDdeStream::ReadFrame(char& kind, std::string& body, TDeadline deadline, std::string* error)
{
    char chunk[16384];
    while (fd_ >= 0) {
        switch (reader_.Next(kind, body)) {
        case CDdeFrameReader::EResult::Frame: return true;
        case CDdeFrameReader::EResult::Broken:
            SetError(error, "malformed answer");
            Close();
            return false;
        case CDdeFrameReader::EResult::NeedMore: break;
        }
        // An answer is never there the moment its question has gone out, so wait first:
        // a read tried before the wait would only fail with EAGAIN.
        if (!WaitFor(fd_, POLLIN, deadline)) {
            SetError(error, "timed out");
            Close();
            return false;
        }
        ssize_t n;
        do {
            n = recv(fd_, chunk, sizeof(chunk), 0);
        } while (n < 0 && errno == EINTR);
        if (n > 0) {
            reader_.Append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        SetError(error, n == 0 ? std::string("the server closed the conversation")
                               : std::string("recv: ") + std::strerror(errno));
        Close();
        return false;
    }
    return false;
}

void CDdeStream::Close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
