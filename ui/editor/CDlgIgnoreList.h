// CDlgIgnoreList: "Auto-Request Ignore List", the file names Auto-Request never asks for.
//
// The dialog changes the list it is given at once. Done also writes it to its file;
// Escape and the close box write nothing (the list is written when the program exits).
#pragma once

#include <QDialog>

#include <memory>

class CIgnoreList;
class IPrompter;
class QListWidget;
class QPushButton;

class CDlgIgnoreList final : public QDialog {
    Q_OBJECT
public:
    // `prompter` shows the dialog's own message; null shows it as a message box over it.
    explicit CDlgIgnoreList(CIgnoreList& list, IPrompter* prompter = nullptr,
                            QWidget* parent = nullptr);
    ~CDlgIgnoreList() override;

    QListWidget* List() const { return list_; }

    void accept() override;

private:
    void Refill();
    void UpdateRemove();
    void Remove();
    void Add();

    CIgnoreList& ignore_;
    std::unique_ptr<IPrompter> ownPrompter_;
    IPrompter* prompter_;
    QListWidget* list_;
    QPushButton* remove_;
};
