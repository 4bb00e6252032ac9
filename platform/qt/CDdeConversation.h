// CDdeConversation: a client DDE conversation over the socket transport, kept open for many
// transactions (the command-line tool, benchmarks) or used once (CDdeClient).
//
// It blocks on its own socket with a deadline and never runs the Qt event loop, so nothing
// else of the program is dispatched while a transaction waits.
#pragma once

#include "platform/IDde.h"
#include "platform/posix/CDdeStream.h"

#include <chrono>
#include <string>

class CDdeConversation final : public IDdeConversation {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{500};

    explicit CDdeConversation(std::chrono::milliseconds timeout = kDefaultTimeout)
        : timeout_(timeout)
    {
    }

    EDdeStatus Connect(const std::string& service, const std::string& topic) override;
    // Connects and sends the topic without waiting for its acceptance, which the first
    // transaction then reads ahead of its own answer: one round trip for a one-shot poke.
    EDdeStatus Begin(const std::string& service, const std::string& topic);
    EDdeStatus Request(const std::string& item, std::string& reply) override;
    EDdeStatus Poke(const std::string& item, const std::string& data) override;
    void Disconnect() override;
    bool IsConnected() const override { return stream_.IsOpen(); }

    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // What went wrong with the last call that did not return Ok, for the tool's messages.
    const std::string& LastError() const { return error_; }

private:
    // Sends `frame` and reads its answer (after the pending acceptance, if any).
    EDdeStatus Transact(const std::string& frame, std::string& answer);
    bool ReadAcceptance(CDdeStream::TDeadline deadline);

    std::chrono::milliseconds timeout_;
    CDdeStream stream_;
    bool acceptPending_ = false;
    std::string error_;
};
