// CDdeClient: one-shot DDE transactions (connect, one poke or request, disconnect), the way
// the program hands each command line to mIRC.
//
// The connect frame and the transaction go out in one write and both answers are read
// together, so a transaction costs one round trip and the server usually has the whole of
// it on its first wake-up.
#pragma once

#include "platform/IDde.h"

#include <chrono>
#include <string>

class CDdeClient final : public IDdeClient {
public:
    EDdeStatus Poke(const std::string& service, const std::string& topic, const std::string& item,
                    const std::string& data) override;
    EDdeStatus Request(const std::string& service, const std::string& topic,
                       const std::string& item, std::string& reply) override;

    // How long one transaction may wait for its answer; 500 ms unless changed.
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    const std::string& LastError() const { return error_; }

private:
    // Connects to `service`, sends the connect frame for `topic` and `frame` together and
    // reads both answers; `answer` is the body of an acknowledgement.
    EDdeStatus Transact(const std::string& service, const std::string& topic,
                        const std::string& frame, std::string& answer);

    std::chrono::milliseconds timeout_{500};
    std::string error_;
};
