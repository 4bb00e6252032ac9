// Rebuilding the Master Playlist tree of 10,000 to 1,000,000 entries into the tree view, in
// each view, against putting the same number of plain items into a bare QTreeWidget and
// against resetting a bare list model of that many rows in a view.
#include "library/CPlayList.h"
#include "library/CPlayListTree.h"
#include "library/CSongFile.h"
#include "library/MediaKinds.h"
#include "player/CJinglorSettings.h"
#include "ui/common/CPlayListTreeModel.h"
#include "ui/common/CQtTreeSink.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QTreeView>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kExtensions[] = {".mid", ".mod", ".s3m", ".xm", ".it", ".mp3", ".ra", ".rm"};

struct SFixture {
    CJinglorSettings settings;
    CPlayList playlist;

    explicit SFixture(int entries)
    {
        const int kEntries = entries;
        for (int& play : settings.Play) play = 1;
        settings.Play[3] = 0;
        for (int d = 0; d < 12; ++d)
            settings.AddDirectory("/home/user/music/folder" + std::to_string(d) + "/");
        const std::vector<std::string>& dirs = settings.GetDirList();
        // Entries are built in sorted order and added at the end, which a sorted insert
        // accepts at once; names start with every kind of character.
        unsigned seed = 12345;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        std::vector<CSongFile> songs;
        songs.reserve(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            const char first =
                "0_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"[next() % 54];
            std::string name = std::string(1, first) + "tune" + std::to_string(next()) + "_" +
                               std::to_string(i) + kExtensions[next() % 8];
            CSongFile song(name, next() % 3 ? "Title of " + name : "", next() % 2 ? "Artist" : "",
                           next() % 5 ? int(next() % 600) + 1 : -1);
            // Most entries were located; the rest have an empty cache and no disk to find.
            if (next() % 20) song.SetCachedPath(dirs[next() % dirs.size()] + name);
            songs.push_back(std::move(song));
        }
        std::sort(songs.begin(), songs.end(), [](const CSongFile& a, const CSongFile& b) {
            return CompareFileNames(a.Filename(), b.Filename()) < 0;
        });
        for (const CSongFile& song : songs) playlist.Add(song);
    }
};

// Fixtures by size, made once each.
SFixture& Fixture(int entries)
{
    static std::map<int, std::unique_ptr<SFixture>> fixtures;
    std::unique_ptr<SFixture>& f = fixtures[entries];
    if (!f) f = std::make_unique<SFixture>(entries);
    return *f;
}

std::unique_ptr<QTreeView> MakeView()
{
    auto tree = std::make_unique<QTreeView>();
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    tree->resize(300, 600);
    tree->show();
    return tree;
}

std::unique_ptr<QTreeWidget> MakeTree()
{
    auto tree = std::make_unique<QTreeWidget>();
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    tree->resize(300, 600);
    tree->show();
    return tree;
}

// Arguments: view, titles, entries.
void BM_RebuildTree(benchmark::State& state)
{
    SFixture& f = Fixture(int(state.range(2)));
    const int view = int(state.range(0));
    const bool titles = state.range(1) != 0;
    auto tree = MakeView();
    CQtTreeSink sink(tree.get());
    const CPlayListTree builder(f.playlist, f.settings);
    for (auto _ : state) {
        builder.BuildTree(sink, view, titles);
        QCoreApplication::processEvents();
    }
    state.counters["items"] = sink.Model()->ItemCount();
}

// The items of one view, counted through the model.
int ItemsOfView(SFixture& f, int view)
{
    auto probe = MakeView();
    CQtTreeSink sink(probe.get());
    CPlayListTree(f.playlist, f.settings).BuildTree(sink, view, false);
    return sink.Model()->ItemCount();
}

// A sink that keeps nothing: what the grouping itself costs.
class CNullTreeSink final : public ITreeSink {
public:
    void BeginRebuild() override { count_ = 0; }
    HTreeItem InsertItem(HTreeItem, const std::string& label, int image, int data) override
    {
        count_ += label.size() + std::size_t(image) + std::size_t(data + 1);
        return reinterpret_cast<HTreeItem>(&count_);
    }
    void EndRebuild() override { benchmark::DoNotOptimize(count_); }
    HTreeItem FindItemByData(int) const override { return nullptr; }
    void SetItemLabel(HTreeItem, const std::string&) override {}
    void SelectItem(HTreeItem) override {}
    HTreeItem GetSelectedItem() const override { return nullptr; }
    int GetItemData(HTreeItem) const override { return kTreeFolderData; }
    bool ItemHasChildren(HTreeItem) const override { return false; }
    std::vector<int> CollectEntries(HTreeItem) const override { return {}; }

private:
    std::size_t count_ = 0;
};

void BM_BuildTreeCoreOnly(benchmark::State& state)
{
    SFixture& f = Fixture(int(state.range(2)));
    CNullTreeSink sink;
    const CPlayListTree builder(f.playlist, f.settings);
    for (auto _ : state) builder.BuildTree(sink, int(state.range(0)), state.range(1) != 0);
}

