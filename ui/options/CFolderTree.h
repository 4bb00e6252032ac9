// CFolderTree: the tree of the system's folders that the directory dialogs show.
//
// Folders only, listed lazily: a folder's sub-folders are read when it is first expanded
// (or selected with the mouse), in the background, so a folder of many thousands opens at
// once. Hidden folders are not shown, as a file manager hides them. The top level is the
// file system's root; OpenAt selects the folder the dialog starts from and keeps it in view
// while the folders above it are read.
#pragma once

#include <QTreeView>

class QFileSystemModel;

class CFolderTree final : public QTreeView {
    Q_OBJECT
public:
    explicit CFolderTree(QWidget* parent = nullptr);

    // The path of the selected folder as the file system spells it, or "" when none is.
    QString SelectedPath() const;
    // Expands the tree down to `path` and selects it; false when there is no such folder.
    bool SelectPath(const QString& path);
    // Selects `path`, or the home folder when it is empty or no folder, and scrolls it into
    // view, also once the background listing has filled the folders around it.
    void OpenAt(const QString& path);
    QFileSystemModel* Model() const { return model_; }

Q_SIGNALS:
    // The selection changed; `path` is SelectedPath().
    void PathChanged(const QString& path);
    // A folder was double-clicked.
    void PathActivated(const QString& path);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Brought back into view after the background listing inserted or sorted rows.
    void KeepCurrentInView();

    QFileSystemModel* model_;
    // Set while the selection is to stay in view as rows arrive; cleared when the user
    // scrolls away. Centred until the user first moves.
    bool following_ = false;
    bool centre_ = false;
    bool scrollPending_ = false;
};
