// CDlgSelectDirTree: "Select a Directory...", one folder chosen from the tree of the
// system's folders.
#pragma once

#include <QDialog>

#include <string>

class CFolderTree;
class QLabel;
class QPushButton;

class CDlgSelectDirTree final : public QDialog {
    Q_OBJECT
public:
    // Opens with `start` (the folder chosen last time) selected and in view, or the home
    // folder when it is empty or gone.
    explicit CDlgSelectDirTree(QWidget* parent = nullptr, const std::string& start = {});

    // After OK: the chosen folder as the disk spells it, without a trailing "/" except for
    // the root.
    const std::string& GetPath() const { return path_; }
    CFolderTree* Tree() const { return tree_; }

private:
    void OnPathChanged(const QString& path);

    CFolderTree* tree_;
    QLabel* current_;
    QPushButton* ok_;
    std::string path_;
};
