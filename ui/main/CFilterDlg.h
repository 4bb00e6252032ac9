// CFilterDlg: the "Playlist Filter" dialog, editing a copy of the filter criteria.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The six criteria values, as the dialog's controls hold them.
struct SFilterValues {
    int noLength = 0;
    std::string text1;
    std::string text2;
    int field1 = 0;
    int field2 = 0;
    int logic = 0;
};

class CFilterDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CFilterDlg(const SFilterValues& values, QWidget* parent = nullptr);

    // The criteria as OK left them (unchanged after Cancel).
    const SFilterValues& Values() const { return result_; }

    // What an empty search text shows while its edit has no focus.
    static constexpr const char* kAnything = "<Anything>";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void accept() override;

private:
    void ReadControls();
    void Refresh();
    void ResetAll();
    // Enter inside the criteria moves on instead of closing the dialog.
    bool FocusNextInCycle(QWidget* from);

    SFilterValues values_;
    SFilterValues result_;
    std::string working1_;
    std::string working2_;

    QComboBox* field1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QComboBox* logic_ = nullptr;
    QLabel* whose_ = nullptr;
    QComboBox* field2_ = nullptr;
    QLabel* contain2_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QCheckBox* noLength_ = nullptr;
    QPushButton* resetAll_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool refreshing_ = false;
};
