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
class QTimer;

// How many conversations the server keeps and for how long; the defaults are the program's,
// tests shrink them.
//
// A connection takes a conversation's place only once it names its topic: one that connects
// and says nothing costs a descriptor, never a place, so it cannot delay a client that
// speaks. Such connections are bounded on their own, the one silent longest giving way to a
// newcomer.
struct SDdeServerLimits {
    // Conversations open at once, not counting those whose poke is in a handler (a box is
    // open): at the limit, a client naming its topic takes the place of the one silent
    // longest, or waits (unanswered) for a place to free.
    int maxConversations = 64;
    // Connections that have not named a topic yet, or wait for a place.
    int maxPending = 256;
    // Poke handlers running at once (each a modal box nested in the one before); pokes that
    // arrive beyond it wait, unread, until one has returned. Requests never wait.
    int maxHandlersRunning = 8;
    // A conversation that has named its topic and then sends nothing for this long is ended.
    int idleMs = 30000;
    // At the limit, the conversation silent longest makes room for a client naming its
    // topic if it has been silent this long (at once by default: a client that speaks goes
    // before one that does not).
    int evictAfterMs = 0;
    // A peer that leaves a frame half sent, or never names its topic, for this long is ended.
    int stallMs = 5000;
};

class CDdeServer final : public QObject, public IDdeServer {
    Q_OBJECT

public:
    // Poke data is read as text of at most this many bytes, as the program's DDE server
    // always read it.
    static constexpr std::size_t kPokeDataLimit = 100;
    // Replies longer than this arrive as no data (DDE refused longer string handles).
    static constexpr std::size_t kReplyLimit = 255;
    static constexpr int kMaxConversations = SDdeServerLimits{}.maxConversations;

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
    void SetLimits(const SDdeServerLimits& limits) { limits_ = limits; }
    const SDdeServerLimits& Limits() const { return limits_; }
    // The most poke handlers that have run at once, for tests.
    int MostHandlersRunning() const { return mostHandlers_; }

    // For the conversations: a poke handler may start (false: the poke waits and the
    // conversation is woken once one has returned), a handler has returned, a conversation
    // has ended.
    bool EnterHandler(CDdeServerConnection* conversation);
    void LeaveHandler();
    void ConversationEnded();
    // A connection names its topic: true when it has a place now (the one silent longest
    // may be ended for it), else it waits and is woken when a place may have freed.
    bool Admit(CDdeServerConnection* conversation);
    // Conversations accepted since the server was made, for tests and diagnostics.
    int ConversationsAccepted() const { return accepted_; }
    // Connections turned away because the peer runs as another user.
    int ForeignPeersRefused() const { return refused_; }

private:
    void OnNewConnection();
    void CloseConversations();
    // Makes room for one more connection; false when every pending one is a client waiting
    // for a place.
    bool MakeRoom();
    void WakeParked();
    // Stops accepting until a place frees or a while has passed, so waiting clients stay in
    // the listen queue instead of being turned away.
    void PauseAccepting();
    void ResumeAccepting();
    void WakeWaiting();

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
    std::vector<QPointer<CDdeServerConnection>> waiting_;  // pokes held at the handler limit
    std::vector<QPointer<CDdeServerConnection>> parked_;   // topics named at the limit
    SDdeServerLimits limits_;
    int handlersRunning_ = 0;
    int mostHandlers_ = 0;
    bool paused_ = false;
    QTimer* retry_ = nullptr;
};
