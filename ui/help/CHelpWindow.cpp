// CHelpWindow: the program's one help window, a browser over the HTML pages compiled into
// the program's resources, with a contents page and a search over the pages' text.
#include "ui/help/CHelpWindow.h"

#include "ui/common/Icons.h"
#include "ui/common/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

// Outside any namespace, as the resource initialiser must be.
static void InitHelpResources()
{
    // LoadPages calls this for each new help window; the flag limits the registration to the first
    // call.
    static bool done = false;
    if (done) return;
    done = true;
    Q_INIT_RESOURCE(help);
}

namespace {

// This is the URL form, for the browser. LoadPages and the search path spell the same folder as
// ":/jinglor/help", and CurrentTopic compares with "/jinglor/help/", so a move of the pages has to
// change them all.
const char* const kHelpRoot = "qrc:/jinglor/help/";

// Contents order: the search results and Topics() follow it.
const char* const kTopics[] = {
    "contents",
    "main",
    "filter",
    "editor",
    "editor-scan",
    "editor-incoming",
    "editor-dialogs",
    "options",
    "options-filetypes",
    "options-general",
    "options-dirlist",
    "options-lettergroups",
    "select-dir",
    "wizard",
    "companion",
    "desktop",
    "search",
};

QPointer<CHelpWindow>& TheWindow()
{
    // The QPointer becomes null when the window is deleted on close, which tells ShowHelp to build
    // a new one.
    static QPointer<CHelpWindow> window;
    return window;
}

QString ReadResource(const QString& path)
{
    QFile file(path);
    // A page that cannot be opened gives an empty text. LoadPages then lists it under its topic
    // id, and no search word matches it.
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

}  // namespace

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowIcon(GetIcon(EIcon::Program));
    // Closing deletes the window, so the page history, the search and placed_ start afresh with
    // the next one. Only the geometry survives, through closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);

    back_ = new QPushButton(QStringLiteral("< &Back"), this);
    back_->setObjectName(QStringLiteral("helpBackButton"));
    forward_ = new QPushButton(QStringLiteral("&Forward >"), this);
    forward_->setObjectName(QStringLiteral("helpForwardButton"));
    contents_ = new QPushButton(QStringLiteral("&Contents"), this);
    contents_->setObjectName(QStringLiteral("helpContentsButton"));
    // There is no history yet; the browser's backwardAvailable and forwardAvailable signals switch
    // these two buttons from now on.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("helpCloseButton"));

    auto* searchLabel = new QLabel(QStringLiteral("&Search for:"), this);
    searchEdit_ = new QLineEdit(this);
    searchEdit_->setObjectName(QStringLiteral("helpSearchEdit"));
    searchEdit_->setClearButtonEnabled(true);
    // The buddy makes the label's Alt+S move the focus to the search field.
    searchLabel->setBuddy(searchEdit_);
    searchButton_ = new QPushButton(QStringLiteral("&Find"), this);
    searchButton_->setObjectName(QStringLiteral("helpSearchButton"));
    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("helpResultsList"));

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({QStringLiteral(":/jinglor/help")});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(contents_);
    buttons->addStretch(1);
    buttons->addWidget(close_);

    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(searchLabel);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchEdit_, 1);
    searchRow->addWidget(searchButton_);
    sideLayout->addLayout(searchRow);
    sideLayout->addWidget(results_, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(side);
    splitter->addWidget(browser_);
    // Only the browser, at index 1, takes the extra width when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 560});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    resize(780, 560);

    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes it, as it closes a dialog, wherever the focus is in the window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents_, &QPushButton::clicked, this,
            [this] { ShowTopic(QStringLiteral("contents")); });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    // Each change of page, whether by link, button or topic, passes through this signal, so the
    // title follows the page.
    connect(browser_, &QTextBrowser::sourceChanged, this, &CHelpWindow::UpdateTitle);
    connect(searchEdit_, &QLineEdit::returnPressed, this, &CHelpWindow::RunSearch);
    connect(searchButton_, &QPushButton::clicked, this, &CHelpWindow::RunSearch);
    connect(results_, &QListWidget::itemActivated, this, &CHelpWindow::OpenResult);
    // Depending on the platform, activation may need Enter or a double click; this lets a single
    // click open a result too.
    connect(results_, &QListWidget::itemClicked, this, &CHelpWindow::OpenResult);

    LoadPages();
    // Only the first window registers itself. Another one built while it exists is not returned by
    // Instance().
    if (!TheWindow()) TheWindow() = this;
}

