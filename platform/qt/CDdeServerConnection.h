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

#include <cstddef>
#include <string>

class CDdeServer;
class QSocketNotifier;
class QTimerEvent;

class CDdeServerConnection final : public QObject {
    Q_OBJECT

public:
    // A peer that leaves a frame half sent, or never names its topic, for this long is dropped.
    static constexpr int kStallMs = 5000;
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
    // Still waiting for its topic (and so not yet worth keeping when room runs out).
    bool IsIdleStranger() const { return !connected_ && !pumping_ && !closing_; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    enum class ESend { Done, WouldBlock, Gone };

    void OnReadable();
    void OnWritable();
    void Pump();
    // false when the peer broke the protocol and is to be dropped.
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
};
