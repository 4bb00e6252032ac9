// CDdeTopics: the program's DDE service, one table of request topics and one of poke
// topics, each searched in order without regard to case.
//
// Requests read the main window's state and answer a text; pokes hand their data to the
// mIRC bridge or the scheduler. Every poke is acknowledged, listed or not; its effect,
// any question it asks included, is over before the acknowledgement goes back.
#pragma once

#include "platform/IDde.h"

#include <string>

class CMircBridge;

class CDdeTopics final : public IDdeHandler {
public:
    explicit CDdeTopics(CMircBridge& bridge) : bridge_(bridge) {}

    std::optional<std::string> OnRequest(const std::string& topic,
                                         const std::string& item) override;
    bool OnPoke(const std::string& topic, const std::string& item,
                const std::string& data) override;

    // The reply text of a request ("$null" for a topic not in the table).
    std::string Reply(const std::string& topic, const std::string& item) const;

private:
    CMircBridge& bridge_;
};
