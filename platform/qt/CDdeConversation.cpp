// Client conversations of the DDE socket transport: connect with a topic, request, poke.
#include "platform/qt/CDdeConversation.h"

#include "platform/posix/CDdeSocketDir.h"
#include "platform/posix/CDdeWire.h"

// Runs the client side of a conversation as blocking writes and reads of frames on one stream.
// Begin sends the topic and leaves its acceptance unread; Connect reads it at once, otherwise the
// first Transact does so ahead of its own answer. Request and Poke only build frames and hand them
// to Transact. acceptPending_ must match what is still unread, or an acceptance would be taken for
// an answer.
EDdeStatus CDdeConversation::Begin(const std::string& service, const std::string& topic)
{
    Disconnect();
    error_.clear();
    std::string path;
    const EDdeStatus checked = CDdeSocketDir::ClientSocketPath(service, topic, path, error_);
    if (checked != EDdeStatus::Ok) return checked;
    const EDdeStatus status = stream_.Connect(path, &error_);
    if (status != EDdeStatus::Ok) return status;
    const auto deadline = std::chrono::steady_clock::now() + timeout_;
    if (!stream_.WriteAll(CDdeWire::ConnectFrame(topic), deadline, &error_))
        return EDdeStatus::Failed;
    acceptPending_ = true;
    return EDdeStatus::Ok;
}

EDdeStatus CDdeConversation::Connect(const std::string& service, const std::string& topic)
{
    const EDdeStatus status = Begin(service, topic);
    if (status != EDdeStatus::Ok) return status;
    return ReadAcceptance(std::chrono::steady_clock::now() + timeout_) ? EDdeStatus::Ok
                                                                       : EDdeStatus::Failed;
}

bool CDdeConversation::ReadAcceptance(CDdeStream::TDeadline deadline)
{
    // Cleared before the read, so a failed read is not followed by a second wait for the same
    // acceptance.
    acceptPending_ = false;
    char kind = 0;
    std::string body;
    if (!stream_.ReadFrame(kind, body, deadline, &error_)) return false;
    if (kind == CDdeWire::kAck) return true;
    error_ = "the server refused the topic";
    Disconnect();
    return false;
}

EDdeStatus CDdeConversation::Transact(const std::string& frame, std::string& answer)
{
    answer.clear();
    if (!stream_.IsOpen()) {
        // An earlier reason, such as a refused topic that closed the stream, is kept rather than
        // overwritten.
        if (error_.empty()) error_ = "not connected";
        return EDdeStatus::Failed;
    }
    error_.clear();
    // One deadline covers the write, a pending acceptance and the answer: with 500 ms, an
    // acceptance that takes 300 ms leaves 200 ms for the answer.
    const auto deadline = std::chrono::steady_clock::now() + timeout_;
    if (!stream_.WriteAll(frame, deadline, &error_)) return EDdeStatus::Failed;
    if (acceptPending_ && !ReadAcceptance(deadline)) return EDdeStatus::Failed;
    char kind = 0;
    if (!stream_.ReadFrame(kind, answer, deadline, &error_)) return EDdeStatus::Failed;
    if (kind == CDdeWire::kAck) return EDdeStatus::Ok;
    // A kNak is a regular answer and leaves the conversation open for the next transaction; an
    // unexpected kind closes it.
    if (kind != CDdeWire::kNak) {
        error_ = "malformed answer";
        Disconnect();
        return EDdeStatus::Failed;
    }
    answer.clear();
    error_ = "no data or not acknowledged";
    return EDdeStatus::Failed;
}

EDdeStatus CDdeConversation::Request(const std::string& item, std::string& reply)
{
    reply.clear();
    if (item.size() > CDdeWire::kMaxNameBytes) {
        error_ = "item longer than 255 characters";
        return EDdeStatus::Failed;
    }
    std::string answer;
    const EDdeStatus status = Transact(CDdeWire::RequestFrame(item), answer);
    if (status != EDdeStatus::Ok) return status;
    // The reply is CF_TEXT: its text and one closing NUL.
    if (!answer.empty() && answer.back() == '\0') answer.pop_back();
    reply = std::move(answer);
    return EDdeStatus::Ok;
}

EDdeStatus CDdeConversation::Poke(const std::string& item, const std::string& data)
{
    std::string frame;
    // The closing NUL counts as data: "abc" goes out as four bytes, empty data as one.
    if (!CDdeWire::PokeFrame(item, data + '\0', frame)) {
        error_ = "item or data too long";
        return EDdeStatus::Failed;
    }
    std::string answer;
    return Transact(frame, answer);
}

void CDdeConversation::Disconnect()
{
    stream_.Close();
    acceptPending_ = false;
}
