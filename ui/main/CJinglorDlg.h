// CJinglorDlg: the main window, "Jinglor 98", run modally for the whole run.
//
// The window's state and commands live in CJinglorDlgCore; this dialog lays out the three
// panels and the menu, shows what the core tells it (IJinglorDlgView) and hands every user
// action to the core.
#pragma once

#include "app/IJinglorDlgView.h"
#include "app/IMainWindow.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class CAutomation;
class CJinglorDlgCore;
class CListingPrefetch;
class CMainMenu;
class CMircChannel;
class CPlayerPanel;
class CQueuePanel;
class CTreePanel;
class IClock;
class IFileSystem;
class IMci;
class IPlayerQuery;
class IProcessControl;
class IPrompter;
class ITimerService;
class ITrash;
class QLabel;

// Services the window runs on, every one required: main() hands down the real ones, tests
// their stand-ins. The splash screen has timers of its own, so as not to take the window's.
struct SJinglorDlgPlatform {
    IFileSystem* fs = nullptr;
    IPrompter* prompter = nullptr;
    IClock* clock = nullptr;
    ITimerService* timers = nullptr;
    IMci* mci = nullptr;
    IProcessControl* processes = nullptr;
    IPlayerQuery* playerQuery = nullptr;
    ITimerService* splashTimers = nullptr;
    ITrash* trash = nullptr;
};

class CJinglorDlg final : public QDialog, public IJinglorDlgView, public IMainWindow {
    Q_OBJECT
public:
    // `automation` may be null; while it has clients, Exit only hides the window.
    CJinglorDlg(CMircChannel& mirc, SJinglorDlgPlatform platform = {},
                CAutomation* automation = nullptr, QWidget* parent = nullptr);
    ~CJinglorDlg() override;

    // IMainWindow.
    void SetProgramDirectory(const std::string& dir) override;
    void SetStartupListing(CListingPrefetch* listing) override;
    IDdeHandler* DdeHandler() override;
    // Runs the initialisation, then the window until Exit ends it.
    int RunModal() override;

    // The initialisation alone, for a window shown without a modal loop (tests).
    void Start();
    CJinglorDlgCore& Core() { return *core_; }
    CTreePanel* TreePanel() const { return tree_; }
    CQueuePanel* QueuePanel() const { return queue_; }
    CPlayerPanel* PlayerPanel() const { return player_; }
    CMainMenu* Menu() const { return menu_; }
    // The icon the window shows (128, 172 to 176).
    int WindowIconId() const { return iconId_; }

    // IJinglorDlgView.
    bool IsMinimized() const override;
    void SetCaption(const std::string& text) override;
    void SetWindowIcon(int iconId) override;
    void SetDdeStatus(const std::string& text) override;
    void SetSongFields(const std::string& file, const std::string& title,
                       const std::string& desc) override;
    void SetTimeLabel(const std::string& text) override;
    void SetLengthLabel(const std::string& text) override;
    void SetProgressRange(int lower, int upper) override;
    void SetProgressPos(int pos) override;
    void SetPlayerButtons(const SPlayerButtons& buttons) override;
    std::vector<int> QueueSelection() const override;
    void SelectQueueLines(const std::vector<int>& lines, int caret) override;
    int QueueCaret() const override;
    void SetQueuePanel(const SQueuePanel& panel) override;
    ITreeSink& Tree() override;
    void SetTreeGroupText(const std::string& text) override;
    void PushControls(const SMainControls& controls) override;
    std::string TitleText() const override;
    bool TitleHasFocus() const override;
    void FocusTitle() override;
    std::string AskFileName(const SFileDialog& dialog) override;
    bool RunFilterDialog(CPlayListFilter& filter) override;
    SOptionsChanges RunOptionsSheet(CJinglorSettings& settings, CIgnoreList& ignore,
                                    int& pageIndex) override;
    bool RunPlayListEditor(CDlgPlayListEditorCore& editor) override;
    bool RunEditInfo(CSongFile& entry, CPlayList& list, const CJinglorSettings& settings,
                     bool& changed) override;
    void ShowSplash() override;
    bool RunFirstTimeWizard(CJinglorSettings& settings, CPlayList& playlist) override;
    void ShowAbout() override;
    void EndDialog() override;
    void HideWindow() override;
    void BringToForeground() override;

    void setVisible(bool visible) override;

Q_SIGNALS:
    // The Queue panel's enabling and group box line were brought up to date.
    void QueuePanelRefreshed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SOwned;

    void ConnectTreePanel();
    void ConnectQueuePanel();
    void ConnectPlayerPanel();
    void ConnectMenu();
    void OnFocusChanged(QWidget* old, QWidget* now);

    std::unique_ptr<SOwned> owned_;
    CTreePanel* tree_;
    CQueuePanel* queue_;
    CPlayerPanel* player_;
    CMainMenu* menu_;
    std::unique_ptr<CJinglorDlgCore> core_;
    CAutomation* automation_;
    IPrompter* prompter_ = nullptr;
    ITimerService* splashTimers_ = nullptr;
    ITrash* trash_ = nullptr;
    int iconId_ = 0;
    bool pushing_ = false;
    bool ending_ = false;
};
