// CMircBridge: announcements, the jukebox and sound pokes, suggestions, information
// requests and the options mIRC may change.
#include "mirc/CMircBridge.h"

#include "library/CPlayList.h"
#include "library/CQueueList.h"
#include "library/MediaKinds.h"
#include "mirc/CCommandBatch.h"
#include "mirc/CMircChannel.h"
#include "mirc/DdeText.h"
#include "mirc/IBridgeHost.h"
#include "mirc/OptionSync.h"
#include "platform/IClock.h"
#include "platform/IFileSystem.h"
#include "platform/IPrompter.h"
#include "player/CIgnoreList.h"
#include "player/CJinglorSettings.h"
#include "player/CPlayScheduler.h"
#include "player/IPlayEngine.h"

#include <algorithm>

namespace {

constexpr char kCtcp = '\x01';
// Starts a mIRC colour code when digits follow, as in "12"; alone it ends the colour.
constexpr char kColour = '\x03';

// Other users' text in a line that mIRC runs as it stands, and in one it evaluates.
std::string Plain(const std::string& text) { return MircSafe(text, false); }
std::string Evaluated(const std::string& text) { return MircSafe(text, true); }

// The script's kind words, "midis", "mods", "mp3s", "rams"; -1 for any other word.
int KindOfWord(const std::string& word)
{
    // In EMediaKind order, so the index found is the kind: "mp3s" gives 2, KIND_MP3. The match is
    // exact, so callers pass lower case.
    static const char* const kWords[4] = {"midis", "mods", "mp3s", "rams"};
    for (int k = 0; k < 4; ++k)
        if (word == kWords[k]) return k;
    return -1;
}

// `kind` must be 0 to 3; it indexes the table unchecked.
const char* KindArticleName(int kind)
{
    static const char* const kNames[4] = {"a MIDI", "a MOD", "an MP3", "a RealAudio"};
    return kNames[kind];
}

}  // namespace

// ---- Announcements -------------------------------------------------------------------------

void CMircBridge::AnnounceSong(const CSongFile& song, std::int64_t startTime)
{
    CPlayScheduler& scheduler = ctx_.scheduler;
    // A song that starts again right after itself is not announced twice, but its start time is
    // still recorded below.
    if (song.Filename() != scheduler.GetLastAnnouncedName()) {
        CCommandBatch batch = ctx_.mirc.MakeBatch();
        if (!batch.Open(EBatchMode::Fresh)) {
            ctx_.prompter.Error("Jinglor(): Unable to open temporary file for writing!");
        } else {
            BroadcastSong(song, startTime, batch);
            ShowSongLocally(song, batch);
            const int kind = GetMediaKind(song.Filename());
            if (kind == KIND_MOD || kind == KIND_RA) WarnNoLength(song, &batch);
            batch.WriteLine(std::string());
            // The lines exist only in memory until Close writes them, so it has to come before the
            // hand-over.
            batch.Close();
            ctx_.mirc.HandOverBatch(ctx_.mirc.GetServiceName(), EBatchAlias::Announcement);
        }
    }
    // The 30-second rule measures from the song just before, announced or not.
    scheduler.SetLastAnnounced(song.GetFilename(), startTime);
}

void CMircBridge::BroadcastSong(const CSongFile& song, std::int64_t startTime, CCommandBatch& batch)
{
    const CJinglorSettings& s = ctx_.settings;
    const int kind = GetMediaKind(song.Filename());
    // The range test comes first because an unknown extension gives NO_KIND (9999), which would
    // index far outside Broadcast.
    if (kind < 0 || kind > 3 || !s.Broadcast[kind] || s.RemoteControl) return;
    // AnnounceSong records the new start only after this call, so the scheduler still holds the
    // previous song's. With songs starting at 0, 20 and 40 seconds, both later ones stay silent:
    // each is 20 seconds after the one before it, although the third is 40 after the first.
    if (startTime < ctx_.scheduler.GetLastAnnouncedStart() + kBroadcastGap) return;

    // A setting of "#a #b" becomes "#a,#b", the form in which one message goes to several
    // channels.
    const std::string destination = TrimSpaces(
        s.Channels.empty() ? std::string("$jg_allchan") : ReplaceChar(s.Channels, ' ', ','));
    if (destination.empty()) return;

    // ColorBroadcast has three cases: 0 sends the line without colour codes around its parts, 1
    // colours them and also asks GetDisplayText for its coloured form, and any other value colours
    // only the parts added here.
    const std::string info = song.GetDisplayText(s.ColorBroadcast == 1, s);
    batch.WriteLine("/raw -q privmsg " + destination + " :" + kCtcp + "SOUND " +
                    Plain(song.GetFilename()) + kCtcp);
    // These lines start with "//" because mIRC has to evaluate $me and $+: for the nick Bob, "! $+
    // $me" becomes "!Bob". Song text in them therefore goes through Evaluated, while the "/raw"
    // line above takes Plain. The space after the second kColour keeps a digit at the start of the
    // song text from being read as a colour number.
    if (s.ColorBroadcast != 0) {
        batch.WriteLine("//.msg " + destination + " " + kColour + "12Jinglor 98:" + kColour + " " +
                        Evaluated(info) + " " + kColour + "10To get: ! $+ $me " +
                        Evaluated(song.GetFilename()) + kColour);
    } else {
        batch.WriteLine("//.msg " + destination + " Jinglor 98: " + Evaluated(info) +
                        " To get: ! $+ $me " + Evaluated(song.GetFilename()));
    }
}

