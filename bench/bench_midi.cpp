// The MIDI length of a 1 MB file against a bare read of the same file.
#include "BenchFiles.h"
#include "platform/sequencer/CMidiFile.h"
#include "platform/sequencer/MidiBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& BenchFile()
{
    // Built at the first call; the process id in the name keeps runs side by side from writing to
    // each other's file.
    static const std::string path = [] {
        std::string p = "/tmp/jinglor_bench_midi_" + std::to_string(::getpid()) + ".mid";
        const midi_builder::TBytes bytes = midi_builder::LargeFile(1024 * 1024);
        std::ofstream out(p, std::ios::binary);
        // The stream closes as the lambda returns, so the whole file is written before a benchmark
        // opens it.
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }();
    return path;
}

// The baseline: what reading the bytes alone costs, to be set against the two parsing benchmarks
// below.
void BareRead(benchmark::State& state)
{
    const std::string& path = BenchFile();
    for (auto _ : state) {
        std::vector<char> bytes = ReadWholeFile(path);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BareRead)->Unit(benchmark::kMicrosecond);

void MidiLength(benchmark::State& state)
{
    const std::string& path = BenchFile();
    for (auto _ : state) {
        // Fresh for each pass, so a result never carries over from the one before.
        std::uint64_t us = 0;
        EMidiError error;
        if (!CMidiFile::MeasureFileLength(path, us, error)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(us);
    }
}
BENCHMARK(MidiLength)->Unit(benchmark::kMicrosecond);

void MidiLoadWithEvents(benchmark::State& state)
{
    const std::string& path = BenchFile();
    for (auto _ : state) {
        // Made inside the loop, so building and destroying the object count towards the time as
        // well as the load.
        CMidiFile file;
        if (!file.Load(path)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(file.LengthUs());
    }
}
BENCHMARK(MidiLoadWithEvents)->Unit(benchmark::kMicrosecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN so that the file can be removed after the last benchmark.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If a filter left out every benchmark, this call first creates the file and then removes it.
    std::remove(BenchFile().c_str());
    return 0;
}
