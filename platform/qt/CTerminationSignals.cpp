// CTerminationSignals: the self-pipe from the signal handler to the event loop.
#include "platform/qt/CTerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Written by the handler, read on the UI thread; -1 while no object is installed.
int gWriteFd = -1;
int gReadFd = -1;
struct sigaction gPrevious[3];
// A signal the program was started with ignored (nohup, a background job) stays ignored.
volatile std::sig_atomic_t gHandled[3] = {0, 0, 0};

void OnSignal(int signal)
{
    const int savedErrno = errno;
    // The next of these signals takes its default action: it ends the program at once.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int i = 0; i < 3; ++i)
        if (gHandled[i]) sigaction(kSignals[i], &fallback, nullptr);
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (gWriteFd >= 0) {
        const ssize_t written = ::write(gWriteFd, &byte, 1);
        (void)written;  // a full pipe already holds a signal to act on
    }
    errno = savedErrno;
}

}  // namespace

CTerminationSignals::CTerminationSignals(QObject* parent) : QObject(parent)
{
    int fds[2];
    if (gWriteFd >= 0 || ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    gReadFd = fds[0];
    gWriteFd = fds[1];
    notifier_ = new QSocketNotifier(static_cast<qintptr>(gReadFd), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CTerminationSignals::OnReadable);

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        sigaction(kSignals[i], nullptr, &gPrevious[i]);
        gHandled[i] = gPrevious[i].sa_handler != SIG_IGN;
        if (gHandled[i]) sigaction(kSignals[i], &action, nullptr);
    }
}

CTerminationSignals::~CTerminationSignals()
{
    if (!notifier_) return;
    for (int i = 0; i < 3; ++i) {
        if (gHandled[i]) sigaction(kSignals[i], &gPrevious[i], nullptr);
        gHandled[i] = 0;
    }
    delete notifier_;
    ::close(gWriteFd);
    ::close(gReadFd);
    gWriteFd = gReadFd = -1;
}

void CTerminationSignals::OnReadable()
{
    unsigned char byte = 0;
    // Only the first signal is acted on; the default action handles any after it.
    if (::read(gReadFd, &byte, 1) != 1) return;
    notifier_->setEnabled(false);
    Q_EMIT Received(byte);
}

void CTerminationSignals::EndProcess(int status)
{
    std::fflush(nullptr);
    ::_exit(status);
}
