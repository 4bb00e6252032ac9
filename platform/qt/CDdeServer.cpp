// The DDE server stand-in: one listening Unix-domain socket per registered service name.
#include "platform/qt/CDdeServer.h"

#include "platform/posix/CDdeSocketDir.h"
#include "platform/posix/CDdeStream.h"
#include "platform/qt/CDdeServerConnection.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long the server waits before accepting again once the process is out of descriptors.
constexpr int kRetryAcceptMs = 100;
// Clients that wait to be accepted while every conversation place is taken.
constexpr int kListenBacklog = 128;

// Binds and listens on `path`, so the socket file carries the service name's bytes exactly.
// Non-blocking: every notification drains the queue of pending connections until it is empty.
int ListenAt(const std::string& path, std::string& error)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    // The socket file is made 0600 whatever the umask, before anyone can connect: until
    // listen() a connection is refused.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 ||
        chmod(path.c_str(), 0600) != 0 || listen(fd, kListenBacklog) != 0) {
        error = "cannot listen at " + path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

CDdeServer::CDdeServer(QObject* parent) : QObject(parent) {}

CDdeServer::~CDdeServer()
{
    UnregisterService();
}

std::string CDdeServer::SocketDirectory(std::string* error)
{
    return CDdeSocketDir::Prepare(error);
}

bool CDdeServer::RegisterService(const std::string& service, IDdeHandler* handler)
{
    UnregisterService();
    error_.clear();
    if (!CDdeSocketDir::IsValidServiceName(service)) {
        error_ = "\"" + service + "\" cannot be a DDE service name";
        return false;
    }
    const std::string dir = CDdeSocketDir::Prepare(&error_);
    if (dir.empty()) return false;
    const std::string path = CDdeSocketDir::SocketPath(dir, service);
    if (path.empty()) {
        error_ = "the socket path for \"" + service + "\" is too long";
        return false;
    }
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error_ = path + " exists and is not a socket";
            return false;
        }
        // A socket file left by a server that died is taken over; a live one keeps its name.
        CDdeStream probe;
        const EDdeStatus status =
            probe.Connect(path, nullptr);
        if (status != EDdeStatus::NoServer) {
            error_ = "the DDE service \"" + service + "\" is already registered";
            return false;
        }
        unlink(path.c_str());
    }
    const int fd = ListenAt(path, error_);
    if (fd < 0) return false;
    if (lstat(path.c_str(), &st) == 0) socketInode_ = st.st_ino;
    CDdeSocketDir::NoteServedHere(path);
    listenFd_ = fd;
    listener_ = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
    connect(listener_, &QSocketNotifier::activated, this, &CDdeServer::OnNewConnection);
    handler_ = handler;
    path_ = path;
    return true;
}

void CDdeServer::UnregisterService()
{
    handler_ = nullptr;
    if (listener_) {
        // This may run inside a poke that the listener's own notification is dispatching,
        // so the notifier is only switched off here and deleted once that call is over.
        listener_->setEnabled(false);
        listener_->deleteLater();
        listener_ = nullptr;
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
    if (!path_.empty()) {
        CDdeSocketDir::ForgetServedHere(path_);
        // Remove the socket file only while it is still ours: a later server may own the name.
        struct stat st {};
        if (lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == socketInode_)
            unlink(path_.c_str());
        path_.clear();
    }
    CloseConversations();
}

void CDdeServer::CloseConversations()
{
    // Close() defers the deletion of a conversation whose handler call is still running.
    std::vector<QPointer<CDdeServerConnection>> open;
    open.swap(conversations_);
    for (const QPointer<CDdeServerConnection>& c : open) {
        if (c) c->Close();
    }
}

bool CDdeServer::MakeRoom()
{
    conversations_.erase(std::remove_if(conversations_.begin(), conversations_.end(),
                                        [](const QPointer<CDdeServerConnection>& c) { return !c; }),
                         conversations_.end());
    if (static_cast<int>(conversations_.size()) < kMaxConversations) return true;
    // Drop the oldest peer that has not even named its topic, so a heap of silent
    // connections cannot lock every real client out.
    auto stranger = std::find_if(conversations_.begin(), conversations_.end(),
                                 [](const QPointer<CDdeServerConnection>& c) {
                                     return c && c->IsIdleStranger();
                                 });
    if (stranger == conversations_.end()) return false;
    QPointer<CDdeServerConnection> dropped = *stranger;
    conversations_.erase(stranger);
    dropped->Close();
    return true;
}

void CDdeServer::OnNewConnection()
{
    // A poke handled below may open a modal box whose event loop serves further clients
    // (this very function again) or unregisters the service, or even deletes the server.
    const QPointer<CDdeServer> alive(this);
    while (alive && listenFd_ >= 0) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The connection stays queued and the socket stays readable: look again in a
                // while rather than spin on a notifier that keeps firing.
                listener_->setEnabled(false);
                QTimer::singleShot(kRetryAcceptMs, this, [this] {
                    if (listener_) listener_->setEnabled(true);
                });
            }
            break;
        }
        // The folder keeps other users out; this makes sure of it for every conversation.
        if (!CDdeStream::PeerIsUs(fd)) {
            ::close(fd);
            ++refused_;
            continue;
        }
        if (!MakeRoom()) {
            ::close(fd);
            continue;
        }
        ++accepted_;
        auto* conversation = new CDdeServerConnection(this, fd);
        // Listed first, then started: the client sends its connect and first transaction in
        // one write, so they are usually here already and are handled without waiting for
        // another turn of the event loop, but a handler must find its conversation known to
        // the server (unregistering from inside a poke closes it).
        conversations_.emplace_back(conversation);
        conversation->Start();
    }
}
