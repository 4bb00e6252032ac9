// CJinglorDlg: the main window's layout, its adapters to the core and its event rules
// (Escape swallowed, the default button following the focus, the title committed when its
// field loses the focus).
#include "ui/main/CJinglorDlg.h"

#include "app/CDlgPlayListEditorCore.h"
#include "app/CJinglorDlgCore.h"
#include "app/CMediaControls.h"
#include "library/CPlayListFilter.h"
#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"
#include "platform/qt/CAutomation.h"
#include "platform/qt/CMprisPlayer.h"
#include "ui/common/CQtTreeSink.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/Icons.h"
#include "ui/common/RequireService.h"
#include "ui/common/TextCodec.h"
#include "ui/common/WindowPlacement.h"
#include "ui/editor/CDlgEditInfo.h"
#include "ui/editor/CDlgPlayListEditor.h"
#include "ui/help/CHelpWindow.h"
#include "ui/main/CAboutDlg.h"
#include "ui/main/CFilterDlg.h"
#include "ui/main/CMainMenu.h"
#include "ui/main/CPlayerPanel.h"
#include "ui/main/CQueueListModel.h"
#include "ui/main/CQueueListView.h"
#include "ui/main/CQueuePanel.h"
#include "ui/main/CSplashWnd.h"
#include "ui/main/CTreePanel.h"
#include "ui/options/CDlgOptions.h"
#include "ui/wizard/SetupWizards.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDBusConnection>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

// Joins the widgets of the main window to the core object that carries out the commands. User
// signals go from the panels and the menu to core methods, and the core answers through the view
// methods in the last section, which set labels, buttons and selections or run dialogs. pushing_
// marks changes the core itself is making, so that they are not reported back to it. The close
// box, reject() and accept() all lead to the core's Exit(), and EndDialog() is what ends the
// dialog. The core is built after the panels and destroyed before them.
struct CJinglorDlg::SOwned {
    std::unique_ptr<CQtTreeSink> tree;
    std::unique_ptr<CMediaControls> media;
    std::unique_ptr<CMprisPlayer> mpris;
};

