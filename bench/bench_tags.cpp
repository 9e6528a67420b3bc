// Benchmark of reading a large tag file: megabytes per second through readTagFile and through the buffer reader alone,
// and the peak memory of one read. Standard output goes to /dev/null while the readers write their trace.
#include "tagfile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace lumetra::tags;

namespace {

constexpr int kGroups = 100;         // compounds under the root
constexpr int kCopiesPerGroup = 200; // copies of the real file's root compound in each

// The large file: a root compound holding kGroups compounds, each holding kCopiesPerGroup copies of the root
// compound of the real bigtest file (an entry of kind 10, taken byte for byte). Empty when the test data is absent.
const std::string& largeFile() {
    static std::string path;
    if (!path.empty()) return path;
    std::ifstream in(std::string(LUMETRA_TESTDATA_DIR) + "/nbt/bigtest.nbt", std::ios::binary);
    std::vector<uint8_t> real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (real.empty()) return path;

    std::vector<uint8_t> group = {0x0A, 0x00, 0x05, 'g', 'r', 'o', 'u', 'p'};
    for (int i = 0; i < kCopiesPerGroup; ++i) group.insert(group.end(), real.begin(), real.end());
    group.push_back(0x00);
    std::vector<uint8_t> file = {0x0A, 0x00, 0x05, 'b', 'e', 'n', 'c', 'h'};
    for (int i = 0; i < kGroups; ++i) file.insert(file.end(), group.begin(), group.end());
    file.push_back(0x00);

    std::string target = (std::filesystem::temp_directory_path() / "lumetra_bench_tags.nbt").string();
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    path = target;
    return path;
}

// Sends file descriptor 1 to /dev/null for as long as it lives.
class SilencedStdout {
public:
    SilencedStdout() : saved_(dup(1)) {
        std::cout.flush();
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~SilencedStdout() {
        std::cout.flush();
        dup2(saved_, 1);
        close(saved_);
    }

private:
    int saved_;  // the real standard output
};

// Peak resident memory in megabytes of a child process that runs work once (0 when it fails).
template <typename Work>
double childPeakMegabytes(Work work) {
    pid_t child = fork();
    if (child == 0) {
        SilencedStdout quiet;
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return 0;
    return usage.ru_maxrss / 1024.0;
}

void reportRate(benchmark::State& state, double bytesPerIteration) {
    state.SetBytesProcessed(static_cast<int64_t>(bytesPerIteration * state.iterations()));
    state.counters["MB"] = benchmark::Counter(bytesPerIteration * state.iterations() / 1e6, benchmark::Counter::kIsRate);
    state.counters["file_MB"] = bytesPerIteration / 1e6;
}

void ReadTagFileOfTensOfMegabytes(benchmark::State& state) {
    const std::string& path = largeFile();
    if (path.empty()) {
        state.SkipWithError("no shared test data");
        return;
    }
    double size = static_cast<double>(std::filesystem::file_size(path));
    // Measured first, while this process is still small: the child starts as a copy of it.
    double peak = childPeakMegabytes([&] { CompoundTag root = readTagFile(path.c_str()); });
    double idle = childPeakMegabytes([] {});
    {
        SilencedStdout quiet;
        for (auto _ : state) {
            CompoundTag root = readTagFile(path.c_str());
            benchmark::DoNotOptimize(root.getTags().data());
        }
    }
    reportRate(state, size);
    state.counters["peak_MB"] = peak;
    state.counters["idle_MB"] = idle;
}
BENCHMARK(ReadTagFileOfTensOfMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The compound reader alone, on bytes already in memory (no file, no hexadecimal text).
void LoadBufferOfTensOfMegabytes(benchmark::State& state) {
    const std::string& path = largeFile();
    if (path.empty()) {
        state.SkipWithError("no shared test data");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    {
        SilencedStdout quiet;
        for (auto _ : state) {
            CompoundTag root;
            root.load(TagBuffer(bytes), 0);
            benchmark::DoNotOptimize(root.getTags().data());
        }
    }
    reportRate(state, static_cast<double>(bytes.size()));
}
BENCHMARK(LoadBufferOfTensOfMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// A hostile shape: 500 compounds nested in one another with 16000 Bytes in the innermost. Every entry's text carries
// 500 tabs, so the text is hundreds of times the input; reading stays linear in that text however deep it nests.
void LoadDeeplyNestedCompound(benchmark::State& state) {
    constexpr int kDepth = 500;
    constexpr int kEntries = 16000;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kDepth; ++i) bytes.insert(bytes.end(), {0x0A, 0x00, 0x00});
    for (int i = 0; i < kEntries; ++i) bytes.insert(bytes.end(), {0x01, 0x00, 0x00, 0x07});
    bytes.insert(bytes.end(), static_cast<size_t>(kDepth), 0x00);
    size_t textSize = 0;
    {
        SilencedStdout quiet;
        for (auto _ : state) {
            CompoundTag root;
            textSize = root.parse(TagBuffer(bytes), 0, "").size();
            benchmark::DoNotOptimize(root.getTags().data());
        }
    }
    reportRate(state, static_cast<double>(bytes.size()));
    state.counters["text_MB"] = static_cast<double>(textSize) / 1e6;
}
BENCHMARK(LoadDeeplyNestedCompound)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
