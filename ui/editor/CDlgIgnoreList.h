// CDlgIgnoreList: "Auto-Request Ignore List", the file names Auto-Request never asks for.
//
// The dialog changes the list it is given at once. Done also writes it to its file;
// Escape and the close box write nothing (the list is written when the program exits).
#pragma once

#include <QDialog>

class CIgnoreList;
class IPrompter;
class QListWidget;
class QPushButton;

class CDlgIgnoreList final : public QDialog {
    Q_OBJECT
public:
    // `prompter`, the one the program's start hands down, shows the dialog's own message;
    // without it the program stops.
    CDlgIgnoreList(CIgnoreList& list, IPrompter* prompter, QWidget* parent = nullptr);
    ~CDlgIgnoreList() override;

    QListWidget* List() const { return list_; }

    void accept() override;

private:
    void Refill();
    void UpdateRemove();
    void Remove();
    void Add();

    CIgnoreList& ignore_;
    IPrompter* prompter_;
    QListWidget* list_;
    QPushButton* remove_;
};