// The order of the steps matters: the panels come first because the core gets this object as its
// view, and the Connect methods come after the core because their handlers capture its pointer.
// automation may be null; the platform services each pass through RequireService().
CJinglorDlg::CJinglorDlg(CMircChannel& mirc, SJinglorDlgPlatform platform, CAutomation* automation,
                         QWidget* parent)
    : QDialog(parent), owned_(std::make_unique<SOwned>()), automation_(automation)
{
    setObjectName(QStringLiteral("jinglorDlg"));
    setWindowTitle(QStringLiteral("Jinglor 98"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    SJinglorDlgServices services{RequireService(platform.fs, "The file system"),
                                 RequireService(platform.prompter, "The prompter"),
                                 RequireService(platform.clock, "The clock"),
                                 RequireService(platform.timers, "The timers"),
                                 RequireService(platform.mci, "The sequencer"),
                                 RequireService(platform.processes, "The process control"),
                                 RequireService(platform.playerQuery, "The player query"),
                                 mirc,
                                 std::string()};
    splashTimers_ = &RequireService(platform.splashTimers, "The splash screen's timers");
    trash_ = &RequireService(platform.trash, "The Trash");

    menu_ = new CMainMenu(this);
    tree_ = new CTreePanel(this);
    queue_ = new CQueuePanel(this);
    player_ = new CPlayerPanel(this);

    auto* lists = new QHBoxLayout;
    lists->addWidget(tree_, 3);
    lists->addWidget(queue_, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu_);
    layout->addLayout(lists, 1);
    layout->addWidget(player_);

    // Enter presses the one default button, never the button that happens to have the focus.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    // Buttons that show an icon instead of their text.
    queue_->UpButton()->setIcon(GetIconByResource(162));
    queue_->DownButton()->setIcon(GetIconByResource(160));
    queue_->TopButton()->setIcon(GetIconByResource(161));
    queue_->BottomButton()->setIcon(GetIconByResource(159));
    queue_->PlayNowButton()->setIcon(GetIconByResource(165));
    queue_->CycleButton()->setIcon(GetIconByResource(221));
    tree_->PlayNowButton()->setIcon(GetIconByResource(165));
    player_->RepeatButton()->setIcon(GetIconByResource(167));
    player_->StopButton()->setIcon(GetIconByResource(168));
    player_->PlayButton()->setIcon(GetIconByResource(166));

    prompter_ = platform.prompter;
    // Tree() dereferences this sink, so it has to exist before the core, which may ask for it.
    owned_->tree = std::make_unique<CQtTreeSink>(tree_->Tree());

    core_ = std::make_unique<CJinglorDlgCore>(std::move(services), *this);
    // The model reads a Queue that the core owns, which is why the destructor takes it away again
    // before the core goes.
    queue_->Model()->SetQueue(&core_->Queue());
    // The desktop's media controls; silent without a session bus.
    owned_->media = std::make_unique<CMediaControls>(*core_, *platform.clock);
    if (CMprisPlayer::SessionBusReachable()) {
        owned_->mpris =
            std::make_unique<CMprisPlayer>(QDBusConnection::sessionBus(), *owned_->media);
        core_->SetMediaPublisher(owned_->mpris.get());
    }

    ConnectTreePanel();
    ConnectQueuePanel();
    ConnectPlayerPanel();
    ConnectMenu();
    // The filter sees the title field lose the focus and has the core commit the text; see
    // eventFilter().
    tree_->TitleEdit()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &CJinglorDlg::OnFocusChanged);

    if (automation_) {
        // ClientsChanged tells only of later changes, so a client that is already connected has to
        // be passed on here.
        core_->SetAutomationHeld(automation_->HasClients());
        connect(automation_, &CAutomation::ClientsChanged, this,
                [this](bool hasClients) { core_->SetAutomationHeld(hasClients); });
    }

    // This is the class's own method, not Qt's setWindowIcon(): it also records the id in iconId_.
    SetWindowIcon(176);
    player_->PlayButton()->setDefault(true);
}

CJinglorDlg::~CJinglorDlg()
{
    // The application outlives this window and tells of focus changes while the widgets
    // below are deleted (the focused field going takes the focus with it); by then only
    // the QWidget part of this object is left to hear them.
    disconnect(qApp, &QApplication::focusChanged, this, &CJinglorDlg::OnFocusChanged);
    // The core talks to the widgets while it stops; it goes before them. The media controls
    // read the core, so they hear nothing more from it.
    core_->SetMediaPublisher(nullptr);
    // The Queue goes with the core, and its list box must not hear from it as it goes.
    queue_->Model()->SetQueue(nullptr);
    // owned_ is still alive here, so a core that calls Tree() while it stops finds the sink. The
    // panels go later still, as children deleted by the QWidget destructor.
    core_.reset();
    // The help goes with the program's main window.
    if (CHelpWindow* help = CHelpWindow::Instance()) help->close();
}

void CJinglorDlg::SetProgramDirectory(const std::string& dir) { core_->SetProgramDirectory(dir); }

void CJinglorDlg::SetStartupListing(CListingPrefetch* listing)
{
    core_->SetStartupListing(listing);
}

// The handler is the core itself: the window keeps ownership, and the pointer is good only until
// the destructor resets the core.
IDdeHandler* CJinglorDlg::DdeHandler() { return core_.get(); }

// Startup() may already end the program by way of EndDialog(), so a caller has to look at ending_
// before it runs the dialog. The default button is set again because focus changes during start-up
// can have given it to the tree's edit button through OnFocusChanged().
void CJinglorDlg::Start()
{
    core_->Startup();
    player_->PlayButton()->setDefault(true);
}

int CJinglorDlg::RunModal()
{
    Start();
    // A done() that came before exec() does not stop a later exec(): the window would open after
    // the program had already ended. With ending_ set, the loop is skipped.
    const int result = ending_ ? int(QDialog::Accepted) : exec();
    // While an automation client holds an object, Exit has only hidden the window: the
    // program lives on until the last object is released.
    if (automation_ && automation_->HasClients()) {
        // The loop is entered only after HasClients() was true, since with no client left there
        // would be no further change to end it. No events run between that test and exec(), so the
        // last release cannot slip past. The loop is also the connection's context, which drops
        // the connection when it goes out of scope.
        QEventLoop wait;
        connect(automation_, &CAutomation::ClientsChanged, &wait, [&wait](bool hasClients) {
            if (!hasClients) wait.quit();
        });
        wait.exec();
    }
    return result;
}

// ---- wiring ---------------------------------------------------------------------------

void CJinglorDlg::ConnectTreePanel()
{
    // The handlers keep this raw pointer. That holds because core_ is set once, in the
    // constructor, and is reset only in the destructor.
    CJinglorDlgCore* core = core_.get();
    // activated and clicked come from the user and not from setCurrentIndex() or setChecked(), so
    // PushControls() can set these controls without a test of pushing_. The selection signals
    // further down do fire on changes made by code and need the test.
    connect(tree_->ViewCombo(), &QComboBox::activated, this,
            [core](int index) { core->ChangeView(index); });
    connect(tree_->FilenamesRadio(), &QRadioButton::clicked, this,
            [core] { core->SetShowTitles(0); });
    connect(tree_->TitlesRadio(), &QRadioButton::clicked, this, [core] { core->SetShowTitles(1); });
    connect(tree_->ShowFilteredCheck(), &QCheckBox::clicked, this,
            [core](bool checked) { core->ShowFilteredChecked(checked); });
    connect(tree_->ModifyFilterButton(), &QPushButton::clicked, this,
            [core] { core->ModifyFilter(); });
    connect(tree_->CueButton(), &QPushButton::clicked, this, [core] { core->CueSelection(); });
    // The button sits in the tree panel but works on the Queue's lines, so SetQueuePanel() enables
    // it, not SetPlayerButtons().
    connect(tree_->RemButton(), &QPushButton::clicked, this, [core] { core->RemoveQueueLines(); });
    connect(tree_->PlayNowButton(), &QPushButton::clicked, this, [core] { core->TreePlayNow(); });
    connect(tree_->EditButton(), &QPushButton::clicked, this, [core] { core->TreeEdit(); });
    connect(tree_->EditorButton(), &QPushButton::clicked, this, [core] { core->PlayListEditor(); });
    // Both signals are needed: the current item can move without the selection changing, as with
    // Ctrl and an arrow key. One click can therefore call TreeSelectionChanged() twice, and the
    // core has to bear the repeat.
    connect(tree_->Tree()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!pushing_) core_->TreeSelectionChanged();
    });
    connect(tree_->Tree()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!pushing_) core_->TreeSelectionChanged();
    });
    // Qt reports a double-click only when it hit an item.
    connect(tree_->Tree(), &QTreeView::doubleClicked, this, [core] { core->TreeDoubleClicked(); });
}