CHelpWindow::~CHelpWindow()
{
    if (owner_) owner_->removeEventFilter(this);
}

QStringList CHelpWindow::Topics()
{
    QStringList topics;
    for (const char* topic : kTopics) topics << QString::fromLatin1(topic);
    return topics;
}

QUrl CHelpWindow::TopicUrl(const QString& topic)
{
    // Only ids in kTopics get a URL: "main" gives "qrc:/jinglor/help/main.html", while an unlisted
    // id gives an empty one, which ShowTopic tests for.
    if (!Topics().contains(topic)) return QUrl();
    return QUrl(QString::fromLatin1(kHelpRoot) + topic + QStringLiteral(".html"));
}

CHelpWindow* CHelpWindow::Instance() { return TheWindow().data(); }

void CHelpWindow::LoadPages()
{
    InitHelpResources();
    for (const QString& topic : Topics()) {
        const QString html =
            ReadResource(QStringLiteral(":/jinglor/help/") + topic + QStringLiteral(".html"));
        // The document strips the markup, so a search cannot match tag names, and it also yields
        // the page's title. The text is lower-cased because Search lower-cases its words.
        QTextDocument doc;
        doc.setHtml(html);
        QString title = doc.metaInformation(QTextDocument::DocumentTitle);
        if (title.isEmpty()) title = topic;
        pages_.push_back({topic, title, doc.toPlainText().toLower()});
    }
}

bool CHelpWindow::ShowTopic(const QString& topic)
{
    QUrl url = TopicUrl(topic);
    const bool known = !url.isEmpty();
    // An unknown topic still shows a page; only the return value tells the caller.
    if (!known) url = TopicUrl(QStringLiteral("contents"));
    browser_->setSource(url);
    if (topic == QStringLiteral("search")) {
        searchEdit_->setFocus(Qt::OtherFocusReason);
        // With the old words selected, typing replaces them.
        searchEdit_->selectAll();
    }
    return known;
}

QString CHelpWindow::CurrentTopic() const
{
    const QString path = browser_->source().path();  // "/jinglor/help/main.html"
    const QString prefix = QStringLiteral("/jinglor/help/");
    if (!path.startsWith(prefix) || !path.endsWith(QStringLiteral(".html"))) return QString();
    // The 5 is the length of ".html". For "/jinglor/help/main.html" the path has 23 characters and
    // the prefix 14, so 23 - 14 - 5 = 4 characters are taken: "main".
    const QString topic = path.mid(prefix.size(), path.size() - prefix.size() - 5);
    return Topics().contains(topic) ? topic : QString();
}

QStringList CHelpWindow::Search(const QString& text)
{
    // Runs of white space separate the words and empty parts are dropped, so "  Scan   new " gives
    // "scan" and "new".
    const QStringList words =
        text.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QStringList found;
    // The old results go before the test for an empty search, so searching for nothing leaves an
    // empty list.
    results_->clear();
    lastWords_ = words;
    if (words.isEmpty()) return found;
    for (const SPage& page : pages_) {
        bool all = true;
        for (const QString& word : words) {
            // This matches parts of words, so "file" also finds "files". The words may stand
            // anywhere on the page, in any order.
            if (!page.text.contains(word)) {
                all = false;
                break;
            }
        }
        if (!all) continue;
        found << page.topic;
        auto* item = new QListWidgetItem(page.title, results_);
        // The row shows the title; the topic id travels with it so that OpenResult can find the
        // page.
        item->setData(Qt::UserRole, page.topic);
    }
    if (found.isEmpty()) {
        auto* item = new QListWidgetItem(QStringLiteral("(No page holds these words.)"), results_);
        // Without flags the notice cannot be selected, and it carries no topic id, so OpenResult
        // would ignore it.
        item->setFlags(Qt::NoItemFlags);
    }
    return found;
}

void CHelpWindow::RunSearch()
{
    const QStringList found = Search(searchEdit_->text());
    // This only marks the first result; its page opens when the row is clicked or activated.
    if (!found.isEmpty()) results_->setCurrentRow(0);
}

void CHelpWindow::OpenResult()
{
    QListWidgetItem* item = results_->currentItem();
    if (!item) return;
    const QString topic = item->data(Qt::UserRole).toString();
    if (topic.isEmpty()) return;
    // The page must be set before find(), which searches the document now in the browser. find()
    // ignores case by default, so the lower-cased word also matches capitals.
    browser_->setSource(TopicUrl(topic));
    // Take the reader to the first place the words are found.
    if (!lastWords_.isEmpty()) browser_->find(lastWords_.first());
}

