// fake_player: a stand-in for an external player program in the process tests.
//
// It appends to the file named by FAKE_PLAYER_LOG: one "arg <text>" line per argument, "ready"
// once it is set up, and "close WM_DELETE_WINDOW" or "close SIGTERM" for the close request
// that ends it. With DISPLAY set it opens FAKE_PLAYER_WINDOWS (default 1) top-level windows
// that carry _NET_WM_PID and accept WM_DELETE_WINDOW, logging each request and ending when
// every window was asked. FAKE_PLAYER_EXIT="MS STATUS" makes it end by itself MS milliseconds
// after it is ready, with exit status STATUS (or by that signal when STATUS is negative), as a
// player does at the end of its song or on a file it cannot play. It gives up by itself after
// a minute so a failed test leaves nothing running.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef JINGLOR_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

volatile std::sig_atomic_t gTerminated = 0;

void OnTerm(int) { gTerminated = 1; }

void Log(const std::string& line)
{
    const char* path = std::getenv("FAKE_PLAYER_LOG");
    if (!path) return;
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Ends the process as FAKE_PLAYER_EXIT asks, once `readyMs` (a monotonic time) is that far
// behind; returns when the time has not come yet or nothing was asked.
void ExitWhenDue(long readyMs)
{
    const char* spec = std::getenv("FAKE_PLAYER_EXIT");
    if (!spec) return;
    long afterMs = 0;
    int status = 0;
    if (std::sscanf(spec, "%ld %d", &afterMs, &status) != 2) return;
    if (NowMs() - readyMs < afterMs) return;
    Log("exit " + std::to_string(status));
    if (status < 0) {
        std::signal(-status, SIG_DFL);
        std::raise(-status);
    }
    std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv)
{
    struct sigaction action {};
    action.sa_handler = OnTerm;
    sigaction(SIGTERM, &action, nullptr);

    for (int i = 1; i < argc; ++i) Log(std::string("arg ") + argv[i]);

    const std::time_t giveUp = std::time(nullptr) + 60;
#ifdef JINGLOR_HAVE_X11
    Display* display = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
    if (display) {
        const char* countText = std::getenv("FAKE_PLAYER_WINDOWS");
        const int count = countText ? std::atoi(countText) : 1;
        const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        const unsigned long pid = static_cast<unsigned long>(getpid());
        for (int i = 0; i < count; ++i) {
            const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10 * i,
                                                      10 * i, 50, 50, 0, 0, 0);
            XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&pid), 1);
            XSetWMProtocols(display, window, &deleteWindow, 1);
            XMapWindow(display, window);
        }
        XSync(display, False);
        Log("ready");
        const long readyMs = NowMs();
        int closes = 0;
        while (!gTerminated && std::time(nullptr) < giveUp) {
            ExitWhenDue(readyMs);
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == ClientMessage &&
                    static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
                    // One line per window asked; the player ends when all were.
                    Log("close WM_DELETE_WINDOW");
                    if (++closes >= count) {
                        XCloseDisplay(display);
                        return 0;
                    }
                }
            }
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 50);
        }
        if (gTerminated) Log("close SIGTERM");
        XCloseDisplay(display);
        return 0;
    }
#endif
    Log("ready");
    const long readyMs = NowMs();
    while (!gTerminated && std::time(nullptr) < giveUp) {
        ExitWhenDue(readyMs);
        poll(nullptr, 0, 20);
    }
    if (gTerminated) Log("close SIGTERM");
    return 0;
}
