// The length read at a song's start (libmpg123 for a 10 MB MP3, libopenmpt for a 1 MB XM)
// against a bare read of the same file. Run with --benchmark_repetitions=9 for medians.
#include "BenchFiles.h"
#include "platform/media/CMediaLengthReader.h"
#include "support/MediaFixtures.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string WriteOnce(const std::string& name, const std::string& bytes)
{
    const std::string path = "/tmp/jinglor_bench_" + std::to_string(::getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// 25,000 frames of 417 bytes at 128 kbit/s: 10.4 MB, 10 min 53 s, no header that gives the
// length, so it is counted by a scan.
const std::string& Mp3File()
{
    static const std::string path = WriteOnce("scan.mp3", fixtures::Mp3Frames(25000));
    return path;
}

// The same frames behind a Xing header with their count, as encoders write for VBR.
const std::string& XingFile()
{
    static const std::string path =
        WriteOnce("xing.mp3", fixtures::Mp3XingFrame(25000) + fixtures::Mp3Frames(25000));
    return path;
}

// One pattern played 20 times and a sample of 1,000,000 bytes: 1.0 MB, 2 min 33 s.
const std::string& XmFile()
{
    static const std::string path = WriteOnce("big.xm", fixtures::FastTrackerModule(20, 1000000));
    return path;
}

void BareRead(benchmark::State& state, const std::string& (*file)())
{
    const std::string& path = file();
    for (auto _ : state) {
        std::vector<char> bytes = ReadWholeFile(path);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void LengthRead(benchmark::State& state, const std::string& (*file)(), int kind, int seconds)
{
    const std::string& path = file();
    for (auto _ : state) {
        const int found = CMediaLengthReader::ReadSeconds(path, kind);
        if (found != seconds) state.SkipWithError("wrong length");
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK_CAPTURE(BareRead, Mp3_10MB, Mp3File)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LengthRead, Mp3_10MB_Scan, Mp3File, 2, 653)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LengthRead, Mp3_10MB_Xing, XingFile, 2, 653)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareRead, Xm_1MB, XmFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LengthRead, Xm_1MB, XmFile, 1, 153)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