void CJinglorDlg::ConnectQueuePanel()
{
    CJinglorDlgCore* core = core_.get();
    connect(queue_->UpButton(), &QPushButton::clicked, this, [core] { core->MoveQueueUp(); });
    connect(queue_->DownButton(), &QPushButton::clicked, this, [core] { core->MoveQueueDown(); });
    connect(queue_->TopButton(), &QPushButton::clicked, this, [core] { core->MoveQueueTop(); });
    connect(queue_->BottomButton(), &QPushButton::clicked, this,
            [core] { core->MoveQueueBottom(); });
    connect(queue_->PlayNowButton(), &QPushButton::clicked, this, [core] { core->QueuePlayNow(); });
    // The button is a toggle; clicked carries its new state, and PushControls() sets it from the
    // core's side.
    connect(queue_->CycleButton(), &QPushButton::clicked, this,
            [core](bool checked) { core->SetCycleQueue(checked); });
    connect(queue_->ShuffleButton(), &QPushButton::clicked, this, [core] { core->ShuffleQueue(); });
    connect(queue_->ClearButton(), &QPushButton::clicked, this, [core] { core->ClearQueue(true); });
    // Lines that leave the selection as the Queue changes change it once each; whoever
    // changed the Queue refreshes the panel once it is done.
    connect(queue_->Model(), &CQueueListModel::SelectionChanged, this, [this] {
        if (!pushing_ && !queue_->Model()->IsFollowingQueue()) core_->QueueSelectionChanged();
    });
    connect(queue_->List(), &CQueueListView::LineDoubleClicked, this,
            [core] { core->QueueDoubleClicked(); });
}

