// CPlayScheduler: decides what plays and when, and keeps the player panel, the caption and
// the window icon up to date while it runs.
//
// It takes the next file from the Queue or draws one at random, starts it through the
// engine, counts its time on the 200 ms tick, notices its end, waits the delay between songs
// and goes on. All timing is in whole seconds of the wall clock, so a late tick never shifts
// a song's clock. The main window owns one and routes to it the tick, timers 1354 and 1355
// and the sequencer's completion notice.
#pragma once

#include "library/CSongFile.h"
#include "platform/IMci.h"
#include "player/CRandomLists.h"

#include <cstdint>
#include <string>

class CHeldBoxes;
class CJinglorSettings;
class CPlayList;
class CQueueList;
class IClock;
class IFileSystem;
class IPlayEngine;
class IPlayerView;
class IPrompter;
class ITimerService;

// The numeric codes are those the DDE "PlayerState" reply reports.
enum class EPlayerState : int { Playing = 1001, Inactive = 1002, Standby = 1003, Waiting = 1004 };

// Everything the scheduler works with; all owned by the main window and outliving it.
struct SSchedulerContext {
    IPlayEngine& engine;
    IPlayerView& view;
    IClock& clock;
    ITimerService& timers;
    IPrompter& prompter;
    IFileSystem& fs;
    CPlayList& playlist;
    CQueueList& queue;
    CJinglorSettings& settings;
};

class CPlayScheduler {
public:
    static constexpr int kTickTimer = 1351;
    static constexpr int kTickMs = 200;
    static constexpr int kSequencerEndTimer = 1354;
    static constexpr int kWinampTimer = 1355;
    // The Queue panel's refresh after lines were added, whoever added them (a request, a
    // cycled song, Queue All): one timer, so a burst of additions refreshes once.
    static constexpr int kQueueRefreshTimer = 1359;
    static constexpr int kQueueRefreshMs = 200;

    static constexpr int kIconProgram = 128;
    static constexpr int kIconPlaying1 = 172;
    static constexpr int kIconPlaying0 = 173;
    static constexpr int kIconPlaying2 = 174;
    static constexpr int kIconStandby = 175;
    static constexpr int kIconInactive = 176;

    explicit CPlayScheduler(SSchedulerContext context);

    // Starts the named file, or the next one (Queue head, else a random pick) when `name` is
    // empty. Failures are shown to the user. A failure that leaves nothing playing (the
    // engine stopped the old song first, or a countdown ended) stands by for the next song,
    // as the end of a song does; Inactive when nothing is left to try or the same failure
    // came twice in a row. A song that still plays, or an Inactive player, stays as it was.
    void PlayByName(const std::string& name);
    // Stops the current song; with `advance` set, schedules the next one.
    void StopAndAdvance(bool advance);
    // The completion notice of "play sequencer notify".
    void OnSequencerCompletion(EMciNotify code);
    // Timer 1351.
    void OnTick();
    // Timers 1354 and 1355; false for an id that is not the scheduler's.
    bool OnTimer(int id);

    // Rebuilds the random pool of `kind`, or all of them when it is outside 0..3.
    void RebuildRandomLists(int kind = CRandomLists::kAllKinds);
    // Refreshes the player panel from the current song and the state.
    void UpdateDisplay();
    // The Playlist Editor handed back a playlist holding a new record for the current song.
    void ReplaceCurrentSong(const CSongFile& song) { current_ = song; }

    EPlayerState GetState() const { return state_; }
    // Ticks left before the next song while in Standby.
    int GetCountdown() const { return phase_; }
    int GetPhase() const { return phase_; }
    const CSongFile& GetCurrentSong() const { return current_; }
    std::int64_t GetStartTime() const { return startTime_; }
    int GetIcon() const { return icon_; }
    int GetWinampTries() const { return winampTries_; }
    const std::string& GetMarquee() const { return marquee_; }
    const CRandomLists& GetRandomLists() const { return random_; }
    CRandomLists& GetRandomLists() { return random_; }

    // Kept for the announcements, which read and set them.
    const std::string& GetLastAnnouncedName() const { return lastAnnouncedName_; }
    std::int64_t GetLastAnnouncedStart() const { return lastAnnouncedStart_; }
    void SetLastAnnounced(const std::string& name, std::int64_t start)
    {
        lastAnnouncedName_ = name;
        lastAnnouncedStart_ = start;
    }

private:
    // `knownLength`: the Master Playlist's length of the song before it started.
    void AfterSuccessfulStart(int knownLength);
    void AfterFailedStart(EPlayerState before, const std::string& failure, bool nothingLeft);
    void OnWinampTimer();
    void TickWaiting();
    void TickPlaying();
    void TickStandby();
    void TickInactive();
    void RefreshIcon(int phase);
    void AdvancePhase() { phase_ = (phase_ + 1) % 4; }
    void RotateMarquee();
    void RelabelCurrent();
    std::string CaptionBase() const;
    // The Queue head, else a random pick; `tried` names it even without a playlist record.
    CSongFile TakeNextSong(IPrompter& boxes, std::string& tried);
    void ShowHeldBoxes(const CHeldBoxes& boxes);

    SSchedulerContext ctx_;
    EPlayerState state_ = EPlayerState::Inactive;
    int phase_ = 0;
    bool blink_ = false;
    std::int64_t startTime_ = 0;
    CSongFile current_;
    CRandomLists random_;
    int winampTries_ = 0;
    std::string lastAnnouncedName_;
    std::int64_t lastAnnouncedStart_ = 0;
    std::string marquee_;
    int icon_ = kIconInactive;  // the main window starts with icon 176
    int boxesOpen_ = 0;         // failure boxes of a start now open
    std::string lastFailure_;   // the failure that ended the last try, until a start succeeds
};
