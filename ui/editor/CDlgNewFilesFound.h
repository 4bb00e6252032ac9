// CDlgNewFilesFound: "New files found!", the result of a scan, to edit and trim before it
// is added to the playlist.
#pragma once

#include <QDialog>

class CJinglorSettings;
class CPlayList;
class IPrompter;
class QListWidget;
class QPushButton;

class CDlgNewFilesFound final : public QDialog {
    Q_OBJECT
public:
    // `found` is changed in place; the caller adds it after OK.
    CDlgNewFilesFound(CPlayList& found, const CJinglorSettings& settings, IPrompter* prompter,
                      QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    QPushButton* EditButton() const { return edit_; }
    QPushButton* RemoveButton() const { return remove_; }

    // Edit and Remove, as their buttons run them.
    void Edit();
    void Remove();

private:
    void Fill();
    void UpdateButtons();

    CPlayList& found_;
    const CJinglorSettings& settings_;
    IPrompter* prompter_;
    QListWidget* list_;
    QPushButton* edit_;
    QPushButton* remove_;
};
