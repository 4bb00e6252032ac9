// CMainMenu: the menu bar of the main window.
#include "ui/main/CMainMenu.h"

#include <QAction>
#include <QMenu>

namespace {

// Builds a fixed tree of menus once, in the constructor, and leaves each command's action in a
// public member for other code to connect, enable or trigger. Nothing here connects an action or
// reacts to one. Menus are reached only through locals and their object names, while actions are
// reached through the members or their names. This helper makes the action a child of its menu, so
// Qt deletes it with the menu.
QAction* Add(QMenu* menu, const QString& text, const char* name)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace

// The action members have no initialisers, so this body must assign each one; a member added to
// the class without an Add call here would hold a garbage pointer. The order of the calls is the
// order on screen.
CMainMenu::CMainMenu(QWidget* parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("mainMenu"));

    QMenu* file = addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    loadPlayList = Add(file, QStringLiteral("&Load PlayList"), "loadPlayListAction");
    save = Add(file, QStringLiteral("&Save"), "saveAction");
    saveAs = Add(file, QStringLiteral("Save &As"), "saveAsAction");
    QMenu* exportMenu = file->addMenu(QStringLiteral("Export to..."));
    exportMenu->setObjectName(QStringLiteral("exportMenu"));
    exportLegacy =
        Add(exportMenu, QStringLiteral("Jinglor 6.x Playlist File"), "exportLegacyAction");
    exportText = Add(exportMenu, QStringLiteral("Text File"), "exportTextAction");
    // A separate action from saveFiltered below, with its own object name, so a lookup by name can
    // tell the two apart. Enabling or connecting one does nothing to the other.
    saveFilteredFile = Add(file, QStringLiteral("Save &Filtered Files as New Playlist"),
                           "saveFilteredFileMenuAction");
    file->addSeparator();
    exit = Add(file, QStringLiteral("E&xit"), "exitAction");

    QMenu* functions = addMenu(QStringLiteral("&Functions"));
    functions->setObjectName(QStringLiteral("functionsMenu"));
    reRandomize = Add(functions, QStringLiteral("&Re-Randomize"), "reRandomizeAction");
    QMenu* queue = functions->addMenu(QStringLiteral("&Queue"));
    queue->setObjectName(QStringLiteral("queueMenu"));
    loadQueue = Add(queue, QStringLiteral("&Load Queue File"), "loadQueueAction");
    saveQueue = Add(queue, QStringLiteral("&Save Current Queue"), "saveQueueAction");
    // The mnemonic is U because S already belongs to Save Current Queue in this menu.
    shuffleQueue = Add(queue, QStringLiteral("Sh&uffle"), "shuffleQueueAction");
    clearQueue = Add(queue, QStringLiteral("&Clear"), "clearQueueAction");
    QMenu* search = functions->addMenu(QStringLiteral("&Search/Filter"));
    search->setObjectName(QStringLiteral("searchMenu"));
    showFilteredOnly =
        Add(search, QStringLiteral("&Show Filtered Files Only"), "showFilteredOnlyAction");
    // Being checkable, the item flips its own mark before triggered is emitted; setChecked from
    // code emits toggled but not triggered.
    showFilteredOnly->setCheckable(true);
    modifySearch = Add(search, QStringLiteral("&Modify Search Criteria..."), "modifySearchAction");
    saveFiltered =
        Add(search, QStringLiteral("Sa&ve Filtered Files as New Playlist"), "saveFilteredAction");
    queueAllFiltered =
        Add(search, QStringLiteral("&Queue All Filtered Files"), "queueAllFilteredAction");
    functions->addSeparator();
    playlistEditor = Add(functions, QStringLiteral("PlayList &Editor"), "playlistEditorAction");
    options = Add(functions, QStringLiteral("&Options..."), "optionsAction");
    clearDde = Add(functions, QStringLiteral("Clear &DDE Connection"), "clearDdeAction");

    QMenu* helpMenu = addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    help = Add(helpMenu, QStringLiteral("&Jinglor Help"), "helpAction");
    helpSearch = Add(helpMenu, QStringLiteral("&Search for Help On..."), "helpSearchAction");
    helpMenu->addSeparator();
    about = Add(helpMenu, QStringLiteral("&About Jinglor..."), "aboutAction");
}
