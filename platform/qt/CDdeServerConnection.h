// CDdeServerConnection: one conversation accepted by CDdeServer. It reads frames as they
// arrive on its non-blocking socket, hands each transaction to the server's handler and
// answers it.
//
// A handler may run a nested event loop (a modal box inside a poke). Meanwhile this object
// keeps its place: later frames of the same conversation wait in the kernel (reading is
// paused), and the object is never deleted while a handler call is on the stack.
#pragma once

#include "platform/posix/CDdeWire.h"

#include <QBasicTimer>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstddef>
#include <string>

class CDdeServer;
class QSocketNotifier;
class QTimerEvent;

class CDdeServerConnection final : public QObject {
    Q_OBJECT

public:
    // A peer that stops reading its answers is dropped once this much waits to be written.
    static constexpr std::size_t kMaxPendingWrite = 1 << 20;

    // Takes over `fd`, a connected non-blocking socket.
    CDdeServerConnection(CDdeServer* server, int fd);
    ~CDdeServerConnection() override;

    // Handles what the peer has sent already and starts watching the socket. Called once the
    // server has listed the conversation, since a handler may ask the server to close it.
    void Start();
    // Ends the conversation (answers already made are still sent if the socket takes them);
    // the object deletes itself once no handler call is running.
    void Close();
    bool IsClosing() const { return closing_; }
    // Its poke is being handled (a box may be open): it does not count against the limit.
    bool InHandler() const { return inHandler_; }
    // Its next poke waits for a handler to return, or its topic for a place.
    bool IsWaiting() const { return held_; }
    // It has named its topic and holds a conversation's place.
    bool HasTopic() const { return connected_; }
    // When the peer last sent a byte or was last answered.
    std::chrono::steady_clock::time_point SilentSince() const { return lastActivity_; }
    // Takes up a poke that waited for a handler to return (or a topic that waited for a
    // place), and what followed it.
    void Resume();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    enum class ESend { Done, WouldBlock, Gone };

    void OnReadable();
    void OnWritable();
    void Pump();
    // false when the peer broke the protocol and is to be dropped. A poke that must wait
    // for a handler to return, or a topic for a place, is kept in `held_` and handled by
    // Resume().
    bool Handle(char kind, const std::string& body);
    void HandleRequest(const std::string& item);
    void HandlePoke(const std::string& body);
    // Queues one answer; it goes out at the end of the pump (or at once when much waits).
    void Send(char kind, const std::string& body);
    ESend SendPending();
    // Writes what waits, watching for room when the socket is full; false when the peer is gone.
    bool Flush();
    void ArmStallTimer();

    QPointer<CDdeServer> server_;
    int fd_ = -1;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QBasicTimer stallTimer_;
    CDdeFrameReader reader_;
    std::string out_;
    std::size_t outStart_ = 0;
    std::string topic_;
    bool connected_ = false;
    bool pumping_ = false;
    bool closing_ = false;
    bool ended_ = false;  // the peer has closed its sending side
    bool inHandler_ = false;
    bool held_ = false;       // `heldBody_` is a frame of `heldKind_` that waits for its turn
    bool idleTimer_ = false;  // the timer runs for idleness, not for a stall
    char heldKind_ = 0;
    std::string heldBody_;
    std::chrono::steady_clock::time_point lastActivity_ = std::chrono::steady_clock::now();
};
