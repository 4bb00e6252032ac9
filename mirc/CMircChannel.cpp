// CMircChannel: the command channel to mIRC.
#include "mirc/CMircChannel.h"

#include "library/MediaKinds.h"
#include "platform/IDde.h"

void CMircChannel::SendMircCommand(const std::string& service, const std::string& command)
{
    if (service.empty() || client_ == nullptr) return;

    // The command is one line: a line break inside it would run what follows as a second
    // command in mIRC, and a NUL would end the data early.
    std::string line = command;
    for (char& c : line)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';

    const EDdeStatus status = client_->Poke(service, "command", "command", line);
    if (status == EDdeStatus::NoServer) {
        if (EqualsNoCase(service, serviceName_)) unreachable_ = true;
        return;
    }
    // A server answered (whatever became of the poke): the connection is good.
    unreachable_ = false;
}

void CMircChannel::NotifyMircAttention(const std::string& service)
{
    std::string line = "/echo -a ";
    line += '\x03';
    line += '4';
    line += '\x02';
    line += "*** Jinglor needs your attention!  Please switch windows.";
    SendMircCommand(service, line);
}

const char* CMircChannel::AliasText(EBatchAlias alias)
{
    switch (alias) {
    case EBatchAlias::OptionSync: return "/jg_DDEevent";
    case EBatchAlias::Announcement: return "/jg_ddeevent";
    case EBatchAlias::QueueDone: return "//jg_ddeevent";
    }
    return "/jg_ddeevent";
}

void CMircChannel::HandOverBatch(const std::string& service, EBatchAlias alias)
{
    handedOver_ = true;
    SendMircCommand(service, std::string(AliasText(alias)) + " " + BatchPath());
}

std::optional<std::string> CMircChannel::RefreshStatusText()
{
    std::optional<std::string> set;
    if (unreachable_ && blink_) {
        shownStatus_.clear();
        set = std::string();
    } else {
        const std::string text =
            serviceName_.empty() ? std::string() : "DDE Connection: \"" + serviceName_ + "\"";
        if (text != shownStatus_) {
            shownStatus_ = text;
            set = text;
        }
    }
    blink_ = !blink_;
    return set;
}
