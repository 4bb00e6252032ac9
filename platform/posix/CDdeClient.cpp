// One-shot DDE transactions: every call is a conversation of its own.
#include "platform/posix/CDdeClient.h"

#include "platform/posix/CDdeSocketDir.h"
#include "platform/posix/CDdeStream.h"
#include "platform/posix/CDdeWire.h"

// Carries out a poke or a request as one short conversation over a socket stream. Poke and Request
// clear the shared error text, check and build their frame, then pass it here. This method finds
// the service's socket, connects, sends the topic and the transaction together, and reads two
// answers in order: one for the topic, one for the transaction.
EDdeStatus CDdeClient::Transact(const std::string& service, const std::string& topic,
                                const std::string& frame, std::string& answer)
{
    answer.clear();
    std::string path;
    const EDdeStatus checked = CDdeSocketDir::ClientSocketPath(service, topic, path, error_);
    if (checked != EDdeStatus::Ok) return checked;
    CDdeStream stream;
    const EDdeStatus status = stream.Connect(path, &error_);
    if (status != EDdeStatus::Ok) return status;
    // One deadline covers the write and both reads: at 500 ms, a topic answer that takes 400 ms
    // leaves 100 ms for the second.
    const auto deadline = std::chrono::steady_clock::now() + timeout_;
    if (!stream.WriteAll(CDdeWire::ConnectFrame(topic) + frame, deadline, &error_))
        return EDdeStatus::Failed;
    char kind = 0;
    if (!stream.ReadFrame(kind, answer, deadline, &error_)) return EDdeStatus::Failed;
    if (kind != CDdeWire::kAck) {
        answer.clear();
        error_ = "the server refused the topic";
        return EDdeStatus::Failed;
    }
    if (!stream.ReadFrame(kind, answer, deadline, &error_)) return EDdeStatus::Failed;
    if (kind == CDdeWire::kAck) return EDdeStatus::Ok;
    error_ = kind == CDdeWire::kNak ? "no data or not acknowledged" : "malformed answer";
    answer.clear();
    return EDdeStatus::Failed;
}

EDdeStatus CDdeClient::Poke(const std::string& service, const std::string& topic,
                            const std::string& item, const std::string& data)
{
    error_.clear();
    std::string frame;
    // The text travels with a closing NUL, so "abc" goes out as 4 bytes.
    if (!CDdeWire::PokeFrame(item, data + '\0', frame)) {
        error_ = "item or data too long";
        return EDdeStatus::Failed;
    }
    std::string answer;
    return Transact(service, topic, frame, answer);
}

EDdeStatus CDdeClient::Request(const std::string& service, const std::string& topic,
                               const std::string& item, std::string& reply)
{
    error_.clear();
    reply.clear();
    // Checked before the frame is built, because RequestFrame's result is passed straight on: 255
    // bytes pass, 256 do not.
    if (item.size() > CDdeWire::kMaxNameBytes) {
        error_ = "item longer than 255 characters";
        return EDdeStatus::Failed;
    }
    std::string answer;
    const EDdeStatus status = Transact(service, topic, CDdeWire::RequestFrame(item), answer);
    if (status != EDdeStatus::Ok) return status;
    // The reply is CF_TEXT: its text and one closing NUL.
    if (!answer.empty() && answer.back() == '\0') answer.pop_back();
    // Filled only on success; after a failure the reply stays empty.
    reply = std::move(answer);
    return EDdeStatus::Ok;
}
