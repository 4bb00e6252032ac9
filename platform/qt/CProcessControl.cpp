// CProcessControl: posix_spawn, reaping by polling, WM_DELETE_WINDOW or SIGTERM.
//
// Children are reaped with waitpid(pid, WNOHANG) for the pids we started, from a timer, so no
// SIGCHLD handler competes with Qt's own process handling and no zombie is left behind.
// A signal goes only to a process group we started and have not reaped, so a recycled pid
// can never point the signal at somebody else's processes.
#include "platform/qt/CProcessControl.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef JINGLOR_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

extern char** environ;

namespace {

constexpr int kReapIntervalMs = 1000;

#ifdef JINGLOR_HAVE_X11
// A window can vanish between listing and asking; Xlib's default handler would end the
// program for that.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

long WindowPid(Display* display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = long(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

// The client window of a top-level: the window itself when it carries _NET_WM_PID, else
// (under a reparenting window manager) the first child of its frame that does.
Window ClientWindow(Display* display, Window top, Atom pidAtom, long& pid)
{
    pid = WindowPid(display, top, pidAtom);
    if (pid >= 0) return top;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, top, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            pid = WindowPid(display, children[i], pidAtom);
            if (pid >= 0) found = children[i];
        }
        if (children) XFree(children);
    }
    return found;
}
#endif

}  // namespace

CProcessControl::CProcessControl(QObject* parent) : QObject(parent)
{
    reaper_.setInterval(kReapIntervalMs);
    connect(&reaper_, &QTimer::timeout, this, &CProcessControl::Reap);
    killer_.setSingleShot(true);
    connect(&killer_, &QTimer::timeout, this, [this] { KillOverdue(false); });
    clock_.start();
}

CProcessControl::~CProcessControl()
{
    // The program ends: a player asked to close that has not gone would play on after it.
    KillOverdue(true);
    Reap();
}

void CProcessControl::KillOverdue(bool all)
{
    const qint64 now = clock_.elapsed();
    qint64 next = -1;
    for (auto it = closing_.begin(); it != closing_.end();) {
        if (!all && it->second > now) {
            if (next < 0 || it->second < next) next = it->second;
            ++it;
            continue;
        }
        // The leader is not reaped yet, so the group is still the one we started; a leader
        // that has ended (a zombie) may have left players of its group behind.
        if (children_.count(it->first)) ::kill(-pid_t(it->first), SIGKILL);
        it = closing_.erase(it);
    }
    if (next >= 0) killer_.start(int(next - now));
    Reap();
}

long CProcessControl::Spawn(const std::vector<std::string>& args, bool newSession, long& errorCode)
{
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= newSession ? POSIX_SPAWN_SETSID : POSIX_SPAWN_SETPGROUP;
#else
    (void)newSession;
    flags |= POSIX_SPAWN_SETPGROUP;
#endif
    posix_spawnattr_setflags(&attr, flags);
    posix_spawnattr_setpgroup(&attr, 0);
    // The player starts with no signal blocked or ignored, whatever this program set up.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);

    // No descriptor of ours is handed on to the player.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif

    pid_t pid = -1;
    // A bare program name is looked up on PATH; a path is taken as it is.
    const bool searchPath = args[0].find('/') == std::string::npos;
    const int rc = searchPath ? posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ)
                              : posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        errorCode = rc;
        return -1;
    }
    errorCode = 0;
    children_.insert(pid);
    if (!reaper_.isActive()) reaper_.start();
    return pid;
}

long CProcessControl::Launch(const std::string& program, const std::string& file, long& errorCode)
{
    if (program.empty()) {
        errorCode = ENOENT;
        return -1;
    }
    return Spawn({program, file}, false, errorCode);
}

bool CProcessControl::StartDetached(const std::string& program)
{
    if (program.empty()) return false;
    long errorCode = 0;
    const long pid = Spawn({program}, true, errorCode);
    if (pid > 0) detached_.insert(pid);
    return pid > 0;
}

