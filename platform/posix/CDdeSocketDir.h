// CDdeSocketDir: where the DDE stand-in's sockets live and how a service name becomes one.
//
// One socket per service, in a private per-user folder: $JINGLOR_DDE_DIR when set, else
// $XDG_RUNTIME_DIR/jinglor-dde, else /tmp/jinglor-dde-UID. A folder that another user owns,
// that is not a real directory, or that group or others may use at all (mode other than
// 0700) is refused, since whoever reaches into it could stand in for mIRC, read the commands
// sent to it or poke the program.
#pragma once

#include "platform/IDde.h"

#include <string>

class CDdeSocketDir {
public:
    // The folder to use, created with mode 0700 when it is missing; empty with `error`
    // filled when it is refused or cannot be made.
    static std::string Prepare(std::string* error);
    // The same folder, checked but never created: empty when missing or refused.
    static std::string Locate(std::string* error);
    // The folder chosen from the environment, unchecked.
    static std::string Choose();

    // DDE service names are at most 255 characters and must make a safe file name: not
    // empty, no "/", no NUL or other control byte, not starting with ".".
    static bool IsValidServiceName(const std::string& service);
    // The socket path of `service` in `dir`: the service name in lower case (ASCII only),
    // since service names compare without regard to case. Empty when the name is not valid
    // or the path is too long for a socket address.
    static std::string SocketPath(const std::string& dir, const std::string& service);

    // What a client checks before it connects: the socket path of `service` for a
    // conversation on `topic`, or the status to give up with (`error` says why).
    static EDdeStatus ClientSocketPath(const std::string& service, const std::string& topic,
                                       std::string& path, std::string& error);

    // The sockets served by event loops of the calling thread. A client on that thread would
    // wait for an answer that only the thread itself could give once the wait is over, so a
    // conversation with its own service is refused at once as "no server".
    static void NoteServedHere(const std::string& path);
    static void ForgetServedHere(const std::string& path);
    static bool IsServedHere(const std::string& path);

private:
    static std::string Check(const std::string& dir, bool create, std::string* error);
};
