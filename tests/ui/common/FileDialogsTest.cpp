// File dialog filters: one pattern list per filter, and names matched without regard to case
// in a real dialog over a real folder.
#include "ui/common/FileDialogs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(FileDialogsTest, EachPairBecomesOneFilterWithOnePatternList)
{
    struct Case {
        const char* description;
        const char* patterns;
        const char* expected;
    };
    // Patterns are split at semicolons, trimmed, put in lower case and stripped of repeats, and
    // they replace a list already in the description: "*.EXE; *.COM" becomes "(*.exe *.com)".
    // "*.*" and an empty list both become "*", which also takes names without a dot.
    static constexpr Case kCases[] = {
        {"Jinglor Cue Files (*.cue)", "*.CUE", "Jinglor Cue Files (*.cue)"},
        {"All files (*.*)", "*.*", "All files (*)"},
        {"All files", "*.*", "All files (*)"},
        {"Jinglor 6.x PlayLists (*.jgl)", "*.JGL;*.JGB", "Jinglor 6.x PlayLists (*.jgl *.jgb)"},
        {"Text Files (*.txt)", "*.TXT", "Text Files (*.txt)"},
        {"Players", "*.EXE; *.COM", "Players (*.exe *.com)"},
        {"Music (*.mid)", "*.MID;*.mid", "Music (*.mid)"},
        {"Anything", "", "Anything (*)"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(FileDialogFilter(c.description, c.patterns).toStdString(), c.expected)
            << c.description << " / " << c.patterns;
    }
    const QStringList list =
        FileDialogFilters({{"Jinglor Cue Files (*.cue)", "*.CUE"}, {"All files (*.*)", "*.*"}});
    EXPECT_EQ(list, (QStringList{"Jinglor Cue Files (*.cue)", "All files (*)"}));
}

// The names the dialog's file list shows, once the folder has loaded.
QStringList Shown(QFileDialog& box)
{
    // This is the object name Qt gives the list in its own file dialog. A native dialog has no
    // such child, and the result is then empty.
    auto* view = box.findChild<QListView*>(QStringLiteral("listView"));
    if (!view || !view->model()) return {};
    QStringList names;
    QAbstractItemModel* model = view->model();
    // The model can hold more than the folder on show, so rows are counted under the view's root
    // and not from the top.
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r)
        names << model->index(r, 0, root).data().toString();
    // Sorted here so the result doesn't depend on the view's order; lists to compare with must be
    // in the same case-blind order.
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Waits (processing events) until the dialog shows `expected`; returns what it shows last.
QStringList WaitShown(QFileDialog& box, const QStringList& expected)
{
    QStringList names;
    // The dialog reads the folder in the background, so its list fills while events run. The wait
    // ends after 500 rounds of 10 ms, about five seconds, and a failure then prints the names last
    // seen.
    for (int i = 0; i < 500 && (names = Shown(box)) != expected; ++i) QTest::qWait(10);
    return names;
}

TEST(FileDialogsTest, PatternsMatchNamesInAnyCase)
{
    QTemporaryDir dir;
    for (const char* name : {"UPPER.CUE", "lower.cue", "Mixed.Cue", "song.mid", "README"})
        std::ofstream(dir.path().toStdString() + "/" + name) << "x";

    QFileDialog box(nullptr, QString(), dir.path());
    SetFileDialogFilters(box, {{"Jinglor Cue Files (*.cue)", "*.CUE"}, {"All files (*.*)", "*.*"}});
    box.show();
    EXPECT_EQ(box.selectedNameFilter(), QStringLiteral("Jinglor Cue Files (*.cue)"));
    const QStringList cues{"lower.cue", "Mixed.Cue", "UPPER.CUE"};
    EXPECT_EQ(WaitShown(box, cues), cues);

    // The filter is chosen by its converted text, not by the "All files (*.*)" passed in. README
    // has no dot and must appear under it.
    box.selectNameFilter(QStringLiteral("All files (*)"));
    const QStringList all{"lower.cue", "Mixed.Cue", "README", "song.mid", "UPPER.CUE"};
    EXPECT_EQ(WaitShown(box, all), all);
}

TEST(FileDialogsTest, OpenDialogReturnsTheChosenFileAndEmptyWhenCancelled)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/LIST.JGM";
    std::ofstream(file.toStdString()) << "x";
    for (bool accept : {true, false}) {
        QStringList filters;
        auto* timer = new QTimer;
        timer->setInterval(10);
        // The timer pointer is copied, while the other locals are captured by reference; they
        // outlive the dialog because AskOpenFileName does not return until it closes.
        QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
            auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!box) return;
            // Stopped before the dialog is touched, so another tick cannot act on it twice.
            timer->stop();
            timer->deleteLater();
            filters = box->nameFilters();
            if (accept) {
                box->selectFile(file);
                // accept() is protected in QFileDialog but public in QDialog, hence the cast.
                static_cast<QDialog*>(box)->accept();
            } else {
                box->reject();
            }
        });
        // Has to start before the call below, which blocks in the dialog's own event loop.
        timer->start();
        const QString got =
            AskOpenFileName(nullptr, QStringLiteral("Open"), dir.path(),
                            {{"Jinglor PlayList Files (*.jgm)", "*.JGM"}, {"All files", "*.*"}});
        EXPECT_EQ(got, accept ? file : QString());
        EXPECT_EQ(filters, (QStringList{"Jinglor PlayList Files (*.jgm)", "All files (*)"}));
    }
}

}  // namespace
