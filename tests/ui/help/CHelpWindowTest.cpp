// Tests of the help window: each topic opens its own page, one window serves every call,
// the search finds the pages holding the words, links between pages lead to pages, and
// the window stays usable beside a modal dialog and outlives it.
#include "ui/help/CHelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class CHelpWindowTest : public ::testing::Test {
protected:
    // The size and place the window remembers go to a folder of this test's own.
    void SetUp() override
    {
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void TearDown() override
    {
        delete CHelpWindow::Instance();
        if (oldConfig_.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", oldConfig_);
    }

    QTemporaryDir config_;
    QByteArray oldConfig_;

    static CHelpWindow* Open(const QString& topic, QWidget* parent = nullptr)
    {
        ShowHelp(parent, topic);
        return CHelpWindow::Instance();
    }
};

QString PageHtml(const QString& topic)
{
    QFile file(QStringLiteral(":/jinglor/help/") + topic + QStringLiteral(".html"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

QString PageText(const QString& topic)
{
    QTextDocument doc;
    doc.setHtml(PageHtml(topic));
    return doc.toPlainText().toLower();
}

// The page-relative links of a page, without their #fragments.
QStringList Links(const QString& topic)
{
    QStringList links;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (auto it = href.globalMatch(PageHtml(topic)); it.hasNext();) {
        const QString link = it.next().captured(1);
        if (link.contains(QLatin1Char(':')) || link.startsWith(QLatin1Char('#'))) continue;
        links << link.section(QLatin1Char('#'), 0, 0);
    }
    return links;
}

TEST_F(CHelpWindowTest, EveryTopicOpensItsOwnPage)
{
    const QStringList topics = CHelpWindow::Topics();
    ASSERT_TRUE(topics.contains(QStringLiteral("contents")));
    for (const char* id :
         {"contents", "search", "main", "filter", "editor", "editor-scan", "editor-incoming",
          "editor-dialogs", "options", "options-filetypes", "options-general", "options-dirlist",
          "options-lettergroups", "select-dir", "wizard", "companion", "desktop"}) {
        const QString topic = QString::fromLatin1(id);
        SCOPED_TRACE(id);
        EXPECT_TRUE(topics.contains(topic));
        CHelpWindow* help = Open(topic);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->CurrentTopic(), topic);
        EXPECT_EQ(help->Browser()->source(), CHelpWindow::TopicUrl(topic));
        // The page is really there: it has a title and words of its own.
        const QString title = help->Browser()->documentTitle();
        EXPECT_FALSE(title.isEmpty());
        EXPECT_TRUE(help->windowTitle().endsWith(title)) << help->windowTitle().toStdString();
        EXPECT_GT(help->Browser()->toPlainText().size(), 40);
        EXPECT_EQ(help->Browser()->toPlainText().toLower(), PageText(topic));
    }
}

TEST_F(CHelpWindowTest, OneWindowServesEveryCall)
{
    CHelpWindow* first = Open(QStringLiteral("main"));
    CHelpWindow* second = Open(QStringLiteral("options"));
    EXPECT_EQ(first, second);
    int helpWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CHelpWindow*>(w)) ++helpWindows;
    EXPECT_EQ(helpWindows, 1);
    EXPECT_EQ(second->CurrentTopic(), QStringLiteral("options"));
    // Back returns to the page the previous call showed.
    second->Browser()->backward();
    EXPECT_EQ(second->CurrentTopic(), QStringLiteral("main"));
}

TEST_F(CHelpWindowTest, UnknownTopicShowsTheContents)
{
    for (const char* id : {"", "no-such-window", "../contents", "contents.html", "MAIN"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(CHelpWindow::TopicUrl(QString::fromLatin1(id)).isEmpty());
        CHelpWindow* help = Open(QStringLiteral("main"));
        EXPECT_FALSE(help->ShowTopic(QString::fromLatin1(id)));
        EXPECT_EQ(help->CurrentTopic(), QStringLiteral("contents"));
    }
}

TEST_F(CHelpWindowTest, SearchTopicPutsTheCursorInTheSearchField)
{
    CHelpWindow* help = Open(QStringLiteral("main"));
    help->Browser()->setFocus();
    Open(QStringLiteral("search"));
    EXPECT_EQ(help->focusWidget(), help->SearchEdit());
}

TEST_F(CHelpWindowTest, SearchFindsAWordOnOnePageOnly)
{
    // For every page, a word of its own text that no other page holds.
    const QStringList topics = CHelpWindow::Topics();
    QHash<QString, QString> texts;
    for (const QString& topic : topics) texts[topic] = PageText(topic);
    CHelpWindow* help = Open(QStringLiteral("contents"));
    int pagesWithOwnWord = 0;
    for (const QString& topic : topics) {
        QString own;
        const QStringList words =
            texts[topic].split(QRegularExpression(QStringLiteral("[^a-z]+")), Qt::SkipEmptyParts);
        for (const QString& word : words) {
            if (word.size() < 5) continue;
            int holders = 0;
            for (const QString& other : topics) holders += texts[other].contains(word) ? 1 : 0;
            if (holders == 1) {
                own = word;
                break;
            }
        }
        if (own.isEmpty()) continue;
        ++pagesWithOwnWord;
        SCOPED_TRACE(own.toStdString());
        // Typed the way a user would: in capitals, with blanks around it.
        EXPECT_EQ(help->Search(QStringLiteral("  ") + own.toUpper() + QStringLiteral(" ")),
                  QStringList{topic});
        ASSERT_EQ(help->Results()->count(), 1);
        help->Results()->setCurrentRow(0);
        Q_EMIT help->Results()->itemActivated(help->Results()->item(0));
        EXPECT_EQ(help->CurrentTopic(), topic);
        EXPECT_TRUE(help->Browser()->textCursor().hasSelection());
    }
    EXPECT_GE(pagesWithOwnWord, topics.size() / 2) << "too few pages have words of their own";
}

TEST_F(CHelpWindowTest, SearchNeedsEveryWord)
{
    CHelpWindow* help = Open(QStringLiteral("contents"));
    const QStringList topics = CHelpWindow::Topics();
    struct SCase {
        const char* words;
    } const cases[] = {{"jinglor"}, {"playlist editor"}, {"directory"}, {"queue song"},
                       {"xqzvw"},   {"jinglor xqzvw"},   {""},          {"   "}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.words);
        const QStringList words =
            QString::fromLatin1(c.words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList expected;
        for (const QString& topic : topics) {
            const QString text = PageText(topic);
            bool all = !words.isEmpty();
            for (const QString& w : words) all = all && text.contains(w);
            if (all) expected << topic;
        }
        EXPECT_EQ(help->Search(QString::fromLatin1(c.words)), expected);
        if (expected.isEmpty() && !words.isEmpty()) {
            // The list says nothing was found, and offers nothing to open.
            ASSERT_EQ(help->Results()->count(), 1);
            EXPECT_EQ(help->Results()->item(0)->flags(), Qt::NoItemFlags);
        } else {
            EXPECT_EQ(help->Results()->count(), expected.size());
        }
    }
    EXPECT_FALSE(help->Search(QStringLiteral("jinglor")).isEmpty());
}

TEST_F(CHelpWindowTest, SearchFieldAndFindButtonFillTheResults)
{
    CHelpWindow* help = Open(QStringLiteral("contents"));
    help->SearchEdit()->setText(QStringLiteral("Jinglor"));
    QTest::keyClick(help->SearchEdit(), Qt::Key_Return);
    EXPECT_GT(help->Results()->count(), 1);
    help->Results()->clear();
    help->findChild<QPushButton*>(QStringLiteral("helpSearchButton"))->click();
    EXPECT_GT(help->Results()->count(), 1);
}

TEST_F(CHelpWindowTest, LinksLeadToPagesAndContentsReachesEveryTopic)
{
    const QStringList topics = CHelpWindow::Topics();
    QSet<QString> fromContents;
    for (const QString& link : Links(QStringLiteral("contents"))) fromContents.insert(link);
    CHelpWindow* help = Open(QStringLiteral("contents"));
    for (const QString& topic : topics) {
        SCOPED_TRACE(topic.toStdString());
        if (topic != QStringLiteral("contents")) {
            EXPECT_TRUE(fromContents.contains(topic + QStringLiteral(".html")));
        }
        const QStringList links = Links(topic);
        for (const QString& link : links) {
            SCOPED_TRACE(link.toStdString());
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/jinglor/help/") + link));
            help->ShowTopic(topic);
            // As a click on the link does: relative to the page shown.
            help->Browser()->setSource(help->Browser()->source().resolved(QUrl(link)));
            EXPECT_EQ(help->CurrentTopic() + QStringLiteral(".html"), link);
        }
        // Every page but the contents leads back to it.
        if (topic != QStringLiteral("contents")) {
            EXPECT_TRUE(links.contains(QStringLiteral("contents.html")));
        }
    }
}

TEST_F(CHelpWindowTest, KeyboardFollowsALink)
{
    // Tab moves to the contents' first link, Enter follows it.
    CHelpWindow* help = Open(QStringLiteral("contents"));
    const QString first = Links(QStringLiteral("contents")).value(0);
    ASSERT_FALSE(first.isEmpty());
    help->Browser()->setFocus();
    QTest::keyClick(help->Browser(), Qt::Key_Tab);
    QTest::keyClick(help->Browser(), Qt::Key_Return);
    EXPECT_EQ(help->CurrentTopic() + QStringLiteral(".html"), first);
}

TEST_F(CHelpWindowTest, StaysUsableBesideAModalDialogAndOutlivesIt)
{
    auto* dialog = new QDialog;
    dialog->setModal(true);
    auto* button = new QPushButton(QStringLiteral("Help"), dialog);
    dialog->show();
    CHelpWindow* help = Open(QStringLiteral("options"), button);
    ASSERT_NE(help, nullptr);
    // Its own window of the dialog, so the dialog's modality does not block it.
    EXPECT_EQ(help->parentWidget(), dialog);
    EXPECT_TRUE(help->isWindow());
    EXPECT_TRUE(help->isVisible());

    dialog->hide();
    delete dialog;
    ASSERT_EQ(CHelpWindow::Instance(), help);
    EXPECT_EQ(help->parentWidget(), nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->CurrentTopic(), QStringLiteral("options"));

    // A dialog deleted while still shown does not take the help with it either.
    auto* second = new QDialog;
    second->setModal(true);
    second->show();
    Open(QStringLiteral("editor"), second);
    EXPECT_EQ(help->parentWidget(), second);
    delete second;
    ASSERT_EQ(CHelpWindow::Instance(), help);
    EXPECT_EQ(help->CurrentTopic(), QStringLiteral("editor"));
}

TEST_F(CHelpWindowTest, ClosingTheWindowLetsTheNextCallOpenANewOne)
{
    CHelpWindow* help = Open(QStringLiteral("main"));
    QPointer<CHelpWindow> watch(help);
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(CHelpWindow::Instance(), nullptr);
    CHelpWindow* again = Open(QStringLiteral("filter"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CurrentTopic(), QStringLiteral("filter"));
}

// Under a window manager the frame comes some time after the window is shown.
bool Framed(QWidget* w)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    return QTest::qWaitFor([w] { return w->frameGeometry() != w->geometry(); }, 3000);
}

// The window opens beside the main window, or over it where there is no room, with its
// whole frame (the title bar and its close box) on the screen.
TEST_F(CHelpWindowTest, FrameOpensOnTheScreenBesideOrOverTheMainWindow)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct SCase {
        const char* name;
        QPoint at;  // of the main window, in the screen's free room
        QSize size;
        bool modal;  // the help asked for from a modal dialog, whose own window it becomes
    };
    const SCase cases[] = {
        {"small, at the left", {10, 10}, {200, 300}, false},
        {"small, at the right edge", {room.width() - 220, 40}, {200, 300}, false},
        {"filling the screen", {0, 0}, room.size() - QSize(20, 60), false},
        {"a modal dialog", {0, 0}, {200, 200}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog main;
        main.setModal(c.modal);
        main.setWindowTitle(QStringLiteral("Jinglor"));
        main.resize(c.size);
        main.move(room.topLeft() + c.at);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        ASSERT_TRUE(Framed(&main));
        auto* button = new QPushButton(&main);
        CHelpWindow* help = Open(QStringLiteral("main"), button);
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        ASSERT_TRUE(Framed(help));
        const QRect frame = help->frameGeometry();
        EXPECT_TRUE(room.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // Beside the main window where the screen has room for it on either side.
        const QRect mainFrame = main.frameGeometry();
        const bool room_beside = room.right() - mainFrame.right() >= frame.width() ||
                                 mainFrame.left() - room.left() >= frame.width();
        EXPECT_EQ(frame.intersects(mainFrame), !room_beside);
        // What was remembered is not wanted here: every case starts afresh.
        delete help;
        QFile::remove(CHelpWindow::GeometryFile());
    }
}

TEST_F(CHelpWindowTest, EscapeTheCloseButtonAndTheCloseBoxCloseIt)
{
    const char* const ways[] = {"Escape", "Close button", "close box"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        CHelpWindow* help = Open(QStringLiteral("search"));
        ASSERT_NE(help, nullptr);
        QPointer<CHelpWindow> watch(help);
        help->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        const std::string w = way;
        if (w == "Escape") {
            // From the search field, where "search" puts the cursor.
            ASSERT_TRUE(help->SearchEdit()->hasFocus());
            QTest::keyClick(help->SearchEdit(), Qt::Key_Escape);
        } else if (w == "Close button") {
            EXPECT_EQ(help->CloseButton()->text(), QStringLiteral("Close"));
            help->CloseButton()->click();
        } else {
            // What the window manager's close box asks for.
            help->windowHandle()->close();
        }
        EXPECT_TRUE(
            QTest::qWaitFor([&watch] { return watch.isNull() || !watch->isVisible(); }, 5000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watch.isNull());
    }
}

TEST_F(CHelpWindowTest, RemembersItsSizeAndPlaceForTheNextTime)
{
    CHelpWindow* help = Open(QStringLiteral("main"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    ASSERT_TRUE(Framed(help));
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    help->resize(520, 400);
    help->move(room.topLeft() + QPoint(60, 50));
    const QPoint place = room.topLeft() + QPoint(60, 50);
    EXPECT_TRUE(QTest::qWaitFor(
        [help, place] { return help->size() == QSize(520, 400) && help->pos() == place; }, 5000));
    EXPECT_EQ(help->size(), QSize(520, 400));
    EXPECT_EQ(help->pos(), place);
    const QRect before = help->geometry();
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(CHelpWindow::Instance(), nullptr);

    CHelpWindow* again = Open(QStringLiteral("filter"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again));
    EXPECT_TRUE(QTest::qWaitFor([again, before] { return again->geometry() == before; }, 5000));
    EXPECT_EQ(again->geometry(), before);
}

}  // namespace