void CMircBridge::ShowSongLocally(const CSongFile& song, CCommandBatch& batch)
{
    const CJinglorSettings& s = ctx_.settings;
    if (!s.LocalDisplay) return;
    // "-a" makes /echo write to mIRC's active window.
    const std::string window = s.TargetWindow.empty() ? std::string("-a") : s.TargetWindow;
    const std::string info = song.GetDisplayText(s.ColorBroadcast == 1, s);
    batch.WriteLine("/echo " + window + " " + kColour + "12*** " + Plain(song.GetFilename()) + ":" +
                    kColour + " " + Plain(info));
}

// With a batch the warning becomes one more line of it, run with the announcement; with null it
// goes to mIRC at once as a command of its own.
void CMircBridge::WarnNoLength(const CSongFile& song, CCommandBatch* batch)
{
    if (song.length > 0) return;
    if (ctx_.engine.IsMidi()) return;
    const std::string text = std::string("/echo -a ") + kColour +
                             "4*** WARNING: " + Plain(song.GetFilename()) +
                             " does not have a length set! Jinglor will not be able to continue "
                             "past this file until you set a length for it." +
                             kColour;
    if (batch) batch->WriteLine(text);
    else ctx_.mirc.SendMircCommand(ctx_.mirc.GetServiceName(), text);
}

// ---- Requests and sounds -------------------------------------------------------------------

bool CMircBridge::AppendToBatch(const std::string& line, const char* failure)
{
    CCommandBatch batch = ctx_.mirc.MakeBatch();
    if (!batch.Open(ctx_.mirc.AddingMode())) {
        ctx_.prompter.Error(failure);
        return false;
    }
    // Reached only once the file is open, so a failed Open is not reported to the channel as an
    // addition.
    ctx_.mirc.BatchAddedTo();
    batch.WriteLine(line);
    batch.Close();
    return true;
}

// `check` is false when the caller has already found the name in the playlist. With `log` set, a
// false result can also mean that the name was queued but the batch file could not be opened.
bool CMircBridge::Queue(const std::string& name, bool check, bool log)
{
    if (check && ctx_.playlist.IndexOf(name) < 0) return false;
    if (!ctx_.queue.Add(name)) return false;
    ctx_.timers.SetTimer(CPlayScheduler::kQueueRefreshTimer, CPlayScheduler::kQueueRefreshMs);
    if (log) {
        // Split as "% $+ jg_queuetemp", the variable's name survives evaluation and tells /set
        // what to assign; the second, unsplit %jg_queuetemp is replaced by its value. If it holds
        // "a.mid", adding b.mid leaves "a.mid, b.mid".
        return AppendToBatch("//set % $+ jg_queuetemp %jg_queuetemp $+ , " + Evaluated(name),
                             "Queue(): Unable to open temp file for writing.");
    }
    return true;
}

