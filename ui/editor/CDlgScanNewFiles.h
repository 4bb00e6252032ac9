// CDlgScanNewFiles: "Scan For New Files...", the media kinds a scan takes; OK only while at
// least one is ticked.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

class CDlgScanNewFiles final : public QDialog {
    Q_OBJECT
public:
    // `flags`: one per media kind (MIDI, MOD, MP3, RealAudio), read and written back on OK.
    explicit CDlgScanNewFiles(int flags[4], QWidget* parent = nullptr);

    QCheckBox* KindCheck(int kind) const { return checks_[kind]; }
    QPushButton* OkButton() const { return ok_; }

    void accept() override;

private:
    void ReadBack();

    int* flags_;
    QCheckBox* checks_[4];
    QPushButton* ok_;
};
