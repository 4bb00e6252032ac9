// CTrackedPlayer: the process id of the external player the program started last.
//
// There is one such process for the whole program, whichever engine started it: the main
// window's engine and the Playlist Editor's auditioner are both given the same object, so a
// stop from either closes the player that is really running.
#pragma once

class CTrackedPlayer {
public:
    static constexpr long kNone = -1;

    long Get() const { return pid_; }
    bool IsTracked() const { return pid_ != kNone; }
    void Set(long pid) { pid_ = pid < 0 ? kNone : pid; }
    void Forget() { pid_ = kNone; }

private:
    long pid_ = kNone;
};