void CMircBridge::QueueRepeat(const std::string& data)
{
    std::string rest = data;
    // The first word is not used here, but it has to come off so that the next one is the count.
    TakeWord(rest);
    const int count = std::min(LeadingInt(TakeWord(rest)), kMaxQueueRepeat);
    // The name is sent with 0x7F in place of its blanks.
    const std::string name = ReplaceChar(rest, '\x7F', ' ');
    bool last = false;
    // Logging is off for the single additions so that the whole run gives one line: a count of 3
    // logs the name once, followed by "(3 times)". The outcome of the last addition decides
    // whether that line is written.
    for (int i = 0; i < count; ++i) last = Queue(name, true, false);
    // A count below 1 queues nothing and so logs nothing.
    if (count < 1 || !last) return;
    std::string line = "//set % $+ jg_queuetemp %jg_queuetemp $+ , " + Evaluated(name);
    if (count >= 2) line += " (" + std::to_string(count) + " times)";
    AppendToBatch(line, "QueueRepeat(): Unable to open temp file for writing.");
}

void CMircBridge::QueueDone(const std::string& replyService)
{
    if (!IsCleanName(replyService)) return;
    // Opened in the same mode as AppendToBatch uses, so in Append mode the queue lines already in
    // the file stay ahead of this closing command and run before it.
    CCommandBatch batch = ctx_.mirc.MakeBatch();
    if (!batch.Open(ctx_.mirc.AddingMode())) {
        ctx_.prompter.Error("QueueDone(): Unable to open temp file for writing.");
        return;
    }
    ctx_.mirc.BatchAddedTo();
    const std::string& window = ctx_.settings.TargetWindow;
    batch.WriteLastLine(window.empty() ? std::string("//jg_queuedone -a")
                                       : "//jg_queuedone " + window);
    batch.Close();
    ctx_.mirc.HandOverBatch(replyService, EBatchAlias::QueueDone);
}

void CMircBridge::AutoRequestSound(const std::string& data)
{
    std::string rest = data;
    const std::string replyService = TakeWord(rest);
    const std::string nick = TakeWord(rest);
    // Refers to `rest`, which now holds everything after the two words, blanks included. Taking
    // another word from `rest` would change the name as well.
    const std::string& name = rest;
    if (!IsCleanName(replyService) || !IsNickname(nick)) return;

    const int kind = GetMediaKind(name);
    // Also keeps NO_KIND from being used as an index into AutoRequest below.
    if (kind == NO_KIND) return;
    // Another user's sound names a bare file. One with a separator would make the Incoming
    // Directory test below look elsewhere on the disk (and tell that user what is there).
    if (name.find_first_of("/\\") != std::string::npos) return;
    // A repeat of the last sound is ignored, whatever its case, until kSoundTimer clears
    // lastSound_. Only one name is remembered: for a.mid, b.mid, a.mid in quick succession all
    // three are handled, since b.mid replaced the first.
    if (EqualsNoCase(name, lastSound_)) return;
    lastSound_ = name;
    ctx_.timers.KillTimer(kSoundTimer);
    ctx_.timers.SetTimer(kSoundTimer, kSoundMs);

    const CJinglorSettings& s = ctx_.settings;
    // -1 means both "not in the playlist" and "not looked up yet"; `looked` tells them apart, so
    // the playlist is searched at most once.
    int index = -1;
    bool looked = false;
    if (s.AutoRequest[kind]) {
        index = ctx_.playlist.IndexOf(name);
        looked = true;
        // The sender is asked for the file only if the playlist lacks it, an Incoming Directory is
        // set, the file is not already there and the name is not on the ignore list. The message
        // "!nick file" has the form that BroadcastSong advertises after "To get:".
        if (index == -1 && !s.DirIncoming.empty() && !ctx_.fs.FileExists(s.DirIncoming + name) &&
            !ctx_.ignore.Contains(name)) {
            ctx_.mirc.SendMircCommand(replyService, "/.msg " + Plain(nick) + " !" + Plain(nick) +
                                                        " " + Plain(name) + " " + kColour +
                                                        "12(Jinglor Auto-Request)" + kColour);
        }
    }
    if (s.RemoteControl) {
        if (!looked) index = ctx_.playlist.IndexOf(name);
        if (index != -1) {
            // The lookup above has already found the name, so Queue is told not to check again. An
            // inactive player starts the song at once; in any other state it waits its turn.
            if (ctx_.scheduler.GetState() == EPlayerState::Inactive)
                ctx_.scheduler.PlayByName(name);
            else Queue(name, false, false);
        }
    }
}

void CMircBridge::OnSoundTimer()
{
    // Stopped at its first tick, so it acts as a one-shot; the next new sound starts it again.
    ctx_.timers.KillTimer(kSoundTimer);
    lastSound_.clear();
}

// ---- Suggestions, information and options --------------------------------------------------

void CMircBridge::UpdateOptions(const std::string& service)
{
    ::UpdateOptions(ctx_.mirc, ctx_.settings, service);
}

