// CDlgEditInfo: "Edit Information", the title, description and length of one entry, and
// Rename of its file. Enter walks title, description, time, then closes.
#pragma once

#include "app/CEditInfoCore.h"
#include "ui/editor/CFileInfoFields.h"

#include <QDialog>

#include <memory>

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

    QLineEdit* FilenameEdit() const { return fields_->Filename(); }
    QLineEdit* TitleEdit() const { return fields_->TitleEdit(); }
    QLineEdit* DescEdit() const { return fields_->DescEdit(); }
    QLineEdit* TimeEdit() const { return fields_->TimeEdit(); }
    QPushButton* RenameButton() const { return fields_->RenameButton(); }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    void Rename();

    // Takes what the fields hold into the core.
    void TakeFields();

    CEditInfoCore core_;
    IPrompter* prompter_;
    std::unique_ptr<CFileInfoFields> fields_;
};