void CJinglorDlg::ConnectPlayerPanel()
{
    CJinglorDlgCore* core = core_.get();
    connect(player_->PlayButton(), &QPushButton::clicked, this, [core] { core->Play(); });
    connect(player_->StopButton(), &QPushButton::clicked, this, [core] { core->Stop(); });
    connect(player_->RepeatButton(), &QPushButton::clicked, this, [core] { core->Repeat(); });
    connect(player_->RemoveButton(), &QPushButton::clicked, this,
            [core] { core->RemoveCurrentSong(); });
    connect(player_->EditButton(), &QPushButton::clicked, this, [core] { core->SongEdit(); });
    connect(player_->MixerButton(), &QPushButton::clicked, this, [core] { core->Mixer(); });
    connect(player_->OptionsButton(), &QPushButton::clicked, this, [core] { core->Options(); });
    // The button opens the help on this window; the Help menu has the contents and the search.
    connect(player_->HelpButton(), &QPushButton::clicked, this,
            [this] { ShowHelp(this, QStringLiteral("main")); });
}

// Shuffle, clear, filter, options and the playlist editor make the same core calls as their
// buttons in the panels, so a change to one of these calls belongs in both places.
void CJinglorDlg::ConnectMenu()
{
    CJinglorDlgCore* core = core_.get();
    connect(menu_->loadPlayList, &QAction::triggered, this,
            [core] { core->LoadPlayListCommand(); });
    connect(menu_->save, &QAction::triggered, this, [core] { core->Save(); });
    connect(menu_->saveAs, &QAction::triggered, this, [core] { core->SaveAs(); });
    connect(menu_->exportLegacy, &QAction::triggered, this, [core] { core->ExportLegacy(); });
    connect(menu_->exportText, &QAction::triggered, this, [core] { core->ExportText(); });
    connect(menu_->saveFilteredFile, &QAction::triggered, this,
            [core] { core->SaveFilteredAsNewPlayList(); });
    connect(menu_->saveFiltered, &QAction::triggered, this,
            [core] { core->SaveFilteredAsNewPlayList(); });
    connect(menu_->exit, &QAction::triggered, this, [core] { core->Exit(); });
    connect(menu_->reRandomize, &QAction::triggered, this, [core] { core->ReRandomize(); });
    connect(menu_->loadQueue, &QAction::triggered, this, [core] { core->LoadQueueCommand(); });
    connect(menu_->saveQueue, &QAction::triggered, this, [core] { core->SaveQueueCommand(); });
    connect(menu_->shuffleQueue, &QAction::triggered, this, [core] { core->ShuffleQueue(); });
    connect(menu_->clearQueue, &QAction::triggered, this, [core] { core->ClearQueue(true); });
    // The core flips its own setting here and does not take the action's check mark;
    // PushControls() then gives the menu entry and the tree panel's check box the same state.
    connect(menu_->showFilteredOnly, &QAction::triggered, this,
            [core] { core->ToggleShowFiltered(); });
    connect(menu_->modifySearch, &QAction::triggered, this, [core] { core->ModifyFilter(); });
    connect(menu_->queueAllFiltered, &QAction::triggered, this,
            [core] { core->QueueAllFiltered(); });
    connect(menu_->clearDde, &QAction::triggered, this, [core] { core->ClearDdeConnection(); });
    connect(menu_->options, &QAction::triggered, this, [core] { core->Options(); });
    connect(menu_->about, &QAction::triggered, this, [this] { ShowAbout(); });
    connect(menu_->playlistEditor, &QAction::triggered, this, [core] { core->PlayListEditor(); });
    connect(menu_->help, &QAction::triggered, this,
            [this] { ShowHelp(this, QStringLiteral("contents")); });
    connect(menu_->helpSearch, &QAction::triggered, this,
            [this] { ShowHelp(this, QStringLiteral("search")); });
}

