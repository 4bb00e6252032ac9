// The Qt tree behind the tree sink: the widget holds the same tree the core built, with the
// right icons and data, and finds, selects and relabels entries.
#include "ui/common/CQtTreeSink.h"

#include "fakes/CFakeTreeSink.h"
#include "library/CPlayList.h"
#include "library/CPlayListTree.h"
#include "library/CSongFile.h"
#include "player/CJinglorSettings.h"
#include "ui/common/Icons.h"
#include "ui/common/TextCodec.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The widget's tree in the fake sink's text form, so the two can be compared.
void DumpItem(const QTreeWidgetItem* item, int depth, std::string& out)
{
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += item->text(0).toStdString() + " <" + std::to_string(CQtTreeSink::ImageOf(item)) + ">";
    if (CQtTreeSink::DataOf(item) != kTreeFolderData) out += " #" + std::to_string(CQtTreeSink::DataOf(item));
    out += '\n';
    for (int i = 0; i < item->childCount(); ++i) DumpItem(item->child(i), depth + 1, out);
}

std::string Dump(const QTreeWidget& tree)
{
    std::string out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) DumpItem(tree.topLevelItem(i), 0, out);
    return out;
}

class QtTreeSinkTest : public ::testing::Test {
protected:
    QtTreeSinkTest() : sink_(&tree_)
    {
        for (int& play : settings_.Play) play = 1;
        settings_.Play[3] = 0;
        settings_.AddDirectory("/music/");
        settings_.AddDirectory("/more/");
        Add("apple.mid", "/music/", 100, "Apple", "Band");
        Add("berry.mod", "/more/", -1, "Berry", "");
        Add("cherry.mp3", "", 60, "", "");
        Add("date.ra", "/music/", 30, "Date", "");
        Add("1st.mid", "/more/", 10, "", "");
        Add("\xe9t\xe9.mid", "/music/", 10, "", "");  // a Windows-1252 name
    }

    void Add(const std::string& name, const std::string& dir, int length, const std::string& title,
             const std::string& desc)
    {
        CSongFile song(name, title, desc, length);
        song.path = dir.empty() ? "" : dir + name;
        playlist_.Add(song);
    }

    CJinglorSettings settings_;
    CPlayList playlist_;
    QTreeWidget tree_;
    CQtTreeSink sink_;
};

TEST_F(QtTreeSinkTest, WidgetHoldsTheTreeTheCoreBuilt)
{
    for (int view : {0, 1, 2, 3}) {
        for (bool titles : {false, true}) {
            CFakeTreeSink fake;
            const CPlayListTree builder(playlist_, settings_);
            builder.BuildTree(fake, view, titles);
            builder.BuildTree(sink_, view, titles);
            // The widget shows the core's bytes decoded; a Windows-1252 name among them included.
            EXPECT_EQ(Dump(tree_), ToQString(fake.Dump()).toStdString()) << "view " << view << " titles " << titles;
        }
    }
    EXPECT_TRUE(tree_.updatesEnabled());
    EXPECT_TRUE(tree_.isHeaderHidden());
    EXPECT_FALSE(tree_.isSortingEnabled());
    EXPECT_TRUE(tree_.rootIsDecorated());
}

