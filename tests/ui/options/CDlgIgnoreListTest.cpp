// Tests of the Auto-Request Ignore List dialog: Add... through Input Filename, Remove of
// several rows, Done writing the file and the close box writing nothing.
#include "ui/editor/CDlgIgnoreList.h"

#include "DialogDriver.h"
#include "fakes/CFakePrompter.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CIgnoreList.h"
#include "support/TextFiles.h"
#include "ui/editor/CDlgInputFilename.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <iterator>

namespace {

// Drives the ignore list dialog through its own buttons over one list held in memory, with a fake
// prompter that records the messages in place of boxes. The dialogs change that shared list at
// once, so the tests check it beside the rows shown. The file in a temporary folder is expected to
// stay unwritten until Done, which keeps the two states apart. AddThrough prepares its answer to
// the input dialog before it clicks Add.
class IgnoreListDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names are added in memory and not saved, so the file reads as empty until Done
        // writes it.
        list_.SetPath(temp_.path().toStdString() + "/jgreqign.lst");
        for (const char* n : {"a.mid", "b.mp3", "c.xm"}) list_.Add(n);
    }
    // Opens Add..., types `text` (or leaves the initial text) and presses OK or Cancel.
    void AddThrough(CDlgIgnoreList& dlg, const char* text, bool ok = true)
    {
        // The tests read the outcome as soon as AddThrough returns, so the input dialog has to be
        // answered while the click is still being handled.
        WhenModal(
            [text, ok](QWidget* w) {
                auto* input = qobject_cast<CDlgInputFilename*>(w);
                ASSERT_NE(input, nullptr);
                auto* edit = Child<QLineEdit>(input, "filenameEdit");
                EXPECT_EQ(edit->text(), QStringLiteral("New Filename"));
                if (text) edit->setText(QString::fromLatin1(text));
                Child<QPushButton>(input, ok ? "okButton" : "cancelButton")->click();
            },
            &dlg);
        Child<QPushButton>(&dlg, "addButton")->click();
    }
    std::string FileText() const { return ReadText(list_.GetPath()); }

    QTemporaryDir temp_;
    CPosixFileSystem posix_{GetFileType};
    CFakePrompter prompter_;
    // Holds pointers to the two members above, which are therefore declared first and destroyed
    // after it.
    CIgnoreList list_{SPlatform{&posix_, &prompter_}};
};

TEST_F(IgnoreListDialogTest, AddStoresLowerCaseAndRejectsUnknownOrTwice)
{
    CDlgIgnoreList dlg(list_, &prompter_);
    dlg.show();
    const char* rejected =
        "The filename you entered is already in your Ignore List or wasn't valid.";
    AddThrough(dlg, nullptr);  // "New Filename" has no known type
    EXPECT_EQ(prompter_.LastText(), rejected);
    AddThrough(dlg, "SONG.MID");
    EXPECT_TRUE(list_.Contains("song.mid"));
    EXPECT_TRUE(Lines(dlg.List()).contains(QStringLiteral("song.mid")));
    // Still the one message from the first try: the accepted name raised none.
    EXPECT_EQ(prompter_.prompts.size(), 1u);
    AddThrough(dlg, "song.mid");
    EXPECT_EQ(prompter_.prompts.size(), 2u);
    AddThrough(dlg, "other.mid", false);  // Cancel adds nothing and says nothing
    EXPECT_FALSE(list_.Contains("other.mid"));
    EXPECT_EQ(prompter_.prompts.size(), 2u);
    EXPECT_EQ(list_.GetCount(), 4);
}

TEST_F(IgnoreListDialogTest, RemoveTakesEverySelectedRow)
{
    CDlgIgnoreList dlg(list_, &prompter_);
    auto* remove = Child<QPushButton>(&dlg, "removeButton");
    EXPECT_FALSE(remove->isEnabled());
    // Rows 0 and 2 do not touch: once row 0 is gone the other stands at row 1, so a removal by
    // stale numbers would miss it.
    dlg.List()->item(0)->setSelected(true);
    dlg.List()->item(2)->setSelected(true);
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(Lines(dlg.List()), QStringList{QString::fromStdString(list_.GetAt(0))});
    EXPECT_EQ(list_.GetCount(), 1);
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(IgnoreListDialogTest, DoneWritesTheFileTheCloseBoxDoesNot)
{
    {
        CDlgIgnoreList dlg(list_, &prompter_);
        dlg.List()->item(0)->setSelected(true);
        Child<QPushButton>(&dlg, "removeButton")->click();
        dlg.show();
        dlg.close();
    }
    EXPECT_EQ(FileText(), "");
    EXPECT_EQ(list_.GetCount(), 2);  // the change stays in memory
    {
        CDlgIgnoreList dlg(list_, &prompter_);
        Child<QPushButton>(&dlg, "doneButton")->click();
        EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    }
    std::string expected;
    // Every name ends with CR LF, the last one too.
    for (const std::string& n : list_.GetNames()) expected += n + "\r\n";
    EXPECT_EQ(FileText(), expected);
}

}  // namespace
