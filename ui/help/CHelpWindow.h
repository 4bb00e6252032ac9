// CHelpWindow: the program's one help window, a browser over the HTML pages compiled into
// the program's resources, with a contents page and a search over the pages' text.
//
// Every window with a Help button or menu calls ShowHelp with the topic of that window;
// the same window is raised and moved to the topic each time.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

class CHelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* parent = nullptr);
    ~CHelpWindow() override;

    // Every topic id the help knows, "contents" first.
    static QStringList Topics();
    // The page of a topic id, or an empty URL for an unknown id.
    static QUrl TopicUrl(const QString& topic);
    // The one help window while it exists, else nullptr.
    static CHelpWindow* Instance();

    // Shows the topic's page; an unknown topic shows the contents and returns false.
    // "search" shows the search page with the search field focused.
    bool ShowTopic(const QString& topic);
    // The topic id of the page shown, or an empty text for a page that is no topic.
    QString CurrentTopic() const;

    // Topic ids of the pages whose text holds every word of `text` (ignoring case), in
    // contents order. The results list shows the same pages.
    QStringList Search(const QString& text);

    QTextBrowser* Browser() const { return browser_; }
    QLineEdit* SearchEdit() const { return searchEdit_; }
    QListWidget* Results() const { return results_; }

    // Keeps the window usable from a modal dialog: it becomes that dialog's own window while
    // the dialog is up, and a window of its own again when the dialog goes.
    void AttachTo(QWidget* owner);

    // Where the window first shows: its size and place of last time when that is still on a
    // screen, else beside `anchor`'s window (right, else left) or over it, frame and title
    // bar on the screen.
    void Place(QWidget* anchor);
    QPushButton* CloseButton() const { return close_; }
    // The file that keeps the window's size and place between runs.
    static QString GeometryFile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct SPage {
        QString topic;
        QString title;
        QString text;  // plain text, lower-cased, for the search
    };

    void LoadPages();
    void RunSearch();
    void OpenResult();
    void UpdateTitle();
    void Reparent(QWidget* window);

    QVector<SPage> pages_;
    QStringList lastWords_;  // of the last search, to show where they are on the page
    QTextBrowser* browser_;
    QLineEdit* searchEdit_;
    QPushButton* searchButton_;
    QListWidget* results_;
    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* contents_;
    QPushButton* close_;
    QWidget* owner_ = nullptr;
    bool placed_ = false;
};

// Opens the one help window on a topic (see CHelpWindow::Topics), or raises it there.
void ShowHelp(QWidget* parent, const QString& topic);
