// CDdeServer: the DDE server stand-in. It registers one service name as a Unix-domain socket
// in the private socket folder and hands every request and poke, on any topic, to one
// handler on the user-interface thread.
//
// It is event driven (a socket notifier on its own non-blocking listening socket), so a
// message box opened inside a poke keeps it serving other conversations while the poke's
// acknowledgement waits for the box.
#pragma once

#include "platform/IDde.h"

#include <QObject>
#include <QPointer>

#include <cstddef>
#include <string>
#include <vector>

class CDdeServerConnection;
class QSocketNotifier;

class CDdeServer final : public QObject, public IDdeServer {
    Q_OBJECT

public:
    // Poke data is read as text of at most this many bytes, as the program's DDE server
    // always read it.
    static constexpr std::size_t kPokeDataLimit = 100;
    // Replies longer than this arrive as no data (DDE refused longer string handles).
    static constexpr std::size_t kReplyLimit = 255;
    // Conversations open at once; more are turned away at the door.
    static constexpr int kMaxConversations = 64;

    explicit CDdeServer(QObject* parent = nullptr);
    ~CDdeServer() override;

    bool RegisterService(const std::string& service, IDdeHandler* handler) override;
    void UnregisterService() override;

    // The socket folder the server would use, created if missing; empty with `error`
    // filled when it is refused (another user owns it, others can write it).
    static std::string SocketDirectory(std::string* error);

    // Why the last RegisterService failed.
    const std::string& LastError() const { return error_; }
    const std::string& SocketPath() const { return path_; }
    // The stand-in mIRC takes command lines of any length: it lifts the 100-byte cut.
    void SetPokeDataLimit(std::size_t bytes) { pokeLimit_ = bytes; }
    std::size_t PokeDataLimit() const { return pokeLimit_; }
    IDdeHandler* Handler() const { return handler_; }
    // Conversations accepted since the server was made, for tests and diagnostics.
    int ConversationsAccepted() const { return accepted_; }
    // Connections turned away because the peer runs as another user.
    int ForeignPeersRefused() const { return refused_; }

private:
    void OnNewConnection();
    void CloseConversations();
    // Makes room for one more conversation; false when every place is taken by a real one.
    bool MakeRoom();

    int listenFd_ = -1;
    QSocketNotifier* listener_ = nullptr;
    IDdeHandler* handler_ = nullptr;
    std::string path_;
    unsigned long long socketInode_ = 0;
    std::size_t pokeLimit_ = kPokeDataLimit;
    int accepted_ = 0;
    int refused_ = 0;
    std::string error_;
    std::vector<QPointer<CDdeServerConnection>> conversations_;
};
