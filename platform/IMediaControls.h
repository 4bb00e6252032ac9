// IMediaControls, IMediaPublisher: the player as the desktop's media controls see it.
//
// The core answers what plays and carries out Play, Stop and Next; a publisher on the
// desktop side (the MPRIS object on the session bus) is told whenever that may have changed
// and works out itself what did, so the core never needs to know who is listening.
#pragma once

#include <cstdint>
#include <string>

enum class EMediaStatus { Playing, Paused, Stopped };

struct SNowPlaying {
    EMediaStatus status = EMediaStatus::Stopped;
    // The song on; all empty (and numbers 0) while none is.
    std::string filename;
    std::string title;
    std::string description;
    std::string path;       // where the file was found, absolute
    int lengthSeconds = 0;  // 0: not known
    std::int64_t positionMs = 0;
    // Counts the songs started so far: a new number is a new song, even the same file again.
    std::uint64_t songNumber = 0;
    bool canPlay = false;
    bool canGoNext = false;

    bool operator==(const SNowPlaying&) const = default;
};

class IMediaControls {
public:
    virtual ~IMediaControls() = default;
    virtual SNowPlaying NowPlaying() const = 0;
    // The PLAY button: the next song now.
    virtual void MediaPlay() = 0;
    // The Stop button: stop, nothing follows.
    virtual void MediaStop() = 0;
    // Stop, and the next song follows as when a song ends.
    virtual void MediaNext() = 0;
    // Bring the main window to the front.
    virtual void MediaRaise() = 0;
};

class IMediaPublisher {
public:
    virtual ~IMediaPublisher() = default;
    // What NowPlaying reports may have changed.
    virtual void NowPlayingChanged() = 0;
};
