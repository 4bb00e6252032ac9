// CTreePanel: the left half of the main window, the Master Playlist tree and its controls.
#pragma once

#include <QGroupBox>

// Holds the widgets of the playlist group and hands them out through plain getters. It declares no
// signals, slots or state beyond the pointers, so filling the tree and reacting to input are left
// to the code that asks for the widgets.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

class CTreePanel final : public QGroupBox {
    Q_OBJECT
public:
    explicit CTreePanel(QWidget* parent = nullptr);

    QLineEdit* TitleEdit() const { return title_; }
    QTreeView* Tree() const { return tree_; }
    QComboBox* ViewCombo() const { return view_; }
    QRadioButton* FilenamesRadio() const { return filenames_; }
    QRadioButton* TitlesRadio() const { return titles_; }
    QCheckBox* ShowFilteredCheck() const { return showFiltered_; }
    QPushButton* ModifyFilterButton() const { return modifyFilter_; }
    QPushButton* CueButton() const { return cue_; }
    QPushButton* RemButton() const { return rem_; }
    QPushButton* PlayNowButton() const { return playNow_; }
    QPushButton* EditButton() const { return edit_; }
    QPushButton* EditorButton() const { return editor_; }

private:
    // The widgets are children of the panel and Qt deletes them with it, so a caller must not
    // delete one or keep its pointer longer.
    QLineEdit* title_;
    QTreeView* tree_;
    QComboBox* view_;
    QRadioButton* filenames_;
    QRadioButton* titles_;
    QCheckBox* showFiltered_;
    QPushButton* modifyFilter_;
    QPushButton* cue_;
    QPushButton* rem_;
    QPushButton* playNow_;
    QPushButton* edit_;
    QPushButton* editor_;
};
