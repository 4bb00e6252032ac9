// CModalScript: drives the modal dialogs of a whole-program test, one step at a time. Each
// step waits until the active modal widget matches it (a dialog of a kind, a wizard page, a
// box with a text) and then acts on it from the event loop, never inside the poll, so an
// action may open dialogs of its own. A box no step expects is a failure and is closed, and
// so is a dialog that stays open while its step never comes, so the test ends instead of
// waiting for ever.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

class CModalScript : public QObject {
public:
    using Match = std::function<bool(QWidget*)>;
    using Act = std::function<void(QWidget*)>;

    CModalScript()
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &CModalScript::Poll);
        timer_.start();
        sinceStep_.start();
    }

    // A step for a dialog of class T that `match` accepts.
    template <typename T>
    void Then(const std::string& name, std::function<bool(T*)> match, std::function<void(T*)> act)
    {
        steps_.push_back({name,
                          [match](QWidget* w) {
                              auto* t = qobject_cast<T*>(w);
                              return t != nullptr && match(t);
                          },
                          [act](QWidget* w) { act(qobject_cast<T*>(w)); }});
    }
    // A step for any dialog of class T.
    template <typename T> void Then(const std::string& name, std::function<void(T*)> act)
    {
        Then<T>(
            name, [](T*) { return true; }, std::move(act));
    }
    // A message box with exactly `text`, answered with `button`.
    void Box(const std::string& text, QMessageBox::StandardButton button)
    {
        Then<QMessageBox>(
            "box " + text, [text](QMessageBox* box) { return box->text().toStdString() == text; },
            [button](QMessageBox* box) { box->button(button)->click(); });
    }
    // Modal widgets of this object name (a splash, a first-run wizard that is no part of the
    // test) are closed whenever they come up, and counted.
    void Dismiss(const QString& objectName) { dismiss_ << objectName; }
    int Dismissed() const { return dismissed_; }

    bool Finished() const { return steps_.empty(); }
    std::string Next() const { return steps_.empty() ? std::string() : steps_.front().name; }

private:
    struct SStep {
        std::string name;
        Match match;
        Act act;
    };

    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (busy_ || modal == nullptr) return;
        if (dismiss_.contains(modal->objectName())) {
            ++dismissed_;
            modal->close();
            return;
        }
        if (!steps_.empty() && steps_.front().match(modal)) {
            SStep step = steps_.front();
            steps_.pop_front();
            sinceStep_.restart();
            busy_ = true;
            QPointer<QWidget> target(modal);
            QTimer::singleShot(0, this, [this, step, target] {
                busy_ = false;
                if (target) step.act(target);
            });
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ADD_FAILURE() << "unexpected box before step '" << Next()
                          << "': " << box->text().toStdString();
            box->reject();
            return;
        }
        // A step that never comes: say which, and close what is open so the test ends.
        if (sinceStep_.elapsed() > 20000) {
            ADD_FAILURE() << "step '" << Next()
                          << "' not reached; open: " << modal->metaObject()->className();
            sinceStep_.restart();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            else modal->close();
        }
    }

    QTimer timer_;
    std::deque<SStep> steps_;
    QElapsedTimer sinceStep_;
    QStringList dismiss_;
    int dismissed_ = 0;
    bool busy_ = false;
};
