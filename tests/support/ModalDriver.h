// Driving a modal dialog from a widget test: the dialog runs its own event loop, so the
// test's actions wait on a timer until the dialog is the active modal widget.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on the next modal widget other than `notThis` once it is open.
inline void WhenModal(std::function<void(QWidget*)> act, QWidget* notThis = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, notThis] {
        QWidget* w = QApplication::activeModalWidget();
        if (w != nullptr && w != notThis) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

// Runs `act` on the next modal widget of type T once it is open (by type, not by address:
// the next dialog may be built where the last one was).
template <typename T> void WhenModalOf(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}
