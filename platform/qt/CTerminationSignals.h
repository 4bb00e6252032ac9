// CTerminationSignals: SIGTERM, SIGHUP and SIGINT delivered on the UI thread.
//
// A logout, a service stop or a Ctrl+C in the terminal must not end the program before it
// has saved what it holds. The signal handler only writes the signal's number into a pipe;
// a socket notifier on the pipe emits Received in the event loop, where anything may run.
// The first signal puts back the default action of all three, so a second one ends the
// program at once, whatever the first one's handling is doing. A signal that the program
// was started with ignored (nohup's SIGHUP) stays ignored.
#pragma once

#include <QObject>

class QSocketNotifier;

class CTerminationSignals final : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object at a time. The handlers' old actions come back
    // when it is destroyed.
    explicit CTerminationSignals(QObject* parent = nullptr);
    ~CTerminationSignals() override;

    // Ends the process now with `status`, after flushing the standard streams, without
    // running the destructors of what is still on the stack (a modal box's caller would
    // otherwise go on with a program that has already been wound up).
    [[noreturn]] static void EndProcess(int status);

Q_SIGNALS:
    void Received(int signal);

private:
    void OnReadable();

    QSocketNotifier* notifier_ = nullptr;
};
