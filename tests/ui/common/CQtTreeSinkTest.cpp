// The Qt tree behind the tree sink: the model holds the same tree the core built, with the
// right icons and data, finds, selects and relabels entries, tells the view just what
// changed, and shows a cut label whole as its tooltip.
#include "ui/common/CQtTreeSink.h"

#include "fakes/CFakeTreeSink.h"
#include "library/CPlayList.h"
#include "library/CPlayListTree.h"
#include "library/CSongFile.h"
#include "player/CJinglorSettings.h"
#include "ui/common/CCutLabelDelegate.h"
#include "ui/common/CPlayListTreeModel.h"
#include "ui/common/Icons.h"
#include "ui/common/TextCodec.h"

#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The model's tree in the fake sink's text form, so the two can be compared.
void DumpItem(const QAbstractItemModel& model, const QModelIndex& index, int depth,
              std::string& out)
{
    // Two spaces per level, so a child of a top-level item starts two columns in. The cast comes
    // before the multiplication so the product is already of the size type append takes.
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    // The cast is unchecked: the model passed in must really be a CPlayListTreeModel, because the
    // image number is read through its own item numbers and not through a data role.
    const auto* tree = static_cast<const CPlayListTreeModel*>(&model);
    const int item = tree->ItemOf(index);
    out += index.data().toString().toStdString() + " <" + std::to_string(tree->Image(item)) + ">";
    const int data = index.data(Qt::UserRole).toInt();
    // Folders share one data value and print without a number; entries add theirs. A folder
    // holding one entry gives "Folder <1>" and below it "  x.mid <0> #5".
    if (data != kTreeFolderData) out += " #" + std::to_string(data);
    out += '\n';
    // Children follow their parent at once, one level deeper, so the text lists the tree depth
    // first and any change of order shows up in a comparison.
    for (int i = 0; i < model.rowCount(index); ++i)
        DumpItem(model, model.index(i, 0, index), depth + 1, out);
}

std::string Dump(const QTreeView& tree)
{
    std::string out;
    // The view must already have a model. In the fixture it gets one when the sink is constructed,
    // before any tree is built.
    const QAbstractItemModel& model = *tree.model();
    for (int i = 0; i < model.rowCount(); ++i) DumpItem(model, model.index(i, 0), 0, out);
    return out;
}

// Six entries that differ in extension, folder, length and title, so the views have something to
// group. An entry's index in the playlist isn't the order of adding: 1st.mid is added fifth but is
// found at index 0. Tests should therefore ask IndexOf or go by name.
class QtTreeSinkTest : public ::testing::Test {
protected:
    QtTreeSinkTest() : sink_(&tree_)
    {
        for (int& play : settings_.Play) play = 1;
        settings_.Play[3] = 0;
        settings_.AddDirectory("/music/");
        settings_.AddDirectory("/more/");
        Add("apple.mid", "/music/", 100, "Apple", "Band");
        // A length of -1 stands for an unknown one; the label test below expects this entry to
        // carry the no-length image.
        Add("berry.mod", "/more/", -1, "Berry", "");
        Add("cherry.mp3", "", 60, "", "");
        Add("date.ra", "/music/", 30, "Date", "");
        Add("1st.mid", "/more/", 10, "", "");
        Add("\xe9t\xe9.mid", "/music/", 10, "", "");  // a Windows-1252 name
    }

    // The folder needs its trailing slash, as the path is plain joining: "/music/" and "apple.mid"
    // give "/music/apple.mid". An empty folder leaves the cached path empty instead of making it
    // the bare name.
    void Add(const std::string& name, const std::string& dir, int length, const std::string& title,
             const std::string& desc)
    {
        CSongFile song(name, title, desc, length);
        song.SetCachedPath(dir.empty() ? "" : dir + name);
        playlist_.Add(song);
    }

    CJinglorSettings settings_;
    CPlayList playlist_;
    QTreeView tree_;
    // Declared after the view because its constructor takes the view's address; members are also
    // destroyed in reverse, so the sink goes before the view it points to.
    CQtTreeSink sink_;
};

