// CDlgOptions: the tabs, OK (or Close) and Cancel, Help, and the page changes.
#include "ui/options/CDlgOptions.h"

#include "library/MediaKinds.h"
#include "player/CJinglorSettings.h"
#include "ui/common/MakeButton.h"
#include "ui/common/RequireService.h"
#include "ui/help/CHelpWindow.h"
#include "ui/options/CDlgOptDirList.h"
#include "ui/options/CDlgOptFTypes.h"
#include "ui/options/CDlgOptGeneral.h"
#include "ui/options/CDlgOptLetterGroups.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

// Hosts the four option pages in tabs and drives their life cycle: a page gets OnSetActive when
// its tab is shown and OnKillActive when it is left or the sheet ends. `active_` holds the page
// currently between those two calls, or -1 for none. OK and Cancel both end in done, which closes
// off the active page, so either way its values are stored. The order of `pages_` is also the tab
// order, so one index serves both.
CDlgOptions::CDlgOptions(CJinglorSettings& settings, CIgnoreList& ignore, int& pageIndex,
                         QWidget* parent, IPrompter* prompter)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("optionsSheet"));
    setWindowTitle(QStringLiteral("Jinglor Options"));
    // Checked before the pages are built, because they are handed a reference made from this
    // pointer.
    RequireService(prompter, "The Options sheet's prompter");
    IFileSystem* fs = &RequireService(settings.GetPlatform().fs, "The settings' file system");

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("optionsTabs"));
    fileTypes_ = new CDlgOptFTypes(settings, pageIndex, ignore, *fs, *prompter, tabs_);
    general_ = new CDlgOptGeneral(settings, pageIndex, tabs_);
    dirList_ = new CDlgOptDirList(settings, pageIndex, *fs, *prompter, tabs_);
    letterGroups_ = new CDlgOptLetterGroups(settings, pageIndex, tabs_);
    pages_ = {fileTypes_, general_, dirList_, letterGroups_};
    for (COptionsPage* page : pages_) tabs_->addTab(page, page->Caption());

    ok_ = MakeButton(QStringLiteral("OK"), "okButton", this);
    cancel_ = MakeButton(QStringLiteral("Cancel"), "cancelButton", this);
    QPushButton* help = MakeButton(QStringLiteral("Help"), "helpButton", this);
    ok_->setDefault(true);
    cancel_->setAutoDefault(false);
    help->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);
    // The page widgets take no part in Enter: only the sheet's default button does.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != ok_) b->setAutoDefault(false);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (active_ >= 0) ShowHelp(this, pages_[active_]->HelpTopic());
    });

    // With four pages the indexes 0 to 3 are accepted; a remembered -1 or 7 opens the first tab
    // instead.
    const int start =
        (pageIndex >= 0 && pageIndex < static_cast<int>(pages_.size())) ? pageIndex : 0;
    tabs_->setCurrentIndex(start);
    // Called by hand and connected only afterwards: selecting the tab that is already current
    // emits no signal, while an earlier connection would activate the start page twice when the
    // tab does change.
    OnPageChanged(start);
    connect(tabs_, &QTabWidget::currentChanged, this, &CDlgOptions::OnPageChanged);
}

CDlgOptions::~CDlgOptions() = default;

SOptionsChanges CDlgOptions::Changes() const
{
    // Filled by position, so this order has to follow the fields of SOptionsChanges.
    return {fileTypes_->Changed(), general_->Changed(), dirList_->Changed(),
            letterGroups_->Changed()};
}

void CDlgOptions::OnPageChanged(int index)
{
    // The old page stores its values before the new one loads, so the new page sees them. A
    // repeated index skips this and only activates the page again.
    if (active_ >= 0 && active_ != index) pages_[active_]->OnKillActive();
    active_ = index;
    if (index < 0) return;
    pages_[index]->OnSetActive();
    if (pages_[index]->CancelToClose()) CancelToClose();
}

// Lasts for the life of the sheet: nothing here restores the OK text or enables Cancel again, even
// when the user moves to a page that returns false.
void CDlgOptions::CancelToClose()
{
    ok_->setText(QStringLiteral("Close"));
    cancel_->setEnabled(false);
}

// Accept and reject both pass through here, the latter also for Escape and the close box.
void CDlgOptions::done(int result)
{
    // Leaving the sheet leaves its page: whatever closed it, the page stores its switches.
    if (active_ >= 0) {
        pages_[active_]->OnKillActive();
        // Keeps a second call from storing the page again.
        active_ = -1;
    }
    QDialog::done(result);
}
