// CTerminationSignals: each of the three signals arrives once on the event loop, and the
// next one is left to its default action.
#include "platform/qt/CTerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsDefault(int signal)
{
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler == SIG_DFL;
}

std::vector<int> Pump(const std::vector<int>& received, std::size_t want)
{
    QElapsedTimer timer;
    timer.start();
    while (received.size() < want && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A little longer: nothing more may come.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return received;
}

TEST(TerminationSignalsTest, FirstSignalArrivesOnceAndTheNextTakesItsDefault)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        std::vector<int> received;
        {
            CTerminationSignals signals;
            QObject::connect(&signals, &CTerminationSignals::Received,
                             [&](int s) { received.push_back(s); });
            EXPECT_FALSE(IsDefault(SIGTERM));
            ::raise(signal);
            EXPECT_EQ(Pump(received, 1), std::vector<int>{signal});
            // All three are back to their default action: a second one ends at once.
            for (int s : {SIGTERM, SIGHUP, SIGINT}) EXPECT_TRUE(IsDefault(s)) << s;
        }
        // The object gone, the actions from before it are back.
        EXPECT_TRUE(IsDefault(signal));
    }
}

TEST(TerminationSignalsTest, SignalStartedIgnoredStaysIgnored)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction before {};
    sigaction(SIGHUP, &ignore, &before);
    std::vector<int> received;
    {
        CTerminationSignals signals;
        QObject::connect(&signals, &CTerminationSignals::Received,
                         [&](int s) { received.push_back(s); });
        ::raise(SIGHUP);
        ::raise(SIGTERM);
        // Only the SIGTERM arrives.
        EXPECT_EQ(Pump(received, 1), std::vector<int>{SIGTERM});
        struct sigaction now {};
        sigaction(SIGHUP, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
    }
    sigaction(SIGHUP, &before, nullptr);
}

TEST(TerminationSignalsTest, SecondSignalEndsTheProcessAtOnce)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The test program's application serves the child as well.
        CTerminationSignals signals;
        // The first signal's handling takes long (a slow save): the second must not wait.
        QObject::connect(&signals, &CTerminationSignals::Received, [](int) {
            ::raise(SIGTERM);
            ::sleep(5);
            CTerminationSignals::EndProcess(0);
        });
        ::raise(SIGHUP);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST(TerminationSignalsTest, EndProcessExitsWithTheStatusGiven)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) CTerminationSignals::EndProcess(0);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
