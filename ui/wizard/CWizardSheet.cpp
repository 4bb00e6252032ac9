// CWizardSheet: the page stack, the four wizard buttons and the page notifications.
#include "ui/wizard/CWizardSheet.h"

#include "ui/common/MakeButton.h"
#include "ui/wizard/CWizardPage.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// Shows one wizard page at a time in a modal dialog and lets the active page decide where its
// buttons lead. RunModal shows the first page; from then on the button slots ask that page for a
// destination and SetActivePage makes the switch, telling the old page and then the new one.
// AddPage fills pages_ and stack_ together, so one index serves both, and pages must be added
// before RunModal. Requests for other dialogs go to the callbacks in services_, where an unset one
// gives an empty string or does nothing.
CWizardSheet::CWizardSheet(SWizardServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("wizardSheet"));
    setModal(true);
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("wizardPages"));

    back_ = MakeButton(QStringLiteral("< &Back"), "backButton", this);
    next_ = MakeButton(QStringLiteral("&Next >"), "nextButton", this);
    finish_ = MakeButton(QStringLiteral("Finish"), "finishButton", this);
    cancel_ = MakeButton(QStringLiteral("Cancel"), "cancelButton", this);
    help_ = MakeButton(QStringLiteral("Help"), "helpButton", this);
    // Buttons in a QDialog are auto-default unless told otherwise, so a focused Cancel or Help
    // would take Enter away from the default that SetWizardButtons picks.
    for (QPushButton* b : {back_, next_, finish_, cancel_, help_}) b->setAutoDefault(false);
    // Reads the member, because the parameter has already been moved from.
    help_->setVisible(static_cast<bool>(services_.help));

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    buttons->addWidget(finish_);
    buttons->addSpacing(8);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stack_, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    connect(back_, &QPushButton::clicked, this, &CWizardSheet::Back);
    connect(next_, &QPushButton::clicked, this, &CWizardSheet::Next);
    connect(finish_, &QPushButton::clicked, this, &CWizardSheet::Finish);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (services_.help) services_.help(this);
    });
    SetWizardButtons(EWizardButtons::NextOnly);
}

CWizardSheet::~CWizardSheet() = default;

void CWizardSheet::AddPage(CWizardPage* page)
{
    // Until this is set, the page's Sheet() would dereference a null pointer, so a page can't use
    // it in its constructor.
    page->sheet_ = this;
    pages_.push_back(page);
    // The stack becomes the page's parent and deletes it; pages_ only holds plain pointers.
    stack_->addWidget(page);
}

bool CWizardSheet::RunModal()
{
    // Cleared first, so a cancelled second run doesn't report the Finish of an earlier one.
    finished_ = false;
    if (pages_.empty()) return false;
    // Nothing precedes the first page, so until it says otherwise only Next is offered.
    SetWizardButtons(EWizardButtons::NextOnly);
    // Set directly and not through SetActivePage, which would first ask the current page's
    // OnKillActive although no page has been activated in this run.
    stack_->setCurrentIndex(0);
    ShareLetters();
    setWindowTitle(pages_.front()->Caption());
    pages_.front()->OnSetActive();
    exec();
    return finished_;
}

int CWizardSheet::ActiveIndex() const { return stack_->currentIndex(); }

CWizardPage* CWizardSheet::ActivePage() const
{
    // An empty stack has index -1, which gives nullptr here.
    const int i = ActiveIndex();
    return i >= 0 && i < static_cast<int>(pages_.size()) ? pages_[i] : nullptr;
}

void CWizardSheet::SetWizardButtons(EWizardButtons buttons)
{
    buttons_ = buttons;
    // Next and Finish are never offered together: BackFinish hides Next and shows Finish, and the
    // other values do the reverse.
    const bool finish = buttons == EWizardButtons::BackFinish;
    back_->setEnabled(buttons == EWizardButtons::BackNext || finish);
    next_->setVisible(!finish);
    next_->setEnabled(buttons == EWizardButtons::NextOnly || buttons == EWizardButtons::BackNext);
    finish_->setVisible(finish);
    finish_->setEnabled(finish);
    // Enter presses Next (or Finish), and nothing while that is disabled.
    next_->setDefault(!finish && next_->isEnabled());
    finish_->setDefault(finish);
}