TEST_F(QtTreeSinkTest, ItemsShowTheirImageAndCarryTheirData)
{
    CPlayListTree(playlist_, settings_).BuildTree(sink_, kViewByFileType, false);
    const QTreeWidgetItem* midi = tree_.topLevelItem(0);
    ASSERT_NE(midi, nullptr);
    EXPECT_EQ(midi->text(0), QStringLiteral("MIDI Files"));
    EXPECT_EQ(midi->data(0, Qt::UserRole).toInt(), kTreeFolderData);
    const QTreeWidgetItem* first = midi->child(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(0), QStringLiteral("1st.mid"));
    EXPECT_EQ(first->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(midi->child(2)->text(0), QString::fromLatin1("\xe9t\xe9.mid"));

    const QImage shown = first->icon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(shown, GetTreeImageIcon(kImageNote).pixmap(16, 16).toImage());
    EXPECT_NE(shown, GetTreeImageIcon(kImageMissing).pixmap(16, 16).toImage());
}

TEST_F(QtTreeSinkTest, RebuildReplacesEverything)
{
    const CPlayListTree builder(playlist_, settings_);
    builder.BuildTree(sink_, kViewByFileTypeLetter, false);
    HTreeItem before = sink_.FindItemByData(3);
    ASSERT_NE(before, nullptr);
    playlist_.Clear();
    builder.BuildTree(sink_, kViewByFileTypeLetter, false);
    EXPECT_EQ(tree_.topLevelItemCount(), 0);
    EXPECT_EQ(sink_.FindItemByData(3), nullptr);
    EXPECT_EQ(sink_.GetSelectedItem(), nullptr);
}

TEST_F(QtTreeSinkTest, SelectInTreeExpandsScrollsAndSelects)
{
    const CPlayListTree builder(playlist_, settings_);
    builder.BuildTree(sink_, kViewByDirectoryLetter, true);
    EXPECT_EQ(sink_.GetSelectedItem(), nullptr);
    ASSERT_TRUE(builder.SelectInTree(sink_, "APPLE.MID"));
    HTreeItem selected = sink_.GetSelectedItem();
    ASSERT_NE(selected, nullptr);
    QTreeWidgetItem* item = CQtTreeSink::ToQt(selected);
    EXPECT_EQ(item, tree_.currentItem());
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->text(0), QStringLiteral("Apple (Band) [01:40]"));
    EXPECT_TRUE(item->parent()->isExpanded());
    EXPECT_TRUE(item->parent()->parent()->isExpanded());
    EXPECT_EQ(sink_.GetItemData(selected), playlist_.IndexOf("apple.mid"));
    EXPECT_FALSE(sink_.ItemHasChildren(selected));
    EXPECT_TRUE(sink_.ItemHasChildren(CQtTreeSink::FromQt(item->parent())));

    EXPECT_FALSE(builder.SelectInTree(sink_, "nothere.mid"));
    EXPECT_EQ(sink_.GetSelectedItem(), selected);
}

TEST_F(QtTreeSinkTest, FoldersAreNeverFoundAndLabelsCanBeReplaced)
{
    const CPlayListTree builder(playlist_, settings_);
    builder.BuildTree(sink_, kViewByFileType, true);
    EXPECT_EQ(sink_.FindItemByData(kTreeFolderData), nullptr);
    EXPECT_EQ(sink_.FindItemByData(1000), nullptr);

    HTreeItem berry = builder.FindTreeItem(sink_, "berry.mod");
    ASSERT_NE(berry, nullptr);
    EXPECT_EQ(CQtTreeSink::ImageOf(CQtTreeSink::ToQt(berry)), kImageNoLength);
    sink_.SetItemLabel(berry, "Berry -> 1.00 KB (02:00) <-");
    EXPECT_EQ(CQtTreeSink::ToQt(berry)->text(0), QStringLiteral("Berry -> 1.00 KB (02:00) <-"));
}

TEST_F(QtTreeSinkTest, CollectEntriesWalksASubtreeInTreeOrder)
{
    CPlayListTree(playlist_, settings_).BuildTree(sink_, kViewByDirectoryLetter, false);
    // "/more/" holds 1st.mid (#, index 0) and berry.mod (B, index 3).
    QTreeWidgetItem* more = tree_.topLevelItem(0);
    ASSERT_EQ(more->text(0), QStringLiteral("/more/"));
    EXPECT_EQ(sink_.CollectEntries(CQtTreeSink::FromQt(more)),
              (std::vector<int>{playlist_.IndexOf("1st.mid"), playlist_.IndexOf("berry.mod")}));
    HTreeItem apple = sink_.FindItemByData(playlist_.IndexOf("apple.mid"));
    EXPECT_EQ(sink_.CollectEntries(apple), (std::vector<int>{playlist_.IndexOf("apple.mid")}));
}

TEST_F(QtTreeSinkTest, InsertOutsideARebuildGoesStraightIntoTheWidget)
{
    sink_.BeginRebuild();
    sink_.EndRebuild();
    HTreeItem folder = sink_.InsertItem(kTreeRoot, "Folder", kImageFolder, kTreeFolderData);
    HTreeItem entry = sink_.InsertItem(folder, "x.mid", kImageNote, 5);
    EXPECT_EQ(tree_.topLevelItemCount(), 1);
    EXPECT_EQ(sink_.FindItemByData(5), entry);
    EXPECT_EQ(Dump(tree_), "Folder <1>\n  x.mid <0> #5\n");
}

}  // namespace