// One builder fills a fake sink and the Qt sink for each of the eight pairs of view and title
// setting. The fake is new each time but the Qt sink is reused, so items left from the previous
// build would make the two texts differ.
TEST_F(QtTreeSinkTest, WidgetHoldsTheTreeTheCoreBuilt)
{
    for (int view : {0, 1, 2, 3}) {
        for (bool titles : {false, true}) {
            CFakeTreeSink fake;
            const CPlayListTree builder(playlist_, settings_);
            builder.BuildTree(fake, view, titles);
            builder.BuildTree(sink_, view, titles);
            // The view shows the core's bytes decoded; a Windows-1252 name among them included.
            EXPECT_EQ(Dump(tree_), ToQString(fake.Dump()).toStdString())
                << "view " << view << " titles " << titles;
        }
    }
    // Checked after all the rebuilds: a rebuild that turned painting off and did not turn it on
    // again would leave the view frozen.
    EXPECT_TRUE(tree_.updatesEnabled());
    EXPECT_TRUE(tree_.isHeaderHidden());
    // The order of the rows comes from the core, so sorting in the view would break the match with
    // the fake sink.
    EXPECT_FALSE(tree_.isSortingEnabled());
    EXPECT_TRUE(tree_.rootIsDecorated());
}

TEST_F(QtTreeSinkTest, ItemsShowTheirImageAndCarryTheirData)
{
    CPlayListTree(playlist_, settings_).BuildTree(sink_, kViewByFileType, false);
    const QAbstractItemModel& model = *tree_.model();
    const QModelIndex midi = model.index(0, 0);
    ASSERT_TRUE(midi.isValid());
    EXPECT_EQ(midi.data().toString(), QStringLiteral("MIDI Files"));
    EXPECT_EQ(midi.data(Qt::UserRole).toInt(), kTreeFolderData);
    const QModelIndex first = model.index(0, 0, midi);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(first.parent(), midi);
    EXPECT_EQ(first.data().toString(), QStringLiteral("1st.mid"));
    EXPECT_EQ(first.data(Qt::UserRole).toInt(), 0);
    // The three .mid names fill rows 0 to 2, which is why row 3 below must be invalid. Byte 0xE9
    // is the same letter in Latin-1 and Windows-1252, so fromLatin1 gives the right expected text.
    EXPECT_EQ(model.index(2, 0, midi).data().toString(), QString::fromLatin1("\xe9t\xe9.mid"));
    EXPECT_FALSE(model.index(3, 0, midi).isValid());
    EXPECT_FALSE(model.hasChildren(first));
    EXPECT_TRUE(model.hasChildren(midi));

    // Icons have no equality operator, so both are drawn at 16 x 16 and compared as pixels. The
    // check against a different icon makes sure the match isn't just two blank pictures.
    const QImage shown = first.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    EXPECT_EQ(shown, GetTreeImageIcon(kImageNote).pixmap(16, 16).toImage());
    EXPECT_NE(shown, GetTreeImageIcon(kImageMissing).pixmap(16, 16).toImage());
}

TEST_F(QtTreeSinkTest, RebuildReplacesEverything)
{
    const CPlayListTree builder(playlist_, settings_);
    builder.BuildTree(sink_, kViewByFileTypeLetter, false);
    // With six entries, index 3 exists before the playlist is cleared. The handle is checked for
    // null here and not used after the rebuild, when its item is gone.
    HTreeItem before = sink_.FindItemByData(3);
    ASSERT_NE(before, nullptr);
    playlist_.Clear();
    // The same builder is used again and must produce an empty tree, so it has to see the playlist
    // as it is now and not as it was when the builder was made.
    builder.BuildTree(sink_, kViewByFileTypeLetter, false);
    EXPECT_EQ(tree_.model()->rowCount(), 0);
    EXPECT_EQ(sink_.FindItemByData(3), nullptr);
    EXPECT_EQ(sink_.GetSelectedItem(), nullptr);
}