namespace {

// The letter that Alt presses a button by: the one after a single "&", lower-cased.
QChar Mnemonic(const QString& text)
{
    // Stops one character early, so a trailing "&" names no letter. A doubled "&&" is a literal
    // ampersand and is skipped whole: "A && &B" gives 'b'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

}  // namespace

// Reads the active page, so it has to run after the stack's index has changed.
void CWizardSheet::ShareLetters()
{
    // A page's own control keeps its letter: "&No" on the first page is pressed by Alt+N,
    // which would otherwise go to "&Next >" for ever. The sheet's button gives its letter up
    // on that page only; Enter still presses it.
    QList<QChar> taken;
    if (const CWizardPage* page = ActivePage())
        for (const QAbstractButton* b : page->findChildren<QAbstractButton*>())
            if (const QChar c = Mnemonic(b->text()); !c.isNull()) taken << c;
    // Starts from the full texts and not from what the buttons show now, so a letter dropped for
    // one page returns on the next. They have to match the texts given in the constructor.
    const std::pair<QPushButton*, QString> own[] = {{back_, QStringLiteral("< &Back")},
                                                    {next_, QStringLiteral("&Next >")}};
    for (const auto& [button, text] : own) {
        QString shown = text;
        // With "&No" on the page, 'n' is taken and "&Next >" is shown as "Next >", while "< &Back"
        // keeps its 'b'.
        if (taken.contains(Mnemonic(text))) shown.remove(QLatin1Char('&'));
        button->setText(shown);
    }
}

int CWizardSheet::IndexOfDialog(int dialogId) const
{
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]->DialogId() == dialogId) return static_cast<int>(i);
    return -1;
}

bool CWizardSheet::SetActivePage(int index)
{
    // Checked before the old page is told anything, so Next on the last page, Back on the first or
    // an unknown dialog id (-1) leaves everything as it was.
    if (index < 0 || index >= static_cast<int>(pages_.size())) return false;
    CWizardPage* old = ActivePage();
    // Nothing has changed yet at this point, so a page that refuses simply stays.
    if (old && !old->OnKillActive()) return false;
    stack_->setCurrentIndex(index);
    ShareLetters();
    setWindowTitle(pages_[index]->Caption());
    // Comes last, so the page is already the active one and the buttons it sets stay in force.
    pages_[index]->OnSetActive();
    return true;
}

void CWizardSheet::Next()
{
    CWizardPage* page = ActivePage();
    if (!page || !next_->isVisible() || !next_->isEnabled()) return;
    const int result = page->OnWizardNext();
    if (result == kWizardStay) return;
    // From index 1, kWizardNextPage leads to index 2; any other result is looked up as a dialog
    // id.
    SetActivePage(result == kWizardNextPage ? ActiveIndex() + 1 : IndexOfDialog(result));
}

void CWizardSheet::Back()
{
    CWizardPage* page = ActivePage();
    if (!page || !back_->isEnabled()) return;
    const int result = page->OnWizardBack();
    if (result == kWizardStay) return;
    // Here kWizardNextPage means one page back, so from index 1 it leads to index 0.
    SetActivePage(result == kWizardNextPage ? ActiveIndex() - 1 : IndexOfDialog(result));
}

void CWizardSheet::Finish()
{
    CWizardPage* page = ActivePage();
    if (!page || !finish_->isVisible() || !finish_->isEnabled()) return;
    // Finish doesn't call OnKillActive, so whatever the last page has to store must be stored in
    // OnWizardFinish. False keeps the sheet open.
    if (!page->OnWizardFinish()) return;
    finished_ = true;
    accept();
}

std::string CWizardSheet::AskOpenFileName(const SWizardFileDialog& dialog)
{
    return services_.askOpenFileName ? services_.askOpenFileName(this, dialog) : std::string();
}

std::string CWizardSheet::LocatePlayer(const std::string& caption, int kind,
                                       const std::string& current)
{
    return services_.locatePlayer ? services_.locatePlayer(this, caption, kind, current)
                                  : std::string();
}

void CWizardSheet::RunSearchDirSetup(CJinglorSettings& settings)
{
    if (services_.searchDirSetup) services_.searchDirSetup(this, settings);
}

std::string CWizardSheet::SelectDirectory(const std::string& start)
{
    return services_.selectDirectory ? services_.selectDirectory(this, start) : std::string();
}

void CWizardSheet::ScanForNewFilesAndImport(const CJinglorSettings& settings, CPlayList& playlist)
{
    if (services_.scanForNewFilesAndImport)
        services_.scanForNewFilesAndImport(this, settings, playlist);
}
