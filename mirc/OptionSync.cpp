// The option sync batch and the start-up hand-shake.
#include "mirc/OptionSync.h"

#include "mirc/CMircChannel.h"
#include "mirc/DdeText.h"
#include "platform/IPrompter.h"
#include "player/CJinglorSettings.h"

namespace {

struct SFlagLine {
    const char* prefix;
    int CJinglorSettings::*flag;  // a single flag, or null for a per-kind one
    int (CJinglorSettings::*perKind)[4];
    int kind;
};

constexpr SFlagLine kFlagLines[] = {
    {"/set % $+ jg_play_midi ", nullptr, &CJinglorSettings::Play, 0},
    {"/set % $+ jg_play_mods ", nullptr, &CJinglorSettings::Play, 1},
    {"/set % $+ jg_play_mp3s ", nullptr, &CJinglorSettings::Play, 2},
    {"/set % $+ jg_play_rams ", nullptr, &CJinglorSettings::Play, 3},
    {"/set % $+ jg_areq_midi ", nullptr, &CJinglorSettings::AutoRequest, 0},
    {"/set % $+ jg_areq_mods ", nullptr, &CJinglorSettings::AutoRequest, 1},
    {"/set % $+ jg_areq_mp3s ", nullptr, &CJinglorSettings::AutoRequest, 2},
    {"/set % $+ jg_areq_rams ", nullptr, &CJinglorSettings::AutoRequest, 3},
    {"/set % $+ jg_show_midi ", nullptr, &CJinglorSettings::Broadcast, 0},
    {"/set % $+ jg_show_mods ", nullptr, &CJinglorSettings::Broadcast, 1},
    {"/set % $+ jg_show_mp3s ", nullptr, &CJinglorSettings::Broadcast, 2},
    {"/set % $+ jg_show_rams ", nullptr, &CJinglorSettings::Broadcast, 3},
    {"/set % $+ jg_localinfo ", &CJinglorSettings::LocalDisplay, nullptr, 0},
    {"/set % $+ jg_rcmode ", &CJinglorSettings::RemoteControl, nullptr, 0},
    {"/set % $+ jg_randomize ", &CJinglorSettings::RandomPick, nullptr, 0},
    {"/set % $+ jg_acceptreq ", &CJinglorSettings::AcceptRequests, nullptr, 0},
    {"/set % $+ jg_showcolor ", &CJinglorSettings::ColorBroadcast, nullptr, 0},
};

}  // namespace

std::vector<std::string> FormatOptionBatch(const CJinglorSettings& settings,
                                           const std::string& service, const std::string& version)
{
    std::vector<std::string> lines;
    lines.push_back("/set % $+ jg_version v" + version);
    for (const SFlagLine& row : kFlagLines) {
        const int value = row.flag ? settings.*row.flag : (settings.*row.perKind)[row.kind];
        lines.push_back(std::string(row.prefix) + (value != 0 ? "$true" : "$false"));
    }
    // Text settings go as they are, blanks included, but a "|" beside a blank (a folder
    // may be named so, and the Incoming Directory comes with a poke) would end the /set
    // there and run the rest as a command: it is written as the broken bar.
    auto value = [](const std::string& text) { return MircSafe(text, false); };
    lines.push_back("/set % $+ jg_modplayer " + value(settings.Players[1]));
    lines.push_back("/set % $+ jg_mp3player " + value(settings.Players[2]));
    lines.push_back("/set % $+ jg_ramplayer " + value(settings.Players[3]));
    lines.push_back("/set % $+ jg_channels " + value(settings.Channels));
    lines.push_back("/set % $+ jg_targetwin " + value(settings.TargetWindow));
    if (!settings.DirIncoming.empty()) {
        lines.push_back("/set % $+ jg_dirincoming " + value(settings.DirIncoming));
    } else {
        // The script picks a default folder, sends it with "SetDirIncoming" and asks again.
        lines.push_back("/jg_setDirIncomingDefault");
        // The service name came with a poke: a "|" in it must not end the line's command.
        lines.push_back("/jg_sendDDE UpdateOptions " + MircSafe(service, false));
    }
    return lines;
}

bool UpdateOptions(CMircChannel& channel, const CJinglorSettings& settings,
                   const std::string& service)
{
    auto fail = [&channel] {
        if (IPrompter* prompter = channel.GetPlatform().prompter)
            prompter->Error("ERROR: Unable to open temporary file for writing.");
        return false;
    };
    CCommandBatch batch = channel.MakeBatch();
    if (!batch.Open(EBatchMode::Fresh)) return fail();
    for (const std::string& line :
         FormatOptionBatch(settings, service, channel.GetProgramVersion()))
        batch.WriteLine(line);
    // A batch cut short by a full disk would set half the variables: it is not handed over.
    if (!batch.Close()) return fail();
    channel.HandOverBatch(service, EBatchAlias::OptionSync);
    return true;
}

void SendStartupHandshake(CMircChannel& channel, const CJinglorSettings& settings)
{
    UpdateOptions(channel, settings, channel.GetServiceName());
    channel.SendMircCommand(channel.GetServiceName(), "/jg_DDEstartup");
}
