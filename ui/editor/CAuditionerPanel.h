// CAuditionerPanel: the Playlist Editor's "Auditioner" box: the files waiting in the
// Incoming Directory, Rescan, Stop, Play, Save File, Delete, and the line that says how many
// files are waiting.
#pragma once

#include <QGroupBox>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

class CAuditionerPanel final : public QGroupBox {
    Q_OBJECT
public:
    explicit CAuditionerPanel(QWidget* parent = nullptr);

    void SetRows(const std::vector<std::string>& rows);
    int RowCount() const { return static_cast<int>(rows_.size()); }
    std::string RowText(int row) const;
    int Selection() const;
    // Selects `row`; -1 (or a row that is not there) selects nothing.
    void SelectRow(int row);
    void SetStatus(const std::string& text);
    // Play, Save File and Delete, which need a file.
    void SetFileCommandsEnabled(bool enabled);

    QComboBox* Combo() const { return combo_; }
    QLabel* Status() const { return status_; }

private:
    QComboBox* combo_;
    QLabel* status_;
    QPushButton* play_;
    QPushButton* saveFile_;
    QPushButton* delete_;
    std::vector<std::string> rows_;
};