void CProcessControl::EndAll()
{
    Reap();
    const qint64 deadline = clock_.elapsed() + kEndAllGraceMs;
    for (long pid : children_) {
        if (detached_.count(pid)) continue;
        if (!closing_.count(pid)) closing_[pid] = deadline;
        ::kill(-pid_t(pid), SIGTERM);
    }
    // Reap ends the group of each leader that has gone; what is left when the grace is
    // over goes with SIGKILL.
    while (!closing_.empty() && clock_.elapsed() < deadline) {
        Reap();
        if (!closing_.empty()) ::usleep(10000);
    }
    KillOverdue(true);
    // SIGKILL takes a moment to land: the ended players are reaped before the program goes.
    const auto playersLeft = [this] {
        for (long pid : children_)
            if (!detached_.count(pid)) return true;
        return false;
    };
    const qint64 reapBy = clock_.elapsed() + kEndAllGraceMs;
    while (playersLeft() && clock_.elapsed() < reapBy) {
        ::usleep(5000);
        Reap();
    }
}

void CProcessControl::Reap()
{
    for (auto it = children_.begin(); it != children_.end();) {
        auto closing = closing_.find(*it);
        if (closing != closing_.end()) {
            // Asked to close and gone: what it leaves in its group (a wrapper's player) goes
            // with it, while the unreaped leader still holds the group's id.
            siginfo_t info{};
            const int rc = ::waitid(P_PID, id_t(*it), &info, WEXITED | WNOHANG | WNOWAIT);
            if (rc != 0 && errno == ECHILD) {
                closing_.erase(closing);
                it = children_.erase(it);
                continue;
            }
            if (rc != 0 || info.si_pid != pid_t(*it)) {
                ++it;
                continue;
            }
            ::kill(-pid_t(*it), SIGKILL);
            closing_.erase(closing);
        }
        int status = 0;
        const pid_t rc = ::waitpid(pid_t(*it), &status, WNOHANG);
        if (rc == pid_t(*it) || (rc < 0 && errno == ECHILD)) {
            detached_.erase(*it);
            it = children_.erase(it);
        } else {
            ++it;
        }
    }
    if (children_.empty()) reaper_.stop();
    if (closing_.empty()) killer_.stop();
}

bool CProcessControl::HasEnded(long pid)
{
    // Asked on every tick of the scheduler: the reaper's own second would make the next song
    // late by up to that much.
    Reap();
    return !children_.count(pid);
}

int CProcessControl::RequestClose(long pid)
{
    if (pid <= 0) return 0;
    Reap();
    if (!children_.count(pid)) return 0;
    // A player that ignores the request would play on beside the next one: a few seconds
    // later its process group is ended for good.
    if (!closing_.count(pid)) {
        closing_[pid] = clock_.elapsed() + killAfterMs_;
        if (!killer_.isActive() || killer_.remainingTime() > killAfterMs_)
            killer_.start(killAfterMs_);
    }
    const int asked = CloseWindows(pid);
    if (asked > 0) return asked;
    ::kill(-pid_t(pid), SIGTERM);
    return 0;
}

int CProcessControl::CloseWindows(long pid)
{
#ifdef JINGLOR_HAVE_X11
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return -1;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return -1;
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

    std::vector<Window> collected;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        // XQueryTree lists bottom to top; the walk goes from the topmost window down, as the
        // window list of the desktop shows them.
        for (unsigned int i = count; i-- > 0 && collected.size() < std::size_t(kMaxWindows);) {
            long owner = -1;
            const Window client = ClientWindow(display, children[i], pidAtom, owner);
            if (client && owner == pid) collected.push_back(client);
            else if (!collected.empty()) break;
        }
        if (children) XFree(children);
    }
    for (Window window : collected) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return int(collected.size());
#else
    (void)pid;
    return -1;
#endif
}
