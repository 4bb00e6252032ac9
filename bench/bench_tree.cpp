// Rebuilding the Master Playlist tree of 100,000 entries into a QTreeWidget, in each view,
// against putting the same number of plain items into a bare QTreeWidget.
#include "library/CPlayList.h"
#include "library/CPlayListTree.h"
#include "library/CSongFile.h"
#include "library/MediaKinds.h"
#include "player/CJinglorSettings.h"
#include "ui/common/CQtTreeSink.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 100000;
constexpr const char* kExtensions[] = {".mid", ".mod", ".s3m", ".xm", ".it", ".mp3", ".ra", ".rm"};

struct SFixture {
    CJinglorSettings settings;
    CPlayList playlist;

    SFixture()
    {
        for (int& play : settings.Play) play = 1;
        settings.Play[3] = 0;
        for (int d = 0; d < 12; ++d) settings.AddDirectory("/home/user/music/folder" + std::to_string(d) + "/");
        const std::vector<std::string>& dirs = settings.GetDirList();
        // Entries are built in sorted order and added at the end, which a sorted insert
        // accepts at once; names start with every kind of character.
        unsigned seed = 12345;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        std::vector<CSongFile> songs;
        songs.reserve(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            const char first = "0_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"[next() % 54];
            std::string name = std::string(1, first) + "tune" + std::to_string(next()) + "_" +
                               std::to_string(i) + kExtensions[next() % 8];
            CSongFile song(name, next() % 3 ? "Title of " + name : "", next() % 2 ? "Artist" : "",
                           next() % 5 ? int(next() % 600) + 1 : -1);
            // Most entries were located; the rest have an empty cache and no disk to find.
            if (next() % 20) song.path = dirs[next() % dirs.size()] + name;
            songs.push_back(std::move(song));
        }
        std::sort(songs.begin(), songs.end(), [](const CSongFile& a, const CSongFile& b) {
            return CompareFileNames(a.filename, b.filename) < 0;
        });
        for (const CSongFile& song : songs) playlist.Add(song);
    }
};

SFixture& Fixture()
{
    static SFixture fixture;
    return fixture;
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

int CountItems(const QTreeWidgetItem* item)
{
    int n = 1;
    for (int i = 0; i < item->childCount(); ++i) n += CountItems(item->child(i));
    return n;
}

int CountItems(const QTreeWidget& tree)
{
    int n = 0;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) n += CountItems(tree.topLevelItem(i));
    return n;
}

void BM_RebuildTree(benchmark::State& state)
{
    SFixture& f = Fixture();
    const int view = int(state.range(0));
    const bool titles = state.range(1) != 0;
    auto tree = MakeTree();
    CQtTreeSink sink(tree.get());
    const CPlayListTree builder(f.playlist, f.settings);
    for (auto _ : state) {
        builder.BuildTree(sink, view, titles);
        QCoreApplication::processEvents();
    }
    state.counters["items"] = CountItems(*tree);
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
    SFixture& f = Fixture();
    CNullTreeSink sink;
    const CPlayListTree builder(f.playlist, f.settings);
    for (auto _ : state) builder.BuildTree(sink, int(state.range(0)), state.range(1) != 0);
}

// The same number of items as the view makes, each a plain item with a label taken from
// the core's bytes, put in as one flat list in one call: the fastest way a bare widget
// takes items.
void BM_BareQTreeWidget(benchmark::State& state)
{
    SFixture& f = Fixture();
    int items = 0;
    {
        auto probe = MakeTree();
        CQtTreeSink sink(probe.get());
        CPlayListTree(f.playlist, f.settings).BuildTree(sink, int(state.range(0)), false);
        items = CountItems(*probe);
    }
    const std::vector<CSongFile>& songs = f.playlist.GetEntries();
    auto tree = MakeTree();
    for (auto _ : state) {
        tree->setUpdatesEnabled(false);
        tree->clear();
        QList<QTreeWidgetItem*> list;
        list.reserve(items);
        for (int i = 0; i < items; ++i) {
            const std::string& name = songs[std::size_t(i % kEntries)].filename;
            list.append(new QTreeWidgetItem(QStringList(QString::fromUtf8(name.data(), qsizetype(name.size())))));
        }
        tree->addTopLevelItems(list);
        tree->setUpdatesEnabled(true);
        QCoreApplication::processEvents();
    }
    state.counters["items"] = items;
}

// The same number of plain items in the shape of a grouped tree: eight plain folders, the
// items shared out among them, each folder filled before it goes into the widget.
void BM_BareQTreeWidgetNested(benchmark::State& state)
{
    SFixture& f = Fixture();
    const std::vector<CSongFile>& songs = f.playlist.GetEntries();
    auto tree = MakeTree();
    constexpr int kFolders = 8;
    for (auto _ : state) {
        tree->setUpdatesEnabled(false);
        tree->clear();
        QList<QTreeWidgetItem*> folders;
        for (int g = 0; g < kFolders; ++g) folders.append(new QTreeWidgetItem(QStringList(QStringLiteral("Folder"))));
        for (int i = 0; i < kEntries; ++i) {
            const std::string& name = songs[std::size_t(i)].filename;
            folders[i * kFolders / kEntries]->addChild(
                new QTreeWidgetItem(QStringList(QString::fromUtf8(name.data(), qsizetype(name.size())))));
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
    SFixture& f = Fixture();
    const std::vector<CSongFile>& songs = f.playlist.GetEntries();
    auto tree = MakeTree();
    for (auto _ : state) {
        tree->setUpdatesEnabled(false);
        tree->clear();
        for (int i = 0; i < kEntries; ++i) {
            const std::string& name = songs[std::size_t(i)].filename;
            new QTreeWidgetItem(tree.get(), QStringList(QString::fromUtf8(name.data(), qsizetype(name.size()))));
        }
        tree->setUpdatesEnabled(true);
        QCoreApplication::processEvents();
    }
    state.counters["items"] = kEntries;
}

void Views(benchmark::internal::Benchmark* b)
{
    for (int view = 0; view < 4; ++view) b->Args({view, 0});
    b->Args({1, 1});
}

BENCHMARK(BM_RebuildTree)->Apply(Views)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildTreeCoreOnly)->Apply(Views)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareQTreeWidget)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareQTreeWidgetNested)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareQTreeWidgetOneByOne)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
