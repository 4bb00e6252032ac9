// CQueueListModel: the Queue's lines read from the Queue, with row signals for each change.
#include "ui/main/CQueueListModel.h"

#include "library/CQueueList.h"
#include "ui/common/TextCodec.h"

namespace {

// More separate runs than this are removed as one reset: every row removal makes the view
// and its selection walk their ranges, which over thousands of runs costs more than a
// reset of a view whose lines all have one height.
constexpr std::size_t kMaxRunsRemovedOneByOne = 32;

}  // namespace

CQueueListModel::CQueueListModel(QObject* parent) : QAbstractListModel(parent)
{
    flush_.setSingleShot(true);
    flush_.setInterval(kAddedLinesMs);
    connect(&flush_, &QTimer::timeout, this, &CQueueListModel::FlushAddedLines);
}

void CQueueListModel::SetQueue(const CQueueList* queue)
{
    beginResetModel();
    queue_ = queue;
    ForgetLines();
    endResetModel();
}

int CQueueListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant CQueueListModel::data(const QModelIndex& index, int role) const
{
    if (queue_ == nullptr || !index.isValid() || index.row() >= rows_ ||
        index.row() >= queue_->GetCount())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
    return ToQString(queue_->GetAt(index.row()));
}

void CQueueListModel::ResetContent()
{
    beginResetModel();
    ForgetLines();
    endResetModel();
}

void CQueueListModel::AddString(const std::string&)
{
    // The name itself is the Queue's; the line only has to exist.
    if (filling_) {
        ++rows_;
        return;
    }
    if (pending_++ == 0) flush_.start();
}

void CQueueListModel::ForgetLines()
{
    // A reset counts the lines afresh, the waiting ones among them.
    flush_.stop();
    rows_ = 0;
    pending_ = 0;
}

void CQueueListModel::FlushAddedLines()
{
    flush_.stop();
    if (pending_ == 0) return;
    beginInsertRows(QModelIndex(), rows_, rows_ + pending_ - 1);
    rows_ += pending_;
    pending_ = 0;
    endInsertRows();
}

void CQueueListModel::BeginFill()
{
    if (filling_) return;
    beginResetModel();
    ForgetLines();
    filling_ = true;
}

void CQueueListModel::EndFill()
{
    if (!filling_) return;
    filling_ = false;
    endResetModel();
}

void CQueueListModel::RemoveLine(int line)
{
    FlushAddedLines();
    if (line < 0 || line >= rows_) return;
    beginRemoveRows(QModelIndex(), line, line);
    --rows_;
    endRemoveRows();
}

void CQueueListModel::RemoveLines(const std::vector<int>& lines)
{
    // Runs of neighbouring lines, from the last, so that no removal shifts a run still to go.
    FlushAddedLines();
    std::vector<std::pair<int, int>> runs;
    for (int line : lines) {
        if (line < 0 || line >= rows_) continue;
        if (!runs.empty() && runs.back().second + 1 == line) runs.back().second = line;
        else if (runs.empty() || line > runs.back().second) runs.emplace_back(line, line);
    }
    if (runs.empty()) return;
    if (runs.size() > kMaxRunsRemovedOneByOne) {
        int removed = 0;
        for (const auto& [first, last] : runs) removed += last - first + 1;
        beginResetModel();
        rows_ -= removed;
        endResetModel();
        return;
    }
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        beginRemoveRows(QModelIndex(), it->first, it->second);
        rows_ -= it->second - it->first + 1;
        endRemoveRows();
    }
}

void CQueueListModel::LineChanged(int line)
{
    FlushAddedLines();
    if (line < 0 || line >= rows_) return;
    const QModelIndex at = index(line, 0);
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole});
}
