// The folder tree of the directory dialogs on a folder of 50,000 sub-folders: how long the
// tree takes to open and expand it (what the user waits for), how long until every
// sub-folder is listed, and the longest time the event loop was held up meanwhile (a
// freeze shows there). Run by hand on a Release build.
#include "ui/options/CFolderTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

constexpr int kFolders = 50000;

const std::string& BigFolder()
{
    static QTemporaryDir temp;
    static const std::string big = [] {
        const std::string path = temp.path().toStdString() + "/big";
        std::filesystem::create_directory(path);
        for (int i = 0; i < kFolders; ++i)
            std::filesystem::create_directory(path + "/folder" + std::to_string(i));
        return path;
    }();
    return big;
}

void BM_OpenFolderOfFiftyThousand(benchmark::State& state)
{
    const QString big = QString::fromStdString(BigFolder());
    double maxStallMs = 0;
    double openMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        CFolderTree tree;
        tree.resize(400, 600);
        tree.show();
        tree.SelectPath(big);
        const QModelIndex index = tree.Model()->index(big);
        tree.expand(index);
        openMs = std::max(openMs, double(clock.nsecsElapsed()) / 1e6);

        // A 1 ms timer: the gap between its ticks is how long the loop was held up.
        QElapsedTimer tick;
        tick.start();
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            maxStallMs = std::max(maxStallMs, double(tick.nsecsElapsed()) / 1e6);
            tick.restart();
        });
        probe.start();
        while (tree.Model()->rowCount(index) < kFolders && clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.counters["listed"] = tree.Model()->rowCount(index);
    }
    state.counters["open_ms"] = openMs;
    state.counters["max_stall_ms"] = maxStallMs;
}

}  // namespace

BENCHMARK(BM_OpenFolderOfFiftyThousand)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
