// CEditorListPanel: the Playlist Editor's Master Playlist column, the label that counts the
// files above a list of their names (several may be selected).
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QListView;
class QStringListModel;

class CEditorListPanel final : public QWidget {
    Q_OBJECT
public:
    explicit CEditorListPanel(QWidget* parent = nullptr);

    void SetRows(const std::vector<std::string>& rows);
    void DeleteRow(int row);
    int RowCount() const { return static_cast<int>(rows_.size()); }
    std::string RowText(int row) const;
    // Selected rows in ascending order.
    std::vector<int> Selection() const;
    // The row with the caret; the first row when there is none yet; -1 when empty.
    int Caret() const;
    // Selects only `row` and scrolls it into view; -1 selects nothing.
    void SelectRow(int row);
    void SetLabel(const std::string& text);

    QListView* List() const { return list_; }
    QLabel* Label() const { return label_; }

private:
    QLabel* label_;
    QListView* list_;
    QStringListModel* model_;
    std::vector<std::string> rows_;
};
