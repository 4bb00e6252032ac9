// CStartupDdeHandler: the DDE topics a main window serves before it has the full topic
// table: "version", the option sync on "UpdateOptions" and "SetServiceName". Every other
// request answers "$null" and every poke is acknowledged.
#pragma once

#include "platform/IDde.h"

class CJinglorSettings;
class CMircChannel;

class CStartupDdeHandler final : public IDdeHandler {
public:
    CStartupDdeHandler(CMircChannel& channel, const CJinglorSettings& settings)
        : channel_(channel), settings_(settings)
    {
    }

    std::optional<std::string> OnRequest(const std::string& topic, const std::string& item) override;
    bool OnPoke(const std::string& topic, const std::string& item, const std::string& data) override;

private:
    CMircChannel& channel_;
    const CJinglorSettings& settings_;
};
