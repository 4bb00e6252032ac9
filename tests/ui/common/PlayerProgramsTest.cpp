// Tests of the player programs found on PATH and of the words for a bad player path.
#include "ui/common/PlayerPrograms.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PlayerProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept so TearDown can put it back; the variable belongs to the whole process and would
        // otherwise reach later tests.
        oldPath_ = qgetenv("PATH");
        bin_ = temp_.path() + QStringLiteral("/bin");
        other_ = temp_.path() + QStringLiteral("/other");
        for (const QString& dir : {bin_, other_}) ASSERT_TRUE(QDir().mkpath(dir));
        Make(bin_ + QStringLiteral("/mpv"), true);
        Make(bin_ + QStringLiteral("/xmp"), true);
        Make(other_ + QStringLiteral("/mpg123"), true);
        Make(bin_ + QStringLiteral("/openmpt123"), false);  // not allowed to run
        // A program that can run but is no known player; it must not turn up in any list.
        Make(bin_ + QStringLiteral("/somethingelse"), true);
        qputenv("PATH", (bin_ + QStringLiteral(":") + other_).toUtf8());
    }
    void TearDown() override { qputenv("PATH", oldPath_); }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. A failure there
    // ends this helper, not the SetUp that called it.
    static void Make(const QString& path, bool executable)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        // The owner's execute bit is the one difference between a file that counts as a program
        // and one that doesn't; the script itself isn't run here.
        if (executable) p |= QFile::ExeOwner;
        f.setPermissions(p);
    }
    static QStringList Names(const QList<SPlayerProgram>& found)
    {
        QStringList names;
        for (const SPlayerProgram& p : found) names << p.name;
        return names;
    }

    QByteArray oldPath_;
    QTemporaryDir temp_;
    QString bin_;
    QString other_;
};

TEST_F(PlayerProgramsTest, PlayersForEachKindFoundOnPath)
{
    const struct {
        int kind;
        QStringList names;
    } cases[] = {
        {1, {"xmp", "mpv"}},  // the tracker player first
        {2, {"mpg123", "mpv"}},
        {3, {"mpv"}},
        {0, {"xmp", "mpg123", "mpv"}},  // every known player
    };
    // The order is one of preference, not of PATH: for kind 2, mpg123 comes before mpv although
    // its folder is second on PATH.
    for (const auto& c : cases) EXPECT_EQ(Names(FindPlayerPrograms(c.kind)), c.names) << c.kind;
    const QList<SPlayerProgram> mp3 = FindPlayerPrograms(2);
    ASSERT_FALSE(mp3.isEmpty());
    EXPECT_EQ(mp3.front().path, other_ + QStringLiteral("/mpg123"));
}

TEST_F(PlayerProgramsTest, PathProblemsInWords)
{
    // An empty path means no player is set, which is not a problem, so the answer is empty just as
    // for a good path.
    EXPECT_EQ(PlayerPathProblem(QString()), QString());
    EXPECT_EQ(PlayerPathProblem(bin_ + QStringLiteral("/mpv")), QString());
    const struct {
        QString path;
        const char* starts;
    } cases[] = {
        {bin_ + QStringLiteral("/nothere"), "There is no such program: "},
        {bin_, "This is a folder, not a program: "},
        {bin_ + QStringLiteral("/openmpt123"), "This file is not allowed to run as a program: "},
        {QStringLiteral("mpv"), "Give the full path: "},
        {QStringLiteral("c:\\tools\\player"), "There is no such program: "},
    };
    for (const auto& c : cases) {
        const QString words = PlayerPathProblem(c.path);
        // Only the opening words are compared, because what follows depends on the temporary
        // folder. The path with a drive letter counts as a full path and is reported as missing,
        // unlike the bare name "mpv".
        EXPECT_TRUE(words.startsWith(QString::fromLatin1(c.starts))) << words.toStdString();
    }
    // For a bare name the message also offers the full path of the match found on PATH.
    EXPECT_TRUE(PlayerPathProblem(QStringLiteral("mpv")).contains(bin_ + QStringLiteral("/mpv")));
}

}  // namespace

#include "ui/common/CDlgLocatePlayer.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

TEST_F(PlayerProgramsTest, LocateDialogOffersTheFoundPlayersAndReturnsTheChosenPath)
{
    const QList<SPlayerProgram> found = FindPlayerPrograms(2);
    ASSERT_EQ(found.size(), 2);
    // The third argument is the current player, here the second one found (mpv), so row 1 has to
    // start out selected.
    CDlgLocatePlayer dlg(QStringLiteral("Locate your MP3 Player"), found, found[1].path);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Locate your MP3 Player"));
    ASSERT_EQ(dlg.List()->count(), 2);
    EXPECT_TRUE(dlg.List()->item(0)->text().contains(found[0].path));
    // The current player is preselected; with nothing selected OK does nothing.
    EXPECT_EQ(dlg.List()->currentRow(), 1);
    auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("okButton"));
    ASSERT_NE(ok, nullptr);
    dlg.List()->clearSelection();
    EXPECT_FALSE(ok->isEnabled());
    // Called directly, since a click on a disabled button would do nothing. The dialog itself must
    // refuse, and its result stays at 0.
    dlg.accept();
    EXPECT_EQ(dlg.result(), 0);
    // Setting the current row selects it again, which turns OK back on for the click.
    dlg.List()->setCurrentRow(0);
    ok->click();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.Path(), found[0].path);
}

// With no player chosen yet the first row is the one shown chosen, and it is: OK is on and
// Enter takes it without a click first.
TEST_F(PlayerProgramsTest, LocateDialogWithNoCurrentPlayerChoosesTheFirstRow)
{
    const QList<SPlayerProgram> found = FindPlayerPrograms(2);
    ASSERT_EQ(found.size(), 2);
    // Two ways to have no current player in the list: none set at all, and one set that isn't
    // among those found.
    for (const QString& current : {QString(), QStringLiteral("/no/such/player")}) {
        SCOPED_TRACE(current.toStdString());
        CDlgLocatePlayer dlg(QStringLiteral("Locate your MP3 Player"), found, current);
        dlg.show();
        // The key press below needs a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_EQ(dlg.List()->currentRow(), 0);
        EXPECT_TRUE(dlg.List()->item(0)->isSelected());
        auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("okButton"));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isEnabled());
        // Sent to the list, not to the button, so Enter has to work from where the user picks a
        // row. Each pass makes a new dialog, so the result cannot be left over from the pass
        // before.
        QTest::keyClick(dlg.List(), Qt::Key_Return);
        EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
        EXPECT_EQ(dlg.Path(), found[0].path);
    }
}

}  // namespace
