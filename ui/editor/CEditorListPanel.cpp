// CEditorListPanel: the rows kept beside the list's model, so the core reads them as it
// wrote them (bytes, not the shown text).
#include "ui/editor/CEditorListPanel.h"

#include "ui/common/TextCodec.h"
#include "ui/editor/CEditorListView.h"

#include <QLabel>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>

// Shows a list of names and keeps two parallel copies of it, rows_ and the string model, which
// must hold the same rows in the same order. SetRows fills both and DeleteRow removes from both,
// while the range checks look at rows_ alone. Selection and caret live in the view's selection
// model, which setModel creates.
CEditorListPanel::CEditorListPanel(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), list_(new CEditorListView(this)),
      model_(new QStringListModel(this))
{
    label_->setObjectName(QStringLiteral("listLabel"));
    label_->setAlignment(Qt::AlignCenter);
    list_->setObjectName(QStringLiteral("masterList"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setUniformItemSizes(true);
    list_->setModel(model_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(list_, 1);
}

void CEditorListPanel::SetRows(const std::vector<std::string>& rows)
{
    rows_ = rows;
    QStringList list;
    list.reserve(static_cast<qsizetype>(rows.size()));
    for (const std::string& row : rows) list << ToQString(row);
    // This resets the model, so the selection and the caret are lost; use SelectRow afterwards to
    // set them again.
    model_->setStringList(list);
}

void CEditorListPanel::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount()) return;
    rows_.erase(rows_.begin() + row);
    // Removing the single row, rather than refilling the list, keeps the selection of the other
    // rows.
    model_->removeRows(row, 1);
}

std::string CEditorListPanel::RowText(int row) const
{
    return row >= 0 && row < RowCount() ? rows_[row] : std::string();
}

std::vector<int> CEditorListPanel::Selection() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Qt does not promise any order: rows picked as 5, then 2 must still come back as 2, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CEditorListPanel::Caret() const
{
    const QModelIndex current = list_->currentIndex();
    if (current.isValid()) return current.row();
    return rows_.empty() ? -1 : 0;
}

void CEditorListPanel::SelectRow(int row)
{
    // Clearing comes before the range check, so that -1 or a row past the end still empties the
    // selection.
    list_->selectionModel()->clearSelection();
    if (row < 0 || row >= RowCount()) return;
    const QModelIndex index = model_->index(row);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(index);
}

void CEditorListPanel::SetLabel(const std::string& text) { label_->setText(ToQString(text)); }
