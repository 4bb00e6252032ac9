// CDdeClient: one-shot DDE transactions (connect, one poke or request, disconnect), the way
// the program hands each command line to mIRC.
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
    std::chrono::milliseconds timeout_{500};
    std::string error_;
};
