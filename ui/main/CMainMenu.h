// CMainMenu: the main window's menu bar and its commands.
//
// Each command is a QAction with an object name saying what it does, so tests and the
// window find them by name. The About item lives in the Help menu: the window has no
// system menu of its own to add it to.
#pragma once

#include <QMenuBar>

class QAction;

class CMainMenu final : public QMenuBar {
    Q_OBJECT
public:
    explicit CMainMenu(QWidget* parent = nullptr);

    QAction* loadPlayList;
    QAction* save;
    QAction* saveAs;
    QAction* exportLegacy;
    QAction* exportText;
    QAction* saveFilteredFile;  // the File menu's copy
    QAction* exit;
    QAction* reRandomize;
    QAction* loadQueue;
    QAction* saveQueue;
    QAction* shuffleQueue;
    QAction* clearQueue;
    QAction* showFilteredOnly;
    QAction* modifySearch;
    QAction* saveFiltered;  // the Search/Filter menu's copy
    QAction* queueAllFiltered;
    QAction* playlistEditor;
    QAction* options;
    QAction* clearDde;
    QAction* help;
    QAction* helpSearch;
    QAction* about;
};
