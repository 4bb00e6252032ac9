// CDlgRenameFile: "Rename File...", a new file name checked as it is typed; OK is enabled
// only while the name is valid.
#pragma once

#include <QDialog>

#include <string>

class CPlayList;
class IPrompter;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgRenameFile final : public QDialog {
    Q_OBJECT
public:
    // `list` is the playlist the new name must not clash with.
    CDlgRenameFile(const std::string& current, const CPlayList& list, IPrompter* prompter,
                   QWidget* parent = nullptr);

    // After OK: the accepted new name.
    const std::string& NewName() const { return newName_; }
    QLineEdit* NewNameEdit() const { return newEdit_; }
    QLabel* ValidationLabel() const { return validation_; }
    QPushButton* OkButton() const { return ok_; }

    void accept() override;

private:
    void Validate();

    std::string current_;
    const CPlayList& list_;
    IPrompter* prompter_;
    QLineEdit* newEdit_;
    QLabel* validation_;
    QPushButton* ok_;
    std::string newName_;
};
