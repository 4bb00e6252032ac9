// CDlgScanNewFiles: four check boxes and OK, enabled while one of them is ticked.
#include "ui/editor/CDlgScanNewFiles.h"

#include "ui/common/MakeButton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Asks which kinds of files to scan for. The four boxes start from the caller's flags, and accept
// writes them back, so Cancel leaves the flags as they were. ReadBack keeps OK in step with the
// boxes. flags_ points at the caller's array of four, which must live as long as the dialog.
CDlgScanNewFiles::CDlgScanNewFiles(int flags[4], QWidget* parent) : QDialog(parent), flags_(flags)
{
    setObjectName(QStringLiteral("scanNewFilesDialog"));
    setWindowTitle(QStringLiteral("Scan For New Files..."));
    auto* text =
        new QLabel(QStringLiteral("Jinglor is about to scan your directory list for new files "
                                  "to add to your Playlist.  What types of files do you "
                                  "want to add?"),
                   this);
    text->setWordWrap(true);
    const char* labels[4] = {"MIDIs (*.MID)", "MODs (*.MOD, *.S3M, *.XM, *.IT)", "MP3s (*.MP3)",
                             "RealAudio (*.RA, *.RM)"};
    const char* names[4] = {"midiCheck", "modCheck", "mp3Check", "realAudioCheck"};
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    // k ties a label, an object name, a box and a flag together: 2 is MP3 in all four arrays.
    for (int k = 0; k < 4; ++k) {
        checks_[k] = new QCheckBox(QString::fromLatin1(labels[k]), this);
        checks_[k]->setObjectName(QString::fromLatin1(names[k]));
        checks_[k]->setChecked(flags_[k] != 0);
        // clicked, unlike toggled, does not fire for setChecked, so ReadBack cannot run before ok_
        // and the remaining boxes exist.
        connect(checks_[k], &QCheckBox::clicked, this, &CDlgScanNewFiles::ReadBack);
        layout->addWidget(checks_[k]);
    }
    ok_ = MakeButton(QStringLiteral("OK"), "okButton", this);
    ok_->setDefault(true);
    QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "cancelButton", this);
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &CDlgScanNewFiles::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgScanNewFiles::reject);
    resize(380, sizeHint().height());
    ReadBack();
}

void CDlgScanNewFiles::ReadBack()
{
    bool any = false;
    for (QCheckBox* c : checks_) any = any || c->isChecked();
    ok_->setEnabled(any);
}

void CDlgScanNewFiles::accept()
{
    bool any = false;
    for (QCheckBox* c : checks_) any = any || c->isChecked();
    // Repeated here because accept can be called without the OK button; an empty choice leaves the
    // dialog open.
    if (!any) return;
    // Flags come back as 0 or 1 whatever they were: 1, 0, 5, 0 ticks the first and third boxes and
    // returns as 1, 0, 1, 0.
    for (int k = 0; k < 4; ++k) flags_[k] = checks_[k]->isChecked() ? 1 : 0;
    QDialog::accept();
}
