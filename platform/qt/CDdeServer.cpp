// The DDE server stand-in: one listening Unix-domain socket per registered service name.
#include "platform/qt/CDdeServer.h"

#include "platform/posix/CDdeSocketDir.h"
#include "platform/posix/CDdeStream.h"
#include "platform/qt/CDdeServerConnection.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Binds and listens on `path` ourselves, so the socket file carries the service name's
// bytes exactly; QLocalServer then takes the descriptor over.
int ListenAt(const std::string& path, std::string& error)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, 64) != 0) {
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
    server_ = new QLocalServer(this);
    server_->setMaxPendingConnections(kMaxConversations);
    if (!server_->listen(static_cast<qintptr>(fd))) {
        error_ = "cannot serve " + path + ": " + server_->errorString().toStdString();
        ::close(fd);
        unlink(path.c_str());
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &CDdeServer::OnNewConnection);
    handler_ = handler;
    path_ = path;
    return true;
}

void CDdeServer::UnregisterService()
{
    handler_ = nullptr;
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    if (!path_.empty()) {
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

void CDdeServer::OnNewConnection()
{
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        if (!socket) break;
        conversations_.erase(std::remove_if(conversations_.begin(), conversations_.end(),
                                            [](const QPointer<CDdeServerConnection>& c) { return !c; }),
                             conversations_.end());
        if (static_cast<int>(conversations_.size()) >= kMaxConversations) {
            // Make room by dropping the oldest peer that has not even named its topic, so a
            // heap of silent connections cannot lock every real client out.
            auto stranger = std::find_if(conversations_.begin(), conversations_.end(),
                                         [](const QPointer<CDdeServerConnection>& c) {
                                             return c && c->IsIdleStranger();
                                         });
            if (stranger == conversations_.end()) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            (*stranger)->Close();
            conversations_.erase(stranger);
        }
        ++accepted_;
        conversations_.emplace_back(new CDdeServerConnection(this, socket));
    }
}