TEST_F(QtTreeSinkTest, SelectInTreeExpandsScrollsAndSelects)
{
    const CPlayListTree builder(playlist_, settings_);
    builder.BuildTree(sink_, kViewByDirectoryLetter, true);
    EXPECT_EQ(sink_.GetSelectedItem(), nullptr);
    // The entry was added as apple.mid, so the search has to ignore case.
    ASSERT_TRUE(builder.SelectInTree(sink_, "APPLE.MID"));
    HTreeItem selected = sink_.GetSelectedItem();
    ASSERT_NE(selected, nullptr);
    const QModelIndex item = sink_.IndexOf(selected);
    EXPECT_EQ(item, tree_.currentIndex());
    EXPECT_TRUE(tree_.selectionModel()->isSelected(item));
    // The label is the title, the description in parentheses and the length: 100 seconds is 1 x 60
    // + 40, shown as [01:40].
    EXPECT_EQ(item.data().toString(), QStringLiteral("Apple (Band) [01:40]"));
    EXPECT_TRUE(tree_.isExpanded(item.parent()));
    // In this view an entry sits two folders deep, in a letter folder inside a directory folder,
    // and both have to be open for it to be seen.
    EXPECT_TRUE(tree_.isExpanded(item.parent().parent()));
    EXPECT_EQ(sink_.GetItemData(selected), playlist_.IndexOf("apple.mid"));
    EXPECT_FALSE(sink_.ItemHasChildren(selected));
    EXPECT_TRUE(sink_.ItemHasChildren(sink_.HandleOf(item.parent())));

    EXPECT_FALSE(builder.SelectInTree(sink_, "nothere.mid"));
    // A search that fails must leave the earlier selection alone.
    EXPECT_EQ(sink_.GetSelectedItem(), selected);
}

TEST_F(QtTreeSinkTest, FoldersAreNeverFoundAndLabelsCanBeReplaced)
{
    const CPlayListTree builder(playlist_, settings_);
    builder.BuildTree(sink_, kViewByFileType, true);
    // Every folder carries this same value, so a search for it could not name one item and has to
    // give null. The next search uses an index far past the six entries.
    EXPECT_EQ(sink_.FindItemByData(kTreeFolderData), nullptr);
    EXPECT_EQ(sink_.FindItemByData(1000), nullptr);

    HTreeItem berry = builder.FindTreeItem(sink_, "berry.mod");
    ASSERT_NE(berry, nullptr);
    EXPECT_EQ(sink_.Model()->Image(CQtTreeSink::ItemOf(berry)), kImageNoLength);
    // A longer label and then a shorter one, both read back whole.
    for (const char* label : {"Berry -> 1.00 KB (02:00) <-", "B"}) {
        // The second label is much shorter than the first, so any rest of the old text left behind
        // would show up here and in the tooltip.
        sink_.SetItemLabel(berry, label);
        EXPECT_EQ(sink_.IndexOf(berry).data().toString(), QString::fromLatin1(label));
        EXPECT_EQ(sink_.IndexOf(berry).data(Qt::ToolTipRole).toString(),
                  QString::fromLatin1(label));
        // Relabelling changes the text alone; the image given when the tree was built has to stay.
        EXPECT_EQ(sink_.Model()->Image(CQtTreeSink::ItemOf(berry)), kImageNoLength) << label;
    }
    // Its neighbours keep theirs.
    EXPECT_EQ(sink_.IndexOf(builder.FindTreeItem(sink_, "apple.mid")).data().toString(),
              QStringLiteral("Apple (Band) [01:40]"));
}

