// CPlayScheduler: play by name, stop and advance, the tick and the MP3 length poll.
#include "player/CPlayScheduler.h"

#include "library/CPlayList.h"
#include "library/CQueueList.h"
#include "library/MediaKinds.h"
#include "platform/IClock.h"
#include "platform/IFileSystem.h"
#include "platform/IPrompter.h"
#include "player/CHeldBoxes.h"
#include "player/CJinglorSettings.h"
#include "player/IPlayEngine.h"
#include "player/IPlayerView.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kSequencerEndDelayMs = 1000;
constexpr int kWinampRetryMs = 2000;
constexpr int kWinampMaxTries = 3;
constexpr int kTicksPerSecond = 1000 / CPlayScheduler::kTickMs;
// The progress bar's range is a 16-bit value.
constexpr int kProgressMax = 65535;

// What a start says when no file could be drawn at all.
constexpr const char* kNothingToPlay = "ERROR: Jinglor is unable to find any files to play!";

bool IsPlayableKind(int kind) { return kind >= KIND_MIDI && kind <= KIND_RA; }

std::string ShortTime(std::int64_t seconds) { return FormatTime(static_cast<int>(seconds), false); }

}  // namespace

CPlayScheduler::CPlayScheduler(SSchedulerContext context) : ctx_(context) {}

void CPlayScheduler::PlayByName(const std::string& name)
{
    const EPlayerState before = state_;
    // The boxes of this start are shown once what comes next is decided. The tick goes on
    // under a modal box, so a start that failed never holds up the songs after it.
    CHeldBoxes boxes;
    const CJinglorSettings& settings = ctx_.settings;
    if (!settings.Play[0] && !settings.Play[1] && !settings.Play[2] && !settings.Play[3]) {
        SPrompt prompt;
        prompt.text =
            "ERROR: Your current options setup isn't allowing Jinglor to play anything!  Please "
            "go into the options dialog and select \"Play\" for at least one filetype before "
            "continuing.";
        prompt.icon = EPromptIcon::Error;
        prompt.systemModal = true;
        boxes.Ask(prompt);
        // Nothing may play, so a countdown has nothing left to try.
        AfterFailedStart(before, prompt.text, true);
        ShowHeldBoxes(boxes);
        return;
    }

    CSongFile song;
    if (!name.empty()) {
        song = ctx_.playlist.GetSong(name);
        if (song.Filename().empty())
            boxes.Error("ERROR: '" + name + "' was not found in your Playlist.");
    }
    // The name tried: a Queue entry the Master Playlist no longer holds has no song record.
    std::string tried = song.GetFilename();
    if (song.Filename().empty()) song = TakeNextSong(boxes, tried);

    std::string path = song.GetPath(settings, false);
    if (!path.empty() && !ctx_.fs.FileExists(path)) path = song.GetPath(settings, true);

    bool started = false;
    std::string failure;
    if (tried.empty()) {
        // Nothing could be drawn; the alternating pick has said so already.
        failure = kNothingToPlay;
        if (!boxes.Holds(failure)) boxes.Error(failure);
    } else if (path.empty()) {
        failure = "ERROR: Unable to locate " + tried + "!";
        boxes.Error(failure);
    } else {
        const int kind = GetMediaKind(song.Filename());
        // A kind that may not play is passed over without a word.
        if (!IsPlayableKind(kind) || !settings.Play[kind]) {
            failure = "not allowed: " + song.GetFilename();
        } else if (ctx_.engine.Start(song, settings, boxes)) {
            started = true;
        } else {
            failure = ctx_.engine.GetLastError();
            if (failure.empty()) failure = "failed: " + song.GetFilename();
        }
    }
    if (started) AfterSuccessfulStart(song.length);
    else AfterFailedStart(before, failure, tried.empty());
    ctx_.view.RefreshPlayerButtons();
    ShowHeldBoxes(boxes);
}

void CPlayScheduler::ShowHeldBoxes(const CHeldBoxes& boxes)
{
    for (const SPrompt& prompt : boxes.Held()) {
        // A start that fails while the box of an earlier one is still open shows none of its
        // own: an unattended jukebox would pile them up, one for every song it tried.
        if (boxesOpen_ > 0) return;
        ++boxesOpen_;
        ctx_.prompter.Ask(prompt);
        --boxesOpen_;
    }
}