void CMircBridge::SetOption(const std::string& data)
{
    std::string rest = data;
    const std::string replyService = TakeWord(rest);
    if (!IsCleanName(replyService)) return;
    std::string option = ToLowerAscii(TakeWord(rest));
    std::string second = ToLowerAscii(TakeWord(rest));
    // Lowered as a whole because the "noupdate" branch takes its kind word from here, and
    // KindOfWord knows lower case only.
    rest = ToLowerAscii(rest);
    int value = LeadingInt(rest);
    bool sync = true;
    // "noupdate" pushes the other words one place to the right. For "svc noupdate play mp3s 1" the
    // first reading gives option "noupdate", second "play" and rest "mp3s 1"; shifting makes them
    // "play", "mp3s" and the value 1, as "svc play mp3s 1" would give directly.
    if (option == "noupdate") {
        option = second;
        second = TakeWord(rest);
        value = LeadingInt(rest);
        sync = false;
    }

    CJinglorSettings& s = ctx_.settings;
    const int kind = KindOfWord(second);
    if (option == "play") {
        if (kind == KIND_MIDI) {
            s.Play[KIND_MIDI] = value;
        } else if (kind > 0) {
            // Switching a kind off always works; switching it on needs a player set up for it, and
            // without one the old setting stays. MIDI, handled above, has no such condition.
            if (value == 0) {
                s.Play[kind] = 0;
            } else if (!s.Players[kind].empty()) {
                s.Play[kind] = value;
            } else {
                SPrompt prompt;
                prompt.text = std::string("ERROR: You must set up ") + KindArticleName(kind) +
                              " player in Jinglor before you can play files of this type.  Use "
                              "the Options Dialog to do this.";
                prompt.icon = EPromptIcon::Error;
                prompt.systemModal = true;
                ctx_.prompter.Ask(prompt);
            }
        }
        ctx_.scheduler.RebuildRandomLists();
    } else if (option == "show") {
        if (kind >= 0) s.Broadcast[kind] = value;
    } else if (option == "areq") {
        if (kind >= 0) s.AutoRequest[kind] = value;
    } else if (option == "localdisplay") {
        // Options without a kind carry their value as the second word, as in "localdisplay 1", so
        // `value` is not used for them.
        s.LocalDisplay = LeadingInt(second);
    } else if (option == "randompick") {
        s.RandomPick = LeadingInt(second);
    } else if (option == "remotecontrol") {
        s.RemoteControl = LeadingInt(second);
    } else if (option == "acceptrequests") {
        s.AcceptRequests = LeadingInt(second);
    } else if (option == "showcolor") {
        s.ColorBroadcast = LeadingInt(second);
    }
    // Also runs after a refused or unknown option, with the settings as they then stand.
    if (sync) UpdateOptions(replyService);
}

void CMircBridge::SetDirIncoming(const std::string& data)
{
    std::string rest = data;
    const int count = LeadingInt(TakeWord(rest));
    // Nothing after the count leaves the setting unchanged, so "0" alone does not clear it; a zero
    // count with some text behind it, such as "0 x", does. A positive count says how many
    // characters of the rest form the folder: "5 C:\In" keeps all five.
    if (rest.empty()) return;
    // The separator is added as the ini reader adds it: the auto-request test joins the
    // folder and a file name directly.
    const std::string dir =
        count <= 0 ? std::string() : rest.substr(0, static_cast<std::size_t>(count));
    ctx_.settings.DirIncoming = dir.empty() ? dir : CJinglorSettings::WithSeparator(dir);
}

void CMircBridge::AcceptSuggestion(const std::string& data)
{
    // One question at a time: each would be a system-modal box nested in the one before,
    // holding its conversation, so another user could stack them without end. Those that
    // arrive meanwhile wait (a few) and are asked in turn once the open one is answered.
    if (askingSuggestion_) {
        // OfferSuggestion runs before the size test, so a suggestion that needs no question is
        // settled even when the queue is full. One that does need a question is dropped without a
        // reply once kMaxWaitingSuggestions are waiting.
        if (!OfferSuggestion(data, false) && waitingSuggestions_.size() < kMaxWaitingSuggestions)
            waitingSuggestions_.push_back(data);
        return;
    }
    askingSuggestion_ = true;
    OfferSuggestion(data, true);
    // More suggestions can arrive while a question is open, so the queue is tested afresh after
    // each answer. The entry is copied and removed before it is offered, because the deque may
    // grow meanwhile. The flag stays set until the queue is empty, which keeps later arrivals on
    // the waiting path.
    while (!waitingSuggestions_.empty()) {
        const std::string next = waitingSuggestions_.front();
        waitingSuggestions_.pop_front();
        OfferSuggestion(next, true);
    }
    askingSuggestion_ = false;
}

