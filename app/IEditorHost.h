// IEditorHost: what the Playlist Editor needs of the main window while it is open: its
// player state, and a way to stop its playback before the Auditioner plays.
#pragma once

#include "player/CPlayScheduler.h"

class IEditorHost {
public:
    virtual ~IEditorHost() = default;
    virtual EPlayerState GetPlayerState() const = 0;
    // Stops the main window's song; its player state becomes Inactive, nothing scheduled.
    virtual void StopPlayback() = 0;
};
