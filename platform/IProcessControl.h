// IProcessControl, IPlayerQuery: external player programs and what they report.
#pragma once

#include <string>

class IProcessControl {
public:
    virtual ~IProcessControl() = default;
    // Starts `program` with the one argument `file`, in its own process group, without a
    // shell. Returns the process id, or -1 with `errorCode` set to the system's error code.
    virtual long Launch(const std::string& program, const std::string& file, long& errorCode) = 0;
    // Asks the process to close: a close request to each of its top-level windows (the first
    // unbroken run in stacking order, at most 200), else SIGTERM to its process group.
    // Never waits for it. Returns the number of windows asked (0 when a signal was sent).
    virtual int RequestClose(long pid) = 0;
    // True once the process that Launch started as `pid` has ended, by itself or because it
    // was asked to close; also for a pid this object never started.
    virtual bool HasEnded(long pid) = 0;
    // The program ends: every player process group still there is asked to end and, after
    // a short grace, ended for good, so no player plays on after the program. Waits that
    // grace at most; programs started detached are left alone.
    virtual void EndAll() = 0;
    // Starts a program with no arguments, detached (the volume control). False on failure.
    virtual bool StartDetached(const std::string& program) = 0;
};

// The length and position of the song an external player plays.
class IPlayerQuery {
public:
    virtual ~IPlayerQuery() = default;
    // True with the length in seconds and the position in milliseconds when the player of
    // `trackedPid` (that process or one of its process group) reports them; no other player
    // is believed, and -1 asks nobody.
    virtual bool Query(long trackedPid, int& lengthSeconds, int& positionMs) = 0;
    // The length in seconds that the file of media kind `kind` at `path` holds itself, where
    // a library reads that kind; -1 when it is not known.
    virtual int FileLength(const std::string& path, int kind) = 0;
};
