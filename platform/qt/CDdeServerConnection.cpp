// One server-side DDE conversation: frame reading, dispatch to the handler, answers.
#include "platform/qt/CDdeServerConnection.h"

#include "platform/qt/CDdeServer.h"

#include <QSocketNotifier>
#include <QTimerEvent>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Enough for one whole frame of the largest size, so a frame never waits on buffer room.
constexpr std::size_t kReadCap = CDdeWire::kHeaderBytes + CDdeWire::kMaxBodyBytes;
// What one wake-up reads at most before the event loop gets its turn again, so a peer that
// floods us cannot keep the other conversations (and the user interface) waiting.
constexpr std::size_t kReadPerPump = 4 * kReadCap;
// Answers are gathered and written together at the end of a pump; past this they go at once.
constexpr std::size_t kEagerFlush = 64 * 1024;

}  // namespace

CDdeServerConnection::CDdeServerConnection(CDdeServer* server, int fd) : server_(server), fd_(fd) {}

CDdeServerConnection::~CDdeServerConnection()
{
    if (fd_ >= 0) ::close(fd_);
}

void CDdeServerConnection::Start()
{
    Pump();
    if (closing_) return;
    readNotifier_ = new QSocketNotifier(static_cast<qintptr>(fd_), QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &CDdeServerConnection::OnReadable);
}

void CDdeServerConnection::Close()
{
    if (closing_) return;
    closing_ = true;
    held_ = false;
    stallTimer_.stop();
    // Notifiers are switched off, not deleted: this may run inside one of their signals.
    if (readNotifier_) readNotifier_->setEnabled(false);
    if (writeNotifier_) writeNotifier_->setEnabled(false);
    if (fd_ >= 0) {
        // Answers made before the peer broke the rules (or before it hung up) still go out
        // if the socket takes them now; nothing waits for room.
        SendPending();
        ::close(fd_);
        fd_ = -1;
    }
    if (!pumping_) deleteLater();
    if (server_) server_->ConversationEnded();
}

void CDdeServerConnection::Resume()
{
    if (closing_ || pumping_) return;
    Pump();
}

void CDdeServerConnection::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == stallTimer_.timerId()) {
        Close();
        return;
    }
    QObject::timerEvent(event);
}

void CDdeServerConnection::OnReadable()
{
    // Frames that arrive while a handler of this conversation runs a nested event loop wait
    // in the kernel: reading pauses until the handler has returned (the pump then resumes it).
    if (pumping_ || held_) {
        readNotifier_->setEnabled(false);
        return;
    }
    Pump();
}

void CDdeServerConnection::OnWritable()
{
    if (closing_) return;
    if (!Flush()) Close();
}

void CDdeServerConnection::Pump()
{
    if (pumping_ || closing_) return;
    pumping_ = true;
    char chunk[16384];
    std::size_t budget = kReadPerPump;
    char kind = 0;
    std::string body;
    if (held_) {
        held_ = false;
        const std::string frame = std::move(heldBody_);
        if (!Handle(heldKind_, frame)) Close();
    }
    while (!closing_ && !held_) {
        const CDdeFrameReader::EResult result = reader_.Next(kind, body);
        if (result == CDdeFrameReader::EResult::Broken) {
            Close();
            break;
        }
        if (result == CDdeFrameReader::EResult::Frame) {
            // A handler may keep a modal box open for long: that is not the peer stalling.
            stallTimer_.stop();
            if (!Handle(kind, body)) Close();
            continue;
        }
        // The peer has hung up (or half closed) with no whole frame left to answer.
        if (ended_) {
            Close();
            break;
        }
        if (budget == 0) break;
        // The reader holds less than one frame here, so there is always room.
        const std::size_t room = kReadCap - std::min(kReadCap, reader_.Buffered());
        const std::size_t want = std::min({room, budget, sizeof(chunk)});
        const ssize_t n = ::recv(fd_, chunk, want, 0);
        if (n > 0) {
            lastActivity_ = std::chrono::steady_clock::now();
            reader_.Append(chunk, static_cast<std::size_t>(n));
            budget -= static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) {
            ended_ = true;
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) Close();
        break;
    }
    if (!closing_ && !Flush()) Close();
    pumping_ = false;
    if (closing_) {
        deleteLater();
        return;
    }
    // A held poke leaves the rest unread until the server wakes this conversation.
    if (held_) {
        if (readNotifier_) readNotifier_->setEnabled(false);
        stallTimer_.stop();
        return;
    }
    if (readNotifier_ && !readNotifier_->isEnabled()) readNotifier_->setEnabled(true);
    ArmStallTimer();
}

