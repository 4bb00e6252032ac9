// CDdeServerConnection: one conversation accepted by CDdeServer. It reads frames as they
// arrive, hands each transaction to the server's handler and answers it.
//
// A handler may run a nested event loop (a modal box inside a poke). Meanwhile this object
// keeps its place: later frames of the same conversation wait, the socket is held in a
// QPointer, and the object is never deleted while a handler call is on the stack.
#pragma once

#include "platform/posix/CDdeWire.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <string>

class CDdeServer;
class QLocalSocket;

class CDdeServerConnection final : public QObject {
    Q_OBJECT

public:
    // A peer that leaves a frame half sent, or never names its topic, for this long is dropped.
    static constexpr int kStallMs = 5000;
    // A peer that stops reading its answers is dropped once this much waits to be written.
    static constexpr qint64 kMaxPendingWrite = 1 << 20;

    CDdeServerConnection(CDdeServer* server, QLocalSocket* socket);

    // Ends the conversation; the object deletes itself once no handler call is running.
    void Close();
    // Still waiting for its topic (and so not yet worth keeping when room runs out).
    bool IsIdleStranger() const { return !connected_ && !pumping_ && !closing_; }

private:
    void Pump();
    // false when the peer broke the protocol and is to be dropped.
    bool Handle(char kind, const std::string& body);
    void HandleRequest(const std::string& item);
    void HandlePoke(const std::string& body);
    void Send(char kind, const std::string& body);
    void ArmStallTimer();

    QPointer<CDdeServer> server_;
    QPointer<QLocalSocket> socket_;
    CDdeFrameReader reader_;
    QTimer stallTimer_;
    std::string topic_;
    bool connected_ = false;
    bool pumping_ = false;
    bool closing_ = false;
};