// Walks the model by item number and checks that numbers, parents and rows agree in both
// directions. The view navigates by index while the sink works with items, so a mismatch would
// select or relabel the wrong row.
TEST_F(QtTreeSinkTest, EveryItemsIndexNamesItsPlaceUnderItsParent)
{
    for (int view :
         {kViewByFileType, kViewByFileTypeLetter, kViewByDirectory, kViewByDirectoryLetter}) {
        CPlayListTree(playlist_, settings_).BuildTree(sink_, view, false);
        const CPlayListTreeModel& model = *sink_.Model();
        ASSERT_GT(model.ItemCount(), 0) << view;
        for (int item = 0; item < model.ItemCount(); ++item) {
            const QModelIndex index = model.IndexOf(item);
            const QModelIndex parent = model.parent(index);
            // For a top-level item the parent index is invalid, and ItemOf must turn that into the
            // same root value that Parent returns.
            EXPECT_EQ(model.ItemOf(parent), model.Parent(item)) << view << " item " << item;
            const std::vector<std::int32_t>& siblings = model.Children(model.Parent(item));
            // An ASSERT, because the next line uses the row as a subscript into the list of
            // siblings.
            ASSERT_LT(index.row(), static_cast<int>(siblings.size())) << view << " item " << item;
            EXPECT_EQ(siblings[static_cast<std::size_t>(index.row())], item) << view;
            EXPECT_EQ(model.ItemOf(model.index(index.row(), 0, parent)), item) << view;
        }
    }
    // Images outside what a byte holds are none, not another image.
    sink_.BeginRebuild();
    // A begin and end with nothing between them empties the tree, so the two items below stand
    // alone.
    sink_.EndRebuild();
    // 1000 does not fit in a byte; cut to its low eight bits it would become 232. The model has to
    // answer -1 and give a null icon, while the valid image of the next item is kept.
    HTreeItem odd = sink_.InsertItem(kTreeRoot, "odd", 1000, 1);
    HTreeItem fine = sink_.InsertItem(kTreeRoot, "fine", kImageFolderWarning, 2);
    EXPECT_EQ(sink_.Model()->Image(CQtTreeSink::ItemOf(odd)), -1);
    EXPECT_TRUE(sink_.IndexOf(odd).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(sink_.Model()->Image(CQtTreeSink::ItemOf(fine)), kImageFolderWarning);
}

TEST_F(QtTreeSinkTest, CollectEntriesWalksASubtreeInTreeOrder)
{
    CPlayListTree(playlist_, settings_).BuildTree(sink_, kViewByDirectoryLetter, false);
    // "/more/" holds 1st.mid (#, index 0) and berry.mod (B, index 3).
    const QModelIndex more = tree_.model()->index(0, 0);
    ASSERT_EQ(more.data().toString(), QStringLiteral("/more/"));
    // The letter folders in between are walked through but add nothing to the result, which holds
    // playlist indexes of entries alone.
    EXPECT_EQ(sink_.CollectEntries(sink_.HandleOf(more)),
              (std::vector<int>{playlist_.IndexOf("1st.mid"), playlist_.IndexOf("berry.mod")}));
    HTreeItem apple = sink_.FindItemByData(playlist_.IndexOf("apple.mid"));
    // Asked about an entry instead of a folder, the walk returns that entry itself.
    EXPECT_EQ(sink_.CollectEntries(apple), (std::vector<int>{playlist_.IndexOf("apple.mid")}));
}

TEST_F(QtTreeSinkTest, InsertOutsideARebuildGoesStraightIntoTheView)
{
    sink_.BeginRebuild();
    sink_.EndRebuild();
    HTreeItem folder = sink_.InsertItem(kTreeRoot, "Folder", kImageFolder, kTreeFolderData);
    // The handle from the first insert serves as the parent of the second, so it has to be valid
    // as soon as InsertItem returns, with no rebuild around it.
    HTreeItem entry = sink_.InsertItem(folder, "x.mid", kImageNote, 5);
    EXPECT_EQ(tree_.model()->rowCount(), 1);
    EXPECT_EQ(sink_.FindItemByData(5), entry);
    EXPECT_EQ(Dump(tree_), "Folder <1>\n  x.mid <0> #5\n");
}

TEST_F(QtTreeSinkTest, ModelSignalsOnlyWhatChanged)
{
    // Taken once and kept across the rebuild, as are the spies, so the sink has to reset this
    // model and not give the view a new one.
    QAbstractItemModel* model = tree_.model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);

    // A rebuild is one reset, however many items it makes.
    const CPlayListTree builder(playlist_, settings_);
    builder.BuildTree(sink_, kViewByDirectoryLetter, false);
    EXPECT_EQ(resets.count(), 1);
    // The items made during a rebuild are covered by the reset; a row signal for each would make
    // the view handle every one separately.
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    // A relabel is one change of that one item.
    HTreeItem berry = builder.FindTreeItem(sink_, "berry.mod");
    sink_.SetItemLabel(berry, "Berry [02:00]");
    // An ASSERT, because the lines below read the first recorded signal. Its first two arguments
    // are the corners of the changed range, and both must be the same index.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), sink_.IndexOf(berry));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), sink_.IndexOf(berry));

    // An item added outside a rebuild is one row, at the end of its parent.
    const QModelIndex more = model->index(0, 0);
    // Counted before the insert: the old count is the row the new item gets. With two letter
    // folders under "/more/" the new item lands in row 2, and the signal's first and last row are
    // both 2.
    const int rowsBefore = model->rowCount(more);
    sink_.InsertItem(sink_.HandleOf(more), "late.mid", kImageNote, 42);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][0].value<QModelIndex>(), more);
    EXPECT_EQ(inserted[0][1].toInt(), rowsBefore);
    EXPECT_EQ(inserted[0][2].toInt(), rowsBefore);
    EXPECT_EQ(model->index(rowsBefore, 0, more).data().toString(), QStringLiteral("late.mid"));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(removed.count(), 0);
}

