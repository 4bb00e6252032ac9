// CDlgPlayListEditor: the editor's menu bar, one table of its items and the commands they run.
#include "ui/editor/CDlgPlayListEditor.h"

#include "app/CDlgPlayListEditorCore.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// Builds the File, Editor and Help menus and connects their items to core_. The first two are
// filled from one table, read from top to bottom, whose rows name the menu, the item and the core
// member to run through RunCommand. Items without a member in the table are connected after the
// loop, where Action finds them by object name, so the bar must already be a child of the window.
// Help items call the core directly with a topic.
void CDlgPlayListEditor::BuildMenu(QMenuBar* bar)
{
    // A null text makes the row a separator; a null command with a text makes an item that is
    // connected separately below.
    struct SItem {
        const char* menu;
        const char* text;
        const char* name;
        void (CDlgPlayListEditorCore::*command)();
    };
    const SItem items[] = {
        {"&File", "&New", "newAction", &CDlgPlayListEditorCore::NewPlayList},
        {"&File", "&Load", "loadAction", &CDlgPlayListEditorCore::LoadPlayList},
        {"&File", "&Save", "saveAction", &CDlgPlayListEditorCore::Save},
        {"&File", "Save &As", "saveAsAction", &CDlgPlayListEditorCore::SaveAs},
        {"&File", nullptr, nullptr, nullptr},
        {"&File", "&Import Info from...", "importInfoAction", &CDlgPlayListEditorCore::ImportInfo},
        {"&Export to", "&Jinglor 6.x Playlist", "exportLegacyAction",
         &CDlgPlayListEditorCore::ExportLegacy},
        {"&Export to", "&Text File", "exportTextAction", &CDlgPlayListEditorCore::ExportText},
        {"&File", nullptr, nullptr, nullptr},
        {"&File", "E&xit Editor", "exitAction", nullptr},
        {"&Editor", "Scan For New &Files...", "scanAction",
         &CDlgPlayListEditorCore::ScanForNewFiles},
        {"&Editor", "&Add Specific Files...", "addFilesAction",
         &CDlgPlayListEditorCore::AddSpecificFiles},
        {"&Editor", "&Clean Up List", "cleanUpAction", &CDlgPlayListEditorCore::CleanUpList},
        {"&Editor", nullptr, nullptr, nullptr},
        {"&Editor", "Edit AutoRequest &Ignore List...", "ignoreListAction",
         &CDlgPlayListEditorCore::EditIgnoreList},
        {"&Editor", "&Rescan Incoming Directory", "rescanAction", nullptr},
        {"&Editor", "&Options", "optionsAction", &CDlgPlayListEditorCore::Options},
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    // The submenu is made at its first row, which sets its place in File: after Import Info and
    // before the separator above Exit. Moving its rows in the table moves the submenu.
    QMenu* exportTo = nullptr;
    QMenu* editor = bar->addMenu(QStringLiteral("&Editor"));
    QMenu* helpMenu = bar->addMenu(QStringLiteral("&Help"));
    for (const SItem& item : items) {
        const QString menuName = QString::fromLatin1(item.menu);
        // Any menu name other than Editor or Export to lands in File.
        QMenu* menu = menuName == QLatin1String("&Editor") ? editor : file;
        if (menuName == QLatin1String("&Export to")) {
            if (exportTo == nullptr) exportTo = file->addMenu(QStringLiteral("&Export to"));
            menu = exportTo;
        }
        if (item.text == nullptr) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        if (item.command != nullptr) {
            // Copied because items is a local array: the lambda runs long after this function has
            // returned.
            auto command = item.command;
            connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        }
    }
    // Same path as the Done button, so leaving by the menu also runs the core's Done.
    connect(Action("exitAction"), &QAction::triggered, this, &CDlgPlayListEditor::accept);
    connect(Action("rescanAction"), &QAction::triggered, this,
            [this] { Run([this] { core_.RescanIncoming(); }); });
    const std::pair<const char*, const char*> helps[] = {{"&Editor Help", "editor"},
                                                         {"&Jinglor Help", "contents"},
                                                         {"&Search for help on...", "search"}};
    // Runs parallel to helps: entry i names the action for helps[i], so both arrays need the same
    // order and length, and the loop's 3 must follow them.
    const char* helpNames[] = {"editorHelpAction", "contentsHelpAction", "searchHelpAction"};
    for (int i = 0; i < 3; ++i) {
        QAction* action = helpMenu->addAction(QString::fromLatin1(helps[i].first));
        action->setObjectName(QString::fromLatin1(helpNames[i]));
        const std::string topic = helps[i].second;
        connect(action, &QAction::triggered, this, [this, topic] { core_.Help(topic); });
    }
}
