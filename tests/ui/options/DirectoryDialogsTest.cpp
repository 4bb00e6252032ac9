// Tests of the directory dialogs on real folders: the chosen path of Select a Directory,
// Select Directory's OK and Add New..., and Search-Directory Setup's Add, Add Subdirs,
// Remove and the close box.
#include "DialogDriver.h"
#include "fakes/CFakePrompter.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CJinglorSettings.h"
#include "ui/options/CDlgSearchDirSetup.h"
#include "ui/options/CDlgSelectDir.h"
#include "ui/options/CDlgSelectDirTree.h"
#include "ui/options/CFolderTree.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace {

namespace fs = std::filesystem;

// Every folder above `path` has been read by the model's background listing and its rows put
// in the model's order (natural and without regard to case, as QFileSystemModel sorts):
// until then rows still arrive and move the tree's rows. `loaded` records the model's
// directoryLoaded.
bool FoldersAboveListed(const QFileSystemModel& model, const QSignalSpy& loaded,
                        const QString& path)
{
    QCollator order;
    order.setNumericMode(true);
    order.setCaseSensitivity(Qt::CaseInsensitive);
    const auto before = [&order](const QString& a, const QString& b) {
        return order.compare(a, b) < 0;
    };
    for (QModelIndex up = model.index(path).parent(); up.isValid(); up = up.parent()) {
        if (!loaded.contains(QVariantList{model.filePath(up)})) return false;
        QStringList names;
        for (int row = 0; row < model.rowCount(up); ++row)
            names << model.index(row, 0, up).data().toString();
        if (!std::is_sorted(names.begin(), names.end(), before)) return false;
    }
    return true;
}

class DirectoryDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = temp_.path().toStdString();
        for (const char* d :
             {"Music/Rock", "Music/Rock/Live", "Music/.cache/deep", "Music/Jazz", "Incoming"})
            fs::create_directories(root_ + "/" + d);
        fs::create_directory_symlink(root_ + "/Music", root_ + "/Music/Jazz/loop");
        settings_.SetPlatform(SPlatform{&posix_, &prompter_});
    }
    std::string Path(const char* rel) const { return root_ + "/" + rel; }
    static std::string Lower(std::string s)
    {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    QTemporaryDir temp_;
    std::string root_;
    CPosixFileSystem posix_{GetFileType};
    CFakePrompter prompter_;
    CJinglorSettings settings_;
};