void CPlayScheduler::AfterFailedStart(EPlayerState before, const std::string& failure,
                                      bool nothingLeft)
{
    // Something decided meanwhile (a Stop, another start under the box): that stands.
    if (state_ != before) return;
    // Nothing was playing or counting down: the state stays as it was.
    if (before == EPlayerState::Inactive) return;
    // The song that played goes on when the engine did not stop it.
    if ((before == EPlayerState::Playing || before == EPlayerState::Waiting) &&
        ctx_.engine.IsActive())
        return;

    // Nothing plays now. As after any song that ends: stand by and go on with the next one,
    // unless nothing is left to try or the same failure came twice in a row.
    ctx_.timers.KillTimer(kSequencerEndTimer);
    const bool again = !lastFailure_.empty() && failure == lastFailure_;
    const CJinglorSettings& settings = ctx_.settings;
    const bool more = ctx_.queue.GetCount() > 0 || (settings.RandomPick && !settings.RemoteControl);
    state_ = EPlayerState::Inactive;
    phase_ = 0;
    if (!nothingLeft && !again && more) {
        state_ = EPlayerState::Standby;
        phase_ = settings.Delays[0] * kTicksPerSecond;
        lastFailure_ = failure;
    } else {
        lastFailure_.clear();
    }
    UpdateDisplay();
    RefreshIcon(0);
}

CSongFile CPlayScheduler::TakeNextSong(IPrompter& boxes, std::string& tried)
{
    CQueueList& queue = ctx_.queue;
    if (queue.GetCount() == 0) {
        CSongFile song = random_.NextRandomSong(ctx_.playlist, ctx_.settings, boxes);
        tried = song.GetFilename();
        return song;
    }

    const std::string head = queue.GetAt(0);
    tried = head;
    CSongFile song = ctx_.playlist.GetSong(head);
    queue.RemoveAt(0);
    if (ctx_.settings.CycleQueue && ctx_.playlist.IndexOf(head) >= 0 && queue.Add(head)) {
        ctx_.timers.SetTimer(kQueueRefreshTimer, kQueueRefreshMs);
    } else {
        ctx_.view.RefreshQueuePanel();
    }
    return song;
}

void CPlayScheduler::AfterSuccessfulStart(int knownLength)
{
    lastFailure_.clear();
    current_ = ctx_.engine.GetCurrentSong();
    startTime_ = ctx_.clock.Now();
    state_ = EPlayerState::Waiting;
    // Stores the length the sequencer or the file reported, and the path found on the way.
    ctx_.playlist.UpdateOrAdd(current_, false);
    // The Queue's total counts this song's length wherever the Queue holds it.
    if (current_.length > 0 && current_.length != knownLength) ctx_.view.RefreshQueuePanel();

    // A one-second advance still pending from the song before must not end this one.
    ctx_.timers.KillTimer(kSequencerEndTimer);

    const int kind = GetMediaKind(current_.Filename());
    if (kind == KIND_MIDI) {
        state_ = EPlayerState::Playing;
    } else if (kind == KIND_MP3 || (kind == KIND_RA && current_.length <= 0)) {
        // The player is asked for the clock of an MP3, and for the length of a kind that no
        // library reads.
        winampTries_ = 0;
        ctx_.timers.SetTimer(kWinampTimer, kWinampRetryMs);
    }

    UpdateDisplay();
    RelabelCurrent();
    ctx_.view.AnnounceSong(current_, startTime_);
}

void CPlayScheduler::RelabelCurrent()
{
    if (ctx_.view.ShowsTitles())
        ctx_.view.RelabelTreeItem(current_.GetFilename(),
                                  current_.GetDisplayText(false, ctx_.settings));
}

void CPlayScheduler::StopAndAdvance(bool advance)
{
    // A pending one-second advance belongs to the song stopped here; left running it would
    // end the next song, or start one after Stop was pressed.
    ctx_.timers.KillTimer(kSequencerEndTimer);
    ctx_.engine.Stop();
    state_ = EPlayerState::Inactive;
    phase_ = 0;

    const CJinglorSettings& settings = ctx_.settings;
    if (advance &&
        (ctx_.queue.GetCount() > 0 || (settings.RandomPick && !settings.RemoteControl))) {
        state_ = EPlayerState::Standby;
        // Repeat through the Queue: the same song again starts without the pause.
        phase_ = EqualsNoCase(ctx_.queue.GetAt(0), current_.Filename())
                     ? 0
                     : settings.Delays[0] * kTicksPerSecond;
    }

    UpdateDisplay();
    OnTick();
    ctx_.view.RefreshPlayerButtons();
}

