// CPlayerPanel: the "Player" group below the lists: the current song, its time, the player
// buttons, the DDE connection line and the Options, Mixer and Help buttons.
#pragma once

#include <QGroupBox>

// Holds the panel's widgets and hands them out through getters, leaving it to the caller to fill
// in texts and connect buttons. The panel keeps no song or player state besides what the widgets
// show, and declares no signals or slots of its own.
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class CPlayerPanel final : public QGroupBox {
    Q_OBJECT
public:
    explicit CPlayerPanel(QWidget* parent = nullptr);

    // The getters are const yet return pointers to non-const widgets, so a caller can change them;
    // the panel keeps ownership, and callers must not delete them.
    QLineEdit* FileEdit() const { return file_; }
    QLineEdit* TitleEdit() const { return title_; }
    QLineEdit* DescEdit() const { return desc_; }
    QLabel* TimeLabel() const { return time_; }
    QLabel* LengthLabel() const { return length_; }
    QProgressBar* Progress() const { return progress_; }
    QPushButton* RepeatButton() const { return repeat_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* PlayButton() const { return play_; }
    QPushButton* EditButton() const { return edit_; }
    QPushButton* RemoveButton() const { return remove_; }
    QLabel* DdeStatusLabel() const { return ddeStatus_; }
    QPushButton* OptionsButton() const { return options_; }
    QPushButton* MixerButton() const { return mixer_; }
    QPushButton* HelpButton() const { return help_; }

private:
    // Set once in the constructor, which must assign each pointer, as none has an initialiser
    // here.
    QLineEdit* file_;
    QLineEdit* title_;
    QLineEdit* desc_;
    QLabel* time_;
    QLabel* length_;
    QProgressBar* progress_;
    QPushButton* repeat_;
    QPushButton* stop_;
    QPushButton* play_;
    QPushButton* edit_;
    QPushButton* remove_;
    QLabel* ddeStatus_;
    QPushButton* options_;
    QPushButton* mixer_;
    QPushButton* help_;
};