// ---- events ---------------------------------------------------------------------------

void CJinglorDlg::setVisible(bool visible)
{
    // Qt sets WA_Moved once a window has been given a position and WA_Resized once it has been
    // given a size. A window placed earlier is therefore not centred again when it is shown after
    // being hidden, and a size set by code is not replaced by adjustSize().
    if (visible && isWindow() && !testAttribute(Qt::WA_Moved)) {
        // Its first showing: the size it will have is needed to centre it.
        if (!testAttribute(Qt::WA_Resized)) adjustSize();
        PlaceCentredOnScreen(*this);
    }
    QDialog::setVisible(visible);
}

// QDialog turns Escape into reject(), which here runs Exit, so the key is used up before the base
// class sees it. Other keys go on to QDialog, which presses the default button on Enter.
void CJinglorDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape neither closes the window nor cancels anything.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CJinglorDlg::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

// Ignoring the event keeps the window open unless Exit gets as far as EndDialog(). QDialog's own
// handler is not called, as it would go through reject() and run Exit a second time.
void CJinglorDlg::closeEvent(QCloseEvent* event)
{
    if (ending_) {
        event->accept();
        return;
    }
    // The caption's close box runs Exit, which ends the dialog itself when it is done.
    event->ignore();
    core_->Exit();
}

// Neither this nor accept() calls the base version, so the dialog cannot close without Exit.
// EndDialog() uses done(), which does not come back through either of them.
void CJinglorDlg::reject()
{
    if (!ending_) core_->Exit();
}

void CJinglorDlg::accept()
{
    if (!ending_) core_->Exit();
}

bool CJinglorDlg::eventFilter(QObject* watched, QEvent* event)
{
    // This is the tree panel's title field, not the player panel's field of the same name. The
    // event still goes on to the edit, which needs it to finish its own focus handling.
    if (watched == tree_->TitleEdit() && event->type() == QEvent::FocusOut)
        core_->CommitTitle(FromQString(tree_->TitleEdit()->text()));
    return QDialog::eventFilter(watched, event);
}

// The signal covers the whole application, so widgets of other windows arrive here too and match
// nothing. A null widget means that no widget has the focus. In both cases the default stays:
// after the tree, a click into the Queue leaves the edit button as the default until one of the
// three song fields takes the focus.
void CJinglorDlg::OnFocusChanged(QWidget*, QWidget* now)
{
    if (!now) return;
    if (now == tree_->Tree()) {
        tree_->EditButton()->setDefault(true);
    } else if (now == player_->FileEdit() || now == player_->TitleEdit() ||
               now == player_->DescEdit()) {
        player_->PlayButton()->setDefault(true);
    }
}

// ---- IJinglorDlgView ------------------------------------------------------------------

bool CJinglorDlg::IsMinimized() const { return isMinimized(); }

void CJinglorDlg::SetCaption(const std::string& text) { setWindowTitle(ToQString(text)); }

void CJinglorDlg::SetWindowIcon(int iconId)
{
    iconId_ = iconId;
    setWindowIcon(GetIconByResource(iconId));
}

void CJinglorDlg::SetDdeStatus(const std::string& text)
{
    player_->DdeStatusLabel()->setText(ToQString(text));
}

void CJinglorDlg::SetSongFields(const std::string& file, const std::string& title,
                                const std::string& desc)
{
    player_->FileEdit()->setText(ToQString(file));
    player_->TitleEdit()->setText(ToQString(title));
    player_->DescEdit()->setText(ToQString(desc));
}