// Returns true when the suggestion is finished with: malformed, about a song not in the playlist,
// or answered by the user. False comes back only when `mayAsk` is false and a question is still
// needed; the caller then keeps `data`, which is read again from the start later, against the
// playlist as it is by then.
bool CMircBridge::OfferSuggestion(const std::string& data, bool mayAsk)
{
    std::string rest = data;
    const std::string replyService = TakeWord(rest);
    const std::string nick = TakeWord(rest);
    if (!IsCleanName(replyService) || !IsNickname(nick)) return true;
    CSongFile suggested;
    suggested.ReadLegacyLine(rest);

    const CSongFile own = ctx_.playlist.GetSong(suggested.GetFilename());
    // A length already known here wins over the suggested one. It is set before the question is
    // built, so the user sees exactly what would be stored.
    if (own.length > 0) suggested.SetLength(own.length);
    if (suggested.Filename().empty() || own.Filename().empty()) {
        ctx_.mirc.SendMircCommand(replyService, "/.notice " + Plain(nick) +
                                                    " (Jinglor) I don't have " +
                                                    Plain(suggested.GetFilename()) + "!");
        return true;
    }
    if (!mayAsk) return false;

    const CJinglorSettings& s = ctx_.settings;
    SPrompt question;
    question.text = nick + " has sent you info about " + suggested.GetFilename() + ":\n\n" +
                    "You have: " + own.GetDisplayText(false, s) + "\n" + nick +
                    " suggests: " + suggested.GetDisplayText(false, s) + "\n\n" +
                    "Do you wish to accept this info?";
    question.buttons = EPromptButtons::YesNo;
    question.icon = EPromptIcon::Question;
    question.defaultAnswer = EPromptAnswer::Yes;
    question.systemModal = true;
    // Both calls come before Ask, which does not return until the user has answered.
    ctx_.host.BringToForeground();
    ctx_.mirc.NotifyMircAttention(replyService);
    if (ctx_.prompter.Ask(question) != EPromptAnswer::Yes) return true;

    ctx_.playlist.UpdateOrAdd(suggested, false);
    if (ctx_.host.ShowsTitles()) ctx_.host.RebuildTreeAndSelect(suggested.GetFilename());
    CPlayScheduler& scheduler = ctx_.scheduler;
    // The player holds its own record of the current song, so updating the playlist alone would
    // leave the old details on display while that song plays.
    if (suggested.Filename() == scheduler.GetCurrentSong().Filename() &&
        scheduler.GetState() == EPlayerState::Playing) {
        scheduler.ReplaceCurrentSong(suggested);
        scheduler.UpdateDisplay();
    }
    ctx_.mirc.SendMircCommand(replyService, "/.notice " + Plain(nick) +
                                                " (Jinglor) Thanks for the update on " +
                                                Plain(suggested.GetFilename()) + "!");
    return true;
}

void CMircBridge::AnswerUserInfoReq(const std::string& data)
{
    std::string rest = data;
    const std::string replyService = TakeWord(rest);
    const std::string nick = TakeWord(rest);
    if (!IsCleanName(replyService) || !IsNickname(nick)) return;
    // Both names are single words with 0x7F for their blanks: the first is looked up, the second
    // is the name the reply carries.
    const std::string name = ReplaceChar(TakeWord(rest), '\x7F', ' ');
    const std::string replyName = ReplaceChar(TakeWord(rest), '\x7F', ' ');

    CSongFile entry = ctx_.playlist.GetSong(name);
    if (!entry.Filename().empty()) {
        // Changes only this local entry; the playlist keeps the song under its own name.
        entry.SetFilename(replyName);
        ctx_.mirc.SendMircCommand(replyService, "/.ctcpreply " + Plain(nick) +
                                                    " RU98_USERINFOREQ " +
                                                    Plain(entry.FormatLegacyLine()));
    } else {
        ctx_.mirc.SendMircCommand(replyService, "/.notice " + Plain(nick) +
                                                    " (Jinglor) I don't have " + Plain(name) + "!");
    }
}
