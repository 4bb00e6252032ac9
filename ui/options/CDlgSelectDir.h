// CDlgSelectDir: "Select Directory...", one folder of the Directory List, which "Add
// New..." may extend first (changing the caller's settings at once).
#pragma once

#include <QDialog>

#include <string>

class CJinglorSettings;
class IPrompter;
class QListWidget;
class QPushButton;

class CDlgSelectDir final : public QDialog {
    Q_OBJECT
public:
    // `prompter`, the one the program's start hands down, shows the dialog's messages;
    // without it the program stops.
    CDlgSelectDir(CJinglorSettings& settings, IPrompter* prompter, QWidget* parent = nullptr);
    ~CDlgSelectDir() override;

    // After OK: the chosen Directory List entry, ending with a separator.
    const std::string& GetDirectory() const { return directory_; }
    QListWidget* List() const { return list_; }

    void accept() override;

private:
    void Refill();
    void UpdateOk();
    void AddNew();

    CJinglorSettings& settings_;
    IPrompter* prompter_;
    QListWidget* list_;
    QPushButton* ok_;
    std::string directory_;
};
