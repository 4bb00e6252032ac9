// One server-side DDE conversation: frame reading, dispatch to the handler, answers.
#include "platform/qt/CDdeServerConnection.h"

#include "platform/qt/CDdeServer.h"

#include <QLocalSocket>

#include <algorithm>
#include <optional>

namespace {

// Enough for one whole frame of the largest size, so a frame never waits on buffer room.
constexpr std::size_t kReadCap = CDdeWire::kHeaderBytes + CDdeWire::kMaxBodyBytes;

}  // namespace

CDdeServerConnection::CDdeServerConnection(CDdeServer* server, QLocalSocket* socket)
    : server_(server), socket_(socket)
{
    socket->setParent(this);
    // Qt stops reading from the descriptor once this much is buffered, so a peer that
    // floods us while a handler runs is held back by the kernel instead of filling memory.
    socket->setReadBufferSize(static_cast<qint64>(kReadCap));
    stallTimer_.setSingleShot(true);
    stallTimer_.setInterval(kStallMs);
    connect(&stallTimer_, &QTimer::timeout, this, &CDdeServerConnection::Close);
    connect(socket, &QLocalSocket::readyRead, this, &CDdeServerConnection::Pump);
    connect(socket, &QLocalSocket::disconnected, this, &CDdeServerConnection::Close);
    connect(socket, &QLocalSocket::errorOccurred, this, &CDdeServerConnection::Close);
    // Bytes that arrived before the signals were connected still raise readyRead (the
    // descriptor's read notifier is level-triggered), so no transaction is handled inside
    // this constructor, before the server has put the conversation on its list.
    ArmStallTimer();
}

void CDdeServerConnection::Close()
{
    if (closing_) return;
    closing_ = true;
    stallTimer_.stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
    if (!pumping_) deleteLater();
}

void CDdeServerConnection::Pump()
{
    // A frame that arrives while a handler of this conversation runs a nested event loop
    // waits its turn: the loop below picks it up once the handler has returned.
    if (pumping_ || closing_) return;
    pumping_ = true;
    char kind = 0;
    std::string body;
    for (;;) {
        if (closing_ || !socket_) break;
        const std::size_t room = kReadCap > reader_.Buffered() ? kReadCap - reader_.Buffered() : 0;
        if (room > 0 && socket_->bytesAvailable() > 0) {
            const QByteArray chunk = socket_->read(static_cast<qint64>(room));
            reader_.Append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        }
        const CDdeFrameReader::EResult result = reader_.Next(kind, body);
        if (result == CDdeFrameReader::EResult::Broken) {
            Close();
            break;
        }
        if (result == CDdeFrameReader::EResult::NeedMore) {
            if (socket_->bytesAvailable() > 0 && reader_.Buffered() < kReadCap) continue;
            break;
        }
        stallTimer_.stop();
        if (!Handle(kind, body)) Close();
    }
    pumping_ = false;
    if (closing_) {
        deleteLater();
        return;
    }
    ArmStallTimer();
}

void CDdeServerConnection::ArmStallTimer()
{
    if (!connected_ || reader_.Buffered() > 0) {
        if (!stallTimer_.isActive()) stallTimer_.start();
    } else {
        stallTimer_.stop();
    }
}

bool CDdeServerConnection::Handle(char kind, const std::string& body)
{
    if (!connected_) {
        if (kind != CDdeWire::kConnect) return false;
        // Any topic is accepted, as the program's server always did; only a name that DDE
        // itself could not carry is refused, and the peer may try again.
        if (body.size() > CDdeWire::kMaxNameBytes) {
            Send(CDdeWire::kNak, {});
            return true;
        }
        topic_ = body;
        connected_ = true;
        Send(CDdeWire::kAck, {});
        return true;
    }
    switch (kind) {
    case CDdeWire::kRequest:
        HandleRequest(body);
        return true;
    case CDdeWire::kPoke: {
        std::string item;
        std::string data;
        if (!CDdeWire::SplitPoke(body, item, data)) return false;
        HandlePoke(body);
        return true;
    }
    default:
        return false;
    }
}

void CDdeServerConnection::HandleRequest(const std::string& item)
{
    IDdeHandler* handler = server_ ? server_->Handler() : nullptr;
    std::optional<std::string> reply;
    if (handler && item.size() <= CDdeWire::kMaxNameBytes) reply = handler->OnRequest(topic_, item);
    if (closing_) return;
    if (!reply || reply->size() > CDdeServer::kReplyLimit) {
        Send(CDdeWire::kNak, {});
        return;
    }
    std::string answer = *reply;
    answer += '\0';
    Send(CDdeWire::kAck, answer);
}

void CDdeServerConnection::HandlePoke(const std::string& body)
{
    std::string item;
    std::string data;
    CDdeWire::SplitPoke(body, item, data);
    // Read as text: up to the first NUL, and no further than the limit.
    const std::size_t nul = data.find('\0');
    if (nul != std::string::npos) data.resize(nul);
    const std::size_t limit = server_ ? server_->PokeDataLimit() : CDdeServer::kPokeDataLimit;
    if (data.size() > limit) data.resize(limit);
    IDdeHandler* handler = server_ ? server_->Handler() : nullptr;
    // The handler may open a modal box; the acknowledgement goes back only once it returns.
    const bool ack = handler && handler->OnPoke(topic_, item, data);
    if (closing_) return;
    Send(ack ? CDdeWire::kAck : CDdeWire::kNak, {});
}

void CDdeServerConnection::Send(char kind, const std::string& body)
{
    if (!socket_ || closing_) return;
    const std::string frame = CDdeWire::Frame(kind, body);
    socket_->write(frame.data(), static_cast<qint64>(frame.size()));
    // Send now rather than on the next turn of the event loop: the peer is waiting.
    socket_->flush();
    if (socket_ && socket_->bytesToWrite() > kMaxPendingWrite) Close();
}
