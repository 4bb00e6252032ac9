// CMediaControls: the main window's player as the desktop's media controls see it.
#include "app/CMediaControls.h"

#include "app/CJinglorDlgCore.h"
#include "platform/IClock.h"

#include <algorithm>

SNowPlaying CMediaControls::NowPlaying() const
{
    CPlayScheduler& scheduler = core_.Scheduler();
    SNowPlaying now;
    now.canPlay = core_.PlayList().GetCount() > 0;
    const CJinglorSettings& settings = core_.Settings();
    // Next starts something only when the Queue or the random pick has a song to give.
    now.canGoNext = now.canPlay && (core_.Queue().GetCount() > 0 ||
                                    (settings.RandomPick && !settings.RemoteControl));
    const EPlayerState state = scheduler.GetState();
    const CSongFile& song = scheduler.GetCurrentSong();
    if (state == EPlayerState::Standby) now.status = EMediaStatus::Paused;
    if ((state != EPlayerState::Playing && state != EPlayerState::Waiting) ||
        song.Filename().empty())
        return now;

    now.status = EMediaStatus::Playing;
    now.filename = song.Filename();
    now.title = song.Title().empty() ? song.Filename() : song.Title();
    now.description = song.Description();
    now.path = song.GetPath(settings, false);
    now.lengthSeconds = std::max(0, int(song.length));
    now.songNumber = core_.SongStarts();
    // While the player still loads (Waiting) the song's clock has not started.
    if (state == EPlayerState::Playing) {
        std::int64_t elapsed = std::max<std::int64_t>(0, clock_.Now() - scheduler.GetStartTime());
        if (now.lengthSeconds > 0) elapsed = std::min<std::int64_t>(elapsed, now.lengthSeconds);
        now.positionMs = elapsed * 1000;
    }
    return now;
}

void CMediaControls::MediaPlay() { core_.Play(); }

void CMediaControls::MediaStop() { core_.Stop(); }

void CMediaControls::MediaNext() { core_.StopAndAdvance(true); }

void CMediaControls::MediaRaise() { core_.BringToForeground(); }
