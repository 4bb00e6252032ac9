// CDelayField: a seconds field with its up and down arrows, bound to one delay setting.
//
// The field takes any text while it is edited; losing the focus or an arrow click clamps
// the number to 0..30, shows it and stores it at once.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class CDelayField final : public QWidget {
    Q_OBJECT
public:
    // `name` names the field ("modDelay"): the edit is name + "Edit", the arrows
    // name + "Up" and name + "Down".
    CDelayField(const char* name, int& delay, QWidget* parent);

    // Shows the stored delay.
    void Load();
    // Reads, clamps, shows and stores what the field holds.
    void Commit();
    QLineEdit* Edit() const { return edit_; }
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(int by);

    int& delay_;
    QLineEdit* edit_;
    QToolButton* up_;
    QToolButton* down_;
};
