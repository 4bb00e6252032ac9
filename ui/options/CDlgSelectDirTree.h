// CDlgSelectDirTree: "Select a Directory...", one folder chosen from the tree of the
// system's folders.
#pragma once

#include <QDialog>

#include <string>

class CFolderTree;
class QLineEdit;
class QPushButton;

class CDlgSelectDirTree final : public QDialog {
    Q_OBJECT
public:
    explicit CDlgSelectDirTree(QWidget* parent = nullptr);

    // After OK: the chosen folder, lower-case, without a trailing "/" except for the root.
    const std::string& GetPath() const { return path_; }
    CFolderTree* Tree() const { return tree_; }

private:
    void OnPathChanged(const QString& path);

    CFolderTree* tree_;
    QLineEdit* current_;
    QPushButton* ok_;
    std::string path_;
};