void CPlayScheduler::OnSequencerCompletion(EMciNotify code)
{
    if (state_ != EPlayerState::Playing || code != EMciNotify::Successful) return;
    // A MIDI that is followed by another file gets one second of silence first; a song
    // repeated through the Queue goes on at once.
    if (ctx_.engine.IsMidi() && ctx_.queue.GetAt(0) != current_.Filename())
        ctx_.timers.SetTimer(kSequencerEndTimer, kSequencerEndDelayMs);
    else StopAndAdvance(true);
}

bool CPlayScheduler::OnTimer(int id)
{
    if (id == kTickTimer) {
        OnTick();
        return true;
    }
    if (id == kSequencerEndTimer) {
        ctx_.timers.KillTimer(kSequencerEndTimer);
        StopAndAdvance(true);
        return true;
    }
    if (id == kWinampTimer) {
        OnWinampTimer();
        return true;
    }
    return false;
}

void CPlayScheduler::OnWinampTimer()
{
    ctx_.timers.KillTimer(kWinampTimer);
    // The poll belongs to the MP3 that armed it. Once that song is stopped or followed by
    // another kind, a player that still answers is not ours to believe.
    const int kind = GetMediaKind(current_.Filename());
    if (!ctx_.engine.IsActive() || (kind != KIND_MP3 && kind != KIND_RA) ||
        (state_ != EPlayerState::Waiting && state_ != EPlayerState::Playing))
        return;

    ++winampTries_;
    const SPlayerReport report = ctx_.engine.QueryWinamp();
    const bool found = report.lengthSeconds > 0;
    if (found) {
        current_.SetLength(report.lengthSeconds);
        ctx_.playlist.UpdateOrAdd(current_, false);
        if (report.positionMs > 0) {
            state_ = EPlayerState::Playing;
            startTime_ = ctx_.clock.Now() - (report.positionMs + 500) / 1000;
        }
        UpdateDisplay();
        RelabelCurrent();
    }
    if (!found && winampTries_ < kWinampMaxTries)
        ctx_.timers.SetTimer(kWinampTimer, kWinampRetryMs);
    // A RealAudio song's announcement carried the warning already.
    else if (kind == KIND_MP3) ctx_.view.WarnNoLength(current_);
}

void CPlayScheduler::OnTick()
{
    if ((state_ == EPlayerState::Waiting || state_ == EPlayerState::Playing) &&
        ctx_.engine.HasPlayerEnded()) {
        // A player program that exits, at the end of its song or sooner, has ended that song:
        // nothing would ever stop the clock otherwise.
        StopAndAdvance(true);
        return;
    }
    switch (state_) {
    case EPlayerState::Waiting:
        TickWaiting();
        if (state_ == EPlayerState::Playing) TickPlaying();
        break;
    case EPlayerState::Playing: TickPlaying(); break;
    case EPlayerState::Standby: TickStandby(); break;
    case EPlayerState::Inactive: TickInactive(); break;
    }
}

void CPlayScheduler::TickWaiting()
{
    const int kind = GetMediaKind(current_.Filename());
    const int loadDelay = kind >= KIND_MOD && kind <= KIND_RA ? ctx_.settings.Delays[kind] : 0;
    const std::int64_t d = loadDelay - 1;
    const std::int64_t now = ctx_.clock.Now();
    const std::int64_t e = now - startTime_;
    AdvancePhase();
    RefreshIcon(phase_);
    if (e > d) {
        startTime_ = now;
        state_ = EPlayerState::Playing;
        return;
    }
    blink_ = !blink_;
    ctx_.view.SetTimeLabel(blink_ ? "-" + ShortTime(d - e) : std::string());
    if (phase_ % 2 == 0) {
        RotateMarquee();
        ctx_.view.SetCaption(CaptionBase() + ": (Wait) " + marquee_);
    }
}