void CJinglorDlg::SetTimeLabel(const std::string& text)
{
    player_->TimeLabel()->setText(ToQString(text));
}

void CJinglorDlg::SetLengthLabel(const std::string& text)
{
    player_->LengthLabel()->setText(ToQString(text));
}

void CJinglorDlg::SetProgressRange(int lower, int upper)
{
    player_->Progress()->setRange(lower, upper);
}

// QProgressBar drops a value outside its range, so the range has to be set first: with 0 to 180, a
// position of 200 leaves the bar where it was.
void CJinglorDlg::SetProgressPos(int pos) { player_->Progress()->setValue(pos); }

void CJinglorDlg::SetPlayerButtons(const SPlayerButtons& b)
{
    queue_->PlayNowButton()->setEnabled(b.queuePlayNow);
    player_->StopButton()->setEnabled(b.stopAndPlay);
    player_->PlayButton()->setEnabled(b.stopAndPlay);
    player_->RepeatButton()->setEnabled(b.repeat);
    player_->EditButton()->setEnabled(b.songEdit);
    // Every song start refreshes the buttons, and a new icon lays the whole window out again.
    if (player_->PlayButton()->property("iconId") != QVariant(b.playIcon)) {
        player_->PlayButton()->setIcon(GetIconByResource(b.playIcon));
        // The id is kept on the button itself. Before the first call the property is an invalid
        // QVariant, unequal to any id, so that call always sets the icon.
        player_->PlayButton()->setProperty("iconId", b.playIcon);
    }
    tree_->PlayNowButton()->setEnabled(b.treePlayNow);
    tree_->EditButton()->setEnabled(b.treeEdit);
}

std::vector<int> CJinglorDlg::QueueSelection() const { return queue_->SelectedLines(); }

// The flag keeps the selection signals from coming back to the core as if the user had made them.
// It is a plain bool, not a count: a push nested in another would clear it too early.
void CJinglorDlg::SelectQueueLines(const std::vector<int>& lines, int caret)
{
    pushing_ = true;
    queue_->SelectLines(lines, caret);
    pushing_ = false;
}

int CJinglorDlg::QueueCaret() const { return queue_->CaretLine(); }

void CJinglorDlg::SetQueuePanel(const SQueuePanel& panel)
{
    queue_->ShuffleButton()->setEnabled(panel.shuffleAndClear);
    queue_->ClearButton()->setEnabled(panel.shuffleAndClear);
    for (QPushButton* b : {queue_->UpButton(), queue_->DownButton(), queue_->TopButton(),
                           queue_->BottomButton(), tree_->RemButton()})
        b->setEnabled(panel.selectionButtons);
    tree_->CueButton()->setEnabled(panel.cue);
    queue_->setTitle(ToQString(panel.line));
    // Sent last, so a listener finds the buttons and the title line already up to date.
    Q_EMIT QueuePanelRefreshed();
}

ITreeSink& CJinglorDlg::Tree() { return *owned_->tree; }

void CJinglorDlg::SetTreeGroupText(const std::string& text) { tree_->setTitle(ToQString(text)); }

void CJinglorDlg::PushControls(const SMainControls& c)
{
    pushing_ = true;
    // Replaces the text even while the field has the focus, so an uncommitted title is lost.
    // TitleHasFocus() and TitleText() let the core look at it beforehand.
    tree_->TitleEdit()->setText(ToQString(c.title));
    // A view outside 0 to 3 selects nothing: 5 gives -1 and an empty combo.
    tree_->ViewCombo()->setCurrentIndex(c.viewType >= 0 && c.viewType < 4 ? c.viewType : -1);
    tree_->FilenamesRadio()->setChecked(c.viewTitles == 0);
    tree_->TitlesRadio()->setChecked(c.viewTitles != 0);
    tree_->ShowFilteredCheck()->setChecked(c.showFiltered);
    menu_->showFilteredOnly->setChecked(c.showFiltered);
    queue_->CycleButton()->setChecked(c.cycleQueue);
    pushing_ = false;
}

