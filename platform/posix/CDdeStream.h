// CDdeStream: the client end of one DDE socket conversation, blocking with a deadline.
//
// It waits with poll() on its own descriptor and never runs an event loop, so a send from
// the user-interface thread blocks that thread for at most its deadline and dispatches
// nothing meanwhile (as a synchronous DDE transaction does).
#pragma once

#include "platform/IDde.h"
#include "platform/posix/CDdeWire.h"

#include <chrono>
#include <string>

class CDdeStream {
public:
    using TDeadline = std::chrono::steady_clock::time_point;

    CDdeStream() = default;
    CDdeStream(const CDdeStream&) = delete;
    CDdeStream& operator=(const CDdeStream&) = delete;
    ~CDdeStream() { Close(); }

    // NoServer when nothing listens at `path` (no socket file, connection refused).
    EDdeStatus Connect(const std::string& path, std::string* error);
    bool WriteAll(const std::string& bytes, TDeadline deadline, std::string* error);
    // false on timeout, end of stream or a malformed frame; the stream is then unusable.
    bool ReadFrame(char& kind, std::string& body, TDeadline deadline, std::string* error);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // The process at the other end of the connected Unix socket `fd` runs as our effective
    // user (SO_PEERCRED); false when it does not or cannot be told.
    static bool PeerIsUs(int fd);

private:
    int fd_ = -1;
    CDdeFrameReader reader_;
};
