// CMediaControls: the main window's player as the desktop's media controls see it.
//
// Play, Stop and Next are the player panel's own commands; what plays is read from the play
// scheduler. A song between songs (the Standby countdown) shows as paused: nothing sounds, and
// Play starts the next song at once.
#pragma once

#include "platform/IMediaControls.h"

class CJinglorDlgCore;
class IClock;

class CMediaControls final : public IMediaControls {
public:
    CMediaControls(CJinglorDlgCore& core, const IClock& clock) : core_(core), clock_(clock) {}

    SNowPlaying NowPlaying() const override;
    void MediaPlay() override;
    void MediaStop() override;
    void MediaNext() override;
    void MediaRaise() override;

private:
    CJinglorDlgCore& core_;
    const IClock& clock_;
};
