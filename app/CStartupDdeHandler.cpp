// CStartupDdeHandler: the DDE topics served before the full topic table.
#include "app/CStartupDdeHandler.h"

#include "app/Version.h"
#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"
#include "mirc/OptionSync.h"

// Answers requests and pokes by comparing the topic without regard to case and ignoring the item;
// "UpdateOptions" hands the data to the option sync and "SetServiceName" to the channel, while a
// poke on another topic changes nothing yet still returns true.
std::optional<std::string> CStartupDdeHandler::OnRequest(const std::string& topic,
                                                         const std::string& /*item*/)
{
    if (EqualsNoCase(topic, "version")) return std::string("v") + kJinglorVersion;
    return std::string("$null");
}

bool CStartupDdeHandler::OnPoke(const std::string& topic, const std::string& /*item*/,
                                const std::string& data)
{
    if (EqualsNoCase(topic, "UpdateOptions"))
        UpdateOptions(channel_, settings_, data);
    else if (EqualsNoCase(topic, "SetServiceName"))
        channel_.SetServiceName(data);
    return true;
}
