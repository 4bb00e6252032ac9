// CDdeTopics: the request and poke tables of the program's DDE service.
#include "app/CDdeTopics.h"

#include "app/Version.h"
#include "library/CPlayList.h"
#include "library/CQueueList.h"
#include "library/MediaKinds.h"
#include "mirc/CMircBridge.h"
#include "mirc/CMircChannel.h"
#include "mirc/DdeText.h"
#include "mirc/IBridgeHost.h"
#include "player/CJinglorSettings.h"
#include "player/CPlayScheduler.h"

#include <iterator>

namespace {

using RequestFn = std::string (*)(const SBridgeContext&, const std::string& item);
using PokeFn = void (*)(CMircBridge&, const std::string& data);

// Answers DDE requests and carries out DDE pokes by looking the topic up in two constant tables of
// small functions. A request's function builds a text from the bridge's context; a poke's function
// hands the data to the bridge, or to the scheduler, host or mIRC channel reached through that
// context. The class keeps nothing but a reference to the bridge, so a reply reflects the state at
// the moment of the call. A new topic needs one more row and no change to the lookup.
struct SRequestTopic {
    const char* topic;
    RequestFn reply;
};
// The handler returns nothing, so a poke cannot tell its sender that it failed.
struct SPokeTopic {
    const char* topic;
    PokeFn handle;
};

// The four topics that take a file name send its blanks as the byte 127.
std::string FileItem(const std::string& item) { return ReplaceChar(item, '\x7F', ' '); }

std::string InfoText(const SBridgeContext& c, const std::string& item, bool colour)
{
    // A record with an empty file name means the playlist has no such entry; the reply is then
    // empty instead of a text made from a blank record.
    const CSongFile song = c.playlist.GetSong(FileItem(item));
    return song.Filename().empty() ? std::string() : song.GetDisplayText(colour, c.settings);
}

// The first matching row wins, so two topics must differ in more than case. The lambdas capture
// nothing, which lets them convert to plain function pointers in a constexpr table.
constexpr SRequestTopic kRequests[] = {
    {"reqInfoColor",
     [](const SBridgeContext& c, const std::string& item) { return InfoText(c, item, true); }},
    {"reqInfo",
     [](const SBridgeContext& c, const std::string& item) { return InfoText(c, item, false); }},
    {"reqInfoJGL",
     [](const SBridgeContext& c, const std::string& item) {
         return c.playlist.GetSong(FileItem(item)).FormatLegacyLine();
     }},
    {"getPath",
     [](const SBridgeContext& c, const std::string& item) {
         const CSongFile song = c.playlist.GetSong(FileItem(item));
         return song.Filename().empty() ? std::string() : song.GetPath(c.settings, false);
     }},
    {"nextinqueue", [](const SBridgeContext& c, const std::string&) { return c.queue.GetAt(0); }},
    {"currentfile", [](const SBridgeContext& c,
                       const std::string&) { return c.scheduler.GetCurrentSong().GetFilename(); }},
    {"activity",
     [](const SBridgeContext& c, const std::string&) {
         switch (c.scheduler.GetState()) {
         case EPlayerState::Playing:
             return "Playing: " + c.scheduler.GetCurrentSong().GetDisplayText(false, c.settings);
         case EPlayerState::Inactive: return std::string("Jinglor is inactive.");
         case EPlayerState::Standby:
             // Whole-number division plus 1 keeps the figure from reaching zero as the countdown
             // runs out: 12 gives 12 / 5 + 1 = 3, and anything from 4 down to 0 gives 1.
             return "Standby: (-" + FormatTime(c.scheduler.GetCountdown() / 5 + 1, false) + ")";
         default: break;
         }
         return std::string("(ERROR)");
     }},
    {"PlayerState",
     [](const SBridgeContext& c, const std::string&) {
         switch (c.scheduler.GetState()) {
         case EPlayerState::Playing:
             return "(Playing " + c.scheduler.GetCurrentSong().GetFilename() + ")";
         case EPlayerState::Standby: return std::string("(Stand by...)");
         default: break;
         }
         // Inactive has no case of its own here, unlike in the activity topic, and shares this
         // text with any other state.
         return std::string("(Not playing anything)");
     }},
    {"version",
     [](const SBridgeContext&, const std::string&) { return std::string("v") + kJinglorVersion; }},
    {"QueueSize",
     [](const SBridgeContext& c, const std::string&) {
         // A count of 1 gives "1 file", 3 gives "3 files". With nothing queued, an inactive player
         // answers an empty text, while any other state promises the request is next.
         const int n = c.queue.GetCount();
         if (n > 0)
             return "-- I have " + std::to_string(n) + (n == 1 ? " file" : " files") +
                    " ahead of your request.";
         if (c.scheduler.GetState() == EPlayerState::Inactive) return std::string();
         return std::string("-- Coming right up!");
     }},
};

constexpr SPokeTopic kPokes[] = {
    {"jinglor",
     [](CMircBridge& b, const std::string& data) {
         // The word NULL, matched in capitals only, is passed on as an empty name.
         b.Context().scheduler.PlayByName(data == "NULL" ? std::string() : data);
     }},
    {"stop",
     [](CMircBridge& b, const std::string&) { b.Context().scheduler.StopAndAdvance(false); }},
    {"UpdateOptions",
     [](CMircBridge& b, const std::string& data) {
         // Data that fails IsCleanName is dropped without a message.
         if (IsCleanName(data)) b.UpdateOptions(data);
     }},
    {"SetServiceName",
     [](CMircBridge& b, const std::string& data) { b.Context().mirc.SetServiceName(data); }},
    {"CTCPSound", [](CMircBridge& b, const std::string& data) { b.AutoRequestSound(data); }},
    {"queue",
     [](CMircBridge& b, const std::string& data) {
         // TakeWord shortens the string it is given, hence the copy of the const data. Its result,
         // the first word, is not used; Queue gets what follows it.
         std::string rest = data;
         TakeWord(rest);
         b.Queue(rest, true, true);
     }},
    {"queueRepeat", [](CMircBridge& b, const std::string& data) { b.QueueRepeat(data); }},
    {"queueDone", [](CMircBridge& b, const std::string& data) { b.QueueDone(data); }},
    {"ClearQueue", [](CMircBridge& b, const std::string&) { b.Context().host.ClearQueueAsking(); }},
    {"Suggestion", [](CMircBridge& b, const std::string& data) { b.AcceptSuggestion(data); }},
    {"UserInfoReq", [](CMircBridge& b, const std::string& data) { b.AnswerUserInfoReq(data); }},
    {"SetOption", [](CMircBridge& b, const std::string& data) { b.SetOption(data); }},
    {"SetDirIncoming", [](CMircBridge& b, const std::string& data) { b.SetDirIncoming(data); }},
};

}  // namespace

std::string CDdeTopics::Reply(const std::string& topic, const std::string& item) const
{
    for (const SRequestTopic& t : kRequests)
        if (EqualsNoCase(topic, t.topic)) return t.reply(bridge_.Context(), item);
    return "$null";
}

std::optional<std::string> CDdeTopics::OnRequest(const std::string& topic, const std::string& item)
{
    // Reply has a text even for an unknown topic, so the optional returned here always holds a
    // value.
    return Reply(topic, item);
}

// The item is left unnamed because no handler receives it: whatever a poke needs must be in its
// data.
bool CDdeTopics::OnPoke(const std::string& topic, const std::string&, const std::string& data)
{
    for (const SPokeTopic& t : kPokes) {
        if (EqualsNoCase(topic, t.topic)) {
            t.handle(bridge_, data);
            break;
        }
    }
    return true;
}