// The same number of items as the view makes, each a plain item with a label taken from
// the core's bytes, put in as one flat list in one call: the fastest way a bare widget
// takes items.
// Arguments: view, entries.
void BM_BareQTreeWidget(benchmark::State& state)
{
    SFixture& f = Fixture(int(state.range(1)));
    const int kEntries = int(state.range(1));
    const int items = ItemsOfView(f, int(state.range(0)));
    const std::vector<CSongFile>& songs = f.playlist.GetEntries();
    auto tree = MakeTree();
    for (auto _ : state) {
        tree->setUpdatesEnabled(false);
        tree->clear();
        QList<QTreeWidgetItem*> list;
        list.reserve(items);
        for (int i = 0; i < items; ++i) {
            const std::string& name = songs[std::size_t(i % kEntries)].GetFilename();
            list.append(new QTreeWidgetItem(
                QStringList(QString::fromUtf8(name.data(), qsizetype(name.size())))));
        }
        tree->addTopLevelItems(list);
        tree->setUpdatesEnabled(true);
        QCoreApplication::processEvents();
    }
    state.counters["items"] = items;
}

// The least a model can do: as many rows as the view has items, a label made from the
// core's bytes when the view asks, and one reset.
class CBareListModel final : public QAbstractListModel {
public:
    explicit CBareListModel(const std::vector<CSongFile>& songs) : songs_(songs) {}
    void Reset(int rows)
    {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : rows_;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole) return QVariant();
        const std::string& name = songs_[std::size_t(index.row()) % songs_.size()].GetFilename();
        return QString::fromUtf8(name.data(), qsizetype(name.size()));
    }

private:
    const std::vector<CSongFile>& songs_;
    int rows_ = 0;
};

// Arguments: view, entries.
void BM_BareModel(benchmark::State& state)
{
    SFixture& f = Fixture(int(state.range(1)));
    const int items = ItemsOfView(f, int(state.range(0)));
    auto tree = MakeView();
    CBareListModel model(f.playlist.GetEntries());
    tree->setModel(&model);
    for (auto _ : state) {
        model.Reset(items);
        QCoreApplication::processEvents();
    }
    state.counters["items"] = items;
}

// The same number of plain items in the shape of a grouped tree: eight plain folders, the
// items shared out among them, each folder filled before it goes into the widget.
void BM_BareQTreeWidgetNested(benchmark::State& state)
{
    const int kEntries = int(state.range(0));
    SFixture& f = Fixture(kEntries);
    const std::vector<CSongFile>& songs = f.playlist.GetEntries();
    auto tree = MakeTree();
    constexpr int kFolders = 8;
    for (auto _ : state) {
        tree->setUpdatesEnabled(false);
        tree->clear();
        QList<QTreeWidgetItem*> folders;
        for (int g = 0; g < kFolders; ++g)
            folders.append(new QTreeWidgetItem(QStringList(QStringLiteral("Folder"))));
        for (int i = 0; i < kEntries; ++i) {
            const std::string& name = songs[std::size_t(i)].GetFilename();
            folders[i * kFolders / kEntries]->addChild(new QTreeWidgetItem(
                QStringList(QString::fromUtf8(name.data(), qsizetype(name.size())))));
        }
        tree->addTopLevelItems(folders);
        tree->setUpdatesEnabled(true);
        QCoreApplication::processEvents();
    }
    state.counters["items"] = kEntries + kFolders;
}

// The straightforward way, one item at a time into the live widget, for reference.
void BM_BareQTreeWidgetOneByOne(benchmark::State& state)
{
    const int kEntries = int(state.range(0));
    SFixture& f = Fixture(kEntries);
    const std::vector<CSongFile>& songs = f.playlist.GetEntries();
    auto tree = MakeTree();
    for (auto _ : state) {
        tree->setUpdatesEnabled(false);
        tree->clear();
        for (int i = 0; i < kEntries; ++i) {
            const std::string& name = songs[std::size_t(i)].GetFilename();
            new QTreeWidgetItem(
                tree.get(), QStringList(QString::fromUtf8(name.data(), qsizetype(name.size()))));
        }
        tree->setUpdatesEnabled(true);
        QCoreApplication::processEvents();
    }
    state.counters["items"] = kEntries;
}

constexpr int kSizes[] = {10000, 100000, 1000000};

void Views(benchmark::internal::Benchmark* b)
{
    for (int n : kSizes) {
        for (int view = 0; view < 4; ++view) b->Args({view, 0, n});
        b->Args({1, 1, n});
    }
}

void BareViews(benchmark::internal::Benchmark* b)
{
    for (int n : kSizes)
        for (int view : {0, 1, 3}) b->Args({view, n});
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int n : kSizes) b->Arg(n);
}

BENCHMARK(BM_RebuildTree)
    ->Apply(Views)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildTreeCoreOnly)
    ->Apply(Views)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareQTreeWidget)
    ->Apply(BareViews)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareModel)
    ->Apply(BareViews)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareQTreeWidgetNested)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareQTreeWidgetOneByOne)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    // Widgets need the application object before the first benchmark runs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
