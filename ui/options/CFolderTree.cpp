// CFolderTree: a QTreeView over a QFileSystemModel of folders.
#include "ui/options/CFolderTree.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

CFolderTree::CFolderTree(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("folderTree"));
    model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    model_->setReadOnly(true);
    model_->setRootPath(QDir::rootPath());
    setModel(model_);
    // Only the names: sizes, kinds and dates say nothing about a folder.
    for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
    header()->hide();
    // Rows of one height let the view lay out tens of thousands without measuring each.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Q_EMIT PathChanged(SelectedPath()); });
    connect(this, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT PathActivated(model_->filePath(index)); });

    const QModelIndex root = model_->index(QDir::rootPath());
    expand(root);
    setCurrentIndex(root);
    // The model lists and sorts in the background: rows arrive above the selection and the
    // sort moves them after each folder is read.
    // The selected folder stays in view while the listing goes on (after type-ahead too),
    // until the user scrolls away from it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { following_ = true; });
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] {
        following_ = false;
        centre_ = false;
    });
    connect(model_, &QFileSystemModel::directoryLoaded, this, &CFolderTree::KeepCurrentInView);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &CFolderTree::KeepCurrentInView);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &CFolderTree::KeepCurrentInView);
}

void CFolderTree::OpenAt(const QString& path)
{
    if (path.isEmpty() || !SelectPath(path)) SelectPath(QDir::homePath());
    centre_ = true;
    KeepCurrentInView();
}

void CFolderTree::KeepCurrentInView()
{
    if (!following_ || !currentIndex().isValid() || scrollPending_) return;
    // Once per burst of changes, after the view has laid the new rows out.
    scrollPending_ = true;
    QTimer::singleShot(0, this, [this] {
        scrollPending_ = false;
        const QModelIndex current = currentIndex();
        if (!following_ || !current.isValid()) return;
        // At the start in the middle, with the folders around it in view; later only as
        // far as it takes.
        scrollTo(current,
                 centre_ ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
    });
}

void CFolderTree::keyPressEvent(QKeyEvent* event)
{
    // A key moves the selection (type-ahead, arrows) and the view follows it there.
    centre_ = false;
    QTreeView::keyPressEvent(event);
}

void CFolderTree::wheelEvent(QWheelEvent* event)
{
    // The user looks elsewhere: the view stays where it is put.
    following_ = false;
    centre_ = false;
    QTreeView::wheelEvent(event);
}

QString CFolderTree::SelectedPath() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isSelected(current)) return QString();
    return model_->filePath(current);
}

bool CFolderTree::SelectPath(const QString& path)
{
    const QModelIndex index = model_->index(QDir::cleanPath(path));
    if (!index.isValid() || !model_->isDir(index)) return false;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) expand(up);
    setCurrentIndex(index);
    scrollTo(index);
    return true;
}

void CFolderTree::mousePressEvent(QMouseEvent* event)
{
    centre_ = false;
    QTreeView::mousePressEvent(event);
    // A folder picked with the mouse learns at once whether it has sub-folders, so its
    // expand marker is right before the user reaches for it.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && model_->canFetchMore(index)) model_->fetchMore(index);
}