void CDdeServerConnection::ArmStallTimer()
{
    const SDdeServerLimits limits = server_ ? server_->Limits() : SDdeServerLimits{};
    if (!connected_ || reader_.Buffered() > 0) {
        // Measured from the start of the stall: trickling a byte now and then does not help.
        if (!stallTimer_.isActive() || idleTimer_) stallTimer_.start(limits.stallMs, this);
        idleTimer_ = false;
    } else {
        // Idle between transactions: measured afresh from the last one.
        stallTimer_.start(limits.idleMs, this);
        idleTimer_ = true;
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
        // Unanswered until there is a place: the client waits as for a slow server.
        if (server_ && !server_->Admit(this)) {
            held_ = true;
            heldKind_ = kind;
            heldBody_ = body;
            return true;
        }
        topic_ = body;
        connected_ = true;
        Send(CDdeWire::kAck, {});
        return true;
    }
    switch (kind) {
    case CDdeWire::kRequest: HandleRequest(body); return true;
    case CDdeWire::kPoke: {
        std::string item;
        std::string data;
        if (!CDdeWire::SplitPoke(body, item, data)) return false;
        // Each running handler may hold a box nested in the one before; past the bound this
        // poke waits (and the conversation with it) until one has returned.
        if (server_ && !server_->EnterHandler(this)) {
            held_ = true;
            heldKind_ = kind;
            heldBody_ = body;
            return true;
        }
        inHandler_ = true;
        HandlePoke(body);
        inHandler_ = false;
        lastActivity_ = std::chrono::steady_clock::now();
        if (server_) server_->LeaveHandler();
        return true;
    }
    default: return false;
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
    if (closing_) return;
    out_ += CDdeWire::Frame(kind, body);
    if (out_.size() - outStart_ < kEagerFlush) return;
    if (!Flush() || out_.size() - outStart_ > kMaxPendingWrite) Close();
}

CDdeServerConnection::ESend CDdeServerConnection::SendPending()
{
    while (outStart_ < out_.size()) {
        const ssize_t n = ::send(fd_, out_.data() + outStart_, out_.size() - outStart_,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            outStart_ += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Keep the unsent tail at the front so the buffer does not grow without end.
            if (outStart_ > out_.size() / 2) {
                out_.erase(0, outStart_);
                outStart_ = 0;
            }
            return ESend::WouldBlock;
        }
        return ESend::Gone;
    }
    out_.clear();
    outStart_ = 0;
    return ESend::Done;
}

bool CDdeServerConnection::Flush()
{
    if (fd_ < 0) return false;
    switch (SendPending()) {
    case ESend::Done:
        if (writeNotifier_) writeNotifier_->setEnabled(false);
        return true;
    case ESend::WouldBlock:
        if (!writeNotifier_) {
            writeNotifier_ =
                new QSocketNotifier(static_cast<qintptr>(fd_), QSocketNotifier::Write, this);
            connect(writeNotifier_, &QSocketNotifier::activated, this,
                    &CDdeServerConnection::OnWritable);
        } else if (!writeNotifier_->isEnabled()) {
            writeNotifier_->setEnabled(true);
        }
        return true;
    case ESend::Gone: break;
    }
    return false;
}