TEST_F(QtTreeSinkTest, ACutLabelShowsWholeAsTheTooltip)
{
    // The name is 1 + 120 + 4 = 125 characters, too long for a view 220 pixels wide but not for
    // one of 2000.
    CSongFile longSong("a" + std::string(120, 'x') + ".mid", "", "", 10);
    longSong.SetCachedPath("/music/" + longSong.GetFilename());
    playlist_.Add(longSong);
    const CPlayListTree builder(playlist_, settings_);
    builder.BuildTree(sink_, kViewByFileType, false);
    tree_.show();
    // Selecting an entry opens its folder, and rows in a closed folder have an empty rectangle.
    // The last selection scrolls back to apple.mid, the first case.
    ASSERT_TRUE(builder.SelectInTree(sink_, longSong.GetFilename()));
    ASSERT_TRUE(builder.SelectInTree(sink_, "apple.mid"));
    QApplication::processEvents();
    auto* delegate = qobject_cast<CCutLabelDelegate*>(tree_.itemDelegate());
    ASSERT_NE(delegate, nullptr);

    // Labels that fit first: once a tooltip shows, it takes its time to go.
    struct Case {
        std::string name;
        int width;
        bool cut;
    };
    const Case cases[] = {
        {"apple.mid", 220, false},
        {longSong.GetFilename(), 2000, false},  // a view wide enough shows the long label whole
        {longSong.GetFilename(), 220, true},
    };
    for (const Case& c : cases) {
        tree_.resize(c.width, 300);
        // Lets the view lay itself out at the new width before the row's rectangle is read.
        QApplication::processEvents();
        const QModelIndex index = sink_.IndexOf(builder.FindTreeItem(sink_, c.name));
        const QRect rect = tree_.visualRect(index);
        ASSERT_FALSE(rect.isEmpty()) << c.name;
        QHelpEvent help(QEvent::ToolTip, rect.center(),
                        tree_.viewport()->mapToGlobal(rect.center()));
        // The help event goes straight to the viewport, so the test needs no mouse movement or
        // hover delay. sendEvent returns after it is handled, so the tooltip can be checked at
        // once.
        QApplication::sendEvent(tree_.viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible(), c.cut) << c.name << " at " << c.width;
        if (c.cut) {
            EXPECT_EQ(QToolTip::text(), QString::fromStdString(c.name));
        }
    }
}

}  // namespace