// The chosen path keeps the case the disk gives it: on Linux a lower-cased "incoming" is a
// folder that does not exist.
TEST_F(DirectoryDialogsTest, SelectDirTreeGivesThePathAsOnDiskWithoutSeparator)
{
    CDlgSelectDirTree dlg(nullptr, Path("Music"));
    auto* shown = Child<QLabel>(&dlg, "currentlySelectedLabel");
    auto* ok = Child<QPushButton>(&dlg, "okButton");
    EXPECT_EQ(dlg.GetPath(), Path("Music"));
    EXPECT_EQ(shown->text().toStdString(), Path("Music"));

    for (const char* rel : {"Music/Rock", "Incoming", "Music/Rock/Live"}) {
        ASSERT_TRUE(dlg.Tree()->SelectPath(QString::fromStdString(Path(rel))));
        EXPECT_EQ(dlg.GetPath(), Path(rel));
        EXPECT_EQ(shown->text().toStdString(), Path(rel));
        EXPECT_TRUE(ok->isEnabled());
    }
    ASSERT_TRUE(dlg.Tree()->SelectPath(QStringLiteral("/")));
    EXPECT_EQ(dlg.GetPath(), "/");  // the root keeps its separator

    dlg.Tree()->selectionModel()->clearSelection();
    EXPECT_EQ(dlg.GetPath(), "");
    EXPECT_EQ(shown->text(), QStringLiteral("<no valid directory selected>"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(dlg.Tree()->SelectPath(QString::fromStdString(Path("Music/none"))));
}

// "Currently Selected:" is a line to read, not a field: it never takes the focus, so Enter
// and typing go to the tree.
TEST_F(DirectoryDialogsTest, SelectDirTreeShowsTheChoiceInALineThatTakesNoFocus)
{
    CDlgSelectDirTree dlg(nullptr, Path("Incoming"));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* shown = Child<QLabel>(&dlg, "currentlySelectedLabel");
    EXPECT_EQ(shown->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(QApplication::focusWidget(), dlg.Tree());
    QTest::keyClick(dlg.Tree(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.GetPath(), Path("Incoming"));
}

// Both trees open at a folder, not collapsed at "/": the one given (the folder chosen
// before), else the home folder; selected and scrolled into view, also once the folders
// around it have been listed in the background.
TEST_F(DirectoryDialogsTest, FolderTreesOpenAtTheStartFolderSelectedAndInView)
{
    for (int i = 0; i < 60; ++i)
        fs::create_directories(Path("Music/") + "Band " + std::to_string(i));
    struct SCase {
        std::string start;
        QString selected;
    };
    const SCase cases[] = {
        {Path("Music/Rock"), QString::fromStdString(Path("Music/Rock"))},
        {Path("Music/Band 59"), QString::fromStdString(Path("Music/Band 59"))},
        {"", QDir::homePath()},
        {Path("gone"), QDir::homePath()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.start);
        CDlgSelectDirTree dlg(nullptr, c.start);
        CFolderTree* tree = dlg.Tree();
        // Before any event is handled: the listing's results come as events.
        const QSignalSpy loaded(tree->Model(), &QFileSystemModel::directoryLoaded);
        dlg.resize(360, 300);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_EQ(tree->SelectedPath(), c.selected);
        const auto inView = [tree] {
            const QRect row = tree->visualRect(tree->currentIndex());
            return row.isValid() && tree->viewport()->rect().contains(row);
        };
        // The background listing ends and sorts, moving rows; the row is then brought back
        // wholly inside the view.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return FoldersAboveListed(*tree->Model(), loaded, c.selected); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor(inView, 5000));
        EXPECT_EQ(tree->SelectedPath(), c.selected);
    }

    settings_.AddDirectory(Path("Music/Jazz"));
    CDlgSearchDirSetup setup(settings_, &prompter_);
    EXPECT_EQ(setup.Tree()->SelectedPath(), QString::fromStdString(Path("Music/Jazz")));
    EXPECT_TRUE(Child<QPushButton>(&setup, "addButton")->isEnabled());
}

// Type-ahead in a long folder: the row found is wholly in view and the scroll bar agrees.
TEST_F(DirectoryDialogsTest, FolderTreeTypeAheadShowsTheWholeRow)
{
    for (int i = 0; i < 80; ++i)
        fs::create_directories(Path("Music/") + "Band " + std::to_string(i));
    fs::create_directories(Path("Music/Zydeco"));
    CDlgSelectDirTree dlg(nullptr, Path("Music/Band 0"));
    dlg.resize(360, 300);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    CFolderTree* tree = dlg.Tree();
    QFileSystemModel* model = tree->Model();
    const QModelIndex music = model->index(QString::fromStdString(Path("Music")));
    const auto nameAt = [model, music](int row) {
        return model->index(row, 0, music).data().toString();
    };
    // The model lists in the background and sorts after: the folder is read once Zydeco, the
    // last by name, is the last row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameAt(82) == QStringLiteral("Zydeco"); }, 10000));
    ASSERT_EQ(model->rowCount(music), 83);
    tree->setFocus();
    {
        // The two letters are one search however long the machine takes between them.
        const int interval = QApplication::keyboardInputInterval();
        QApplication::setKeyboardInputInterval(std::numeric_limits<int>::max());
        QTest::keyClicks(tree, QStringLiteral("zy"));
        QApplication::setKeyboardInputInterval(interval);
    }
    EXPECT_EQ(dlg.GetPath(), Path("Music/Zydeco"));
    const auto rowInView = [tree] {
        const QRect row = tree->visualRect(tree->currentIndex());
        return row.isValid() && tree->viewport()->rect().contains(row);
    };
    EXPECT_TRUE(rowInView());
    EXPECT_GT(tree->verticalScrollBar()->maximum(), 0);  // the list is longer than the view
    // A folder read and sorted in after the search moves the rows below it down, the one
    // found (just in view at the bottom) among them; the tree brings it back into view once
    // the rows have moved, a moment after them. So the check waits for the new folder to
    // have been sorted to the top, then for the row to be back in view.
    fs::create_directories(Path("Music/Aaa new"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameAt(0) == QStringLiteral("Aaa new"); }, 10000));
    EXPECT_EQ(model->rowCount(music), 84);
    EXPECT_TRUE(QTest::qWaitFor(rowInView, 10000));
    EXPECT_EQ(dlg.GetPath(), Path("Music/Zydeco"));
}

TEST_F(DirectoryDialogsTest, FolderTreeHidesHiddenFoldersAndFiles)
{
    fs::create_directories(Path("Music/.secret"));
    std::FILE* f = std::fopen(Path("Music/song.mid").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    CFolderTree tree;
    QFileSystemModel* model = tree.Model();
    const QModelIndex music = model->index(QString::fromStdString(Path("Music")));
    ASSERT_TRUE(music.isValid());
    // Every row of the folder is in once the background listing says it has read it.
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    model->fetchMore(music);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return loaded.contains(QVariantList{QString::fromStdString(Path("Music"))}); },
        10000));
    EXPECT_EQ(model->rowCount(music), 2);  // Jazz and Rock only
    QStringList names;
    for (int r = 0; r < model->rowCount(music); ++r)
        names << model->index(r, 0, music).data().toString();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Jazz"), QStringLiteral("Rock")}));
}

TEST_F(DirectoryDialogsTest, SelectDirOkNeedsASelectionAndDoubleClickChooses)
{
    settings_.AddDirectory(Path("Music/Jazz"));
    settings_.AddDirectory(Path("Music/Rock"));
    CDlgSelectDir dlg(settings_, &prompter_);
    auto* ok = Child<QPushButton>(&dlg, "okButton");
    EXPECT_EQ(dlg.List()->count(), 2);
    EXPECT_FALSE(ok->isEnabled());
    dlg.show();
    dlg.accept();  // OK with nothing selected does nothing
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);

    QListWidgetItem* rock = dlg.List()->item(1);
    dlg.List()->setCurrentItem(rock);
    EXPECT_TRUE(ok->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QRect rect = dlg.List()->visualItemRect(rock);
    QTest::mouseClick(dlg.List()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(dlg.List()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.GetDirectory(), Path("Music/Rock/"));
}

TEST_F(DirectoryDialogsTest, SelectDirAddNewRefusesTheIncomingDirectory)
{
    settings_.DirIncoming = Lower(Path("Incoming/"));
    CDlgSelectDir dlg(settings_, &prompter_);
    const std::string incoming = Path("Incoming");
    const std::string rock = Path("Music/Rock");
    for (const std::string& pick : {incoming, rock}) {
        WhenModal([pick](QWidget* w) {
            auto* tree = qobject_cast<CDlgSelectDirTree*>(w);
            ASSERT_NE(tree, nullptr);
            ASSERT_TRUE(tree->Tree()->SelectPath(QString::fromStdString(pick)));
            Child<QPushButton>(tree, "okButton")->click();
        });
        Child<QPushButton>(&dlg, "addNewButton")->click();
    }
    ASSERT_EQ(prompter_.Texts().size(), 1u);
    EXPECT_EQ(prompter_.LastText(),
              "The directory you selected is the same as your Incoming Directory!  Please "
              "choose another one or hit CANCEL.");
    // The other folder went in as the disk spells it, and is selected for OK.
    EXPECT_EQ(settings_.GetDirList(), std::vector<std::string>{rock + "/"});
    EXPECT_EQ(dlg.List()->currentRow(), 0);
    EXPECT_TRUE(Child<QPushButton>(&dlg, "okButton")->isEnabled());
}

TEST_F(DirectoryDialogsTest, SearchSetupAddSubdirsSkipsHiddenAndLinkedFolders)
{
    CDlgSearchDirSetup dlg(settings_, &prompter_);
    auto* add = Child<QPushButton>(&dlg, "addButton");
    auto* subdirs = Child<QPushButton>(&dlg, "addSubdirsButton");
    // With an empty list the tree opens at home, selected: the buttons take that folder.
    EXPECT_EQ(dlg.CurrentPath(), QDir::homePath().toStdString());
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(subdirs->isEnabled());
    ASSERT_TRUE(dlg.Tree()->SelectPath(QString::fromStdString(Path("Music"))));
    EXPECT_EQ(dlg.CurrentPath(), Path("Music"));  // as the file system spells it
    ASSERT_TRUE(subdirs->isEnabled());
    subdirs->click();
    const QStringList expected{QString::fromStdString(Path("Music/Jazz/")),
                               QString::fromStdString(Path("Music/")),
                               QString::fromStdString(Path("Music/Rock/")),
                               QString::fromStdString(Path("Music/Rock/Live/"))};
    QStringList shown = Lines(dlg.List());
    EXPECT_EQ(shown.size(), 4);
    for (const QString& e : expected) EXPECT_TRUE(shown.contains(e)) << e.toStdString();
    EXPECT_TRUE(prompter_.prompts.empty());
    // The caller's settings are untouched until it takes the copy back.
    EXPECT_TRUE(settings_.GetDirList().empty());
    EXPECT_EQ(dlg.Settings().GetDirList().size(), 4u);
}

TEST_F(DirectoryDialogsTest, SearchSetupAddAndRemove)
{
    settings_.DirIncoming = Path("Music/Jazz/");
    CDlgSearchDirSetup dlg(settings_, &prompter_);
    for (const char* rel : {"Music/Jazz", "Music/Rock", "Incoming"}) {
        ASSERT_TRUE(dlg.Tree()->SelectPath(QString::fromStdString(Path(rel))));
        Child<QPushButton>(&dlg, "addButton")->click();
    }
    EXPECT_EQ(dlg.Settings().DirIncoming, "");
    ASSERT_EQ(prompter_.Texts().size(), 1u);
    EXPECT_EQ(prompter_.LastText(), "The directory you added (" + Path("Music/Jazz/") +
                                        ") was set as your Incoming Directory.  As a result, your "
                                        "Incoming Directory has been cleared and must be reset to "
                                        "ensure proper operation.");
    Child<QPushButton>(&dlg, "addButton")->click();
    EXPECT_EQ(prompter_.LastText(), "Unable to add directory: Already in your directory list.");

    // Removing the last row selects the new last row; removing the only row selects none.
    auto* remove = Child<QPushButton>(&dlg, "removeButton");
    EXPECT_FALSE(remove->isEnabled());
    ASSERT_EQ(dlg.List()->count(), 3);
    dlg.List()->setCurrentRow(2);
    remove->click();
    EXPECT_EQ(dlg.List()->count(), 2);
    EXPECT_EQ(dlg.List()->currentRow(), 1);
    EXPECT_TRUE(dlg.List()->item(1)->isSelected());
    dlg.List()->setCurrentRow(0);
    remove->click();
    EXPECT_EQ(dlg.List()->currentRow(), 0);
    remove->click();
    EXPECT_EQ(dlg.List()->count(), 0);
    EXPECT_TRUE(dlg.List()->selectedItems().isEmpty());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(dlg.Settings().GetDirList().empty());
}

TEST_F(DirectoryDialogsTest, SearchSetupDoneAcceptsCloseBoxRejects)
{
    for (bool done : {true, false}) {
        CDlgSearchDirSetup dlg(settings_, &prompter_);
        WhenModal([done](QWidget* w) {
            auto* setup = qobject_cast<CDlgSearchDirSetup*>(w);
            ASSERT_NE(setup, nullptr);
            if (done) Child<QPushButton>(setup, "doneButton")->click();
            else setup->close();
        });
        EXPECT_EQ(dlg.exec(), done ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
}

}  // namespace