void CPlayScheduler::TickPlaying()
{
    const int n = current_.length;
    const std::int64_t e = ctx_.clock.Now() - startTime_;
    AdvancePhase();
    RefreshIcon(phase_);
    const bool midi = ctx_.engine.IsMidi();
    if (n > 0) {
        ctx_.view.SetProgressPos(static_cast<int>(std::min<std::int64_t>(e, kProgressMax)));
        if (!midi && e > n) {
            // An external player's song is over when its length has passed. Ending it
            // repaints the panel for what comes next, so this tick paints nothing more.
            OnSequencerCompletion(EMciNotify::Successful);
            return;
        }
    } else {
        blink_ = !blink_ && !midi;
        ctx_.view.SetProgressPos(blink_ ? 1 : 0);
    }
    const std::string elapsed = ShortTime(e);
    ctx_.view.SetTimeLabel(elapsed);
    if (phase_ % 2 == 0) {
        RotateMarquee();
        ctx_.view.SetCaption(CaptionBase() + ": (" + elapsed + ") " + marquee_);
    }
}

void CPlayScheduler::TickStandby()
{
    --phase_;
    const int s = phase_ / kTicksPerSecond + 1;
    const std::string left = ShortTime(s);
    ctx_.view.SetTimeLabel("-" + left);
    ctx_.view.SetProgressPos(0);
    if (phase_ % 2 == 0) ctx_.view.SetCaption(CaptionBase() + ": (-" + left + ")");
    if (phase_ <= 0) {
        // The player stays in Standby while it tries; a start that fails counts the delay
        // down again before the next try, whether or not its box is still open.
        phase_ = 0;
        PlayByName(std::string());
    }
    RefreshIcon(0);
}

void CPlayScheduler::TickInactive()
{
    AdvancePhase();
    if (phase_ != 0) return;
    RefreshIcon(0);
    ctx_.view.SetCaption("Jinglor 98");
    ctx_.view.SetProgressPos(0);
    ctx_.view.SetTimeLabel(std::string());
}

void CPlayScheduler::RefreshIcon(int phase)
{
    int icon = kIconProgram;
    switch (state_) {
    case EPlayerState::Playing:
        icon = phase == 0 ? kIconPlaying0 : phase == 2 ? kIconPlaying2 : kIconPlaying1;
        break;
    case EPlayerState::Inactive:
        icon = ctx_.settings.RemoteControl ? kIconStandby : kIconInactive;
        break;
    case EPlayerState::Standby:
    case EPlayerState::Waiting: icon = kIconStandby; break;
    }
    if (icon != icon_) {
        icon_ = icon;
        ctx_.view.SetIcon(icon);
    }
    ctx_.view.RefreshIconAndStatus();
}

void CPlayScheduler::RotateMarquee()
{
    // One character is one UTF-8 sequence: moving a lone byte would show broken text.
    std::size_t first = 1;
    while (first < marquee_.size() && (static_cast<unsigned char>(marquee_[first]) & 0xC0) == 0x80)
        ++first;
    if (first < marquee_.size())
        std::rotate(marquee_.begin(), marquee_.begin() + static_cast<std::ptrdiff_t>(first),
                    marquee_.end());
}

std::string CPlayScheduler::CaptionBase() const
{
    return ctx_.view.IsMinimized() ? "RU98" : "Jinglor 98";
}

void CPlayScheduler::UpdateDisplay()
{
    IPlayerView& view = ctx_.view;
    if ((state_ == EPlayerState::Playing || state_ == EPlayerState::Waiting) &&
        !current_.Filename().empty()) {
        const std::string display = current_.GetDisplayText(false, ctx_.settings);
        marquee_ = current_.GetFilename() + ": " + display + " *** ";
        const std::string size = GetFileSizeText(&ctx_.fs, current_.GetCachedPath());
        view.SetSongFields(current_.GetFilename() + " (" + size + ")", current_.GetTitle(),
                           current_.GetDescription());
        view.SetLengthLabel(current_.GetLengthText());
        if (current_.length > 0) {
            view.SetProgressRange(0, std::min(current_.length, kProgressMax));
        } else {
            view.SetProgressRange(0, 1);
            blink_ = false;
        }
        return;
    }
    view.SetSongFields(std::string(), std::string(), std::string());
    view.SetTimeLabel(std::string());
    view.SetLengthLabel(std::string());
    view.SetProgressRange(0, 100);
    view.SetProgressPos(0);
}

void CPlayScheduler::RebuildRandomLists(int kind)
{
    random_.Rebuild(kind, ctx_.playlist, ctx_.settings);
}