void CHelpWindow::UpdateTitle()
{
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Jinglor Help")
                                   : QStringLiteral("Jinglor Help - ") + title);
}

void CHelpWindow::AttachTo(QWidget* owner)
{
    // Modality belongs to the top-level window, while `owner` may be any widget inside it.
    QWidget* window = owner ? owner->window() : nullptr;
    // Help asked for from the help window itself must not make the window its own parent.
    if (window == this) return;
    // A modal dialog blocks every window but its own; the help must stay readable beside it.
    if (window && window->isModal()) {
        // When already attached to this dialog, the window is left alone, since Reparent would
        // hide and show it again.
        if (owner_ != window) Reparent(window);
    } else if (owner_) {
        Reparent(nullptr);
    }
}

void CHelpWindow::Reparent(QWidget* window)
{
    // setParent hides the window and can move it, so visibility and geometry are noted first and
    // put back afterwards.
    const bool shown = isVisible();
    const QRect geometry = this->geometry();
    // The filter has to come off the old owner before owner_ is overwritten.
    if (owner_) owner_->removeEventFilter(this);
    owner_ = window;
    // The Qt::Window flag must be given again; without it the help would be embedded in the dialog
    // as an ordinary child widget.
    setParent(window, Qt::Window);
    setGeometry(geometry);
    if (owner_) owner_->installEventFilter(this);
    if (shown) show();
}

QString CHelpWindow::GeometryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/jinglor/help.conf");
}

void CHelpWindow::closeEvent(QCloseEvent* event)
{
    // The temporary QSettings writes the file when it is destroyed at the end of this statement,
    // before the closed window is deleted.
    QSettings(GeometryFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("geometry"), saveGeometry());
    QWidget::closeEvent(event);
}

void CHelpWindow::Place(QWidget* anchor)
{
    // Placing happens once per window, so later help calls leave it where the user has moved it.
    if (placed_) return;
    placed_ = true;
    const QByteArray saved = QSettings(GeometryFile(), QSettings::IniFormat)
                                 .value(QStringLiteral("geometry"))
                                 .toByteArray();
    // restoreGeometry returns false for data it cannot use, and the place is then worked out
    // below.
    if (!saved.isEmpty() && restoreGeometry(saved)) return;

    QWidget* window = anchor ? anchor->window() : nullptr;
    QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // Before the first show the real frame size is not known, so fixed margins stand in for it.
    const QMargins frame = kGuessedFrame;
    QSize size = this->size().boundedTo(
        room.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    resize(size);
    const QSize outer = size.grownBy(frame);
    QRect target(QPoint(), outer);
    if (window && window->isVisible()) {
        const QRect main = window->frameGeometry();
        // QRect::right() is the last column inside, so the free space starts at right() + 1. With
        // main.right() 999, an outer width of 800 and room.right() 1919, 1799 fits and the help
        // covers columns 1000 to 1799.
        if (main.right() + outer.width() <= room.right()) {
            target.moveTopLeft(QPoint(main.right() + 1, main.top()));
        } else if (main.left() - outer.width() >= room.left()) {
            // With main.left() 900, the same width and room.left() 0, the help covers columns 100
            // to 899, ending just before the main window.
            target.moveTopLeft(QPoint(main.left() - outer.width(), main.top()));
        } else {
            target.moveCenter(main.center());
        }
    } else {
        target.moveCenter(room.center());
    }
    // move() places the frame of a top-level window, title bar included.
    move(FramePositionInside(size, target, room));
}

bool CHelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The dialog is going: stay open as a window of our own rather than go with it.
    if (watched == owner_ && event->type() == QEvent::Hide) Reparent(nullptr);
    // The event is passed on, so the dialog still handles its own hiding.
    return QWidget::eventFilter(watched, event);
}

void ShowHelp(QWidget* parent, const QString& topic)
{
    CHelpWindow* window = CHelpWindow::Instance();
    // It is created without a parent; AttachTo supplies one if the caller's window is modal.
    if (!window) window = new CHelpWindow;
    window->AttachTo(parent);
    // Attaching and placing come before show(), so the window first appears with its final parent
    // and position.
    window->Place(parent);
    window->ShowTopic(topic);
    window->show();
    window->raise();
    window->activateWindow();
}
