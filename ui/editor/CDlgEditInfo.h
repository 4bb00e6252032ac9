// CDlgEditInfo: "Edit Information", the title, description and length of one entry, and
// Rename of its file. Enter walks title, description, time, then closes.
#pragma once

#include "app/CEditInfoCore.h"

#include <QDialog>

class CJinglorSettings;
class CPlayList;
class IPrompter;
class QLineEdit;
class QPushButton;

class CDlgEditInfo final : public QDialog {
    Q_OBJECT
public:
    CDlgEditInfo(const CSongFile& entry, CPlayList& list, const CJinglorSettings& settings,
                 IPrompter* prompter, QWidget* parent = nullptr);

    // After OK: the edited entry; `changed` when the file was renamed or the time was left.
    const CSongFile& Entry() const { return core_.Entry(); }
    bool IsChanged() const { return core_.IsChanged(); }

    QLineEdit* FilenameEdit() const { return filename_; }
    QLineEdit* TitleEdit() const { return title_; }
    QLineEdit* DescEdit() const { return desc_; }
    QLineEdit* TimeEdit() const { return time_; }
    QPushButton* RenameButton() const { return rename_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    void Rename();

    CEditInfoCore core_;
    IPrompter* prompter_;
    QLineEdit* filename_;
    QLineEdit* title_;
    QLineEdit* desc_;
    QLineEdit* time_;
    QPushButton* rename_;
};