std::string CJinglorDlg::TitleText() const { return FromQString(tree_->TitleEdit()->text()); }

bool CJinglorDlg::TitleHasFocus() const { return tree_->TitleEdit()->hasFocus(); }

void CJinglorDlg::FocusTitle() { tree_->TitleEdit()->setFocus(); }

// Returns the first chosen name, or an empty string when nothing was chosen, which callers have to
// treat as a cancel.
std::string CJinglorDlg::AskFileName(const SFileDialog& dialog)
{
    const QStringList chosen = RunFileDialog(this, dialog);
    return chosen.isEmpty() ? std::string() : FromQString(chosen.front());
}

// The result of exec() is not looked at: Changes() alone tells the caller what the sheet did.
// pageIndex is passed by reference, so the caller's variable has to outlive the sheet.
SOptionsChanges CJinglorDlg::RunOptionsSheet(CJinglorSettings& settings, CIgnoreList& ignore,
                                             int& pageIndex)
{
    CDlgOptions sheet(settings, ignore, pageIndex, this, prompter_);
    sheet.exec();
    return sheet.Changes();
}

// The dialog works on a copy, and the filter is written only after OK. False therefore means that
// the filter is exactly as it was.
bool CJinglorDlg::RunFilterDialog(CPlayListFilter& filter)
{
    SFilterValues values;
    values.noLength = filter.FilterNoLength;
    values.text1 = filter.FilterStr1;
    values.text2 = filter.FilterStr2;
    values.field1 = filter.FilterField1;
    values.field2 = filter.FilterField2;
    values.logic = filter.FilterLogic;
    CFilterDlg dlg(values, this);
    if (dlg.exec() != QDialog::Accepted) return false;
    const SFilterValues& v = dlg.Values();
    filter.FilterNoLength = v.noLength;
    filter.FilterStr1 = v.text1;
    filter.FilterStr2 = v.text2;
    filter.FilterField1 = v.field1;
    filter.FilterField2 = v.field2;
    filter.FilterLogic = v.logic;
    return true;
}

bool CJinglorDlg::RunPlayListEditor(CDlgPlayListEditorCore& editor)
{
    CDlgPlayListEditor dialog(editor, prompter_, *trash_, this);
    return dialog.exec() == QDialog::Accepted;
}

// The return value tells only whether OK was pressed. entry and changed are written after Cancel
// as well, so a caller must look at them even when this returns false.
bool CJinglorDlg::RunEditInfo(CSongFile& entry, CPlayList& list, const CJinglorSettings& settings,
                              bool& changed)
{
    CDlgEditInfo dialog(entry, list, settings, prompter_, this);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Read back either way: a rename before Cancel stays done.
    entry = dialog.Entry();
    changed = dialog.IsChanged();
    return ok;
}

// Blocks until the splash screen closes. It runs on a timer service of its own, apart from the one
// the core is given.
void CJinglorDlg::ShowSplash()
{
    CSplashWnd splash(*splashTimers_, this);
    splash.exec();
}

bool CJinglorDlg::RunFirstTimeWizard(CJinglorSettings& settings, CPlayList& playlist)
{
    return RunFirstTimeSetupWizard(this, settings, playlist, *prompter_);
}

void CJinglorDlg::ShowAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CJinglorDlg::EndDialog()
{
    // Set before done(), so that a close arriving while the dialog ends is let through and does
    // not run Exit again. It also tells RunModal() to skip exec() when the end comes during
    // start-up.
    ending_ = true;
    done(QDialog::Accepted);
}

// Hiding a dialog also ends its exec(), so RunModal() goes on from there and waits for the
// automation clients to leave.
void CJinglorDlg::HideWindow() { hide(); }

void CJinglorDlg::BringToForeground()
{
    // A minimized window has to be restored first, since raise() changes only the stacking order.
    // activateWindow() then asks for the keyboard focus, which the window system may refuse.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}
