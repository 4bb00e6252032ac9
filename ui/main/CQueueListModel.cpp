// CQueueListModel: the Queue's lines read from the Queue, with row signals for each change.
#include "ui/main/CQueueListModel.h"

#include "library/CQueueList.h"
#include "library/MediaKinds.h"
#include "ui/common/TextCodec.h"

#include <algorithm>
#include <utility>

namespace {

// More separate runs than this are removed as one reset: every row removal makes the view
// and its selection walk their ranges, which over thousands of runs costs more than a
// reset of a view whose lines all have one height.
constexpr std::size_t kMaxRunsRemovedOneByOne = 32;

// Counts the model as following the Queue for the life of a change.
class CFollowing {
public:
    explicit CFollowing(int& depth) : depth_(depth) { ++depth_; }
    ~CFollowing() { --depth_; }
    CFollowing(const CFollowing&) = delete;
    CFollowing& operator=(const CFollowing&) = delete;

private:
    int& depth_;
};

}  // namespace

CQueueListModel::CQueueListModel(QObject* parent) : QAbstractListModel(parent)
{
    flush_.setSingleShot(true);
    flush_.setInterval(kAddedLinesMs);
    connect(&flush_, &QTimer::timeout, this, &CQueueListModel::FlushAddedLines);
}

CQueueListModel::~CQueueListModel()
{
    if (queue_ != nullptr && queue_->GetListener() == this) queue_->SetListener(nullptr);
}

void CQueueListModel::SetQueue(CQueueList* queue)
{
    if (queue_ != nullptr && queue_->GetListener() == this) queue_->SetListener(nullptr);
    queue_ = queue;
    if (queue_ != nullptr) queue_->SetListener(this);
    OnQueueReset();
}

QModelIndex CQueueListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= rows_) return QModelIndex();
    return createIndex(row, column);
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

void CQueueListModel::TellSelection(const SSelectionState& before)
{
    if (selection_.GetRevision() != before.revision) Q_EMIT SelectionChanged();
    else if (selection_.GetCaret() != before.caret) Q_EMIT CaretMoved();
}

int CQueueListModel::FindLineStartingWith(const QString& text, int line) const
{
    if (queue_ == nullptr || rows_ == 0 || text.isEmpty()) return -1;
    const std::string prefix = FromQString(text);
    line = std::clamp(line, 0, rows_ - 1);
    for (int k = 0; k < rows_; ++k) {
        const int at = (line + k) % rows_;
        const std::string name = queue_->GetAt(at);
        if (EqualsNoCase(std::string_view(name).substr(0, prefix.size()), prefix)) return at;
    }
    return -1;
}

void CQueueListModel::Reset()
{
    // A reset counts the lines afresh, the waiting ones among them.
    CFollowing following(following_);
    const SSelectionState before = State();
    flush_.stop();
    beginResetModel();
    rows_ = queue_ != nullptr ? queue_->GetCount() : 0;
    pending_ = 0;
    selection_.Reset(rows_);
    endResetModel();
    TellSelection(before);
}

void CQueueListModel::OnQueueReset() { Reset(); }

void CQueueListModel::OnQueueInserted(int first, int count)
{
    if (count <= 0) return;
    if (count == 1 && first == rows_ + pending_) {
        // A line at the end waits for the next flush; the names are read from the Queue.
        if (pending_ == 0) flush_.start();
        ++pending_;
        return;
    }
    // Many lines at once (a ".cue" file, a tree branch) are one change the user asked for,
    // shown at once.
    FlushAddedLines();
    if (first < 0 || first > rows_) {
        Reset();
        return;
    }
    CFollowing following(following_);
    const SSelectionState before = State();
    beginInsertRows(QModelIndex(), first, first + count - 1);
    rows_ += count;
    selection_.InsertLines(first, count);
    endInsertRows();
    TellSelection(before);
}

void CQueueListModel::FlushAddedLines()
{
    flush_.stop();
    if (pending_ == 0) return;
    CFollowing following(following_);
    const SSelectionState before = State();
    beginInsertRows(QModelIndex(), rows_, rows_ + pending_ - 1);
    selection_.InsertLines(rows_, pending_);
    rows_ += pending_;
    pending_ = 0;
    endInsertRows();
    TellSelection(before);
}

void CQueueListModel::OnQueueRemoved(const std::vector<int>& positions)
{
    // Runs of neighbouring lines, from the last, so that no removal shifts a run still to go.
    FlushAddedLines();
    std::vector<std::pair<int, int>> runs;
    std::vector<int> lines;
    lines.reserve(positions.size());
    for (int line : positions) {
        if (line < 0 || line >= rows_ || (!lines.empty() && line <= lines.back())) continue;
        lines.push_back(line);
        if (!runs.empty() && runs.back().second + 1 == line) runs.back().second = line;
        else runs.emplace_back(line, line);
    }
    if (runs.empty()) return;
    CFollowing following(following_);
    const SSelectionState before = State();
    // The selection moves in one pass, whichever way the view is told.
    selection_.RemoveLines(lines);
    if (runs.size() > kMaxRunsRemovedOneByOne) {
        beginResetModel();
        rows_ -= static_cast<int>(lines.size());
        endResetModel();
    } else {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            beginRemoveRows(QModelIndex(), it->first, it->second);
            rows_ -= it->second - it->first + 1;
            endRemoveRows();
        }
    }
    TellSelection(before);
}

void CQueueListModel::OnQueueChanged(int first, int last)
{
    FlushAddedLines();
    first = std::max(first, 0);
    last = std::min(last, rows_ - 1);
    if (first > last) return;
    CFollowing following(following_);
    Q_EMIT dataChanged(index(first, 0), index(last, 0), {Qt::DisplayRole});
}
