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
// Clients that wait to be accepted while every pending place is taken by one that spoke.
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

CDdeServer::~CDdeServer() { UnregisterService(); }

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
        const EDdeStatus status = probe.Connect(path, nullptr);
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
    paused_ = false;
    if (retry_) retry_->stop();
    waiting_.clear();
    parked_.clear();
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
                                        [](const QPointer<CDdeServerConnection>& c) {
                                            return !c || c->IsClosing();
                                        }),
                         conversations_.end());
    int pending = 0;
    CDdeServerConnection* silent = nullptr;
    for (const QPointer<CDdeServerConnection>& c : conversations_) {
        if (c->HasTopic()) continue;
        ++pending;
        // One that waits for a place has spoken: only the speechless give way.
        if (!c->IsWaiting() && (!silent || c->SilentSince() < silent->SilentSince())) silent = c;
    }
    if (pending < limits_.maxPending) return true;
    if (!silent) return false;
    silent->Close();
    return true;
}

bool CDdeServer::Admit(CDdeServerConnection* conversation)
{
    // A conversation whose poke waits for the user is no burden: it does not count.
    int counted = 0;
    CDdeServerConnection* silent = nullptr;
    for (const QPointer<CDdeServerConnection>& c : conversations_) {
        if (!c || c == conversation || c->IsClosing() || !c->HasTopic() || c->InHandler()) continue;
        ++counted;
        if (!c->IsWaiting() && (!silent || c->SilentSince() < silent->SilentSince())) silent = c;
    }
    if (counted < limits_.maxConversations) return true;
    // Room from the one silent longest, if it has been silent long enough: a heap of
    // clients that name a topic and then say nothing must not lock real ones out.
    if (silent && std::chrono::steady_clock::now() - silent->SilentSince() >=
                      std::chrono::milliseconds(limits_.evictAfterMs)) {
        silent->Close();
        return true;
    }
    parked_.emplace_back(conversation);
    return false;
}

void CDdeServer::WakeParked()
{
    // First come, first served; each that finds no place yet parks itself again.
    std::vector<QPointer<CDdeServerConnection>> woken;
    woken.swap(parked_);
    for (const QPointer<CDdeServerConnection>& c : woken) {
        if (c) c->Resume();
    }
}

void CDdeServer::PauseAccepting()
{
    if (!listener_) return;
    listener_->setEnabled(false);
    paused_ = true;
    if (!retry_) {
        retry_ = new QTimer(this);
        retry_->setSingleShot(true);
        connect(retry_, &QTimer::timeout, this, &CDdeServer::ResumeAccepting);
    }
    // Look again in a while: by then a silent conversation may be ended to make room.
    retry_->start(kRetryAcceptMs);
}

void CDdeServer::ResumeAccepting()
{
    if (!paused_) return;
    paused_ = false;
    if (retry_) retry_->stop();
    // The listener fires again at once if clients are waiting in its queue.
    if (listener_) listener_->setEnabled(true);
}

void CDdeServer::ConversationEnded()
{
    ResumeAccepting();
    if (!parked_.empty()) QTimer::singleShot(0, this, &CDdeServer::WakeParked);
}

bool CDdeServer::EnterHandler(CDdeServerConnection* conversation)
{
    if (handlersRunning_ >= limits_.maxHandlersRunning) {
        waiting_.emplace_back(conversation);
        return false;
    }
    ++handlersRunning_;
    mostHandlers_ = std::max(mostHandlers_, handlersRunning_);
    // The conversation stops counting against the limit while its handler runs.
    ResumeAccepting();
    if (!parked_.empty()) QTimer::singleShot(0, this, &CDdeServer::WakeParked);
    return true;
}

void CDdeServer::LeaveHandler()
{
    --handlersRunning_;
    if (!waiting_.empty()) QTimer::singleShot(0, this, &CDdeServer::WakeWaiting);
}

void CDdeServer::WakeWaiting()
{
    // First come, first served; each that cannot start yet lists itself again.
    std::vector<QPointer<CDdeServerConnection>> woken;
    woken.swap(waiting_);
    for (const QPointer<CDdeServerConnection>& c : woken) {
        if (c) c->Resume();
    }
}

void CDdeServer::OnNewConnection()
{
    // A poke handled below may open a modal box whose event loop serves further clients
    // (this very function again) or unregisters the service, or even deletes the server.
    const QPointer<CDdeServer> alive(this);
    while (alive && listenFd_ >= 0) {
        // Room first: a client that cannot be served yet stays in the listen queue, where
        // it waits (its connect has succeeded), instead of being accepted and hung up on.
        if (!MakeRoom()) {
            PauseAccepting();
            break;
        }
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The connection stays queued and the socket stays readable: look again in a
                // while rather than spin on a notifier that keeps firing.
                PauseAccepting();
            }
            break;
        }
        // The folder keeps other users out; this makes sure of it for every conversation.
        if (!CDdeStream::PeerIsUs(fd)) {
            ::close(fd);
            ++refused_;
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
