// IPlayEngine: what the play scheduler needs of a playback engine.
//
// CPlayEngine is the one real implementation; the scheduler is written against this so its
// tests can script starts, failures and player reports without a sequencer or processes.
#pragma once

#include "library/CSongFile.h"

#include <string>

class CJinglorSettings;
class IPrompter;

// What a running external player reports about its song; 0 or less means "not known".
struct SPlayerReport {
    int lengthSeconds = 0;
    int positionMs = 0;
};

class IPlayEngine {
public:
    virtual ~IPlayEngine() = default;

    // Starts the song; true when it now plays. Failures show their own message.
    virtual bool Play(const CSongFile& song, const CJinglorSettings& settings) = 0;
    // As Play, but a failure's message goes to `boxes`, so the caller decides when it shows.
    virtual bool Start(const CSongFile& song, const CJinglorSettings& settings, IPrompter& boxes)
    {
        (void)boxes;
        return Play(song, settings);
    }
    // Stops whatever this engine started; nothing happens when nothing is active.
    virtual void Stop() = 0;
    // Asks the external player for the length and position of the song it plays.
    virtual SPlayerReport QueryWinamp() = 0;

    // The external player started for the current song has ended by itself: on Linux a
    // player program exits at the end of its song, so that is the song's end.
    virtual bool HasPlayerEnded() { return false; }

    // The song now playing is a MIDI file on the sequencer device.
    virtual bool IsMidi() const = 0;
    // A song was started and not stopped since.
    virtual bool IsActive() const = 0;
    // The song last started successfully (with the sequencer's length for MIDI).
    virtual const CSongFile& GetCurrentSong() const = 0;
    // The message the last failed Play showed; empty when it showed none (or is not told).
    virtual const std::string& GetLastError() const
    {
        static const std::string none;
        return none;
    }
};
